/*
 * Covers the helpers the wizards are built on: reaching the test engine, keeping test settings in
 * project files, and working with names, paths, options and references of projects. The three
 * fixture names are aliases of one class and only group the tests; each test gets a host of its
 * own. UnitTestManager loads the engine at its first call and later calls share it, so a test that
 * needs a failing or foreign load arranges that before calling it or Engine(). Most other tests
 * change a project through a helper and read its options back.
 */
#include "unittest/unittestutils.h"

#include "platform/hostkit/core/dotnet.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/registry.h"
#include "unittest/tests/probewiz_fixture.h"

namespace probewiz {
namespace {

using EngineAccessTest = ProbewizTest;

TEST_F(EngineAccessTest, LoadsTheEngineOnceAndInitialisesItWithTheHostFolders) {
  const ComPtr<IUnitTestManager> first = UnitTestManager();
  EXPECT_EQ(UnitTestManager(), first);
  EXPECT_EQ(Host().Libraries().LoadCount(), 1);
  ASSERT_EQ(Engine().Initializations().size(), 1u);
  // SetUp gave both folders without a closing slash; the template folder reaches the engine with
  // one added, the data folder unchanged.
  EXPECT_EQ(Engine().Initializations()[0].first, dir_.File(u"templates/"));
  EXPECT_EQ(Engine().Initializations()[0].second, dir_.File(u"appdata"));
}

TEST_F(EngineAccessTest, UsesAnEngineAnotherPackageLoadedAndInitialisesItOnce) {
  const auto engine = hostkit::QuorvanIDEServices.As<hostkit::IWQELibraryServices>();
  // The engine is loaded here directly through the host. The load count of 1 below is this load,
  // so UnitTestManager takes over the library it finds and still initialises it, once for all its
  // calls.
  ASSERT_EQ(engine->LoadLibrary(hostkit::HostBinFolder() + u"UnitTest.Engine.dll"), rtl::S_OK);
  UnitTestManager();
  UnitTestManager();
  EXPECT_EQ(Host().Libraries().LoadCount(), 1);
  EXPECT_EQ(Engine().Initializations().size(), 1u);
}

TEST_F(EngineAccessTest, AMissingEngineRaisesTheStatusMessage) {
  // The private folder holds no engine, so the load fails.
  hostkit::SetHostBinFolder(dir_.Path());
  try {
    UnitTestManager();
    FAIL() << "no exception";
  } catch (const EOleSysError& E) {
    EXPECT_EQ(E.Message, u"Unspecified error");
  }
  // The folder has to be right again before the retry, which succeeds only because the failure
  // left nothing behind that a second call would reuse.
  hostkit::SetHostBinFolder(rtl::Utf8ToString(FAKE_ENGINE_DIR));
  EXPECT_TRUE(UnitTestManager()) << "a failed load is not cached";
}

TEST_F(EngineAccessTest, AHostWithoutItsGeneralServicesRaisesInsteadOfCrashing) {
  Host().RemoveService(hostkit::IWQEServices::IID);
  EXPECT_THROW(UnitTestManager(), EOleSysError);
}

TEST_F(EngineAccessTest, TestPropertiesAreTheEnginesDualInterface) {
  ComPtr<IUnitTestProperties> properties;
  OleCheck(UnitTestManager()->CreateProperties(properties));
  void* asked = nullptr;
  ASSERT_EQ(properties->QueryInterface(rtl::GUID("{4ED630A7-BE45-4EAA-98D2-5730D28546E5}"), &asked), rtl::S_OK);
  // QueryInterface adds a reference for its caller, and a raw pointer does not give it back by
  // itself; without this Release the properties object would never be freed.
  static_cast<rtl::IInterface*>(asked)->Release();
  EXPECT_TRUE(properties.Query<win::IDispatch>());
}

using ProjectSettingsTest = ProbewizTest;

TEST_F(ProjectSettingsTest, TestAndSourceSettingsRoundTripThroughTheProjectFiles) {
  const auto source = OpenProject(u"App.kvwproj");
  const auto test = OpenProject(u"AppTests.kvwproj");
  // Writes to both projects, but not the same things: the source stores the path of the test
  // project, while the test project stores the source's path, the framework and the runner.
  AssignTestProjectSettings(test, source, u"DUnit", u"GUI");
  EXPECT_TRUE(GetProjectTestFramework(test) == u"DUnit");

  // Ends the first host with its open projects, so what the second host reads can only come from
  // the project files in the private folder.
  host_.reset();
  host_.emplace();
  const auto source2 = OpenProject(u"App.kvwproj");
  const auto test2 = OpenProject(u"AppTests.kvwproj");
  const auto sourceSettings = CreateProjectSettings(source2);
  EXPECT_EQ(sourceSettings->GetTestProjectName(), dir_.File(u"AppTests.kvwproj"));
  EXPECT_EQ(sourceSettings->GetTestFramework(), u"");
  const auto testSettings = CreateProjectSettings(test2);
  EXPECT_EQ(testSettings->GetSourceProjectName(), dir_.File(u"App.kvwproj"));
  EXPECT_EQ(testSettings->GetTestFramework(), u"DUnit");
  EXPECT_EQ(testSettings->GetTestRunner(), u"GUI");
  EXPECT_EQ(testSettings->GetTestProjectName(), u"");
}

TEST_F(ProjectSettingsTest, AProjectWithoutTheSectionHasEmptySettings) {
  const auto settings = CreateProjectSettings(OpenProject(u"Plain.kvwproj"));
  EXPECT_EQ(settings->GetTestProjectName() + settings->GetSourceProjectName() + settings->GetTestFramework() +
                settings->GetTestRunner(),
            u"");
  EXPECT_EQ(GetProjectTestFramework(nullptr), u"");
}

using ProjectUtilsTest = ProbewizTest;

TEST_F(ProjectUtilsTest, UniqueNamesSkipProjectsAndFoldersThatExist) {
  rtl::WriteFileAtomically(dir_.File(u"A.kvwproj"), "");
  rtl::WriteFileAtomically(dir_.File(u"A2.mqr"), "");
  // A.kvwproj takes A and A2.mqr takes A2, as either extension counts, so A3 is the first free
  // name. Numbering starts at 2, and a free name like B gets no number.
  EXPECT_EQ(MakeUniqueProjectName(dir_.Path(), u"A"), u"A3");
  EXPECT_EQ(MakeUniqueProjectName(dir_.Path(), u"B"), u"B");

  // With true a number is added even though Tests itself is free, starting at 1; with false a free
  // name such as Other is kept as it is.
  EXPECT_EQ(MakeUniqueDirectoryName(dir_.Path(), u"Tests", true), dir_.File(u"Tests1"));
  rtl::ForceDirectories(dir_.File(u"Tests1"));
  rtl::ForceDirectories(dir_.File(u"Tests2"));
  EXPECT_EQ(MakeUniqueDirectoryName(dir_.Path(), u"Tests", true), dir_.File(u"Tests3"));
  EXPECT_EQ(MakeUniqueDirectoryName(dir_.Path(), u"Other", false), dir_.File(u"Other"));
}

TEST_F(ProjectUtilsTest, AnOpenProjectModuleCountsAsExisting) {
  // Nothing is written to disk; the open document alone makes the name taken, matched without its
  // extension.
  Host().OpenDocument(dir_.File(u"Open.mqr"), "");
  EXPECT_TRUE(ProjectExists(dir_.File(u"Open")));
}

TEST_F(ProjectUtilsTest, ConditionalDefinesCompareWholeEntries) {
  struct Case {
    const char16_t* before;
    const char16_t* define;
    const char16_t* after;
  };
  // Entries are compared whole and without the blanks around them, so NDEBUG and DEBUG_EXTRA do
  // not hide a missing DEBUG, while " DEBUG " counts as present and leaves the text untouched. A
  // closing semicolon is not doubled: TRACE; becomes TRACE;DEBUG.
  const Case cases[] = {
      {u"", u"DEBUG", u"DEBUG"},
      {u"DEBUG", u"DEBUG", u"DEBUG"},
      {u"DEBUG", u"TRACE", u"DEBUG;TRACE"},
      {u"TRACE;", u"DEBUG", u"TRACE;DEBUG"},
      {u"NDEBUG", u"DEBUG", u"NDEBUG;DEBUG"},
      {u"DEBUG_EXTRA", u"DEBUG", u"DEBUG_EXTRA;DEBUG"},
      {u"NDEBUG; DEBUG ;TRACE", u"DEBUG", u"NDEBUG; DEBUG ;TRACE"},
  };
  const auto project = OpenProject(u"P.kvwproj");
  for (const Case& c : cases) {
    // Overwrites what the previous case left, so one project can serve the whole table.
    project->GetProjectOptions()->SetOptionValue(u"Defines", String(c.before));
    AddConditionalDefineToProject(project, c.define);
    EXPECT_EQ(project->GetProjectOptions()->GetOptionValue(u"Defines").AsString(), c.after)
        << rtl::StringToUtf8(c.before);
  }
}

TEST_F(ProjectUtilsTest, UnitFoldersGoInFrontOnce) {
  const auto project = OpenProject(u"P.kvwproj");
  AddUnitDirToProject(project, u"/fw/src");
  AddUnitDirToProject(project, u"/lib");
  // The same folder as the first, but for its closing slash. It is neither added again nor moved
  // to the front: the list went from /fw/src; to /lib;/fw/src; and stays so.
  AddUnitDirToProject(project, u"/fw/src/");
  EXPECT_EQ(project->GetProjectOptions()->GetOptionValue(u"UnitDir").AsString(), u"/lib;/fw/src;");
}

TEST_F(ProjectUtilsTest, AProgIdInABinFolderExpandsToItsParent) {
  win::TRegistry registry;
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(u"Software\\Classes\\Kit.App\\shell\\open\\command", true));
  // The key's unnamed default value holds the command line. The quotes mark the program,
  // /opt/kit/bin/kit; its folder is called bin, so the parent, /opt/kit/, is the answer.
  registry.WriteString(u"", u"\"/opt/kit/bin/kit\" \"%1\"");
  registry.CloseKey();
  ASSERT_TRUE(registry.OpenKey(u"Software\\Classes\\Tool.App\\shell\\open\\command", true));
  // The program ends before %1, and its folder is not called bin, so that folder itself,
  // /opt/tool/, is the result.
  registry.WriteString(u"", u"/opt/tool/run %1");
  registry.CloseKey();
  // Unquoted names with blanks: up to the program's extension, else up to
  // the first argument.
  ASSERT_TRUE(registry.OpenKey(u"Software\\Classes\\Spaced.App\\shell\\open\\command", true));
  registry.WriteString(u"", u"/opt/Kit Suite/bin/kit.exe -open %1");
  registry.CloseKey();
  ASSERT_TRUE(registry.OpenKey(u"Software\\Classes\\Plain.App\\shell\\open\\command", true));
  registry.WriteString(u"", u"/opt/My Tools/bin/tool \"%1\"");
  registry.CloseKey();

