// A translated form saved in the host: the packages loaded by the host's
// package loader, German added to a project of one form through the
// Language menu, then the translated form the run made opened in an editor
// window, typed into and saved with File Save while its notes are damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/ide/codetab.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/modules.h"
#include "testing/hostdriver.h"
#include "testing/languages.h"
#include "translation/ide/native/uvow32personality.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/model/uvointlutils.h"

namespace uvonative {
namespace {

using uvohost::TfrmLocalizedProjectWizard;

class TranslatedFormSaveRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host's core is loaded, the form translator lies in the host's
    // program folder, and the host loads both translation packages.
    win::RegisterLoadedModule(u"hostcore160.qpl");
    std::filesystem::create_symlink(MFM160_FILE, StringToUtf8(bin_.File(u"mfm160.qpl")));
    SetExeName(bin_.File(u"kvw"));
    driver_.emplace(std::vector<String>{Utf8ToString(UVOHOST_FILE), Utf8ToString(UVONATIVE_FILE)});
  }
  void TearDown() override {
    driver_.reset();
    SetExeName(u"");
    win::UnregisterLoadedModule(u"hostcore160.qpl");
  }

  String App(const String& Name) const { return driver_->Dir().File(u"App/" + Name); }
  static void Write(const String& FileName, std::string_view Bytes) {
    ForceDirectories(ExtractFileDir(FileName));
    rtl::WriteFileAtomically(FileName, Bytes);
  }

  // The project App of the form unit Unit1, opened and active, with the
  // program and map file its last compile left.
  void OpenApp() {
    Write(App(u"App.mqproj"), "x");
    const auto project = driver_->Host().OpenProject(App(u"App.mqproj"), sMaroskPersonality);
    project->SetFrameworkType(u"Pantil");
    project->SetTargetName(App(u"bin/App.exe"));
    Write(App(u"Unit1.pas"),
          "unit Unit1;\r\ninterface\r\ntype\r\n  TForm1 = class(TForm)\r\n  end;\r\nimplementation\r\nend.\r\n");
    Write(App(u"Unit1.mfm"),
          "object Form1: TForm1\r\n  Caption = 'Form 1'\r\n  object Label1: TLabel\r\n"
          "    Caption = 'Hello'\r\n  end\r\nend\r\n");
    project->AddModule(App(u"Unit1.pas"), u"Form1");
    Write(App(u"bin/App.exe"), "MZ");
    Write(App(u"bin/App.mqc"), "map");
  }

  // German added with the Language menu's Add command, the wizard passed
  // page by page, every question answered Yes (or OK).
  void AddGerman() {
    const String german = uvobase::LCIDToLangName(::testing::kGerman);
    const ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) -> pantil::TModalResult {
      if (auto* box = dynamic_cast<pantil::TMessageForm*>(&Form))
        return box->Buttons().Contains(pantil::mbYes) ? pantil::mrYes : pantil::mrOk;
      auto* wizard = dynamic_cast<TfrmLocalizedProjectWizard*>(&Form);
      if (wizard == nullptr) return pantil::mrOk;
      wizard->NextButton->Click();
      uvobase::TUVOListView& languages = *wizard->lvLanguages;
      for (Integer i = 0; i < languages.Items().Count(); ++i)
        languages.Items()[i]->SetChecked(languages.Items()[i]->Caption() == german);
      languages.Click();
      for (int page = 0; page < 4; ++page) wizard->NextButton->Click();
      return pantil::mrNone;
    });
    ASSERT_TRUE(driver_->Menu({u"View", u"语言", u"添加..."}));
  }

  ::testing::ScopedTempDir bin_;
  std::optional<::testing::THostDriver> driver_;
};

// The host has written the form when the translator hears of the save: the
// damaged notes are reported by the form's name each time, the save stands
// and the notes are left as they were.
TEST_F(TranslatedFormSaveRoad, SavingATranslatedFormWithDamagedNotesReportsItAndKeepsTheSave) {
  OpenApp();
  AddGerman();
  ASSERT_TRUE(rtl::FileExists(App(u"DEU/Unit1.mqn")));
  rtl::WriteFileAtomically(App(u"DEU/Unit1.mqn"), "<xliff><file>cut short");
  const std::string form = rtl::ReadFileBytes(App(u"DEU/Unit1.mfm"));
  ::testing::TEditorDriver& editor = driver_->Open(u"App/DEU/Unit1.mfm", form);

  std::vector<String> shown;
  const ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    if (auto* box = dynamic_cast<pantil::TMessageForm*>(&Form)) shown.push_back(box->Message());
    return pantil::mrOk;
  });
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    editor.Click(*hostkit::ShownCodeEditView(editor.Window())->EditControl());
    editor.Key(pantil::VK_HOME, {pantil::ssCtrl});
    editor.Type(u" ");
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(driver_->FileBytes(u"App/DEU/Unit1.mfm"), std::string(save, ' ') + form);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(save));
    EXPECT_NE(shown.back().find(App(u"DEU/Unit1.mfm") + u" 未更新"), String::npos) << StringToUtf8(shown.back());
  }
  EXPECT_EQ(rtl::ReadFileBytes(App(u"DEU/Unit1.mqn")), "<xliff><file>cut short");
  EXPECT_EQ(driver_->App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace uvonative
