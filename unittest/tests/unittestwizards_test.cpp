/*
 * Exercises the package's registration and its test project wizard against a simulated host.
 * Firing the main window's created event puts the gallery items and the project handler in place,
 * and the destroyed event takes them away, so the fixtures bracket their tests with that pair. The
 * wizard reads the host's open projects, personalities, frameworks and folders while it is being
 * constructed, which is why the tests prepare these first and open the window afterwards. They
 * then work its controls directly and check the controls, the host's projects or the application's
 * log. Modal windows are answered by a callback instead of a user.
 */
#include <memory>

#include "platform/hostkit/core/gauntlet.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/personalities.h"
#include "platform/hostkit/ide/creators.h"
#include "platform/hostkit/ide/gallery.h"
#include "platform/pantil/dialogs_folder.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "testing/answerer.h"
#include "unittest/testprojectwizardform.h"
#include "unittest/tests/probewiz_fixture.h"
#include "unittest/unittestconsts.h"
#include "unittest/unittestreg.h"

namespace probewiz {
namespace {

// A test-project service that hands the creator back unchanged.
class TPassingTestProjectService : public rtl::TInterfaced<hostkit::IWQETestProjectService> {
 public:
  // The remaining arguments are ignored. The C++ test needs only that a service of this interface
  // can be found and that wrapping succeeds.
  HResult WrapProjectCreator(const ComPtr<hostkit::IWQEProjectCreator>& Creator, bool, Integer, Integer, const String&,
                             ComPtr<hostkit::IWQEProjectCreator>& Result) override {
    Result = Creator;
    return rtl::S_OK;
  }
};

// The test itself fires the destroyed event near its end, so on a passing run TearDown fires it a
// second time and the package has to tolerate that. The repeat matters when an ASSERT leaves the
// test early, because the registrations would otherwise reach the next test.
class RegistrationTest : public ProbewizTest {
 protected:
  void TearDown() override {
    hostkit::MainFormDestroyed.Fire(nullptr);
    ProbewizTest::TearDown();
  }
};

TEST_F(RegistrationTest, TheMainWindowBringsTheGalleryItemsAndTheProjectHandler) {
  IDERegister();
  // IDERegister alone adds nothing to the gallery. The items arrive with the main window's created
  // event.
  EXPECT_TRUE(hostkit::GalleryItems().empty());
  hostkit::MainFormCreated.Fire(nullptr);

  hostkit::TGalleryCategory* category = hostkit::GalleryCategoryManager()->FindCategory(u"UnitTest.Test");
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->DisplayName, sGalleryCategoryUnitTest);
  // The checks below go by position, so the order of registration counts: the test case first, the
  // test project second.
  ASSERT_EQ(hostkit::GalleryItems().size(), 2u);
  const hostkit::TGalleryItem& testCase = hostkit::GalleryItems()[0];
  EXPECT_EQ(testCase.Category, category);
  EXPECT_EQ(testCase.Caption, u"测试实例");
  EXPECT_EQ(testCase.IconName, u"TESTCASE");
  EXPECT_EQ(testCase.IdString, u"TestCase");
  EXPECT_FALSE(testCase.Flag);
  const hostkit::TGalleryItem& item = hostkit::GalleryItems()[1];
  EXPECT_EQ(item.Category, category);
  EXPECT_EQ(item.Caption, u"测试工程");
  EXPECT_EQ(item.IconName, u"TESTPROJECT");
  EXPECT_EQ(item.IdString, u"TestProject");
  EXPECT_TRUE(item.Flag);

  const auto project = OpenProject(u"AppTests.kvwproj");
  const auto module = project.Query<IWQEUnitTestProjectModule>();
  ASSERT_TRUE(module) << "every opened project answers its test settings";
  EXPECT_FALSE(IsUnitTestProject(project));
  // The settings go in through one call and are seen by IsUnitTestProject through another, which
  // shows that both reach the same stored data. A null source project is accepted here.
  AssignTestProjectSettings(project, nullptr, u"DUnit", u"Console");
  EXPECT_TRUE(IsUnitTestProject(project)) << "the handler's settings see what was written";

