/*
 * Drives the wizard form as a user would: a test sets a control's text or index, calls that
 * control's handler itself, and then reads the tree, the buttons and the fake engine's properties.
 * The wizard writes its state into the shared props_ and framework_ objects, so the tests check
 * those as well as what is shown. Projects and file names are set before the wizard opens, and a
 * test that clicks Finish first writes the template the unit is made from.
 */
#include <memory>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/ide/gallery.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "testing/answerer.h"
#include "unittest/testcasewizardform.h"
#include "unittest/tests/fakeparser.h"
#include "unittest/tests/probewiz_fixture.h"
#include "unittest/unittestreg.h"

namespace probewiz {
namespace {

using pantil::TTreeNode;

class CaseWizardTest : public ProbewizTest {
 protected:
  // The base goes first: AddFramework and Engine() need the package loaded and the host in place.
  void SetUp() override {
    ProbewizTest::SetUp();
    IDERegister();
    hostkit::MainFormCreated.Fire(nullptr);
    framework_ = AddFramework(u"DUnit", u"Marosk.Personality");
    framework_->BaseClass = u"TTestCase";
    props_ = rtl::MakeInterfaced<fakeengine::TFakeProperties>();
    props_->Framework = framework_;
    props_->OutputPersonality = u"Marosk.Personality";
    Engine().SetProperties(props_);
    // Gives five tree nodes, TShape with three methods and TEmpty with none; the node counts in
    // the tests start from this five.
    const auto shapes = parser_.Global->Add(u"TShape", kDeclClass);
    shapes->AddMethod(u"Area", u"double", u"() const");
    shapes->AddMethod(u"Stop");
    shapes->AddMethod(u"Go");
    parser_.Global->Add(u"TEmpty", kDeclClass);
  }
  // The event is fired while the host still exists and the package is still loaded; the base then
  // drops both.
  void TearDown() override {
    hostkit::MainFormDestroyed.Fire(nullptr);
    ProbewizTest::TearDown();
  }
  std::unique_ptr<TTestCaseWizard> OpenWizard() { return std::make_unique<TTestCaseWizard>(nullptr); }
  // The user types the file name into the box.
  static void ChooseFile(TTestCaseWizard& Wizard, const String& FileName) {
    Wizard.SourceFileName->SetText(FileName);
    Wizard.SourceFileName->OnChange(Wizard.SourceFileName);
  }
  // GetNext walks the tree depth first, so a class's state is followed by those of its methods and
  // then by the next class. As the tests show, 1 is unticked, 3 is ticked, and 2 is a method
  // ticked under an unticked class.
  static std::vector<Integer> States(TTestCaseWizard& Wizard) {
    std::vector<Integer> states;
    for (TTreeNode* node = Wizard.ItemTree->Items().GetFirstNode(); node; node = node->GetNext())
      states.push_back(TTestCaseWizard::NodeStateIndex(node));
    return states;
  }
  ComPtr<IWQEProject> TestProject(const String& Name, const String& Framework) {
    const auto project = OpenProject(Name);
    AssignTestProjectSettings(project, nullptr, Framework, u"GUI");
    return project;
  }

