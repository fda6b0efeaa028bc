#include "translation/ide/native/uvow32project.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/personalities.h"
#include "platform/hostkit/core/traits.h"
#include "platform/hostkit/ide/envoptions.h"
#include "platform/rtl/atomicfile.h"
#include "platform/win/systemlanguages.h"
#include "translation/ide/native/tests/native_fixture.h"
#include "translation/ide/native/uvow32register.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvoproject.h"
#include "translation/ide/uvorepositoryform.h"
#include "translation/ide/uvoresdllmarker.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvoprojectfile_xmlini.h"

namespace uvonative {
namespace {

using ::testing::ElementsAre;
using namespace uvobase;
using pantil::mrCancel;
using pantil::mrNo;
using pantil::mrOk;
using pantil::mrYes;

const String kSource = u"C:\\P\\App.mqproj";
const String kMapFile = u"C:\\P\\bin\\App.mqc";

// A host project without options, of the host's project type Type.
class TBareProject : public TCustomProject {
 public:
  TBareProject(const String& FileName, const String& Type)
      : TCustomProject(nullptr, FileName, Type, xml::TXMLDocument()) {}
  // Callers must cope with null here; the map file test uses this to reach the case of a project
  // that has no target name to go by.
  ComPtr<hostkit::ICustomProjectOptions> GetOptions() override { return nullptr; }
};

// Host options that carry version information, as the host's own projects'
// do.
class TVersionedOptions : public TImplements<hostkit::THostProjectOptions, hostkit::IWQEVersionOptions> {
 public:
  using TImplements::TImplements;
  // Points into this object, so it is valid only as long as the options live. Tests change Info
  // directly and the code under test sees it at once.
  hostkit::TVersionInfoOptions* GetVersionInfo() override { return &Info; }
  bool GetIncludeVersionInfo() override { return Info.IncludeVersionInfo; }
  bool GetAutoIncBuild() override { return Info.AutoIncBuild; }
  ComPtr<hostkit::ICustomProjectOptions> GetVersionProjectOptions() override { return this; }

  hostkit::TVersionInfoOptions Info;
};

class TVersionedProject : public TCustomProject {
 public:
  using TCustomProject::TCustomProject;
  ComPtr<hostkit::ICustomProjectOptions> GetOptions() override { return Options; }

  // Made together with the project and bound to it, so GetOptions returns the same object each
  // time and values set on it are not lost.
  const ComPtr<TVersionedOptions> Options = MakeInterfaced<TVersionedOptions>(*this);
};

// The project object of a host project kind that keeps compiler options of
// the host's kind.
class THeldOptionsModule : public TImplements<TUVOW32CodeIProject, hostkit::IWQECompilerOptionsHolder> {
 public:
  using TImplements::TImplements;
  hostkit::TProjectCompilerOptions& GetCompilerOptions() override { return Options; }

  hostkit::TProjectCompilerOptions Options;
};

class THostKindProject : public TUVOW32Project {
 public:
  using TUVOW32Project::TUVOW32Project;
  // The module is made on the first call and cached. The compiler options live inside it, so a new
  // module for each call would lose what the creator stored there.
  ComPtr<IInterface> GetModuleIntf() override {
    if (!CachedModuleIntf()) SetModuleIntf(ComPtr<ICustomProject>(MakeInterfaced<THeldOptionsModule>(*this)));
    return CachedModuleIntf();
  }
};

// Opens the personality's projects as such a host kind; with
// WithVersionInfo each gets version information in a resource file, as a
// host may give new projects.
class THostKindTrait : public TInterfaced<hostkit::IWQEProjectCreationTrait> {
 public:
  explicit THostKindTrait(bool AWithVersionInfo) : WithVersionInfo(AWithVersionInfo) {}
  // Returns null, so a test that gets a project through this trait also shows that the project
  // came by way of OpenProject.
  ComPtr<TCustomProject> CreateProject(const ComPtr<hostkit::IWQEProjectCreator>&) override { return nullptr; }
  ComPtr<TCustomProject> OpenProject(const String& FileName, hostkit::TDefaultFileSystem* FileSystem,
                                     const String& ProjectType, xml::TXMLDocument Document) override {
    const auto project =
        uvohost::OpenResDLLProject<THostKindProject>(nullptr, FileName, FileSystem, ProjectType, std::move(Document));
    if (WithVersionInfo) {
      // Sets the flag in the options and writes the resource file as well, as the two have to be
      // cleared separately when the source has no version information.
      hostkit::TVersionInfoOptions* info = project->GetOptions().Query<hostkit::IWQEVersionOptions>()->GetVersionInfo();
      info->IncludeVersionInfo = true;
      project->GetModuleIntf().Query<hostkit::IWQEProjectResource>()->CreateResourceFile()->WriteVersionInfo(*info);
    }
    return project;
  }

