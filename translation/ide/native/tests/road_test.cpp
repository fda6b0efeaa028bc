// One request of the user on its whole road through the stand-in host: the
// packages loaded and registered as the host does it, a project of two
// forms, the Language menu's Add command answered through the dialogs, the
// update run with the form translator, the language projects it makes, and
// the build of one of them; the same road with the project's data written
// Windows-style, a "}" in a file name, a language entry of the options that
// cannot be read, and language projects that are on disk but closed, and
// the roads the run refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/hostkit/core/hostevents.h"
#include "platform/pantil/dialogs.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/win/modules.h"
#include "testing/languages.h"
#include "translation/ide/native/tests/native_fixture.h"
#include "translation/ide/native/uvow32project.h"
#include "translation/ide/native/uvow32register.h"
#include "translation/ide/uvofiletypecontainer.h"
#include "translation/ide/uvoidecmds.h"
#include "translation/ide/uvoideregister.h"
#include "translation/ide/uvolangcontainer.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvolocalizedprojectwizardform_texts.h"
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

// One way down the road: where and how the project's data is written, and
// what the user has or does on the way.
struct TRoadCase {
  const char* Name;
  // The project's data in the host's Windows style ("C:\Work\App\...").
  bool Windows;
  // The second form unit's name.
  const char* Second;
  // The project's options hold a language entry that cannot be read.
  bool UnreadableEntry;
  // The language projects are closed (on disk only) when their files are
  // listed.
  bool LanguagesClosed;
};

