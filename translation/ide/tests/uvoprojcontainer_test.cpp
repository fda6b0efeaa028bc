#include "translation/ide/uvoprojcontainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/utf8.h"
#include "translation/ide/tests/uvolocalizedprojectwizardform_fixture.h"
#include "translation/ide/uvoproject.h"
#include "translation/ide/uvoresdllmarker.h"
#include "translation/ide/uvosetrootdirectorydlg.h"
#include "translation/manager/tests/uvofiletypedouble.h"
#include "translation/model/uvoconst.h"

namespace uvohost {
namespace {

using uvobase::TUVOTestFileType;

const String kForms = u"MFMFileType";
const String kGlossaries = u"GLXFileType";

// An open module whose source editor counts the readers it hands out, that
// is, how often its text is read.
class TCountingEditor : public TInterfaced<hostkit::IWQESourceEditor, hostkit::IWQEEditReader> {
 public:
  TCountingEditor(String AFileName, std::string AText) : FileName(std::move(AFileName)), Text(std::move(AText)) {}
  String GetFileName() override { return FileName; }
  ComPtr<hostkit::IWQEEditReader> CreateReader() override {
    ++Reads;
    return ComPtr<hostkit::IWQEEditReader>(this);
  }
  Integer GetText(Integer Position, char* Buffer, Integer Count) override {
    const std::string part = Text.substr(std::min<std::size_t>(Position, Text.size()), Count);
    part.copy(Buffer, part.size());
    return static_cast<Integer>(part.size());
  }

  const String FileName;
  const std::string Text;
  Integer Reads = 0;
};

class TCountingModule : public TInterfaced<IWQEModule> {
 public:
  explicit TCountingModule(ComPtr<TCountingEditor> AEditor) : Editor(std::move(AEditor)) {}
  String GetFileName() override { return Editor->FileName; }
  Integer GetModuleFileCount() override { return 1; }
  ComPtr<hostkit::IWQEEditor> GetModuleFileEditor(Integer) override { return Editor; }
  bool CloseModule(bool) override { return true; }
  Integer GetOwnerModuleCount() override { return 0; }
  ComPtr<IWQEModule> GetOwnerModule(Integer) override { return nullptr; }
  void Show() override {}

  const ComPtr<TCountingEditor> Editor;
};

class ProjContainerTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Register(kForms, u".mfm", u"Forms");
    Register(kGlossaries, u".glx", u"Glossaries");
  }
  void TearDown() override {
    uvobase::GlobalInMarosk = inMarosk_;
    for (const auto& type : types_) uvobase::UnRegisterUVOFileType(type);
    WizardTest::TearDown();
  }

  void Register(const String& Name, const String& Ext, const String& Desc) {
    types_.emplace_back(new TUVOTestFileType(Name, Ext, Desc, pantil::clBlue, false));
    uvobase::RegisterUVOFileType(types_.back());
  }

  // The library source as the generator lays it out: a head, one mark a
  // line for each (type, relative path), the resource lines, the tail.
  static std::string LibrarySource(const std::vector<std::pair<String, String>>& Marks) {
    std::string text =
        "\xEF\xBB\xBF// " + StringToUtf8(uvobase::sDoNotEdit) + "\r\n\r\nlibrary App;\r\n\r\n{$R *.RES}\r\n";
    for (const auto& [type, file] : Marks) text += StringToUtf8(FormatResDLLMarker(type, file)) + "\r\n";
    text += "\r\n";
    for (const auto& mark : Marks) text += "{$R '" + StringToUtf8(mark.second) + "'}\r\n";
    return text + "\r\n{$E DEU}\r\n\r\nbegin\r\nend.\r\n";
  }

  // The files of the file type named TypeName.
  static std::vector<String> Files(const TLangContainer& Lang, const String& TypeName) {
    std::vector<String> files;
    for (Integer i = 0; i < Lang.GetCount(); ++i) {
      const TFileTypeContainer* type = Lang.GetFileType(i);
      if (type->FFileType->GetName() != TypeName) continue;
      for (Integer j = 0; j < type->GetCount(); ++j) files.push_back(type->GetFile(j));
    }
    return files;
  }

  // The options of a project at P/App.mqproj with German and French in
  // P/DEU and P/FRA, the stored root directory R, the project unmodified.
  TUVOOptions& LocalizedProject() {
    project_ = OpenProject(u"P/App.mqproj",
                           {Lang(u"DEU", kGerman, dir_.File(u"P/DEU")), Lang(u"FRA", kFrench, dir_.File(u"P/FRA"))});
    TUVOOptions& options = *UVOOptionsList->GetUVOOptions(project_);
    options.SetBaseDir(dir_.File(u"R"));
    ProjectFromName(project_)->GetOptions()->SetModified(false);
    return options;
  }
  bool ProjectModified() { return ProjectFromName(project_)->GetOptions()->GetModified(); }
  // The German project's file below Dir.
  String GermanProjectIn(const String& Dir) { return dir_.File(Dir + u"/DEU/App_DEU.kvwproj"); }