  const bool WithVersionInfo;
};

class NativeProjectTest : public NativeTest {
 protected:
  void SetUp() override {
    NativeTest::SetUp();
    Host();
  }
  // These two globals are changed by single tests, one of which ends with GlobalInMarosk false.
  // They are reset while the host still runs, before the base class takes it down.
  void TearDown() override {
    hostkit::SetEnvironmentOptionValue(u"PackageMQLOutput", u"");
    uvobase::GlobalInMarosk = true;
    NativeTest::TearDown();
  }

  // When on, CheckCompiled compiles without asking; when off, it asks first. The setting outlives
  // a project, so each case of the table sets it anew.
  static void AutoCompile(bool Value) { uvobase::UVOINTOptionProps->AutomaticallyCompileProjects->SetValue(Value); }

  // A source project of Personality that builds C:\P\bin\App.exe.
  ComPtr<TCustomProject> SourceProject(const String& Personality) {
    const auto project = Host().OpenProject(kSource, Personality);
    // The target decides where the map file is looked for: C:\P\bin\App.exe leads to kMapFile.
    project->SetTargetName(u"C:\\P\\bin\\App.exe");
    return project;
  }

  static ComPtr<uvohost::IUVOResDLLProjectHandler> HandlerFor(TCustomProject* Project) {
    return uvohost::FindResDLLProjectHandler(Project, false);
  }

