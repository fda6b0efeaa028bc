// One request of the user on its whole road through the stand-in host: the
// packages loaded and registered as the host does it, a project of two
// forms, the Language menu's Add command answered through the dialogs, the
// update run with the form translator, the language projects it makes, and
// the build of one of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hostkit/hostevents.h"
#include "platform/pantil/dialogs.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/win/modules.h"
#include "testing/languages.h"
#include "translation/ide/native/tests/native_fixture.h"
#include "translation/ide/native/uvow32register.h"
#include "translation/ide/uvofiletypecontainer.h"
#include "translation/ide/uvoidecmds.h"
#include "translation/ide/uvolangcontainer.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoprojcontainer.h"
#include "translation/ide/uvoproject.h"
#include "translation/ide/uvoresdllmarker.h"
#include "translation/manager/uvostats.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvoprojectfile_xmlini.h"
#include "translation/model/uvowqe.h"

namespace uvonative {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using uvohost::TfrmLocalizedProjectWizard;

using ::testing::kFrench;
using ::testing::kGerman;

// The host as a user starts it: its core package loaded, its program in
// its bin folder beside the form translator, the add-in packages loaded
// and registered, then its main window made.
class RoadTest : public NativeTest {
 protected:
  void SetUp() override {
    win::RegisterLoadedModule(u"hostcore160.qpl");
    std::filesystem::create_directories(Disk(Bin()));
    std::filesystem::create_symlink(MFM160_FILE, Disk(Bin() + u"mfm160.qpl"));
    SetExeName(Bin() + u"kvw");
    NativeTest::SetUp();
    IDERegister();
    Host();
    hostkit::MainFormCreated.Fire(nullptr);
  }
  void TearDown() override {
    NativeTest::TearDown();
    SetExeName(u"");
    win::UnregisterLoadedModule(u"hostcore160.qpl");
  }

  String Bin() const { return dir_.File(u"bin/"); }
  String App(const String& Name) const { return dir_.File(u"App/" + Name); }

  // The project of two form units, opened and active, with the program and
  // the map file its last compile left.
  String OpenApp() {
    const String file = App(u"App.mqproj");
    Write(file, "x");
    const auto project = Host().OpenProject(file, sMaroskPersonality);
    project->SetFrameworkType(u"Pantil");
    project->SetTargetName(App(u"bin/App.exe"));
    for (const std::string n : {"1", "2"}) {
      const String unit = App(Utf8ToString("Unit" + n + ".pas"));
      Write(unit, "unit Unit" + n + ";\r\ninterface\r\ntype\r\n  TForm" + n +
                      " = class(TForm)\r\n  end;\r\nimplementation\r\nend.\r\n");
      Write(ChangeFileExt(unit, u".mfm"), "object Form" + n + ": TForm" + n + "\r\n  Caption = 'Form " + n +
                                              "'\r\n  object Label1: TLabel\r\n    Caption = 'Hello " + n +
                                              "'\r\n  end\r\nend\r\n");
      project->AddModule(unit, Utf8ToString("Form" + n));
    }
    Write(App(u"bin/App.exe"), "MZ");
    Write(App(u"bin/App.mqc"), "map");
    return file;
  }

  // The user's part: the wizard played by Act, every question answered
  // Yes (or OK), the statistics read and closed.
  void Answer(const std::function<void(TfrmLocalizedProjectWizard&)>& Act) {
    answerer_.emplace([this, Act](pantil::TCustomForm& Form) -> pantil::TModalResult {
      if (auto* box = dynamic_cast<pantil::TMessageForm*>(&Form)) {
        messages_.push_back(box->Message());
        return box->Buttons().Contains(pantil::mbYes) ? pantil::mrYes : pantil::mrOk;
      }
      if (auto* stats = dynamic_cast<uvobase::TfrmStats*>(&Form)) {
        for (pantil::TLabel* label : {stats->lblProjCount, stats->lblLangCount, stats->lblNewCount,
                                      stats->lblChangedCount, stats->lblUnchangedCount, stats->lblUnusedCount})
          counts_.push_back(label->Caption());
        return pantil::mrOk;
      }
      auto* wizard = dynamic_cast<TfrmLocalizedProjectWizard*>(&Form);
      if (wizard == nullptr) {
        ADD_FAILURE() << "unexpected window " << StringToUtf8(Form.Caption());
        return pantil::mrCancel;
      }
      Act(*wizard);
      return pantil::mrNone;
    });
  }

