/*
 * Checks how test projects and test case units are made from a framework's settings and from
 * template files on disk. Most tests call CreateUnitTestProject and then look the result up again
 * through the host: the project by file name, its options, its place in the group and the text of
 * its main source. Framework fields, templates and host services have to be in place before the
 * call, as it uses them while it runs. Units come from the classes of a parsed file, filtered by
 * their ticks.
 */
#include "unittest/unittestcreators.h"

#include "platform/hostkit/core/personalities.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "unittest/cppparser.h"
#include "unittest/tests/fakeparser.h"
#include "unittest/tests/probewiz_fixture.h"
#include "unittest/unittestconsts.h"

namespace probewiz {
namespace {

class CreatorsTest : public ProbewizTest {
 protected:
  // Writes into the folder the base SetUp gave the host as its template directory. A creation that
  // expands a template needs this call first.
  void WriteTemplate(const String& Name, const std::string& Text) {
    rtl::ForceDirectories(dir_.File(u"templates"));
    rtl::WriteFileAtomically(dir_.File(u"templates/" + Name), Text);
  }
  // Adds a new framework to the engine on each call, so a test that calls it twice has two DUnit
  // entries. The folder names only serve to build option values; nothing here makes them on disk.
  ComPtr<fakeengine::TFakeFramework> DUnit() {
    const auto framework = AddFramework(u"DUnit", u"Marosk.Personality");
    framework->Location = dir_.File(u"dunit");
    framework->SearchPath = u"src";
    framework->RunnerDir = u"bin";
    framework->TemplateOptions->MainSourceTemplate = u"main.tpl";
    const auto gui = framework->AddRunner(u"GUI");
    gui->ConditionalDefine = u"GUI_RUNNER";
    gui->HostApplication = u"runner";
    gui->UnitDir = u"gui";
    return framework;
  }
  String Option(const ComPtr<IWQEProject>& Project, const String& Name) {
    return Project->GetProjectOptions()->GetOptionValue(Name).AsString();
  }
};

TEST_F(CreatorsTest, ATestProjectIsMadeFromTheFrameworkAndRunner) {
  WriteTemplate(u"main.tpl", "program $(ProjectName); // $(TestFramework) $(TestRunner)");
  const auto framework = DUnit();
  const auto source = OpenProject(u"App.kvwproj");
  CreateUnitTestProject(source, u"AppTests", dir_.File(u"Test"), true, framework, u"GUI");

  const auto project = GetWQEProject(dir_.File(u"Test/AppTests.kvwproj"));
  ASSERT_TRUE(project) << "no extension from the framework gives the host's own";
  EXPECT_TRUE(rtl::DirectoryExists(dir_.File(u"Test")));
  EXPECT_EQ(Option(project, u"Defines"), u"GUI_RUNNER");
  // AddUnitDirToProject puts a new folder in front, so the runner's gui precedes the framework's
  // src when it is added after it.
  EXPECT_EQ(Option(project, u"UnitDir"), dir_.File(u"dunit/gui;") + dir_.File(u"dunit/src;"));
  EXPECT_EQ(Option(project, u"MCC_McuOutput"), u".");
  // Location, RunnerDir and the runner's HostApplication joined: dunit, bin, runner.
  EXPECT_EQ(Option(project, u"HostApplication"), dir_.File(u"dunit/bin/runner"));
  EXPECT_EQ(Option(project, u"DebugTargetName"), u"") << "a new project names no output yet";
  EXPECT_EQ(CreateProjectSettings(project)->GetTestFramework(), u"DUnit");
  // The source project is changed too: it now stores the full path of its test project.
  EXPECT_EQ(CreateProjectSettings(source)->GetTestProjectName(), dir_.File(u"Test/AppTests.kvwproj"));
  const auto* main = hostkit::FindDocModule(dir_.File(u"Test/AppTests.mqr"));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Text(), "program AppTests; // DUnit GUI");
}

TEST_F(CreatorsTest, AProjectOutsideTheGroupStaysOpenButOutOfIt) {
  WriteTemplate(u"main.tpl", "program $(ProjectName);");
  CreateUnitTestProject(nullptr, u"Alone", dir_.File(u"Alone"), false, DUnit(), u"GUI");
  // Found although the group is empty, so GetWQEProject does not depend on the group's list.
  EXPECT_TRUE(GetWQEProject(dir_.File(u"Alone/Alone.kvwproj")));
  EXPECT_EQ(Host().Group().GetProjectCount(), 0);
  CreateUnitTestProject(nullptr, u"Joined", dir_.File(u"Joined"), true, DUnit(), u"GUI");
  EXPECT_EQ(Host().Group().GetProjectCount(), 1);
}

TEST_F(CreatorsTest, AnExistingProjectNameStopsBeforeAnythingIsMade) {
  const auto framework = DUnit();
  // The framework asks for .mqr while the file on disk is .kvwproj, and the name still counts as
  // taken. The message gives the path without an extension.
  framework->TemplateOptions->ProjectFileExtension = u".mqr";
  rtl::ForceDirectories(dir_.File(u"Test"));
  rtl::WriteFileAtomically(dir_.File(u"Test/AppTests.kvwproj"), "");
  try {
    CreateUnitTestProject(nullptr, u"AppTests", dir_.File(u"Test"), true, framework, u"GUI");
    FAIL() << "no exception";
  } catch (const rtl::Exception& E) {
    // No template was written, and a missing template raises rtl::Exception too, so only the
    // message proves that the name check came first.
    EXPECT_EQ(E.Message, rtl::Format(SProjectExists, {dir_.File(u"Test/AppTests")}));
  }
  EXPECT_EQ(Host().Group().GetProjectCount(), 0);
}

TEST_F(CreatorsTest, ACreationThatFailsHalfWayLeavesNothingAndARetryMakesOneProject) {
  const auto framework = DUnit();
  // The main source's template is missing: the project is open by then.
  EXPECT_THROW(CreateUnitTestProject(nullptr, u"AppTests", dir_.File(u"Test"), true, framework, u"GUI"),
               rtl::Exception);
  // The half-made project has been taken back: it is neither in the group nor open. If it had
  // stayed, the retry below would stop at the check for an existing name.
  EXPECT_EQ(Host().Group().GetProjectCount(), 0);
  EXPECT_FALSE(GetWQEProject(dir_.File(u"Test/AppTests.kvwproj")));

  WriteTemplate(u"main.tpl", "program $(ProjectName);");
  CreateUnitTestProject(nullptr, u"AppTests", dir_.File(u"Test"), true, framework, u"GUI");
  ASSERT_EQ(Host().Group().GetProjectCount(), 1);
  EXPECT_EQ(Host().Group().GetProject(0)->GetFileName(), dir_.File(u"Test/AppTests.kvwproj"));
}

// Records what it was asked and hands the creator back.
class TRecordingTestProjectService : public rtl::TInterfaced<hostkit::IWQETestProjectService> {
 public:
  // Handing the creator back unchanged lets the project be made as if no service were there; the
  // two integers are ignored.
  HResult WrapProjectCreator(const ComPtr<hostkit::IWQEProjectCreator>& Creator, bool ConsoleRunner, Integer, Integer,
                             const String& SearchPath, ComPtr<hostkit::IWQEProjectCreator>& Result) override {
    Calls.push_back({ConsoleRunner, SearchPath});
    Result = Creator;
    return rtl::S_OK;
  }
  std::vector<std::pair<bool, String>> Calls;
};

TEST_F(CreatorsTest, TheHostsTestProjectServiceWrapsAllButCppCreators) {
  const auto service = rtl::MakeInterfaced<TRecordingTestProjectService>();
  // Registered before the first creation. Three projects follow but two calls are recorded, since
  // the C++ one, P, goes past the service and is still made.
  Host().Services().SetService(hostkit::IWQETestProjectService::IID, ComPtr<hostkit::IWQETestProjectService>(service));
  WriteTemplate(u"main.tpl", "program $(ProjectName);");
  const auto framework = DUnit();
  framework->AddRunner(u"Console");
  CreateUnitTestProject(nullptr, u"G", dir_.File(u"G"), true, framework, u"GUI");
  CreateUnitTestProject(nullptr, u"C", dir_.File(u"C"), true, framework, u"Console");
  CreateUnitTestProject(nullptr, u"P", dir_.File(u"P"), true, AddFramework(u"CppUnit", kCppPersonality), u"GUI");
  ASSERT_EQ(service->Calls.size(), 2u);
  EXPECT_FALSE(service->Calls[0].first);
  EXPECT_TRUE(service->Calls[1].first);
  // The path handed over is not the framework's own SearchPath, which is src.
  EXPECT_EQ(service->Calls[0].second, u"$(KVW)\\source\\testkit\\src");
  EXPECT_TRUE(GetWQEProject(dir_.File(u"P/P.kvwproj")));
}

// Records the project modules it set up.
class TRecordingSetupTrait : public rtl::TInterfaced<hostkit::IWQEProjectSetupTrait> {
 public:
  // Module comes as a plain interface and is asked for IWQEProject; keeping the result lets the
  // test read the project's file name after the creation has ended.
  void SetupProject(rtl::IInterface* Module) override {
    Modules.push_back(ComPtr<rtl::IInterface>(Module).Query<IWQEProject>());
  }
  std::vector<ComPtr<IWQEProject>> Modules;
};

TEST_F(CreatorsTest, ThePersonalitySetsUpOnlyProjectsWhoseFrameworkAsks) {
  const auto personalities = rtl::MakeInterfaced<hostkit::TPersonalityServices>();
  const auto trait = rtl::MakeInterfaced<TRecordingSetupTrait>();
  personalities->AddPersonalityTrait(u"Marosk.Personality", hostkit::IWQEProjectSetupTrait::IID,
                                     ComPtr<rtl::IInterface>(trait));
  Host().Services().SetService(hostkit::IWQEPersonalityServices::IID,
                               ComPtr<hostkit::IWQEPersonalityServices>(personalities));
  WriteTemplate(u"main.tpl", "program $(ProjectName);");
  const auto framework = DUnit();
  CreateUnitTestProject(nullptr, u"Plain", dir_.File(u"Plain"), true, framework, u"GUI");
  EXPECT_TRUE(trait->Modules.empty());
  // The same framework object serves both creations. The flag is read anew each time, so only the
  // project made after this line is set up.
  framework->TemplateOptions->NeedsPersonalitySetup = true;
  CreateUnitTestProject(nullptr, u"Set", dir_.File(u"Set"), true, framework, u"GUI");
  ASSERT_EQ(trait->Modules.size(), 1u);
  EXPECT_EQ(trait->Modules[0]->GetFileName(), dir_.File(u"Set/Set.kvwproj"));
}

TEST_F(CreatorsTest, TheProjectTemplateReachesTheHostAndACppProjectBuildsOnNoLibrary) {
  const auto cpp = AddFramework(u"CppUnit", kCppPersonality);
  cpp->TemplateOptions->ProjectTemplate = u"CppConsole";
  // Runs before main.tpl exists: this framework names no main source template, so the creation
  // needs no template file.
  CreateUnitTestProject(nullptr, u"P", dir_.File(u"P"), true, cpp, u"GUI");
  WriteTemplate(u"main.tpl", "program $(ProjectName);");
  const auto dunit = DUnit();
  dunit->TemplateOptions->ProjectTemplate = u"DUnitApp";
  CreateUnitTestProject(nullptr, u"D", dir_.File(u"D"), true, dunit, u"GUI");
  // A bare pointer is enough here, because the project stays open in the host after the temporary
  // smart pointer is gone.
  const auto* made = dynamic_cast<hostkit::TCustomProject*>(GetWQEProject(dir_.File(u"P/P.kvwproj")).get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->TemplateName(), u"CppConsole");
  EXPECT_EQ(made->FrameworkType(), u"None");
  made = dynamic_cast<hostkit::TCustomProject*>(GetWQEProject(dir_.File(u"D/D.kvwproj")).get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->TemplateName(), u"DUnitApp");
  EXPECT_EQ(made->FrameworkType(), u"");
}

TEST_F(CreatorsTest, ACppProjectDoesNotShowItsSource) {
  const auto cpp = AddFramework(u"CppUnit", kCppPersonality);
  // The creator is asked directly, so no project is made and the path need not exist.
  EXPECT_FALSE(rtl::MakeInterfaced<TUnitTestProjectCreator>(u"/p/T.kvwproj", cpp, u"GUI")->GetShowSource());
  EXPECT_TRUE(rtl::MakeInterfaced<TUnitTestProjectCreator>(u"/p/T.kvwproj", DUnit(), u"GUI")->GetShowSource());
}

TEST_F(CreatorsTest, ATestCaseUnitListsTheTickedClassesAndMethods) {
  WriteTemplate(u"DUnit",
                "unit $(UnitName); uses $(NameOfUnitUnderTest); base $(TestCaseBaseClass);"
                "<#TestClasses>[$(Name):<#Methods> $(Name)$(Overload)</#Methods>]</#TestClasses>"
                " register $(RegisterCode)");
  const auto framework = DUnit();
  framework->BaseClass = u"TTestCase";
  framework->Prefix = u"T";
  framework->Suffix = u"Test";
  // The format is filled with prefix, class and suffix: T, A and Test give X(TATest). Each listed
  // class adds one such entry, and the entries are joined by a line break and two blanks.
  framework->RegisterFormat = u"X(%s)";
  const auto props = rtl::MakeInterfaced<fakeengine::TFakeProperties>();
  props->Framework = framework;
  props->OutputPersonality = u"Marosk.Personality";
  props->UnitUnderTest = u"/src/shapes.hpp";
  props->TestUnitFileName = dir_.File(u"TestShapes.pas");

  fakeparser::ScopedFakeParser parser(u"/src/shapes.hpp");
  const auto a = parser.Global->Add(u"A", kDeclClass);
  // Two methods named Run are overloads and are numbered Run1 and Run2 in the order they were
  // added, with Stop between them. A name that occurs once, like Stop, gets an empty $(Overload).
  a->AddMethod(u"Run");
  a->AddMethod(u"Stop");
  a->AddMethod(u"Run");
  parser.Global->Add(u"Skipped", kDeclClass)->AddMethod(u"Go");
  parser.Global->Add(u"B", kDeclClass)->AddMethod(u"Go");
  ComPtr<IUnitTestUnit> unit;
  OleCheck(GetCppUnitParser()->ParseUnit(u"/src/shapes.hpp", unit));
  const auto classes = EngineValue(unit, &IUnitTestUnit::Get_Classes);
  ComPtr<IClassDecl> skipped;
  // Items count from 0 in the order they were added: A, Skipped, B. The flag has to be cleared
  // before the module is made, or Skipped would be listed too.
  OleCheck(classes->Get_Item(1, skipped));
  OleCheck(skipped.As<ITestableCodeObject>()->Set_Enabled(0));

  const auto module = CreateUnitTestCaseModule(props, classes);
  ASSERT_TRUE(module);
  // The unit under test is named without its folder but with its extension, shapes.hpp.
  EXPECT_EQ(hostkit::FindDocModule(dir_.File(u"TestShapes.pas"))->Text(),
            "unit TestShapes; uses shapes.hpp; base TTestCase;[A: Run1 Stop Run2][B: Go]"
            " register X(TATest)\r\n  X(TBTest)");
}

TEST_F(CreatorsTest, AFrameworkWithoutTemplateGivesNoUnitText) {
  const auto props = rtl::MakeInterfaced<fakeengine::TFakeProperties>();
  // The properties have no framework and the creator gets no classes. Both calls then answer with
  // nothing, an empty text and a null source, instead of raising as a missing main source template
  // does.
  TUnitTestModuleCreator creator(props, nullptr);
  EXPECT_EQ(creator.NewImplSourceAsString(u"U"), u"");
  EXPECT_FALSE(creator.NewImplSource(u"U", u"", u""));
}

}  // namespace
}  // namespace probewiz