  // Null when no creator is registered for the personality, which is how the tests see that the
  // package has taken its own back.
  static ComPtr<uvohost::IUVOResDLLProjectCreator> Creator() {
    return uvohost::FindResDLLProjectCreator(sW32ResourceDLLPersonality, false);
  }
};

TEST_F(NativeProjectTest, PackageRegistersBothEditionsAndTheCreatorUntilItGoes) {
  const struct {
    const char16_t* Personality;
    bool Pascal;
  } cases[] = {{u"Marosk.Personality", true}, {u"MAROSK.personality", true}, {u"tarnwick.PERSONALITY", false}};
  // Personalities are matched without regard to case, and the handler's class tells the editions
  // apart: the Object Pascal one has its own.
  for (const auto& c : cases) {
    const auto project = MakeInterfaced<TCustomProject>(u"C:\\P\\A.mqproj", c.Personality);
    const auto handler = HandlerFor(project.get());
    ASSERT_TRUE(handler) << StringToUtf8(c.Personality);
    EXPECT_EQ(dynamic_cast<TUVOMaroskResDLLProjectHandler*>(handler.get()) != nullptr, c.Pascal);
    String personality;
    handler->GetPersonality(project.get(), personality);
    EXPECT_EQ(personality, sW32ResourceDLLPersonality);
  }
  EXPECT_FALSE(HandlerFor(MakeInterfaced<TCustomProject>(u"C:\\P\\A.mqproj", u"Other.Personality").get()));
  ASSERT_TRUE(Creator());
  EXPECT_FALSE(Creator()->CanEditExtension());

  uvow32project::Finalize();
  EXPECT_FALSE(HandlerFor(MakeInterfaced<TCustomProject>(u"C:\\P\\A.mqproj", sMaroskPersonality).get()));
  EXPECT_FALSE(HandlerFor(MakeInterfaced<TCustomProject>(u"C:\\P\\A.mqproj", sTarnwickPersonality).get()));
  EXPECT_FALSE(Creator());
  // The package is still loaded at this point, so its registrations are put back before the
  // fixture shuts everything down.
  uvow32project::Initialize();
}

TEST_F(NativeProjectTest, CompileSwitchesTheEditionsMapFileOptionOnAndRestoresTheModifiedFlag) {
  for (const String& personality : {sMaroskPersonality, sTarnwickPersonality}) {
    const auto project = MakeInterfaced<TCustomProject>(u"C:\\P\\A.mqproj", personality);
    const auto handler = HandlerFor(project.get());
    handler->BeforeCompile(project.get());
    // Switching the option on marks the project as modified. AfterCompile takes only that mark
    // back, so the user is not asked to save a change he did not make; the option itself stays on.
    EXPECT_TRUE(project->GetOptions()->GetModified());
    handler->AfterCompile(project.get());
    EXPECT_FALSE(project->GetOptions()->GetModified());
    const String option = personality == sMaroskPersonality ? u"GenMQC" : u"QBIND_GenerateMQC";
    EXPECT_EQ(project->GetOptions()->GetOption(option).AsString(), u"True") << StringToUtf8(personality);
  }
}

TEST_F(NativeProjectTest, CheckCompiledAsksCompilesAndLooksForTheMapFile) {
  // The questions as the answering hook sees them.
  const String compile = u"Confirm \"" + Format(sCompileProjectW32, {kSource}) + u"\" (Yes, No)";
  const String recompile = u"Confirm \"" + Format(sRecompileProjectW32, {kSource}) + u"\" (Yes, No, Cancel)";
  const String unable = u"Error \"" + Format(sUnableToCompileProject, {kSource}) + u"\" (OK)";
  const String notFound = u"Error \"" + Format(sMQCFileNotFoundW32, {kMapFile, kSource}) + u"\" (OK)";
  struct Case {
    const char* Name;
    const char16_t* Personality;
    bool ShouldBuild;
    bool Auto;
    bool MapExists;
    bool Compiles;
    std::vector<pantil::TModalResult> Answers;
    bool Result;
    // The compiles asked of the project, in order: 0 for a make and 1 for a build.
    std::vector<Integer> Compiled;
    std::vector<String> Questions;
  };
  // There are two stages. If a build is due, No stops, while closing the dialog goes on without a
  // compile. If none is due, a missing map file leads to the second question, and a compile that
  // still leaves none ends in an error. The C++ edition makes first and, when no map file appears,
  // builds as well, hence 0 then 1; when no build was due it goes straight to 1.
  const Case cases[] = {
      {"build due, compiled without a question", u"Marosk.Personality", true, true, false, true, {}, true, {0}, {}},
      {"build due, user says no", u"Marosk.Personality", true, false, false, true, {mrNo}, false, {}, {compile}},
      {"build due, dialog closed", u"Marosk.Personality", true, false, false, true, {mrCancel}, true, {}, {compile}},
      {"build due, compile fails",
       u"Marosk.Personality",
       true,
       false,
       false,
       false,
       {mrYes, mrOk},
       false,
       {0},
       {compile, unable}},
      {"C++ edition compiles again in the other mode",
       u"Tarnwick.Personality",
       true,
       true,
       false,
       true,
       {},
       true,
       {0, 1},
       {}},
      {"C++ edition finds its map file", u"Tarnwick.Personality", true, true, true, true, {}, true, {0}, {}},
      {"map file there", u"Marosk.Personality", false, false, true, true, {}, true, {}, {}},
      {"map file missing, user says no",
       u"Marosk.Personality",
       false,
       false,
       false,
       true,
       {mrNo},
       false,
       {},
       {recompile}},
      {"map file missing, Object Pascal compile makes",
       u"Marosk.Personality",
       false,
       true,
       false,
       true,
       {mrOk},
       false,
       {0},
       {notFound}},
      {"map file missing, C++ compile builds",
       u"Tarnwick.Personality",
       false,
       false,
       false,
       true,
       {mrYes, mrOk},
       false,
       {1},
       {recompile, notFound}},
      {"map file missing, compile fails",
       u"Tarnwick.Personality",
       false,
       true,
       false,
       false,
       {mrOk},
       false,
       {1},
       {unable}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto project = SourceProject(c.Personality);
    project->SetShouldBuild(c.ShouldBuild);
    project->SetCompileResult(c.Compiles);
    if (c.MapExists) Write(kMapFile, "map");
    AutoCompile(c.Auto);
    {
      const ::testing::ModalAnswerer answers(c.Answers);
      EXPECT_EQ(HandlerFor(project.get())->CheckCompiled(project.get(), {}, false), c.Result);
      EXPECT_EQ(answers.Questions(), c.Questions);
    }
    EXPECT_EQ(project->CompileRequests(), c.Compiled);
    // The next case opens the same file name again. The project is taken out and its module
    // closed, so that the case starts with a fresh project and no compile requests, and a map file
    // must not carry over either.
    Host().Group().RemoveProject(project);
    Host().Modules().CloseModule(kSource);
    std::filesystem::remove(Disk(kMapFile));
  }
}

TEST_F(NativeProjectTest, CancelAtTheMapFileQuestionGoesOnWithoutTheMapFile) {
  const auto project = SourceProject(sMaroskPersonality);
  const auto handler = HandlerFor(project.get());
  String map;
  String source;
  handler->GetMapFileNames(project.get(), map, source);
  EXPECT_EQ(map, kMapFile);
  {
    const ::testing::ModalAnswerer answers({mrCancel});
    EXPECT_TRUE(handler->CheckCompiled(project.get(), {}, false));
  }
  EXPECT_TRUE(project->CompileRequests().empty());
  // The same call gave the map file's name before the question. Cancel is remembered, so both
  // names now come back empty and later steps work without a map file.
  handler->GetMapFileNames(project.get(), map, source);
  EXPECT_EQ(map, u"");
  EXPECT_EQ(source, u"");
}

TEST_F(NativeProjectTest, MapFileLiesBesideTheOutputOrForPackagesInThePackageOutput) {
  hostkit::SetRootMacro(u"KVW", u"D:\\Kvw");
  // Made directly and not looked up, because the projects below have types such as Package for
  // which no handler need be registered.
  const auto handler = MakeInterfaced<TUVOMaroskResDLLProjectHandler>();
  struct Case {
    const char* Name;
    ComPtr<TCustomProject> Project;
    const char16_t* PackageOutput;
    const char16_t* Map;
  };
  const auto withTarget = [](const String& Target) {
    const auto project = MakeInterfaced<TCustomProject>(u"C:\\P\\App.mqproj", sMaroskPersonality);
    project->SetTargetName(Target);
    return project;
  };
  // A target name wins, with .mqc in place of its extension and a relative one taken from the
  // project's folder: bin\App.exe becomes C:\P\bin\App.mqc. A package has no target here and uses
  // its own folder, or the package output folder once its macro is expanded: $(KVW)\mql becomes
  // D:\Kvw\mql. The last row is no package, so that setting does not help it and its name is
  // empty.
  const Case cases[] = {
      {"target folder", withTarget(u"C:\\Out\\App.exe"), u"", u"C:\\Out\\App.mqc"},
      {"relative target", withTarget(u"bin\\App.exe"), u"", u"C:\\P\\bin\\App.mqc"},
      {"package without output folder", MakeInterfaced<TBareProject>(u"C:\\P\\Pkg.mqpk", u"Package"), u"",
       u"C:\\P\\Pkg.mqc"},
      {"package output folder", MakeInterfaced<TBareProject>(u"C:\\P\\Pkg.mqpk", u"Package"), u"$(KVW)\\mql",
       u"D:\\Kvw\\mql\\Pkg.mqc"},
      {"no options, no package", MakeInterfaced<TBareProject>(u"C:\\P\\Lib.mqproj", u""), u"$(KVW)\\mql", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    hostkit::SetEnvironmentOptionValue(u"PackageMQLOutput", c.PackageOutput);
    // Filled beforehand, so that the row expecting an empty name shows that both results are
    // really written.
    String map = u"old";
    String source = u"old";
    handler->GetMapFileNames(c.Project.get(), map, source);
    EXPECT_EQ(map, c.Map);
    EXPECT_EQ(source, c.Map);
    TStringList extra;
    handler->GetExtraFiles(c.Project.get(), extra);
    EXPECT_EQ(extra.Count(), 0);
  }
}

TEST_F(NativeProjectTest, LanguagesAreTheSystemLanguages) {
  TStringList list;
  Creator()->GetLanguages(list);
  const auto languages = win::SystemLanguages();
  ASSERT_EQ(static_cast<std::size_t>(list.Count()), languages.size());
  for (Integer i = 0; i < list.Count(); ++i) {
    const win::TSystemLanguage& language = languages[static_cast<std::size_t>(i)];
    // One string carries both parts, the extension and the language name, parted by the character
    // 4.
    EXPECT_EQ(list.Strings(i), Utf8ToString(language.Ext) + u"\x04" + uvobase::LCIDToLangName(language.Id));
    // The object slot holds the language id itself, cast to a pointer. It must never be followed
    // as an object.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list.Objects(i)), language.Id);
  }
}

class CreateProjectTest : public NativeProjectTest {
 protected:
  void SetUp() override {
    NativeProjectTest::SetUp();
    // Without this the host knows no project kind for the personality and creation gives null, as
    // a test below shows.
    RegisterW32ResourceDLLPersonality();
    Proj.FName = kSource;
    Proj.FBaseLang = 0x0409;
    Lang.FLCID = 0x0407;
    Lang.FExt = u"DEU";
    Lang.FPath = u"C:\\P\\de";
  }

  // The result is a plain pointer that holds no reference, so the project lives only as long as
  // the host keeps it.
  TCustomProject* Create(TCustomProject& Source, const std::vector<String>& Names) {
    TStringList files;
    for (const String& name : Names) files.Add(name);
    return Creator()->CreateProject(&Source, Proj, Lang, files);
  }

  static Variant Option(TCustomProject* Project, const String& Name) { return Project->GetOptions()->GetOption(Name); }

  static std::vector<String> FileNames(TCustomProject* Project) {
    std::vector<String> names;
    // The cast is to a reference, so a project of another class ends the test with an exception
    // rather than an empty list.
    for (const auto& entry : dynamic_cast<TUVOW32Project&>(*Project).FileList()) names.push_back(entry->FileName());
    return names;
  }

  // New projects are opened as THostKindProject.
  void HostKind(bool WithVersionInfo) {
    // Runs after SetUp has registered the personality's own trait and must come before Create,
    // since the trait is consulted when the project is opened.
    Host().Personalities().AddPersonalityTrait(sW32ResourceDLLPersonality, hostkit::IWQEProjectCreationTrait::IID,
                                               ComPtr<IInterface>(MakeInterfaced<THostKindTrait>(WithVersionInfo)));
  }

  uvobase::TProj Proj;
  uvobase::TLang Lang;
  // Made of the source's name and the name of the language folder, not of the language's
  // extension: C:\P\fr would give App_fr.kvwproj. The extension DEU shows up in the target name
  // instead.
  const String ProjectFile = u"C:\\P\\de\\App_de.kvwproj";
};

TEST_F(CreateProjectTest, NewProjectIsMadeSetUpAndSaved) {
  const auto source = SourceProject(sMaroskPersonality);
  source->GetOptions()->SetOption(u"IncludePath", Variant(String(u"C:\\inc")));
  TCustomProject* project = Create(*source, {u"C:\\P\\de\\notes.txt", u"C:\\P\\de\\main.rc"});
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->GetFileName(), ProjectFile);
  EXPECT_EQ(uvohost::ProjectFromName(ProjectFile), project);
  EXPECT_EQ(Option(project, u"BaseLang").AsInt64(), 0x0409);
  // The source's target C:\P\bin\App.exe as seen from C:\P\de, with the language's extension in
  // place of .exe.
  EXPECT_EQ(Option(project, u"TargetName").AsString(), u"..\\bin\\App.DEU");
  // The source has no include path for the resource compiler, so its general one is taken.
  EXPECT_EQ(Option(project, u"QRCCIncludePath").AsString(), u"C:\\inc");
  EXPECT_THAT(FileNames(project), ElementsAre(u"C:\\P\\de\\notes.txt", u"C:\\P\\de\\main.rc"));
  EXPECT_TRUE(std::filesystem::exists(Disk(u"C:\\P\\de\\App.mqr")));

  // The project file holds what was made.
  const std::string file = Disk(ProjectFile).string();
  // The check for well-formed XML is made only where xmllint is installed; elsewhere the test goes
  // on without it.
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);
  }
  // A second object read from disk, so the checks below see what was saved and not what the first
  // project holds in memory.
  const auto reopened = Open(ProjectFile);
  EXPECT_EQ(uvobase::TXmlIniFile(reopened->GetProjectNode()).ReadString(u"Source", u"MainSource", u""), u"App.mqr");
  EXPECT_THAT(FileNames(reopened.get()), ElementsAre(u"C:\\P\\de\\notes.txt", u"C:\\P\\de\\main.rc"));
  EXPECT_EQ(Option(reopened.get(), u"TargetName").AsString(), u"..\\bin\\App.DEU");
  EXPECT_EQ(Option(reopened.get(), u"BaseLang").AsInt64(), 0x0409);
}

// What reads a resource-DLL project's source (the language containers find
// their files from its markers) reads the library source it was made with,
// not the project file.
TEST_F(CreateProjectTest, TheProjectsSourceIsTheLibrarySourceItWasMadeWith) {
  const auto source = SourceProject(sMaroskPersonality);
  ASSERT_NE(Create(*source, {u"C:\\P\\de\\main.rc"}), nullptr);
  // Asked by the project's file name, yet the answer is the text of App.mqr, byte-order mark
  // included, as it is compared with the raw bytes.
  const std::string text = uvohost::GetSourceBuffer(ProjectFile);
  EXPECT_EQ(text, ReadFileBytes(hostkit::MapHostPath(u"C:\\P\\de\\App.mqr")));
  EXPECT_NE(text.find(uvohost::kResDLLMarkerToken), std::string::npos);
}

TEST_F(CreateProjectTest, ResourceCompilerIncludePathPrefersTheSourcesOwn) {
  const auto source = SourceProject(sMaroskPersonality);
  source->GetOptions()->SetOption(u"IncludePath", Variant(String(u"C:\\inc")));
  // Both paths are set with different values, so the result tells which one was taken.
  source->GetOptions()->SetOption(u"QRCC_Include", Variant(String(u"C:\\rc")));
  EXPECT_EQ(Option(Create(*source, {}), u"QRCCIncludePath").AsString(), u"C:\\rc");
}

TEST_F(CreateProjectTest, SecondRunRefreshesOnlyTheTargetAndAddsMissingFiles) {
  const auto source = SourceProject(sMaroskPersonality);
  source->GetOptions()->SetOption(u"IncludePath", Variant(String(u"C:\\inc")));
  TCustomProject* first = Create(*source, {u"C:\\P\\de\\notes.txt"});

  // Target, include path and base language all change before the second run. Only the target may
  // follow; the other two could have been edited in the project since, so 0x0409 and C:\inc stay.
  source->SetTargetName(u"C:\\P\\out\\App.exe");
  source->GetOptions()->SetOption(u"IncludePath", Variant(String(u"C:\\other")));
  Proj.FBaseLang = 0x0411;
  TCustomProject* second = Create(*source, {u"C:\\P\\de\\main.rc", u"C:\\P\\de\\notes.txt"});
  EXPECT_EQ(second, first);
  EXPECT_EQ(Option(second, u"TargetName").AsString(), u"..\\out\\App.DEU");
  EXPECT_EQ(Option(second, u"BaseLang").AsInt64(), 0x0409);
  EXPECT_EQ(Option(second, u"QRCCIncludePath").AsString(), u"C:\\inc");
  // The file both runs name is not entered twice, and the new one goes to the end although it was
  // listed first.
  EXPECT_THAT(FileNames(second), ElementsAre(u"C:\\P\\de\\notes.txt", u"C:\\P\\de\\main.rc"));
  EXPECT_THAT(FileNames(Open(ProjectFile).get()), ElementsAre(u"C:\\P\\de\\notes.txt", u"C:\\P\\de\\main.rc"));
}

// The user's project file from an earlier session, not open in the host:
// as the creator wrote it (naming the personality) and as the host's new
// project command wrote it (naming none).
TEST_F(CreateProjectTest, ProjectFileOnDiskIsOpenedAndKeptNotMadeAnew) {
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "file names the personality" : "file names no personality");
    // Each round has its own language folder, so the second does not meet the project that the
    // first left open in the host.
    Lang.FPath = named ? u"C:\\P\\de" : u"C:\\P\\fr";
    const String projectFile = named ? ProjectFile : u"C:\\P\\fr\\App_fr.kvwproj";
    const String extra = Lang.FPath + u"\\extra.rc";
    {
      std::filesystem::create_directories(Disk(projectFile).parent_path());
      const auto existing = uvohost::OpenResDLLProject<TUVOW32Project>(
          nullptr, projectFile, nullptr, u"ResourceDLL",
          named ? hostkit::CreateXmlProjectFile(sW32ResourceDLLPersonality, u"ResourceDLL") : xml::TXMLDocument());
      existing->GetOptions()->SetOption(u"BaseLang", Variant(Integer(0x0411)));
      existing->GetOptions()->SetOption(u"QRCCIncludePath", Variant(String(u"C:\\mine")));
      existing->AddFile(extra, String(), true);
    }
    ASSERT_EQ(uvohost::ProjectFromName(projectFile), nullptr);