  // Destroying the main window must leave no module handler behind. A project opened after that no
  // longer answers the settings interface, while the one opened above did.
  hostkit::MainFormDestroyed.Fire(nullptr);
  EXPECT_EQ(hostkit::ModuleHandlerGauntlet().Count(), 0);
  EXPECT_FALSE(OpenProject(u"Later.kvwproj").Query<IWQEUnitTestProjectModule>());
}

// Gives each test a registered package, three personalities and three frameworks. The order in
// which frameworks and runners are added is part of the setup, because the tests expect the lists
// in that order and the first entries as defaults.
class ProjectWizardTest : public ProbewizTest {
 protected:
  void SetUp() override {
    ProbewizTest::SetUp();
    hostkit::SetDefaultProjectsFolder(dir_.File(u"Projects"));
    IDERegister();
    hostkit::MainFormCreated.Fire(nullptr);
    personalities_ = rtl::MakeInterfaced<hostkit::TPersonalityServices>();
    // One trait object is shared by the three personalities. It is merely an interfaced object
    // that can be handed out, and the tests here call nothing on it.
    const auto trait = rtl::MakeInterfaced<hostkit::TPersonalityServices>();
    for (const char16_t* personality : {u"CSharp.Personality", u"Marosk.Personality", u"Tarnwick.Personality"}) {
      personalities_->AddPersonality(personality);
      personalities_->AddPersonalityTrait(personality, rtl::GUID("{4091673F-E194-4693-80CD-C33C796F95E0}"),
                                          ComPtr<rtl::IInterface>(trait));
    }
    Host().Services().SetService(hostkit::IWQEPersonalityServices::IID, personalities_);
    // DUnit with GUI comes before Console and DUnitX, so DUnit and GUI are what a Marosk project
    // gets without any choice. CSharp has a single framework with a single runner, and Tarnwick
    // gets none here.
    const auto dunit = AddFramework(u"DUnit", u"Marosk.Personality");
    dunit->AddRunner(u"GUI");
    dunit->AddRunner(u"Console");
    AddFramework(u"DUnitX", u"Marosk.Personality")->AddRunner(u"Console");
    AddFramework(u"NUnit", u"CSharp.Personality")->AddRunner(u"NUnit");
  }
  // The default folder is set through a free function and outlives the fixture, so it is cleared
  // again. The destroyed event goes out before the base class takes down its part.
  void TearDown() override {
    hostkit::MainFormDestroyed.Fire(nullptr);
    hostkit::SetDefaultProjectsFolder(u"");
    ProbewizTest::TearDown();
  }
  // The window has no owner, so the unique_ptr alone deletes it. Its proposals reflect the host at
  // the moment of this call.
  std::unique_ptr<TTestProjectWizard> OpenWizard() { return std::make_unique<TTestProjectWizard>(nullptr); }