  ::testing::ApplicationScope app_;
  // Built with the fixture, before SetUp runs, so SetUp can already fill its Global scope.
  fakeparser::ScopedFakeParser parser_{u"/src/shapes.hpp"};
  ComPtr<fakeengine::TFakeFramework> framework_;
  ComPtr<fakeengine::TFakeProperties> props_;
};

TEST_F(CaseWizardTest, ACppFileShowsItsClassesAndMethodsFromThePackagesParser) {
  OpenProject(u"App.kvwproj");
  const auto wizard = OpenWizard();
  EXPECT_EQ(wizard->Caption(), u"测试实例向导 - 第1步，共2步");
  EXPECT_FALSE(wizard->FinishEnabled());
  ChooseFile(*wizard, u"/src/shapes.hpp");

  TTreeNode* shape = wizard->ItemTree->Items().GetFirstNode();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Text(), u"TShape");
  EXPECT_EQ(shape->ImageIndex(), 0);
  EXPECT_TRUE(shape->Expanded());
  ASSERT_EQ(shape->Count(), 3);
  EXPECT_EQ(shape->Item(0)->Text(), u"double Area() const");
  EXPECT_EQ(shape->Item(0)->ImageIndex(), 1);
  EXPECT_EQ(shape->GetNextSibling()->Text(), u"TEmpty");
  // TShape and its three methods start ticked and give 3, 3, 3, 3. TEmpty has no methods and
  // starts unticked at 1.
  EXPECT_EQ(States(*wizard), (std::vector<Integer>{3, 3, 3, 3, 1}));
  EXPECT_EQ(props_->UnitUnderTest, u"/src/shapes.hpp");
  EXPECT_TRUE(wizard->FinishEnabled());
  EXPECT_TRUE(wizard->NextEnabled());
  EXPECT_EQ(wizard->SourceFileName->Hint(), u"/src/shapes.hpp");
}

TEST_F(CaseWizardTest, TheTreeIsReadOnlyKeepsItsSelectionShownAndHasItsImages) {
  const auto wizard = OpenWizard();
  EXPECT_TRUE(wizard->ItemTree->ReadOnly());
  EXPECT_FALSE(wizard->ItemTree->HideSelection());
  EXPECT_EQ(wizard->ItemTree->Indent(), 19);
  EXPECT_EQ(wizard->ItemTree->Images(), wizard->ItemTreeImages);
  EXPECT_EQ(wizard->ItemTree->StateImages(), wizard->StateImages);
  EXPECT_EQ(wizard->Constraints().MinWidth(), wizard->Width());
}

TEST_F(CaseWizardTest, TickingAMethodOfAnUntickedClassTicksTheClass) {
  const auto wizard = OpenWizard();
  ChooseFile(*wizard, u"/src/shapes.hpp");
  TTreeNode* shape = wizard->ItemTree->Items().GetFirstNode();
  // Stop and Go lose their ticks while TShape keeps its own; the third click then unticks TShape,
  // and Area, still flagged itself, drops from 3 to 2.
  wizard->ItemTreeStateIconClick(shape->Item(1));
  wizard->ItemTreeStateIconClick(shape->Item(2));
  wizard->ItemTreeStateIconClick(shape);
  EXPECT_EQ(States(*wizard), (std::vector<Integer>{1, 2, 1, 1, 1})) << "unticking a class keeps its methods' flags";
  // Ticking Go brings TShape back to 3 and Area with it, whose flag was kept; Stop was unticked by
  // its own click and stays at 1.
  wizard->ItemTreeStateIconClick(shape->Item(2));
  EXPECT_EQ(States(*wizard), (std::vector<Integer>{3, 3, 1, 3, 1}));
}

TEST_F(CaseWizardTest, TheSameFileIsNotParsedAgainButAFailedParseIsTriedAgain) {
  const auto wizard = OpenWizard();
  ChooseFile(*wizard, u"/src/shapes.hpp");
  // Another parse would show this class as a sixth node; five after the second choice means the
  // file was not parsed again.
  parser_.Global->Add(u"TLater", kDeclClass);
  ChooseFile(*wizard, u"/src/shapes.hpp");
  EXPECT_EQ(wizard->ItemTree->Items().Count(), 5);

  // Arms a single failure on TLater. Choosing another file in between makes the wizard give up its
  // result for shapes.hpp, so the next choice has to parse and meets the failure.
  parser_.Global->Children.back()->FailFlagsOnce = 1;
  ChooseFile(*wizard, u"/src/none.hpp");
  EXPECT_EQ(wizard->ItemTree->Items().Count(), 0);
  EXPECT_FALSE(wizard->FinishEnabled());
  EXPECT_THROW(ChooseFile(*wizard, u"/src/shapes.hpp"), EOleSysError);
  // The text is the same as at the failed attempt, yet closing the list parses once more. The
  // failure is used up, so six nodes appear: the first five and TLater.
  wizard->SourceFileName->OnCloseUp(wizard->SourceFileName);
  EXPECT_EQ(wizard->ItemTree->Items().Count(), 6);
}

TEST_F(CaseWizardTest, ATestProjectWithAFrameworkIsChosenAndLocksTheFramework) {
  AddFramework(u"DUnitX", u"Marosk.Personality");
  const auto app = Host().OpenProject(dir_.File(u"App.kvwproj"), u"Marosk.Personality");
  // Listed in a project and open in the host, the two conditions under which GetProjectForFile
  // names an owner for the file.
  app->AddModule(u"/src/shapes.hpp", u"");
  Host().OpenDocument(u"/src/shapes.hpp", "");
  OpenProject(u"Other.kvwproj", u"CSharp.Personality");
  TestProject(u"CsTests.kvwproj", u"NUnit");
  TestProject(u"AppTests.kvwproj", u"DUnitX");
  const auto wizard = OpenWizard();
  ChooseFile(*wizard, u"/src/shapes.hpp");
  // Other is left out for its CSharp personality. App is listed but not preselected, since it
  // carries no test framework.
  EXPECT_EQ(wizard->TestProjectName->Items().CommaText(), u"App,CsTests,AppTests");
  EXPECT_EQ(wizard->TestProjectName->Text(), u"CsTests") << "the first test project of the same personality";
  EXPECT_EQ(props_->TestProject, dir_.File(u"CsTests.kvwproj"));

  // Index 2 is AppTests, whose stored DUnitX fills the framework box and locks it.
  wizard->TestProjectName->SetItemIndex(2);
  wizard->TestProjectName->OnChange(wizard->TestProjectName);
  EXPECT_EQ(wizard->TestFramework->Text(), u"DUnitX");
  EXPECT_FALSE(wizard->TestFramework->Enabled());
  EXPECT_EQ(props_->TestFramework, u"DUnitX");
  EXPECT_EQ(wizard->TestCaseBaseClassName->Text(), u"TTestCase");
  wizard->TestCaseBaseClassName->SetText(u"TMyCase");
  wizard->TestCaseBaseClassName->OnChange(wizard->TestCaseBaseClassName);
  // The edit lands in framework_, the object SetUp put in props_->Framework, though the framework
  // name chosen is DUnitX.
  EXPECT_EQ(framework_->BaseClass, u"TMyCase");
}

TEST_F(CaseWizardTest, FinishMakesTheUnitLetsTheGeneratorRunAndAddsTheUnitUnderTest) {
  rtl::ForceDirectories(dir_.File(u"templates"));
  // The template file bears the framework's name without an extension. The loop body runs once for
  // each ticked class, so TShape appears in the unit and TEmpty does not.
  rtl::WriteFileAtomically(dir_.File(u"templates/DUnit"), "unit $(UnitName);<#TestClasses> $(Name)</#TestClasses>");
  framework_->Location = u"/fw";
  framework_->SearchPath = u"src";
  const auto tests = TestProject(u"AppTests.kvwproj", u"DUnit");
  props_->TestUnitFileName = dir_.File(u"TestShapes.pas");
  const auto wizard = OpenWizard();
  ChooseFile(*wizard, u"/src/shapes.hpp");
  wizard->FinishButton->Click();
  EXPECT_EQ(wizard->ModalResult(), pantil::mrOk);
  const auto* unit = hostkit::FindDocModule(dir_.File(u"TestShapes.pas"));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Text(), "unit TestShapes; TShape");
  EXPECT_EQ(unit->ShowCount(), 1);
  EXPECT_EQ(Engine().GeneratorCalls(), 1);
  ASSERT_EQ(tests->GetModuleCount(), 2);
  EXPECT_EQ(tests->GetModule(1)->GetFileName(), u"/src/shapes.hpp");
  // Location /fw and SearchPath src are joined to /fw/src, and the entry is closed with a
  // semicolon.
  EXPECT_EQ(tests->GetProjectOptions()->GetOptionValue(u"UnitDir").AsString(), u"/fw/src;");
}