    const auto source = SourceProject(sMaroskPersonality);
    source->GetOptions()->SetOption(u"IncludePath", Variant(String(u"C:\\inc")));
    TCustomProject* project = Create(*source, {u"C:\\P\\main.rc"});
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(uvohost::ProjectFromName(projectFile), project);
    const auto reopened = Open(projectFile);
    // The open project and one read back from its file must agree: the user's language, include
    // path and file are kept, and only the target and the missing file are new.
    for (TCustomProject* seen : {project, static_cast<TCustomProject*>(reopened.get())}) {
      EXPECT_EQ(Option(seen, u"BaseLang").AsInt64(), 0x0411);
      EXPECT_EQ(Option(seen, u"QRCCIncludePath").AsString(), u"C:\\mine");
      EXPECT_EQ(Option(seen, u"TargetName").AsString(), u"..\\bin\\App.DEU");
      EXPECT_THAT(FileNames(seen), ElementsAre(extra, u"C:\\P\\main.rc"));
    }
  }
}

// A file that is no project file of this personality is left as it is,
// nothing else is written either, and the caller is told.
TEST_F(CreateProjectTest, ProjectFileOnDiskOfAnotherKindIsNotWrittenOver) {
  const auto source = SourceProject(sMaroskPersonality);
  // The first text is no XML at all; the second is a sound project file, but of another
  // personality.
  for (const std::string text :
       {"not a project", "<Project Personality=\"Marosk.Personality\"><Marosk.Personality/></Project>"}) {
    SCOPED_TRACE(text);
    Write(ProjectFile, text);
    EXPECT_THROW(Create(*source, {u"C:\\P\\main.rc"}), EFOpenError);
    EXPECT_EQ(ReadFileBytes(hostkit::MapHostPath(ProjectFile)), text);
    // The project file has to be examined before the library source is written, or a refused run
    // would leave a source behind.
    EXPECT_FALSE(std::filesystem::exists(Disk(u"C:\\P\\de\\App.mqr")));
    EXPECT_EQ(uvohost::ProjectFromName(ProjectFile), nullptr);
  }
}

