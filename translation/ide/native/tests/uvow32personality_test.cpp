/*
 * Checks how a native resource project is built and how its personality presents it to the host.
 * The build tests add files to a project, replace the outside programs with fakes that record
 * their folder and arguments, and send a make request through the project's module interface. They
 * then compare the recorded runs, the message lines and the host's default compiler options, which
 * the build changes for a while. The other tests cover file entries, the project node's identity,
 * the substitute project's options and the traits.
 */
#include "translation/ide/native/uvow32personality.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/rtl/format.h"
#include "translation/ide/native/tests/native_fixture.h"

namespace uvonative {
namespace {

using ::testing::ElementsAre;

const String kProject = u"C:\\P\\de\\App_DEU.kvwproj";

// Recorded runs carry the names of this system, while the tests speak in the host's drive names,
// so expected arguments are mapped first.
std::string DiskName(const String& FileName) {
  return StringToUtf8(hostkit::MapHostPath(FileName));
}

std::vector<std::string> Utf8(const std::vector<String>& Lines) {
  std::vector<std::string> lines;
  for (const String& line : Lines) lines.push_back(StringToUtf8(line));
  return lines;
}

class PersonalityTest : public NativeTest {
 protected:
  // The compiler and the default options are the host's, so the host is started before they are
  // set. U0, O0 and D0 are distinct marks: a test can see which value reached a command line and
  // whether each one was put back.
  void SetUp() override {
    NativeTest::SetUp();
    Host();
    hostkit::SetRootMacro(u"KVWLIB", u"L");
    hostkit::PlatformManager().RegisterCompiler(u"Win32", sMaroskPersonality,
                                                MakeInterfaced<hostkit::THostCompiler>(u"MCC.exe"));
    hostkit::DefaultProject().Personality = sMaroskPersonality;
    hostkit::TProjectCompilerOptions& options = hostkit::DefaultProject().Options;
    options.UnitSearchPath = u"U0";
    options.OutputDir = u"O0";
    options.UnitOutputDir = u"D0";
    project_ = Open(kProject);
  }

  // A project of these files; the tools fail on an argument holding
  // FailOn.
  void Files(const std::vector<String>& Names, const std::string& FailOn = {}) {
    // No container id is given, so the entry class follows from the extension alone.
    for (const String& name : Names) project_->AddFile(name, u"", false);
    FakeTool(sKSRCProgram, FailOn);
    FakeTool(u"MCC.exe", FailOn);
  }

  // Goes the way the host does, through the build interface of the project's module, and returns
  // the request because the outcome is written into it.
  hostkit::TCompileRequest Make() {
    hostkit::TCompileRequest request;
    project_->GetModuleIntf().Query<hostkit::IWQECodeProjectBuild>()->Make(request);
    return request;
  }

  // The lines of the resource compiler's output group.
  std::vector<std::string> Output() { return Utf8(Host().Messages().LinesOf(sKSRCOutput)); }

  // A recorded run is the working folder followed by the arguments, hence the folder in front.
  static std::vector<std::string> ResourceRun(const String& File, const std::string& Include) {
    return {DiskName(u"C:\\P\\de"), DiskName(File), "-I" + Include};
  }