TEST_F(CaseWizardTest, TheUnitNameStaysWhereItIsAsTheTestProjectChanges) {
  rtl::ForceDirectories(dir_.File(u"templates"));
  rtl::WriteFileAtomically(dir_.File(u"templates/DUnit"), "unit $(UnitName);");
  rtl::ForceDirectories(dir_.File(u"Tests"));
  rtl::ForceDirectories(dir_.File(u"Other/More"));
  TestProject(u"Tests/AppTests.kvwproj", u"DUnit");
  TestProject(u"Other/More/OtherTests.kvwproj", u"DUnit");
  props_->TestUnitFileName = dir_.File(u"Tests/TestShapes.pas");
  const auto wizard = OpenWizard();
  ChooseFile(*wizard, u"/src/shapes.hpp");
  // Shown relative to each project's folder, kept absolute, however often
  // the choice goes back and forth.
  for (int round = 0; round < 3; ++round)
    for (const auto& [index, shown] : {std::pair{0, u"TestShapes.pas"}, std::pair{1, u"../../Tests/TestShapes.pas"}}) {
      // Project 0 lives in Tests, next to the unit, so the bare name is enough; project 1 lives in
      // Other/More, two levels down, which gives ../../Tests/. Were the shown text read back
      // against the new folder, the first switch would turn the name into
      // Other/More/TestShapes.pas.
      wizard->TestProjectName->SetItemIndex(index);
      wizard->TestProjectName->OnChange(wizard->TestProjectName);
      EXPECT_EQ(wizard->UnitTestFileName->Text(), shown);
      EXPECT_EQ(props_->TestUnitFileName, dir_.File(u"Tests/TestShapes.pas"));
    }
  // A name the user types is taken in the project's folder.
  wizard->UnitTestFileName->SetText(u"Sub/TestMore.pas");
  wizard->UnitTestFileName->OnChange(wizard->UnitTestFileName);
  // The loop ends on index 1, so the typed name is resolved against Other/More.
  EXPECT_EQ(props_->TestUnitFileName, dir_.File(u"Other/More/Sub/TestMore.pas"));
  wizard->FinishButton->Click();
  EXPECT_TRUE(hostkit::FindDocModule(dir_.File(u"Other/More/Sub/TestMore.pas")));
}