// However many files the project gets, its file is written once: the
// writes are counted as the system sees them.
TEST_F(CreateProjectTest, ProjectOfManyFilesIsSavedOnce) {
  // The folder must exist before it can be watched, and it would otherwise be made only during
  // creation.
  std::filesystem::create_directories(Disk(ProjectFile).parent_path());
  // Without blocking, the read loop below ends as soon as no event is left; a blocking read would
  // hang there.
  const int watch = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  // The folder is watched and not the file, as a save that moves a finished file into place
  // replaces the file itself.
  ASSERT_GE(::inotify_add_watch(watch, Disk(ProjectFile).parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  std::vector<String> files;
  for (Integer i = 0; i < 300; ++i) files.push_back(u"C:\\P\\de\\Unit" + IntToStr(i) + u".mfm");
  const auto source = SourceProject(sMaroskPersonality);
  TCustomProject* project = Create(*source, files);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(FileNames(project).size(), files.size());
  int writes = 0;
  // Event records are read in place through a cast pointer, so the buffer needs their alignment.
  alignas(inotify_event) char buffer[64 * 1024];
  for (ssize_t size; (size = ::read(watch, buffer, sizeof buffer)) > 0;)
    for (char* at = buffer; at < buffer + size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // Only moves onto the project file's name count. Events for other files in the folder, such
      // as the library source, pass by, and so does the closing of a written file.
      if (event->len > 0 && Disk(ProjectFile).filename() == event->name && (event->mask & IN_MOVED_TO)) ++writes;
      // Records vary in size: the name follows the fixed part, and len is its length with padding,
      // 0 if there is none.
      at += sizeof(inotify_event) + event->len;
    }
  ::close(watch);
  EXPECT_EQ(writes, 1);
  // The single write must also be the complete one: read back from disk, the project has all 300
  // files.
  EXPECT_EQ(FileNames(Open(ProjectFile).get()).size(), files.size());
}

// The host takes a relative target name from the project's folder.
TEST_F(CreateProjectTest, RelativeSourceTargetIsTakenFromTheSourceProjectsFolder) {
  const struct {
    const char16_t* SourceTarget;
    const char16_t* Target;
  } cases[] = {{u"bin\\App.exe", u"..\\bin\\App.DEU"},
               {u"App.exe", u"..\\App.DEU"},
               {u"C:\\Out\\App.exe", u"..\\..\\Out\\App.DEU"}};
  // One source serves all rows, so the first row creates the project and the later ones refresh
  // the target of the same project.
  const auto source = SourceProject(sMaroskPersonality);
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.SourceTarget));
    source->SetTargetName(c.SourceTarget);
    TCustomProject* project = Create(*source, {});
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(Option(project, u"TargetName").AsString(), c.Target);
  }
}