  EXPECT_EQ(ExpandProgIDToPath(u"progid:Kit.App"), u"/opt/kit/");
  EXPECT_EQ(ExpandProgIDToPath(u"progid:Tool.App"), u"/opt/tool/");
  EXPECT_EQ(ExpandProgIDToPath(u"progid:Spaced.App"), u"/opt/Kit Suite/");
  EXPECT_EQ(ExpandProgIDToPath(u"progid:Plain.App"), u"/opt/My Tools/");
  EXPECT_EQ(ExpandProgIDToPath(u"progid:Missing.App"), u"");
  // Text without the progid: prefix is taken as a path and only gains its closing slash.
  EXPECT_EQ(ExpandProgIDToPath(u"/fw/dunit"), u"/fw/dunit/");
}

TEST_F(ProjectUtilsTest, AssemblePathJoinsNonEmptyParts) {
  // The second argument is the index of the last part, not a count: 3 for four parts. The empty
  // part adds no slash, and b/ does not get a second one.
  EXPECT_EQ(AssemblePath({u"/a", u"", u"b/", u"c"}, 3, false), u"/a/b/c");
  EXPECT_EQ(AssemblePath({u"/a", u"c"}, 1, true), u"/a/c/");
  EXPECT_EQ(AssemblePath({u"", u""}, 1, false), u"");
}

TEST_F(ProjectUtilsTest, PersonalityNames) {
  // C++ is the special case in both directions, mapped to and from Tarnwick; the other names here
  // just lose or gain the .Personality ending.
  EXPECT_EQ(ExtractBasePersonalityName(u"Tarnwick.Personality"), u"C++");
  EXPECT_EQ(ExtractBasePersonalityName(u"CSharp.Personality"), u"CSharp");
  EXPECT_EQ(GetPersonalityFullName(u"C++"), u"Tarnwick.Personality");
  EXPECT_EQ(GetPersonalityFullName(u"Marosk"), u"Marosk.Personality");
  EXPECT_EQ(GetActiveProjectPersonality(true), u"");
  OpenProject(u"P.kvwproj", u"MaroskDotNet.Personality");
  EXPECT_EQ(GetActiveProjectPersonality(true), u"MaroskDotNet");
  EXPECT_EQ(GetActiveProjectPersonality(false), u"MaroskDotNet.Personality");
}

TEST_F(ProjectUtilsTest, FrameworkListOfOnePersonality) {
  AddFramework(u"DUnit", u"Marosk.Personality");
  AddFramework(u"NUnit", u"CSharp.Personality");
  AddFramework(u"DUnitX", u"Marosk.Personality");
  pantil::TComboBox box(nullptr);
  box.SetStyle(pantil::csDropDownList);
  PopulateFrameworkList(box, u"CSharp.Personality", u"");
  EXPECT_EQ(box.Items().Count(), 1);
  EXPECT_EQ(box.Text(), u"NUnit");
  // A single framework leaves nothing to choose, so the box is filled but disabled. The next call
  // replaces the list instead of extending it: two items, not three, and the box is enabled.
  EXPECT_FALSE(box.Enabled());
  PopulateFrameworkList(box, u"Marosk.Personality", u"DUnitX");
  EXPECT_EQ(box.Items().Count(), 2);
  EXPECT_EQ(box.Text(), u"DUnitX");
  EXPECT_TRUE(box.Enabled());
}

TEST_F(ProjectUtilsTest, CodeModulesOfAProjectFromTheEndBackwards) {
  const auto project = Host().OpenProject(dir_.File(u"P.kvwproj"), u"Marosk.Personality");
  project->AddModule(u"/src/a.pas", u"");
  project->AddModule(u"/src/form.mfm", u"");
  project->AddModule(u"/src/B.CS", u"");
  project->AddModule(u"/src/c.pas", u"");
  rtl::TStringList list;
  list.Add(u"/src/a.pas");
  // Goes from the last module to the first: c.pas, then B.CS, whose extension matches in capitals
  // too. form.mfm is no code module, and a.pas is in the list already and is not added twice.
  GetProjectCodeModules(ComPtr<IWQEProject>(project), list);
  EXPECT_EQ(list.CommaText(), u"/src/a.pas,/src/c.pas,/src/B.CS");
}

TEST_F(ProjectUtilsTest, TheProjectOfAFileIsTheFirstOpenProjectListingIt) {
  const auto app = Host().OpenProject(dir_.File(u"App.kvwproj"), u"Marosk.Personality");
  const auto tests = Host().OpenProject(dir_.File(u"AppTests.kvwproj"), u"Marosk.Personality");
  tests->AddModule(u"/src/a.pas", u"");
  // The file is added to tests first, but app was opened first, and that order decides which
  // project is found.
  app->AddModule(u"/src/a.pas", u"");
  Host().Group().RemoveProject(ComPtr<IWQEProject>(app));
  EXPECT_FALSE(GetProjectForFile(u"/src/a.pas")) << "the file is not open";
  Host().OpenDocument(u"/src/a.pas", "");
  Host().OpenDocument(u"/src/b.pas", "");
  EXPECT_EQ(GetProjectForFile(u"/src/a.pas"), ComPtr<IWQEProject>(app)) << "owners count outside the group too";
  EXPECT_FALSE(GetProjectForFile(u"/src/b.pas"));
}

TEST_F(ProjectUtilsTest, TheHostApplicationRunsTheProjectsOutput) {
  const auto project = OpenProject(u"App.kvwproj");
  // Set first, because the debug target is taken from it: /out/AppTests.dll gives AppTests.dll,
  // the name without its folder.
  project->GetProjectOptions()->SetOptionValue(u"TargetName", u"/out/AppTests.dll");
  SetProjectHostApplication(project, u"/fw/bin/runner");
  EXPECT_EQ(project->GetProjectOptions()->GetOptionValue(u"HostApplication").AsString(), u"/fw/bin/runner");
  EXPECT_EQ(project->GetProjectOptions()->GetOptionValue(u"DebugTargetName").AsString(), u"AppTests.dll");
}

// The references of a .NET project, attached to a host project.
class TFakeDotNet : public rtl::TInterfaced<hostkit::IWQEDotNetProject> {
 public:
  std::vector<hostkit::TAssemblyReference> GetReferences() override { return References; }
  // Splits the file name into folder and bare name: /fw/NUnit.Framework.dll becomes /fw and
  // NUnit.Framework, as only the last extension is cut. The new entry also shows in GetReferences,
  // so a caller can see that it is there and not add it twice.
  void AddReference(const String& Reference) override {
    Added.push_back(Reference);
    References.push_back({rtl::ExtractFileDir(Reference), rtl::ChangeFileExt(rtl::ExtractFileName(Reference), u"")});
  }
  std::vector<hostkit::TAssemblyReference> References;
  // Holds only what came through AddReference, unlike References, which a test also fills by hand.
  std::vector<String> Added;
};

TEST_F(ProjectUtilsTest, AssemblyReferencesAreAddedOnceAndCopiedBetweenDotNetProjects) {
  const auto source = Host().OpenProject(dir_.File(u"App.kvwproj"), u"CSharp.Personality");
  const auto test = Host().OpenProject(dir_.File(u"AppTests.kvwproj"), u"CSharp.Personality");
  const auto sourceRefs = rtl::MakeInterfaced<TFakeDotNet>();
  const auto testRefs = rtl::MakeInterfaced<TFakeDotNet>();
  source->AddModuleHandler(ComPtr<hostkit::IWQEDotNetProject>(sourceRefs));
  test->AddModuleHandler(ComPtr<hostkit::IWQEDotNetProject>(testRefs));
  sourceRefs->References = {{u"/lib", u"Shapes"}, {u"/gac", u"System"}};
  testRefs->References = {{u"/gac", u"System"}};

  // System is there already and is recognised by name, though it is given here without a folder.
  // The closing semicolon yields no empty entry.
  AddAssemblyRefs(ComPtr<IWQEProject>(test), u"System.dll;/fw/NUnit.Framework.dll;");
  EXPECT_EQ(testRefs->Added, (std::vector<String>{u"/fw/NUnit.Framework.dll"}));
  // Shapes is put together again from folder and name as /lib/Shapes.dll; System is on both sides
  // and is skipped.
  CopyProjectReferences(ComPtr<IWQEProject>(source), ComPtr<IWQEProject>(test));
  EXPECT_EQ(testRefs->Added, (std::vector<String>{u"/fw/NUnit.Framework.dll", u"/lib/Shapes.dll"}));
  // Copying a project onto itself, or from one without .NET references, adds nothing, so the count
  // stays at 2.
  CopyProjectReferences(ComPtr<IWQEProject>(test), ComPtr<IWQEProject>(test));
  CopyProjectReferences(OpenProject(u"Plain.kvwproj"), ComPtr<IWQEProject>(test));
  EXPECT_EQ(testRefs->Added.size(), 2u);

  const auto framework = AddFramework(u"NUnit", u"CSharp.Personality");
  framework->TemplateOptions->AssemblyReferences = u"/fw/Moq.dll";
  AddReferencesToProject(ComPtr<IWQEProject>(test), framework);
  EXPECT_EQ(testRefs->Added.back(), u"/fw/Moq.dll");
  EXPECT_NO_THROW(AddReferencesToProject(OpenProject(u"Plain2.kvwproj"), framework));
}

}  // namespace
}  // namespace probewiz