TEST_F(CaseWizardTest, InACppProjectNoGeneratorRunsAndNothingIsAdded) {
  rtl::ForceDirectories(dir_.File(u"templates"));
  rtl::WriteFileAtomically(dir_.File(u"templates/DUnit"), "// $(UnitName)");
  OpenProject(u"App.kvwproj", kCppPersonality);
  const auto tests = TestProject(u"AppTests.kvwproj", u"DUnit");
  props_->TestUnitFileName = dir_.File(u"TestShapes.cpp");
  const auto wizard = OpenWizard();
  // Headers are offered here; with no project open the filter names *.pas and *.cs, as the file
  // dialog test shows.
  EXPECT_EQ(wizard->FileDialogFilter(), u"(*.h, *.hpp)|*.h;*.hpp|所有文件(*.*)|*.*");
  ChooseFile(*wizard, u"/src/shapes.hpp");
  wizard->FinishButton->Click();
  const auto* unit = hostkit::FindDocModule(dir_.File(u"TestShapes.cpp"));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->ShowCount(), 1) << "the unit is brought into view all the same";
  EXPECT_EQ(Engine().GeneratorCalls(), 0);
  // One module less than in the Marosk case above: shapes.hpp is not added.
  EXPECT_EQ(tests->GetModuleCount(), 1);
}

TEST_F(CaseWizardTest, TheFileDialogStartsFromTheBoxAndItsChoiceIsParsed) {
  struct Start {
    String initialDir, fileName, filter;
  };
  std::vector<Start> starts;
  // Captured by reference, so clearing it later makes the answerer already in place cancel the
  // second dialog.
  bool accept = true;
  ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    auto& dialog = dynamic_cast<pantil::TOpenDialogForm&>(Form);
    starts.push_back({dialog.Dialog().InitialDir(), dialog.FileName(), dialog.Dialog().Filter()});
    if (!accept) return pantil::mrCancel;
    dialog.SetFileName(u"/src/shapes.hpp");
    return pantil::mrOk;
  });
  const auto wizard = OpenWizard();
  wizard->FileOpenButton->Click();
  EXPECT_EQ(wizard->SourceFileName->Text(), u"/src/shapes.hpp");
  EXPECT_EQ(wizard->ItemTree->Items().Count(), 5);
  accept = false;
  wizard->FileOpenButton->Click();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].initialDir, u"");
  EXPECT_EQ(starts[0].fileName, u"");
  EXPECT_EQ(starts[0].filter, u"Source Files (*.pas, *.cs)|*.pas;*.cs|All Files (*.*)|*.*");
  // The second run splits the box's text into folder and file name. It is cancelled, and the box
  // keeps its text.
  EXPECT_EQ(starts[1].initialDir, u"/src");
  EXPECT_EQ(starts[1].fileName, u"/src/shapes.hpp");
  EXPECT_EQ(wizard->SourceFileName->Text(), u"/src/shapes.hpp");
}

TEST_F(CaseWizardTest, TheGalleryItemRunsTheWizardModally) {
  std::vector<String> captions;
  ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    captions.push_back(Form.Caption());
    return pantil::mrCancel;
  });
  // True means that the item was found and run, not that the wizard was accepted: the answer here
  // is mrCancel.
  EXPECT_TRUE(hostkit::ExecuteGalleryItem(u"TestCase"));
  EXPECT_EQ(captions, (std::vector<String>{u"测试实例向导 - 第1步，共2步"}));
}

}  // namespace
}  // namespace probewiz