TEST_F(CreateProjectTest, HostCompilerOptionsOfTheProjectOutputIntoTheTargetFolder) {
  HostKind(false);
  const auto source = SourceProject(sMaroskPersonality);
  TCustomProject* project = Create(*source, {});
  // The folder part of the target ..\bin\App.DEU. The cast succeeds only if the project was opened
  // through the trait set above.
  EXPECT_EQ(dynamic_cast<THeldOptionsModule&>(*project->GetModuleIntf()).Options.OutputDir, u"..\\bin");
}

TEST_F(CreateProjectTest, NoProjectWithoutThePersonalitysProjectKind) {
  Host().Personalities().RemovePersonality(sW32ResourceDLLPersonality);
  const auto source = SourceProject(sMaroskPersonality);
  // The missing project kind is answered with null and not with an exception, and no project file
  // is left on disk.
  EXPECT_EQ(Create(*source, {u"C:\\P\\de\\notes.txt"}), nullptr);
  EXPECT_FALSE(std::filesystem::exists(Disk(ProjectFile)));
}

TEST_F(CreateProjectTest, VersionInformationFollowsTheSource) {
  // Built directly and not opened in the host, since only this class has options that carry
  // version information. For the same reason its target is set as an option.
  const auto source = MakeInterfaced<TVersionedProject>(kSource, sMaroskPersonality);
  source->Options->SetOption(u"TargetName", Variant(String(u"C:\\P\\bin\\App.exe")));
  hostkit::TVersionInfoOptions& info = source->Options->Info;
  info.IncludeVersionInfo = true;
  info.MajorVersion = 2;
  info.Build = 7;
  info.Keys = {{u"CompanyName", u"Ondrelle"}};

  TCustomProject* project = Create(*source, {});
  const auto options = project->GetOptions().Query<hostkit::IWQEVersionOptions>();
  EXPECT_TRUE(options->GetIncludeVersionInfo());
  const hostkit::TVersionInfoOptions& copied = *options->GetVersionInfo();
  EXPECT_EQ(copied.MajorVersion, 2);
  EXPECT_EQ(copied.Build, 7);
  // Everything else is copied, but the locale becomes the language's own, 0x0407, both in the
  // options and in the resource file.
  EXPECT_EQ(copied.Locale, 0x0407u);
  EXPECT_EQ(copied.Keys, info.Keys);
  const hostkit::TProjectResourceFile* resources =
      project->GetModuleIntf().Query<hostkit::IWQEProjectResource>()->GetResourceFile();
  ASSERT_NE(resources, nullptr);
  ASSERT_NE(resources->VersionInfo(), nullptr);
  EXPECT_EQ(resources->VersionInfo()->Locale, 0x0407u);
}