  static void CheckRows(uvobase::TUVOListView& View, const std::vector<String>& Captions) {
    for (Integer i = 0; i < View.Items().Count(); ++i) {
      pantil::TListItem* row = View.Items()[i];
      row->SetChecked(std::find(Captions.begin(), Captions.end(), row->Caption()) != Captions.end());
    }
    View.Click();
  }
  static std::vector<String> Column(uvobase::TUVOListView& View, Integer Col) {
    std::vector<String> cells;
    for (Integer i = 0; i < View.Items().Count(); ++i)
      cells.push_back(Col == 0 ? View.Items()[i]->Caption() : View.Items()[i]->SubItems().Strings(Col - 1));
    return cells;
  }

  std::optional<::testing::ModalAnswerer> answerer_;
  std::vector<String> messages_;
  std::vector<String> counts_;
};

TEST_F(RoadTest, AddingTwoLanguagesTranslatesTheFormsMakesTheirProjectsAndBuildsOne) {
  const String app = OpenApp();
  const String german = uvobase::LCIDToLangName(kGerman);
  const String french = uvobase::LCIDToLangName(kFrench);

  // The Add command as the commands put it into the host's menu.
  pantil::TMenuItem* languages = Host().Native().FindMenuItem(u"Language1");
  ASSERT_NE(languages, nullptr);
  pantil::TMenuItem* add = nullptr;
  for (Integer i = 0; i < languages->Count(); ++i)
    if (languages->Items(i)->Action() == uvohost::UVOIDECommands->UVOAddLanguageAction) add = languages->Items(i);
  ASSERT_NE(add, nullptr);
  Host().Native().UpdateMenuActions(Host().Native().GetMainMenu());
  ASSERT_TRUE(add->Enabled());

  Answer([&](TfrmLocalizedProjectWizard& w) {
    ASSERT_EQ(w.CurrPage(), uvohost::pgSelectProjects);
    EXPECT_THAT(Column(*w.lvProjects, 0), ElementsAre(app));
    EXPECT_TRUE(w.lvProjects->Items()[0]->Checked());
    w.NextButton->Click();
    ASSERT_EQ(w.CurrPage(), uvohost::pgSelectLanguages);
    CheckRows(*w.lvLanguages, {german, french});
    w.NextButton->Click();
    ASSERT_EQ(w.CurrPage(), uvohost::pgPath);
    EXPECT_THAT(Column(*w.lvPath, 1), UnorderedElementsAre(App(u"DEU"), App(u"FRA")));
    w.NextButton->Click();
    ASSERT_EQ(w.CurrPage(), uvohost::pgUpdateMode);
    EXPECT_THAT(Column(*w.lvUpdateMode, 1), ElementsAre(uvobase::sCreateNew, uvobase::sCreateNew));
    w.NextButton->Click();
    ASSERT_EQ(w.CurrPage(), uvohost::pgFinish);
    w.cbStats->SetChecked(true);
    w.NextButton->Click();
  });
  add->Click();
  answerer_.reset();

  // The one question: whether the host's files may be saved first.
  EXPECT_THAT(messages_, ElementsAre(uvobase::sSaveAllOpenFilesW32));
  // One project, two languages, the form's caption and the label's for
  // each of two forms in two languages.
  EXPECT_THAT(counts_, ElementsAre(u"1", u"2", u"8", u"0", u"0", u"0"));

  // The translation files of each language: the notes and the translated
  // form of every form.
  for (const String ext : {u"DEU", u"FRA"})
    for (const String name : {u"Unit1.mfm", u"Unit1.mqn", u"Unit2.mfm", u"Unit2.mqn"})
      EXPECT_TRUE(FileExists(App(ext + u"/" + name))) << StringToUtf8(ext + u"/" + name);

  // The project's translation options name both languages and the forms.
  uvohost::TUVOOptions& options = *uvohost::UVOOptionsList->GetUVOOptions(app);
  ASSERT_EQ(options.GetLangCount(), 2);
  std::vector<String> exts;
  for (Integer i = 0; i < options.GetLangCount(); ++i) exts.push_back(options.GetLang(i).FExt);
  EXPECT_THAT(exts, UnorderedElementsAre(u"DEU", u"FRA"));
  std::vector<String> sources;
  for (Integer i = 0; i < options.SourceFiles().Count(); ++i) sources.push_back(options.SourceFiles().Strings(i));
  EXPECT_THAT(sources, ElementsAre(u"Unit1.mfm", u"Unit2.mfm", u"bin/App.mqc"));

  // Each language's resource-DLL project: in the group, its project file
  // naming the library source, which binds both translated forms.
  const String formType = uvobase::UVOFileTypes->GetUVOFileType(0)->GetName();
  for (const String ext : {u"DEU", u"FRA"}) {
    SCOPED_TRACE(StringToUtf8(ext));
    const String projectFile = App(ext + u"/App_" + ext + u".kvwproj");
    EXPECT_TRUE(uvohost::ProjectExistsInProjectGroup(projectFile));
    EXPECT_EQ(uvobase::TXmlIniFile(Open(projectFile)->GetProjectNode()).ReadString(u"Source", u"MainSource", u""),
              u"App.mqr");
    const std::string source = ReadFileBytes(App(ext + u"/App.mqr"));
    EXPECT_EQ(source.substr(0, 3), "\xEF\xBB\xBF");
    for (const char16_t* form : {u"Unit1.mfm", u"Unit2.mfm"})
      EXPECT_NE(source.find(StringToUtf8(uvohost::FormatResDLLMarker(formType, form))), std::string::npos) << source;
  }

  // The languages of the active project, as the language commands see them.
  uvohost::TProjContainer* container = uvohost::RefreshProjContainer();
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->GetCount(), 2);
  std::vector<String> libraries;
  for (Integer i = 0; i < container->GetCount(); ++i) {
    uvohost::TLangContainer& lang = *container->GetLang(i);
    libraries.push_back(lang.FXlatProjName);
    const String folder = ExtractFileDir(lang.FXlatProjName);
    ASSERT_EQ(lang.GetCount(), 1);
    const uvohost::TFileTypeContainer& forms = *lang.GetFileType(0);
    ASSERT_EQ(forms.GetCount(), 2) << StringToUtf8(lang.FLangName);
    EXPECT_EQ(forms.GetFile(0), folder + u"/Unit1.mfm");
    EXPECT_EQ(forms.GetFile(1), folder + u"/Unit2.mfm");
  }
  EXPECT_THAT(libraries, UnorderedElementsAre(App(u"DEU/App_DEU.kvwproj"), App(u"FRA/App_FRA.kvwproj")));

  // The user builds the German library: the host's build reaches the
  // compiler with the library source that was written.
  hostkit::DefaultProject().Personality = sMaroskPersonality;
  hostkit::PlatformManager().RegisterCompiler(u"Win32", sMaroskPersonality,
                                              MakeInterfaced<hostkit::THostCompiler>(u"MCC.exe"));
  hostkit::SetRootMacro(u"KVWLIB", u"L");
  FakeTool(sKSRCProgram);
  FakeTool(u"MCC.exe");
  hostkit::TCustomProject* germanLibrary = uvohost::ProjectFromName(App(u"DEU/App_DEU.kvwproj"));
  ASSERT_NE(germanLibrary, nullptr);
  EXPECT_TRUE(germanLibrary->GetBuilder()->CompileProject(0, true));
  // No resource script among the project's files: the compiler is the
  // one program run, in the library's folder, with the unit path, the
  // source program's folder for the output and the library source.
  const std::string folder = StringToUtf8(App(u"DEU"));
  EXPECT_THAT(Runs(), ElementsAre(ElementsAre(folder, "-U;L\\win32\\release;L\\win32\\debug", "-E" + folder + "/../bin",
                                              folder + "/App.mqr")));
}

}  // namespace
}  // namespace uvonative