  ComPtr<TUVOW32Project> project_;
};

TEST_F(PersonalityTest, FilesGetTheirEntriesByExtension) {
  struct Case {
    const char16_t* File;
    const char16_t* ContainerId;
    bool Resource;
  };
  const Case cases[] = {
      {u"C:\\P\\de\\main.RC", u"W32RC", true},
      {u"C:\\P\\de\\about.rc", u"W32RC", true},
      {u"C:\\P\\de\\Main.mfm", u"W32Form", true},
      {u"C:\\P\\de\\notes.txt", u"Given", false},
  };
  for (const Case& c : cases) {
    // The id passed in gives way to the one of the extension: main.RC becomes W32RC in spite of
    // Given and of its capitals. For notes.txt the given id stays.
    TCustomFileEntry* entry = project_->AddFile(c.File, u"Given", false);
    EXPECT_EQ(entry->ContainerId(), c.ContainerId) << StringToUtf8(c.File);
    auto* resource = dynamic_cast<TUVOW32ResourceFileEntry*>(entry);
    ASSERT_EQ(resource != nullptr, c.Resource) << StringToUtf8(c.File);
    if (!resource) continue;
    // The object inspector cannot rename the file.
    resource->CreateWrapper()->SetFileName(u"other.rc");
    EXPECT_EQ(entry->FileName(), c.File);
  }
  EXPECT_EQ(project_->FileList().size(), std::size(cases));
}

// Scripts run in the order they were added, and the form between them gets no run of its own. The
// library compile comes last, since it needs the compiled scripts.
TEST_F(PersonalityTest, MakeCompilesEveryScriptThenTheLibrary) {
  Files({u"C:\\P\\de\\a.rc", u"C:\\P\\de\\Main.mfm", u"C:\\P\\de\\b.RC"});
  const hostkit::TCompileRequest request = Make();
  EXPECT_TRUE(request.Result);
  EXPECT_EQ(request.Name, u"dummy");
  EXPECT_NE(dynamic_cast<TResProjectOptions*>(request.Project.get()), nullptr);
  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], ResourceRun(u"C:\\P\\de\\a.rc", ".."));
  EXPECT_EQ(runs[1], ResourceRun(u"C:\\P\\de\\b.RC", ".."));
  // The unit path is the host's U0 followed by the release and debug folders below KVWLIB, here L.
  // The output folder is the project's own and not the host's O0.
  EXPECT_THAT(runs[2], ElementsAre(DiskName(u"C:\\P\\de"), "-UU0;L/win32/release;L/win32/debug",
                                   "-E" + DiskName(u"C:\\P\\de"), DiskName(u"C:\\P\\de\\App_DEU.MQR")));
  // Every run's output is shown, not only the last one's.
  EXPECT_THAT(Output(),
              ElementsAre("compiled " + DiskName(u"C:\\P\\de\\a.rc"), "compiled " + DiskName(u"C:\\P\\de\\b.RC")));
  // The host's options are lent to the compile only.
  const hostkit::TProjectCompilerOptions& options = hostkit::DefaultProject().Options;
  EXPECT_EQ(options.UnitSearchPath, u"U0");
  EXPECT_EQ(options.OutputDir, u"O0");
  EXPECT_EQ(options.UnitOutputDir, u"D0");
}

TEST_F(PersonalityTest, FirstFailingScriptStopsTheBuildAndIsReported) {
  Files({u"C:\\P\\de\\a.rc", u"C:\\P\\de\\b.rc", u"C:\\P\\de\\c.rc"}, "b.rc");
  EXPECT_FALSE(Make().Result);
  const auto runs = Runs();
  // Neither c.rc nor the library is started after the failure: two runs in place of four. The
  // output group keeps the lines of the good run and ends with the failure message.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1], ResourceRun(u"C:\\P\\de\\b.rc", ".."));
  EXPECT_THAT(Output(),
              ElementsAre("compiled " + DiskName(u"C:\\P\\de\\a.rc"), "compiled " + DiskName(u"C:\\P\\de\\b.rc"),
                          "error in b.rc", StringToUtf8(Format(sKSRCFailed, {u"C:\\P\\de\\b.rc", 1}))));
}

TEST_F(PersonalityTest, IncludePathReachesTheCompilerAsOneArgument) {
  hostkit::SetRootMacro(u"SDK", u"C:\\My SDK");
  hostkit::SetShowToolCommandLines(true);
  // The macro is expanded and the parent folder is added at the end, giving C:\My SDK\inc;.. as
  // the path. The blank in it is what could break the argument in two.
  project_->GetOptions()->SetOption(u"QRCCIncludePath", Variant(String(u"$(SDK)\\inc")));
  Files({u"C:\\P\\de\\a.rc"});
  EXPECT_TRUE(Make().Result);
  // The outside program gets this system's names; the echo shows the host's.
  EXPECT_EQ(Runs().front(), ResourceRun(u"C:\\P\\de\\a.rc", DiskName(u"C:\\My SDK\\inc") + ";.."));
  // The echo is compared word by word. It is cut at blanks, so the single quoted argument takes up
  // two entries here, although the program received it whole.
  EXPECT_THAT(Utf8(Host().Messages().LinesOf(sKSRCCommandLine)),
              ElementsAre("KSRC.exe", "C:\\P\\de\\a.rc", "-I\"C:\\My", "SDK\\inc;..\""));
}