TEST_F(CreateProjectTest, VersionInformationTheHostMadeGoesWhenTheSourceHasNone) {
  HostKind(true);
  const auto source = MakeInterfaced<TVersionedProject>(kSource, sMaroskPersonality);
  // The source leaves its version information at the defaults, while the trait has given the new
  // project some of its own.
  TCustomProject* project = Create(*source, {});
  EXPECT_FALSE(project->GetOptions().Query<hostkit::IWQEVersionOptions>()->GetIncludeVersionInfo());
  EXPECT_EQ(project->GetModuleIntf().Query<hostkit::IWQEProjectResource>()->GetResourceFile(), nullptr);
  // The resource file stays on disk with no content, so a name that refers to it still finds a
  // file. The stream is checked first, as a missing file would read as empty too.
  std::ifstream saved(Disk(u"C:\\P\\de\\App_de.res"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "");
}

TEST_F(CreateProjectTest, BuildCompilesTheLibrarySourceThatWasWritten) {
  hostkit::DefaultProject().Personality = sMaroskPersonality;
  hostkit::PlatformManager().RegisterCompiler(u"Win32", sMaroskPersonality,
                                              MakeInterfaced<hostkit::THostCompiler>(u"MCC.exe"));
  FakeTool(u"MCC.exe");
  const auto source = SourceProject(sMaroskPersonality);
  for (const bool pascal : {true, false}) {
    SCOPED_TRACE(pascal ? "Object Pascal edition" : "C++ edition");
    // This global picks the language of the written source, App.mqr or App.cpp. The fixture's
    // TearDown sets it back after the second round has left it false.
    uvobase::GlobalInMarosk = pascal;
    Lang.FPath = pascal ? u"C:\\P\\de" : u"C:\\P\\fr";
    TCustomProject* project = Create(*source, {});
    const String written = Lang.FPath + (pascal ? u"\\App.mqr" : u"\\App.cpp");
    ASSERT_TRUE(std::filesystem::exists(Disk(written)));
    hostkit::TCompileRequest request;
    project->GetModuleIntf().Query<hostkit::IWQECodeProjectBuild>()->Make(request);
    EXPECT_TRUE(request.Result);
    // The source is the last argument of the last run, so this shows that the build compiles the
    // file creation wrote and not one named after the project.
    EXPECT_EQ(Runs().back().back(), StringToUtf8(hostkit::MapHostPath(written)));
  }
}

// The traits' code goes with the package: the host keeps none of them, and
// the package loaded again adds them again.
TEST_F(NativeProjectTest, UnloadingThePackageTakesTheTraitsOffTheHost) {
  auto& personalities = Host().Personalities();
  // Asks the host again on each call and stores nothing, so the test holds no reference to a trait
  // when the package's code is unloaded.
  const auto traits = [&] {
    return std::pair(
        personalities.GetPersonalityTrait(sW32ResourceDLLPersonality, hostkit::IWQECompilerTrait::IID),
        personalities.GetPersonalityTrait(sW32ResourceDLLPersonality, hostkit::IWQEProjectCreationTrait::IID));
  };
  RegisterW32ResourceDLLPersonality();
  ASSERT_TRUE(traits().first && traits().second);

  UnloadPackage(std::exchange(module_, 0));
  EXPECT_FALSE(traits().first);
  EXPECT_FALSE(traits().second);

  // The handle goes back into module_, so that the package loaded here is again the one the
  // fixture knows.
  module_ = LoadPackage(Utf8ToString(UVONATIVE_FILE));
  RegisterW32ResourceDLLPersonality();
  const auto added = traits();
  EXPECT_NE(dynamic_cast<TUVOW32CompilerTrait*>(added.first.get()), nullptr);
  EXPECT_NE(dynamic_cast<TUVOW32ProjectCreationTrait*>(added.second.get()), nullptr);
  RegisterW32ResourceDLLPersonality();
  // Compares the objects themselves: a repeated registration must leave the first traits in place,
  // not put equal new ones there.
  EXPECT_EQ(traits(), added);
}

TEST_F(NativeProjectTest, RegistrationWaitsForTheMainWindowAndAddsTheTraitsOnce) {
  IDERegister();
  auto& personalities = Host().Personalities();
  // Registering has so far only left a start-up object waiting on the event, so the host must not
  // have the trait yet.
  EXPECT_FALSE(personalities.GetPersonalityTrait(sW32ResourceDLLPersonality, hostkit::IWQECompilerTrait::IID));
  hostkit::MainFormCreated.Fire(nullptr);
  const auto compiler = personalities.GetPersonalityTrait(sW32ResourceDLLPersonality, hostkit::IWQECompilerTrait::IID);
  const auto creation =
      personalities.GetPersonalityTrait(sW32ResourceDLLPersonality, hostkit::IWQEProjectCreationTrait::IID);
  EXPECT_NE(dynamic_cast<TUVOW32CompilerTrait*>(compiler.get()), nullptr);
  EXPECT_NE(dynamic_cast<TUVOW32ProjectCreationTrait*>(creation.get()), nullptr);
  // The same event also makes the repository form, which did not have to be asked for separately.
  EXPECT_NE(uvohost::RepositoryForm, nullptr);

  // Once only: a second main window finds the start-up object gone from the
  // event, and a second registration adds nothing.
  hostkit::MainFormCreated.Fire(nullptr);
  RegisterW32ResourceDLLPersonality();
  EXPECT_EQ(personalities.GetPersonalityTrait(sW32ResourceDLLPersonality, hostkit::IWQECompilerTrait::IID), compiler);
  EXPECT_EQ(personalities.GetPersonalityTrait(sW32ResourceDLLPersonality, hostkit::IWQEProjectCreationTrait::IID),
            creation);
}

}  // namespace
}  // namespace uvonative