  ::testing::ApplicationScope app_;
  // Kept as a member so that a test can add a further personality after SetUp, as long as it does
  // so before opening the wizard.
  ComPtr<hostkit::TPersonalityServices> personalities_;
};

TEST_F(ProjectWizardTest, WithATestProjectActiveTheEngineDefaultFolderIsProposed) {
  AssignTestProjectSettings(OpenProject(u"Old.kvwproj"), nullptr, u"DUnit", u"GUI");
  // The folder TestProject1 is taken, so the proposal moves on to TestProject2 for both the
  // location and the name.
  rtl::ForceDirectories(dir_.File(u"Projects/TestProject1"));
  const auto wizard = OpenWizard();
  EXPECT_EQ(wizard->TestProjectLocation->Text(), dir_.File(u"Projects/TestProject2"));
  EXPECT_EQ(wizard->TestProjectName->Text(), u"TestProject2");
  EXPECT_FALSE(wizard->SourceProject());
  EXPECT_EQ(wizard->Caption(), u"测试工程向导 - 第1步，共2步");
  // Proposed values do not count as input. Only then can an untouched wizard be cancelled without
  // a question.
  EXPECT_FALSE(wizard->InputMade());
}

TEST_F(ProjectWizardTest, AnOrdinaryProjectProposesItsSubfolderAndAUniqueName) {
  const auto app = OpenProject(u"App.kvwproj");
  rtl::ForceDirectories(dir_.File(u"Test"));
  // An empty file is enough to occupy the name AppTests, so the proposal becomes AppTests2. The
  // existing Test folder is no conflict and is proposed unchanged.
  rtl::WriteFileAtomically(dir_.File(u"Test/AppTests.kvwproj"), "");
  const auto wizard = OpenWizard();
  EXPECT_EQ(wizard->SourceProjectName->Text(), u"App");
  EXPECT_EQ(wizard->TestProjectLocation->Text(), dir_.File(u"Test"));
  EXPECT_EQ(wizard->TestProjectName->Text(), u"AppTests2");
  EXPECT_EQ(wizard->SourceProject(), app);
  // The first entry stands for no source project and precedes the open projects.
  EXPECT_EQ(wizard->SourceProjectName->Items().CommaText(), u"<无>,App");
}

TEST_F(ProjectWizardTest, PersonalitiesFrameworksAndRunnersFollowTheChoice) {
  OpenProject(u"App.kvwproj", u"CSharp.Personality");
  const auto wizard = OpenWizard();
  EXPECT_EQ(wizard->TestPersonality->Items().CommaText(), u"Marosk,CSharp")
      << "C++ needs the host's test-project service";
  EXPECT_EQ(wizard->TestPersonality->Text(), u"CSharp");
  EXPECT_EQ(wizard->TestFramework->Text(), u"NUnit");
  // With only NUnit to choose from, the framework box is filled but disabled. It becomes enabled
  // below, when Marosk offers two frameworks.
  EXPECT_FALSE(wizard->TestFramework->Enabled());
  EXPECT_EQ(wizard->TestRunner->Text(), u"NUnit");

  wizard->TestPersonality->SetItemIndex(0);
  // The handler is called explicitly after the index is set, so that the framework and runner
  // lists are refilled for Marosk. It also marks the wizard as having input.
  wizard->TestPersonality->OnChange(wizard->TestPersonality);
  EXPECT_EQ(wizard->TestFramework->Items().CommaText(), u"DUnit,DUnitX");
  EXPECT_TRUE(wizard->TestFramework->Enabled());
  EXPECT_EQ(wizard->TestRunner->Items().CommaText(), u"GUI,Console");
  EXPECT_TRUE(wizard->InputMade());
}

TEST_F(ProjectWizardTest, CppIsOfferedWithTheTestProjectServiceAndACppFramework) {
  // The framework and the service are both added before the wizard opens, since the personality
  // list is checked straight after construction.
  AddFramework(u"CppUnit", kCppPersonality);
  Host().Services().SetService(
      hostkit::IWQETestProjectService::IID,
      ComPtr<hostkit::IWQETestProjectService>(rtl::MakeInterfaced<TPassingTestProjectService>()));
  EXPECT_EQ(OpenWizard()->TestPersonality->Items().CommaText(), u"Marosk,CSharp,C++");
}

TEST_F(ProjectWizardTest, KeysThatCannotStandInANameOrFolderAreDiscarded) {
  struct Case {
    char16_t key;
    bool inName;
    bool inLocation;
  };
  // A colon and a backslash belong to a path but not to a name, so only the location box takes
  // them. The slash is refused by both boxes.
  const Case cases[] = {{u'a', true, true},   {u':', false, true},  {u'\\', false, true},
                        {u'|', false, false}, {u'*', false, false}, {u'/', false, false}};
  const auto wizard = OpenWizard();
  for (const Case& c : cases) {
    // Both boxes are emptied for each key, so a length of 1 or 0 tells whether that one key was
    // accepted.
    wizard->TestProjectName->SetText(u"");
    wizard->TestProjectLocation->SetText(u"");
    wizard->TestProjectName->SimulateKeyPress(c.key);
    wizard->TestProjectLocation->SimulateKeyPress(c.key);
    EXPECT_EQ(wizard->TestProjectName->Text().size(), c.inName ? 1u : 0u) << static_cast<char>(c.key);
    EXPECT_EQ(wizard->TestProjectLocation->Text().size(), c.inLocation ? 1u : 0u) << static_cast<char>(c.key);
  }
  EXPECT_TRUE(wizard->InputMade());
  EXPECT_EQ(wizard->TestProjectLocation->Hint(), wizard->TestProjectLocation->Text());
}

TEST_F(ProjectWizardTest, FinishOnTheFirstPageUsesTheFirstFrameworkAndRunner) {
  OpenProject(u"App.kvwproj");
  const auto wizard = OpenWizard();
  EXPECT_TRUE(wizard->NextEnabled());
  // The second page is never visited, so the framework and runner must already be chosen when the
  // first page is finished.
  wizard->FinishButton->Click();
  EXPECT_EQ(wizard->ModalResult(), pantil::mrOk);
  const auto project = GetWQEProject(dir_.File(u"Test/AppTests.kvwproj"));
  ASSERT_TRUE(project);
  // The settings are read back from the created project and not from the wizard. The source
  // project is stored with its path, not by the short name App that the box shows.
  const auto settings = CreateProjectSettings(project);
  EXPECT_EQ(settings->GetTestFramework(), u"DUnit");
  EXPECT_EQ(settings->GetTestRunner(), u"GUI");
  EXPECT_EQ(settings->GetSourceProjectName(), dir_.File(u"App.kvwproj"));
}

TEST_F(ProjectWizardTest, PagesMoveWithTheCaptionAndFinishEnablingFollowsTheBoxes) {
  const auto wizard = OpenWizard();
  wizard->NextButton->Click();
  EXPECT_EQ(wizard->Caption(), u"测试工程向导 - 第2步，共2步");
  EXPECT_TRUE(wizard->FinishButton->Default());
  // The second page is the last, so Next is off and Finish takes over as the default button.
  EXPECT_FALSE(wizard->NextEnabled());
  wizard->BackButton->Click();
  EXPECT_EQ(wizard->PageControl->ActivePageIndex(), 0);
  // An empty name blocks Finish and also Next, so the second page cannot be reached with it.
  wizard->TestProjectName->SetText(u"");
  EXPECT_FALSE(wizard->FinishEnabled());
  EXPECT_FALSE(wizard->NextEnabled());
}

TEST_F(ProjectWizardTest, HelpFollowsTheActivePage) {
  pantil::Application->SetHelpFile(u"probewiz.hlp");
  const auto wizard = OpenWizard();
  wizard->HelpButton->Click();
  // Help is clicked once on each page, so the two requests must come in page order with different
  // data.
  wizard->NextButton->Click();
  wizard->HelpButton->Click();
  const auto& requests = pantil::Application->HelpRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Data, 13535);
  EXPECT_EQ(requests[1].Data, 13536);
}