  std::vector<ComPtr<uvobase::IUVOFileType>> types_;
  const bool inMarosk_ = uvobase::GlobalInMarosk;
  String project_;
};

// The generator writes the same brace marks into the library source of
// either edition, whose file extension differs: both give their files,
// each below the source's folder, the type name compared ignoring case.
TEST_F(ProjContainerTest, TheGeneratorsMarksGiveTheFilesInBothEditions) {
  for (const bool marosk : {true, false}) {
    SCOPED_TRACE(marosk ? "Object Pascal edition" : "C++ edition");
    uvobase::GlobalInMarosk = marosk;
    const String library = dir_.File(u"P/DEU/App") + uvobase::ResourceDLLProjectExt();
    ForceDirectories(ExtractFileDir(library));
    WriteFileAtomically(library, LibrarySource({{kForms, u"../Main.mfm"},
                                                {kGlossaries, u"../App.glx"},
                                                {u"mfmfiletype", u"../forms/About.mfm"},
                                                {uvobase::sUnknown, u"../notes.txt"}}));
    const TLangContainer lang(u"Deutsch", library);
    const String dir = dir_.File(u"P/DEU/");
    EXPECT_EQ(Files(lang, kForms), (std::vector<String>{dir + u"../Main.mfm", dir + u"../forms/About.mfm"}));
    EXPECT_EQ(Files(lang, kGlossaries), std::vector<String>{dir + u"../App.glx"});
  }
}

TEST_F(ProjContainerTest, MarksAreReadAsTheyStand) {
  const struct {
    const char* Name;
    std::string Text;
    std::vector<String> Files;
  } cases[] = {
      {"a directive between mark and type name is skipped", "{UVO} {$R *.RES} {MFMFileType} {a.mfm}", {u"/s/a.mfm"}},
      {"a mark of another type", "{UVO} {GLXFileType} {a.glx}", {}},
      {"a mark cut short at the end", "{UVO} {MFMFileType} {a.mfm}\r\n{UVO} {MFMFileType}", {u"/s/a.mfm"}},
      {"no marks", "library App;\r\n{MFMFileType} {a.mfm}", {}},
      {"an empty text", "", {}},
      {"a quote and comment openers in file names",
       "{UVO} {MFMFileType} {O'Neil.mfm}\r\n{UVO} {MFMFileType} {(*//\"a.mfm}",
       {u"/s/O'Neil.mfm", u"/s/(*//\"a.mfm"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const String ext : {u".mqr", u".cpp"}) {
      const TFileTypeContainer container(types_.front(), u"/s/App" + ext, c.Text);
      std::vector<String> files;
      for (Integer i = 0; i < container.GetCount(); ++i) files.push_back(container.GetFile(i));
      EXPECT_EQ(files, c.Files) << StringToUtf8(ext);
    }
  }
}

TEST_F(ProjContainerTest, AccessorsAnswerNothingOutsideTheirRange) {
  const TLangContainer lang(u"Deutsch", u"/none/App.mqr");
  ASSERT_EQ(lang.GetCount(), 2);
  EXPECT_EQ(lang.GetFileType(2), nullptr);
  EXPECT_EQ(lang.GetFileType(-1), nullptr);
  // Even a file type the language holds is not looked up.
  EXPECT_EQ(lang.IndexOf(lang.GetFileType(0)->FFileType), -1);
  EXPECT_EQ(lang.GetFileType(0)->GetFile(0), u"");
}

// The source is read once per language and scanned for every file type.
TEST_F(ProjContainerTest, ALanguageReadsItsLibrarySourceOnce) {
  const String library = dir_.File(u"P/DEU/App.mqr");
  const ComPtr<TCountingEditor> editor(
      new TCountingEditor(library, LibrarySource({{kForms, u"../Main.mfm"}, {kGlossaries, u"../App.glx"}})));
  Host().Modules().OpenModule(ComPtr<IWQEModule>(new TCountingModule(editor)));
  const TLangContainer lang(u"Deutsch", library);
  EXPECT_EQ(editor->Reads, 1);
  EXPECT_EQ(Files(lang, kForms).size(), 1U);
  EXPECT_EQ(Files(lang, kGlossaries).size(), 1U);
}

TEST_F(ProjContainerTest, WithoutTranslationOptionsTheProjectHasNoLanguage) {
  OpenProject(u"P/App.mqproj");
  const TProjContainer container(dir_.File(u"P/Other.mqproj"));
  EXPECT_EQ(container.GetCount(), 0);
}

// Each language's project is looked for below the stored root directory,
// then below the project's folder.
TEST_F(ProjContainerTest, LanguagesComeFromTheOptionsWithTheirProjects) {
  LocalizedProject();
  MakeFile(GermanProjectIn(u"P"));
  const String french = dir_.File(u"R/FRA/App_FRA.kvwproj");
  MakeFile(french);
  MakeFile(dir_.File(u"P/FRA/App_FRA.kvwproj"));
  TProjContainer container(project_);
  EXPECT_EQ(container.FProjName, project_);
  ASSERT_EQ(container.GetCount(), 2);
  EXPECT_EQ(container.GetLang(0)->FLangName, LangName(kGerman));
  EXPECT_EQ(container.GetLang(0)->FXlatProjName, GermanProjectIn(u"P"));
  EXPECT_EQ(container.GetLang(1)->FXlatProjName, french);
  EXPECT_EQ(container.GetLang(1)->GetCount(), 2);
  EXPECT_EQ(container.GetLang(2), nullptr);
  EXPECT_EQ(container.IndexOf(UpperCase(LangName(kFrench))), 1);
  EXPECT_EQ(container.IndexOf(u"Klingon"), -1);
}

// Building the containers is no command of the user's: a language project
// missing everywhere neither moves the stored root directory to the
// project's folder nor marks the project modified.
TEST_F(ProjContainerTest, AMissingLanguageProjectLeavesTheOptionsAsTheyWere) {
  TUVOOptions& options = LocalizedProject();
  const String baseDir = options.GetBaseDir();
  TProjContainer container(project_);
  ASSERT_EQ(container.GetCount(), 2);
  EXPECT_EQ(container.GetLang(0)->FXlatProjName, GermanProjectIn(u"P"));
  EXPECT_EQ(options.GetBaseDir(), baseDir);
  EXPECT_FALSE(ProjectModified());
}

// A language project that is open but not on disk makes the container ask
// for the root directory, once, until the entered one holds the project;
// the entered root then names every language, and the options stay as
// they were.
TEST_F(ProjContainerTest, AnOpenButMissingLanguageProjectAsksForTheRootDirectoryOnce) {
  TUVOOptions& options = LocalizedProject();
  const String baseDir = options.GetBaseDir();
  Host().OpenDocument(GermanProjectIn(u"P"), "");
  MakeFile(GermanProjectIn(u"Q"));
  std::vector<String> entries = {dir_.File(u"Elsewhere"), dir_.File(u"Q")};
  std::vector<std::pair<String, String>> shown;
  testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    auto& dialog = dynamic_cast<TfrmSetRootDirectory&>(Form);
    shown.emplace_back(dialog.ebProject->Text(), dialog.ebRootDir->Text());
    if (shown.size() > entries.size()) return pantil::mrCancel;
    dialog.ebRootDir->SetText(entries[shown.size() - 1]);
    return pantil::mrOk;
  });
  TProjContainer container(project_);
  EXPECT_EQ(shown, (std::vector<std::pair<String, String>>{{project_, baseDir}, {project_, entries[0]}}));
  ASSERT_EQ(container.GetCount(), 2);
  EXPECT_EQ(container.GetLang(0)->FXlatProjName, GermanProjectIn(u"Q"));
  EXPECT_EQ(container.GetLang(1)->FXlatProjName, dir_.File(u"Q/FRA/App_FRA.kvwproj"));
  EXPECT_EQ(options.GetBaseDir(), baseDir);
  EXPECT_FALSE(ProjectModified());
}

