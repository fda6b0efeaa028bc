// The wizard's fixture with the real form translator loaded from the host's
// folder, so that a run writes real form translations, a creator that
// records what each language's run handed it, and the user's answers to
// the run's messages recorded.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/languages.h"
#include "translation/ide/tests/uvolocalizedprojectwizardform_fixture.h"
#include "translation/ide/uvoproject.h"
#include "translation/ide/uvotranslatormanager.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvowqe.h"

namespace uvohost {

using ::testing::kEnglish;

class WizardRunTest : public WizardTest {
 protected:
  struct TCreated {
    String Project;
    String Ext;
    std::vector<String> Files;
  };

  void SetUp() override {
    WizardTest::SetUp();
    std::filesystem::create_directories(StringToUtf8(dir_.File(u"bin")));
    std::filesystem::create_symlink(MFM160_FILE, StringToUtf8(dir_.File(u"bin/mfm160.qpl")));
    uvobase::BinDir = dir_.File(u"bin/");
    LoadTranslators();
    ASSERT_GE(uvobase::UVOFileTypes->Count(), 1);
    creator_->Create = [this](TCustomProject*, uvobase::TProj& Proj, uvobase::TLang& Lang, TStrings& Files) {
      TCreated created{Proj.FName, Lang.FExt, {}};
      for (Integer i = 0; i < Files.Count(); ++i) created.Files.push_back(Files.Strings(i));
      created_.push_back(created);
      return resDLL_.get();
    };
    answerer_.emplace([this](pantil::TCustomForm& Form) -> pantil::TModalResult {
      if (auto* box = dynamic_cast<pantil::TMessageForm*>(&Form)) {
        messages_.push_back(box->Message());
        return box->Buttons().Contains(pantil::mbYes) ? answer_ : pantil::mrOk;
      }
      return pantil::mrOk;
    });
  }
  void TearDown() override {
    answerer_.reset();
    resDLL_ = nullptr;
    uvobase::BinDir.clear();
    WizardTest::TearDown();
  }

  // A project with one form unit, its form on disk.
  String OpenFormProject(const String& Name) {
    const String file = OpenProject(Name + u"/" + Name + u".mqproj");
    const String unit = dir_.File(Name + u"/Unit1.pas");
    MakeFile(unit);
    WriteForm(dir_.File(Name + u"/Unit1.mfm"));
    ProjectFromName(file)->AddModule(unit, u"Form1");
    return file;
  }
  static void WriteForm(const String& File) {
    const std::string form = "object Form1: TForm1\r\n  Caption = 'Hello'\r\nend\r\n";
    TFileStream(File, fmCreate).Write(form.data(), static_cast<Integer>(form.size()));
  }

  // The project in the wizard with the languages (extension, locale),
  // each updated into the folder named by its extension.
  TProj& AddToRequest(TfrmLocalizedProjectWizard& Wizard, const String& File,
                      const std::vector<std::pair<String, Cardinal>>& Langs) {
    TProj& proj = *Wizard.AddToProjList(File, ExtractFileDir(File), kEnglish, true, false);
    for (const auto& [ext, lcid] : Langs) {
      auto* lang = new TLang;
      lang->FName = LangName(lcid);
      lang->FLCID = lcid;
      lang->FExt = ext;
      lang->FPath = IncludeTrailingPathDelimiter(ExtractFileDir(File)) + ext;
      lang->FUpdateMode = uvobase::sUpdate;
      proj.FLangList.Add(lang);
    }
    return proj;
  }

  std::vector<TCreated> created_;
  // What the creator answers for every language; none leaves paths full.
  ComPtr<TCustomProject> resDLL_;
  pantil::TModalResult answer_ = pantil::mrYes;
  std::optional<testing::ModalAnswerer> answerer_;
};

}  // namespace uvohost