TEST_F(ProjectWizardTest, BrowseStartsInTheCurrentModulesFolderAndTakesTheChosenOne) {
  Host().OpenDocument(dir_.File(u"src/Unit1.pas"), "");
  std::vector<String> starts;
  // The callback holds this string by reference. Changing it between clicks changes the reply, and
  // an empty string means cancel.
  String answer = dir_.File(u"Chosen");
  ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    // The cast to a reference throws if any other kind of window opens, so an unexpected dialog
    // does not pass unnoticed.
    auto& dialog = dynamic_cast<pantil::TFolderDialogForm&>(Form);
    starts.push_back(dialog.Directory());
    if (answer.empty()) return pantil::mrCancel;
    dialog.SetDirectory(answer);
    return pantil::mrOk;
  });
  const auto wizard = OpenWizard();
  wizard->BrowseButton->Click();
  EXPECT_EQ(wizard->TestProjectLocation->Text(), dir_.File(u"Chosen"));
  answer.clear();
  wizard->BrowseButton->Click();
  EXPECT_EQ(wizard->TestProjectLocation->Text(), dir_.File(u"Chosen")) << "a cancelled browse changes nothing";
  // The second browse starts in src again, the folder of the open Unit1.pas, and not in the folder
  // chosen before.
  EXPECT_EQ(starts, (std::vector<String>{dir_.File(u"src"), dir_.File(u"src")}));
}