void PrintTo(const TRoadCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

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
    uvohost::IDERegister();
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
  // A name below the project's folder, given with "/", in the style of the
  // project's data.
  String App(const String& Name) const {
    return windows_ ? u"C:\\Work\\App\\" + StringReplace(Name, u"/", u"\\", {TReplaceFlag::rfReplaceAll})
                    : dir_.File(u"App/" + Name);
  }
  String Rel(const String& Name) const {
    return windows_ ? StringReplace(Name, u"/", u"\\", {TReplaceFlag::rfReplaceAll}) : Name;
  }

  // The project of two form units, opened and active, with the program and
  // the map file its last compile left.
  String OpenApp(const std::vector<std::string>& Units = {"Unit1", "Unit2"}) {
    const String file = App(u"App.mqproj");
    Write(file, "x");
    const auto project = Host().OpenProject(file, sMaroskPersonality);
    project->SetFrameworkType(u"Pantil");
    project->SetTargetName(App(u"bin/App.exe"));
    for (std::size_t i = 0; i < Units.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      const String unit = App(Utf8ToString(Units[i] + ".pas"));
      Write(unit, "unit " + Units[i] + ";\r\ninterface\r\ntype\r\n  TForm" + n +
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

  // The Add command as the commands put it into the host's menu, enabled.
  pantil::TMenuItem* AddCommand() {
    pantil::TMenuItem* languages = Host().Native().FindMenuItem(u"Language1");
    if (languages == nullptr) return nullptr;
    for (Integer i = 0; i < languages->Count(); ++i)
      if (languages->Items(i)->Action() == uvohost::UVOIDECommands->UVOAddLanguageAction) {
        Host().Native().UpdateMenuActions(Host().Native().GetMainMenu());
        return languages->Items(i)->Enabled() ? languages->Items(i) : nullptr;
      }
    return nullptr;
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

  // The wizard passed page by page with Languages checked and the paths
  // and update modes it offers.
  void AddLanguages(const std::vector<String>& Languages) {
    Answer([this, Languages](TfrmLocalizedProjectWizard& w) {
      ASSERT_EQ(w.CurrPage(), uvohost::pgSelectProjects);
      EXPECT_THAT(Column(*w.lvProjects, 0), ElementsAre(App(u"App.mqproj")));
      EXPECT_TRUE(w.lvProjects->Items()[0]->Checked());
      w.NextButton->Click();
      ASSERT_EQ(w.CurrPage(), uvohost::pgSelectLanguages);
      CheckRows(*w.lvLanguages, Languages);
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

  // Every file below the project's folder with its bytes.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Disk(App(u""))))
      if (entry.is_regular_file()) files[entry.path().string()] = ReadFileBytes(Utf8ToString(entry.path().string()));
    return files;
  }

  bool windows_ = false;
  std::optional<::testing::ModalAnswerer> answerer_;
  std::vector<String> messages_;
  std::vector<String> counts_;
};

class RoadCaseTest : public RoadTest, public ::testing::WithParamInterface<TRoadCase> {
 protected:
  void SetUp() override {
    windows_ = GetParam().Windows;
    RoadTest::SetUp();
  }
};

TEST_P(RoadCaseTest, AddingTwoLanguagesTranslatesTheFormsMakesTheirProjectsAndBuildsOne) {
  const TRoadCase& road = GetParam();
  const std::string second = road.Second;
  const String secondForm = Utf8ToString(second + ".mfm");
  const String german = uvobase::LCIDToLangName(kGerman);
  const String french = uvobase::LCIDToLangName(kFrench);
  // An entry from another tool that names no locale.
  if (road.UnreadableEntry) Write(App(u"App.kvwopt"), "[Resource_DLL_Projects]\r\nItem0=Deutsch\r\n");

  AddLanguages({german, french});
  const String app = OpenApp({"Unit1", second});
  pantil::TMenuItem* add = AddCommand();
  ASSERT_NE(add, nullptr);
  add->Click();
  answerer_.reset();

  // The one question: whether the host's files may be saved first; the
  // entry that cannot be read is told once, when the project opens.
  if (road.UnreadableEntry)
    EXPECT_THAT(messages_,
                ElementsAre(Format(uvohost::sUnreadableLangEntry, {u"Deutsch", app}), uvobase::sSaveAllOpenFilesW32));
  else
    EXPECT_THAT(messages_, ElementsAre(uvobase::sSaveAllOpenFilesW32));
  // One project, two languages, the form's caption and the label's for
  // each of two forms in two languages.
  EXPECT_THAT(counts_, ElementsAre(u"1", u"2", u"8", u"0", u"0", u"0"));

  // The translation files of each language: the notes and the translated
  // form of every form.
  for (const String ext : {u"DEU", u"FRA"})
    for (const String& name :
         {String(u"Unit1.mfm"), String(u"Unit1.mqn"), secondForm, ChangeFileExt(secondForm, u".mqn")})
      EXPECT_TRUE(std::filesystem::exists(Disk(App(ext + u"/" + name)))) << StringToUtf8(ext + u"/" + name);

  // The project's translation options name both languages and the forms.
  uvohost::TUVOOptions& options = *uvohost::UVOOptionsList->GetUVOOptions(app);
  ASSERT_EQ(options.GetLangCount(), 2);
  std::vector<String> exts;
  for (Integer i = 0; i < options.GetLangCount(); ++i) exts.push_back(options.GetLang(i).FExt);
  EXPECT_THAT(exts, UnorderedElementsAre(u"DEU", u"FRA"));
  std::vector<String> sources;
  for (Integer i = 0; i < options.SourceFiles().Count(); ++i) sources.push_back(options.SourceFiles().Strings(i));
  EXPECT_THAT(sources, ElementsAre(u"Unit1.mfm", secondForm, Rel(u"bin/App.mqc")));
  // The entry that could not be read is still in the options file.
  if (road.UnreadableEntry) {
    EXPECT_NE(ReadFileBytes(hostkit::MapHostPath(App(u"App.kvwopt"))).find("=Deutsch"), std::string::npos);
  }

  // Each language's resource-DLL project: in the group, its project file
  // naming the library source, which binds both translated forms.
  const String formType = uvobase::UVOFileTypes->GetUVOFileType(0)->GetName();
  for (const String ext : {u"DEU", u"FRA"}) {
    SCOPED_TRACE(StringToUtf8(ext));
    const String projectFile = App(ext + u"/App_" + ext + u".kvwproj");
    EXPECT_TRUE(uvohost::ProjectExistsInProjectGroup(projectFile));
    EXPECT_EQ(uvobase::TXmlIniFile(Open(projectFile)->GetProjectNode()).ReadString(u"Source", u"MainSource", u""),
              u"App.mqr");
    const std::string source = ReadFileBytes(hostkit::MapHostPath(App(ext + u"/App.mqr")));
    EXPECT_EQ(source.substr(0, 3), "\xEF\xBB\xBF");
    for (const String& form : {String(u"Unit1.mfm"), secondForm}) {
      EXPECT_NE(source.find(StringToUtf8(uvohost::FormatResDLLMarker(formType, form))), std::string::npos) << source;
      // The resource line of each form, whole: a "}" in its name does not
      // end it early.
      const std::string resource = "$R '" + StringToUtf8(form) + "'";
      const std::size_t at = source.find(resource);
      ASSERT_NE(at, std::string::npos) << source;
      const std::size_t start = source.rfind('\n', at) + 1;
      const std::string line = source.substr(start, source.find("\r\n", at) - start);
      EXPECT_TRUE(line.starts_with("{") ? line.find('}') == line.size() - 1
                                        : line.starts_with("(*") && line.ends_with("*)"))
          << line;
    }
  }

  // The user builds the German library: the host's build reaches the
  // compiler with the library source that was written, every name mapped
  // by the host's path layer.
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
  const std::string library = Disk(App(u"DEU")).string();
  EXPECT_THAT(Runs(), ElementsAre(ElementsAre(library, "-U;L/win32/release;L/win32/debug", "-E" + library + "/../bin",
                                              library + "/App.mqr")));

  // The languages of the active project, as the language commands see them:
  // from the projects in the group, or from their files on disk.
  if (road.LanguagesClosed)
    for (const String ext : {u"DEU", u"FRA"}) uvohost::RemoveProjFromPM(App(ext + u"/App_" + ext + u".kvwproj"));
  uvohost::TProjContainer* container = uvohost::RefreshProjContainer();
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->GetCount(), 2);
  std::vector<String> libraries;
  for (Integer i = 0; i < container->GetCount(); ++i) {
    uvohost::TLangContainer& lang = *container->GetLang(i);
    libraries.push_back(lang.FXlatProjName);
    EXPECT_EQ(uvohost::ProjectExistsInProjectGroup(lang.FXlatProjName), !road.LanguagesClosed);
    const String folder = IncludeTrailingPathDelimiter(ExtractFileDir(lang.FXlatProjName));
    ASSERT_EQ(lang.GetCount(), 1);
    const uvohost::TFileTypeContainer& forms = *lang.GetFileType(0);
    EXPECT_THAT((std::vector<String>{forms.GetFile(0), forms.GetFile(1)}),
                UnorderedElementsAre(folder + u"Unit1.mfm", folder + secondForm))
        << StringToUtf8(lang.FLangName);
    EXPECT_EQ(forms.GetCount(), 2);
  }
  EXPECT_THAT(libraries, UnorderedElementsAre(App(u"DEU/App_DEU.kvwproj"), App(u"FRA/App_FRA.kvwproj")));
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadCaseTest,
                         ::testing::Values(TRoadCase{"Plain", false, "Unit2", false, false},
                                           TRoadCase{"WindowsStyle", true, "Unit2", false, false},
                                           TRoadCase{"BraceInFileName", false, "Unit}2", false, false},
                                           TRoadCase{"UnreadableOptionsEntry", true, "Unit2", true, false},
                                           TRoadCase{"LanguageProjectsClosed", true, "Unit2", false, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The project's own folder as a language's folder: the language's files
// would take the place of the project's own, its main source first. The
// path page refuses it however it is spelled (a folder below it and back,
// which need not exist), and the user cancels with nothing written.
TEST_F(RoadTest, LanguageFolderThatIsTheProjectsOwnIsRefusedWithNothingWritten) {
  windows_ = true;
  const String german = uvobase::LCIDToLangName(kGerman);
  const String app = OpenApp();
  Write(App(u"App.mqr"), "program App;\r\nbegin\r\nend.\r\n");
  const auto before = Snapshot();
  for (const String& folder : {App(u""), App(u"DEU/.."), App(u"DEU/../.")}) {
    SCOPED_TRACE(StringToUtf8(folder));
    messages_.clear();
    Answer([&](TfrmLocalizedProjectWizard& w) {
      w.NextButton->Click();
      CheckRows(*w.lvLanguages, {german});
      w.NextButton->Click();
      ASSERT_EQ(w.CurrPage(), uvohost::pgPath);
      w.lvPath->Items()[0]->SubItems().Put(0, folder);
      w.NextButton->Click();
      EXPECT_EQ(w.CurrPage(), uvohost::pgPath);
      w.CancelBtn->Click();
    });
    pantil::TMenuItem* add = AddCommand();
    ASSERT_NE(add, nullptr);
    add->Click();
    answerer_.reset();

    EXPECT_THAT(messages_, ElementsAre(uvobase::sSaveAllOpenFilesW32,
                                       Format(uvohost::sPathIsProjectFolderF, {app, folder, german, App(u"")}),
                                       Format(uvohost::sQryCloseExpert, {uvobase::sUVOAddLangDesc})));
    EXPECT_TRUE(counts_.empty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(uvohost::UVOOptionsList->GetUVOOptions(app)->GetLangCount(), 0);
  }
}

// The map file of the project's last compile is not there, and the user
// checked on the last page to skip map files that cannot be found: the run
// asks nothing about it and translates the forms without it.
TEST_F(RoadTest, AMissingMapFileTheUserChoseToSkipIsGoneWithoutAQuestion) {
  const String german = uvobase::LCIDToLangName(kGerman);
  const String app = OpenApp();
  std::filesystem::remove(Disk(App(u"bin/App.mqc")));
  Answer([&](TfrmLocalizedProjectWizard& w) {
    w.NextButton->Click();
    CheckRows(*w.lvLanguages, {german});
    for (Integer i = 0; i < 3; ++i) w.NextButton->Click();
    ASSERT_EQ(w.CurrPage(), uvohost::pgFinish);
    w.cbStats->SetChecked(true);
    w.cbSkipNotFoundMQCs->SetChecked(true);
    w.NextButton->Click();
  });
  pantil::TMenuItem* add = AddCommand();
  ASSERT_NE(add, nullptr);
  add->Click();
  answerer_.reset();

  EXPECT_THAT(messages_, ElementsAre(uvobase::sSaveAllOpenFilesW32));
  EXPECT_THAT(counts_, ElementsAre(u"1", u"1", u"4", u"0", u"0", u"0"));
  for (const String name : {u"Unit1.mqn", u"Unit2.mqn"})
    EXPECT_TRUE(std::filesystem::exists(Disk(App(u"DEU/" + name)))) << StringToUtf8(name);
  // The map file is not among the project's translated sources.
  uvohost::TUVOOptions& options = *uvohost::UVOOptionsList->GetUVOOptions(app);
  std::vector<String> sources;
  for (Integer i = 0; i < options.SourceFiles().Count(); ++i) sources.push_back(options.SourceFiles().Strings(i));
  EXPECT_THAT(sources, ElementsAre(u"Unit1.mfm", u"Unit2.mfm"));
}

// A file at a language project's name that is no resource-DLL project
// (not a project file at all, or the project of another personality) is
// the user's: the run reports it and ends without statistics, and the file
// stays as it was.
TEST_F(RoadTest, FileOfAnotherKindAtTheLanguageProjectsNameIsReportedAndKept) {
  windows_ = true;
  const String german = uvobase::LCIDToLangName(kGerman);
  const String app = OpenApp();
  const String projectFile = App(u"DEU/App_DEU.kvwproj");
  Write(projectFile, "<Project Personality=\"Marosk.Personality\"/>");
  Answer([&](TfrmLocalizedProjectWizard& w) {
    w.NextButton->Click();
    CheckRows(*w.lvLanguages, {german});
    for (Integer i = 0; i < 3; ++i) w.NextButton->Click();
    ASSERT_EQ(w.CurrPage(), uvohost::pgFinish);
    w.cbStats->SetChecked(true);
    w.NextButton->Click();
  });
  pantil::TMenuItem* add = AddCommand();
  ASSERT_NE(add, nullptr);
  add->Click();
  answerer_.reset();
  // The host's loop frees the run's wait window.
  pantil::Application->ProcessMessages();

  EXPECT_THAT(messages_, ElementsAre(uvobase::sSaveAllOpenFilesW32, Format(sNotAResDLLProject, {projectFile})));
  EXPECT_TRUE(counts_.empty());
  EXPECT_EQ(ReadFileBytes(hostkit::MapHostPath(projectFile)), "<Project Personality=\"Marosk.Personality\"/>");
  EXPECT_FALSE(std::filesystem::exists(Disk(App(u"DEU/App.mqr"))));
}

}  // namespace
}  // namespace uvonative