TEST_F(PersonalityTest, FailingLibraryCompileFailsTheRequestAndGivesTheOptionsBack) {
  // A text file needs no resource compiler, so the one run is the library's and the output group
  // stays empty. The failure must not keep the lent options from going back.
  Files({u"C:\\P\\de\\notes.txt"}, "App_DEU.MQR");
  EXPECT_FALSE(Make().Result);
  EXPECT_EQ(Runs().size(), 1u);
  EXPECT_TRUE(Output().empty());
  EXPECT_EQ(hostkit::DefaultProject().Options.UnitSearchPath, u"U0");
  EXPECT_EQ(hostkit::DefaultProject().Options.OutputDir, u"O0");
}

TEST_F(PersonalityTest, CppEditionAddsTheLibraryPathToTheUnitPath) {
  hostkit::DefaultProject().Personality = sTarnwickPersonality;
  // The path brings its own semicolon in front, and the joined unit path must still have just one
  // before Lib.
  hostkit::DefaultProject().Options.LibraryPath = u";Lib";
  Files({});
  EXPECT_TRUE(Make().Result);
  EXPECT_EQ(Runs().front().at(1), "-UU0;L/win32/release;L/win32/debug;Lib");
}

TEST_F(PersonalityTest, ProjectNodeIsIdentifiedByProjectAndFolder) {
  const auto container = project_->GetProjectContainer(nullptr);
  // The identity is the project's file name with its folder's name behind it:
  // C:\P\de\App_DEU.kvwproj\de. Without a project only the node's own name is left.
  EXPECT_EQ(container->GetIdent(), kProject + u"\\de");
  container->SetProject(nullptr);
  EXPECT_EQ(container->GetIdent(), u"App_DEU");
}

TEST_F(PersonalityTest, SubstituteProjectBorrowsTheDefaultProjectsCompilerOptions) {
  const struct {
    const char16_t* Personality;
    bool Borrowed;
  } cases[] = {{u"Marosk.Personality", true}, {u"Tarnwick.Personality", true}, {u"Other", false}, {u"", false}};
  for (const auto& c : cases) {
    hostkit::DefaultProject().Personality = c.Personality;
    const auto options = MakeInterfaced<TResProjectOptions>();
    // Addresses are compared, not contents: a borrowed set is the default project's own object, so
    // changes made through it reach the host.
    EXPECT_EQ(options->GetCompilerOpts() == &hostkit::DefaultProject().Options, c.Borrowed)
        << StringToUtf8(c.Personality);
    EXPECT_FALSE(options->GetOption(u"UsePackages").AsBoolean());
    EXPECT_EQ(options->GetOption(u"OutputDir").AsString(), u"");
    EXPECT_EQ(options->GetVersionInfo(), options->GetVersionInfo());
  }
}

TEST_F(PersonalityTest, TraitsGiveTheCompilerAndMakeProjects) {
  const auto compiler = MakeInterfaced<TUVOW32CompilerTrait>();
  const ComPtr<hostkit::IWQECompiler> found = compiler->GetCompiler();
  ASSERT_TRUE(found);
  // With every registered compiler gone the trait still returns the one it found, so it keeps its
  // first result instead of looking it up each time.
  hostkit::PlatformManager().Clear();
  EXPECT_EQ(compiler->GetCompiler(), found);

  // The file is named without a folder, so opening has to complete it from the project's folder,
  // C:\P\fr.
  Write(u"C:\\P\\fr\\App_FRA.kvwproj",
        "<Project><W32ResourceDLL.Personality><FileList><File FileName=\"main.rc\" ContainerId=\"W32RC\"/>"
        "</FileList></W32ResourceDLL.Personality></Project>");
  const auto creation = MakeInterfaced<TUVOW32ProjectCreationTrait>();
  const auto opened =
      creation->OpenProject(u"C:\\P\\fr\\App_FRA.kvwproj", nullptr, u"ResourceDLL", xml::TXMLDocument());
  auto* project = dynamic_cast<TUVOW32Project*>(opened.get());
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->FileList().size(), 1u);
  EXPECT_EQ(project->FileList()[0]->FileName(), u"C:\\P\\fr\\main.rc");
  EXPECT_NE(dynamic_cast<TUVOW32ResourceFileEntry*>(project->FileList()[0].get()), nullptr);

  const auto made = creation->CreateProject(
      MakeInterfaced<uvohost::TUVOBaseResDLLProjectCreator>(hostkit::MakeHostFile(u"C:\\P\\it\\App_ITA.kvwproj")));
  EXPECT_EQ(made->GetFileName(), u"C:\\P\\it\\App_ITA.kvwproj");
  EXPECT_EQ(made->GetDefaultProjectPersonality(), sW32ResourceDLLPersonality);
}

}  // namespace
}  // namespace uvonative