TEST_F(ProjectWizardTest, AnExistingNameKeepsTheWindowOpenAndShowsTheError) {
  const auto wizard = OpenWizard();
  // The wizard's own proposal is free when it opens. Creating a project file of that name
  // afterwards makes the clash appear only on Finish.
  rtl::ForceDirectories(wizard->TestProjectLocation->Text());
  rtl::WriteFileAtomically(rtl::IncludeTrailingPathDelimiter(wizard->TestProjectLocation->Text()) +
                               wizard->TestProjectName->Text() + u".kvwproj",
                           "");
  wizard->FinishButton->Click();
  EXPECT_NE(wizard->ModalResult(), pantil::mrOk);
  ASSERT_FALSE(app_.Log().empty());
  // The searched words come from SProjectExists, which CreateUnitTestProject throws before it
  // creates anything. The error ends up in the application's log and the window does not close
  // with mrOk.
  EXPECT_NE(app_.Log().back().find(u"已存在"), String::npos);
}

TEST_F(ProjectWizardTest, APersonalityWithoutATestFrameworkIsRefusedOnFinish) {
  // This personality has the trait but no framework, so it can be selected while its framework
  // list stays empty.
  personalities_->AddPersonality(u"MaroskDotNet.Personality");
  personalities_->AddPersonalityTrait(u"MaroskDotNet.Personality", rtl::GUID("{4091673F-E194-4693-80CD-C33C796F95E0}"),
                                      ComPtr<rtl::IInterface>(rtl::MakeInterfaced<hostkit::TPersonalityServices>()));
  const auto wizard = OpenWizard();
  wizard->TestPersonality->SetItemIndex(wizard->TestPersonality->Items().IndexOf(u"MaroskDotNet"));
  wizard->TestPersonality->OnChange(wizard->TestPersonality);
  ASSERT_EQ(wizard->TestFramework->Items().Count(), 0);
  wizard->FinishButton->Click();
  EXPECT_NE(wizard->ModalResult(), pantil::mrOk);
  ASSERT_FALSE(app_.Log().empty());
  EXPECT_NE(app_.Log().back().find(u"MaroskDotNet"), String::npos);
  // The refusal has to come before any project is created, so the group is still empty.
  EXPECT_EQ(Host().Group().GetProjectCount(), 0);
}

TEST_F(ProjectWizardTest, TheWindowKeepsItsOpeningSizeAndStartsInTheProjectName) {
  const auto wizard = OpenWizard();
  EXPECT_EQ(wizard->BorderIcons(), pantil::TBorderIcons{pantil::biSystemMenu});
  EXPECT_TRUE(wizard->ShowHint());
  EXPECT_EQ(wizard->ActiveControl(), wizard->TestProjectName);
  const Integer width = wizard->Width(), height = wizard->Height();
  // Halving both dimensions must have no effect, so the opening size also acts as the minimum.
  wizard->SetBounds(0, 0, width / 2, height / 2);
  EXPECT_EQ(wizard->Width(), width);
  EXPECT_EQ(wizard->Height(), height);
}

TEST_F(ProjectWizardTest, TheGalleryRunsTheWizardOwnedByTheHostsMainWindow) {
  pantil::TForm* main = nullptr;
  pantil::Application->CreateForm(main);
  rtl::TComponent* owner = nullptr;
  ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    owner = Form.Owner();
    return pantil::mrCancel;
  });
  EXPECT_TRUE(hostkit::ExecuteGalleryItem(u"TestProject"));
  EXPECT_EQ(owner, main);
  // The main form is deleted by hand, and only after the gallery call has returned, because it is
  // the owner of the wizard shown in that call.
  delete main;
}

TEST_F(ProjectWizardTest, TheGalleryItemRunsTheWizardAndCancelAsksWhenInputWasMade) {
  int confirmations = 0;
  ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    if (auto* wizard = dynamic_cast<TTestProjectWizard*>(&Form)) {
      // The key is typed only on the first showing. That one input must still count when the
      // wizard is shown again after the answer No.
      if (confirmations == 0) wizard->TestProjectName->SimulateKeyPress(u'x');
      return pantil::mrCancel;
    }
    // The close confirmation: No first, then Yes.
    return ++confirmations == 1 ? pantil::mrNo : pantil::mrYes;
  });
  EXPECT_TRUE(hostkit::ExecuteGalleryItem(u"TestProject"));
  EXPECT_EQ(confirmations, 2);
  // The four windows are the wizard, the confirmation answered No, the wizard again and the
  // confirmation answered Yes.
  EXPECT_EQ(answerer.Questions().size(), 4u);
}

}  // namespace
}  // namespace probewiz