TEST_F(ProjContainerTest, CancellingTheRootDirectoryKeepsTheLastNameFormed) {
  LocalizedProject();
  Host().OpenDocument(GermanProjectIn(u"P"), "");
  testing::ModalAnswerer answerer({pantil::mrCancel});
  TProjContainer container(project_);
  ASSERT_EQ(container.GetCount(), 2);
  EXPECT_EQ(container.GetLang(0)->FXlatProjName, GermanProjectIn(u"P"));
  // Asked once, the French project is named below the stored root.
  EXPECT_EQ(container.GetLang(1)->FXlatProjName, dir_.File(u"R/FRA/App_FRA.kvwproj"));
  EXPECT_FALSE(ProjectModified());
}

TEST_F(ProjContainerTest, AnActiveResourceDLLProjectIsTheOneLanguage) {
  const String resourceDLL = dir_.File(u"P/DEU/App_DEU.kvwproj");
  MakeFile(resourceDLL);
  Host().OpenProject(resourceDLL, creator_->Personality);
  LocalizedProject();
  TProjContainer container(project_);
  ASSERT_EQ(container.GetCount(), 1);
  EXPECT_EQ(container.GetLang(0)->FLangName, u"App_DEU.kvwproj");
  EXPECT_EQ(container.GetLang(0)->FXlatProjName, resourceDLL);
}

TEST_F(ProjContainerTest, TheRootDirectoryButtonPutsTheChosenFolderIntoTheField) {
  const std::unique_ptr<TfrmSetRootDirectory> form(new TfrmSetRootDirectory(nullptr));
  TfrmSetRootDirectory& dialog = *form;
  dialog.ebProject->SetText(u"C:\\P\\App.mqproj");
  String title;
  testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    auto& chooser = dynamic_cast<pantil::TFolderDialogForm&>(Form);
    title = chooser.Title();
    chooser.SetDirectory(dir_.Path());
    return pantil::mrOk;
  });
  dialog.Button1->Click();
  EXPECT_EQ(title, u"选择C:\\P\\App.mqproj的根目录:");
  EXPECT_EQ(dialog.ebRootDir->Text(), dir_.Path());
}

}  // namespace
}  // namespace uvohost
