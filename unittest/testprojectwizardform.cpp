/*
 * Gathers the settings of a new test project and hands them to CreateUnitTestProject when the user
 * finishes; until Generate runs, the pages only collect values. FormCreate derives name and
 * location from the active project, then fills the lists. These form a chain: the personality
 * decides the frameworks offered, and the framework decides the runners, so a change at one level
 * refills those below it. FSourceProject keeps the project the defaults were taken from, and is
 * null when there was none to use.
 */
#include "unittest/testprojectwizardform.h"

#include <algorithm>
#include <memory>
#include <regex>

#include "platform/hostkit/core/personalities.h"
#include "platform/hostkit/ide/creators.h"
#include "platform/pantil/dialogs_folder.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"
#include "unittest/unittestconsts.h"
#include "unittest/unittestcreators.h"

namespace probewiz {

namespace {

// Personalities that can hold test projects answer this trait.
constexpr rtl::TGUID kTestableTrait = rtl::GUID("{4091673F-E194-4693-80CD-C33C796F95E0}");

// Whether the one-character text Key matches Pattern, as the host's
// regular expressions match.
bool KeyMatches(const char* Pattern, rtl::Char Key) {
  // The key is searched as UTF-8. A character outside ASCII turns into bytes that are all 0x80 or
  // higher, so it cannot match the ASCII characters in the patterns used here.
  return std::regex_search(rtl::StringToUtf8(String(1, Key)), std::regex(Pattern));
}

// Asks the engine's frameworks one by one and stops at the first whose personality is exactly this
// one.
bool FrameworkServes(const String& Personality) {
  const auto frameworks = EngineValue(UnitTestManager(), &IUnitTestManager::Get_Frameworks);
  const Integer count = EngineValue(frameworks, &IUnitTestFrameworks::Get_Count);
  for (Integer i = 0; i < count; ++i) {
    ComPtr<IUnitTestFramework> framework;
    OleCheck(frameworks->Get_Item(i, framework));
    if (EngineValue(framework, &IUnitTestFramework::Get_Personality) == Personality) return true;
  }
  return false;
}

ComPtr<IUnitTestProjectDefaults> ProjectDefaults() {
  return EngineValue(UnitTestManager(), &IUnitTestManager::Get_ProjectDefaults);
}

}  // namespace

TTestProjectWizard::TTestProjectWizard(rtl::TComponent* AOwner) : TUnitTestWizard(AOwner, sProject) {
  SetName(u"TestProjectWizard");
  SpecifyTestDetails = AddPage(u"SpecifyTestDetails", 13535);
  AddLabel(this, SpecifyTestDetails, u"指定测试工程详细信息");
  AddLabel(this, SpecifyTestDetails, u"填写下来内容");
  AddLabel(this, SpecifyTestDetails, u"源工程(&S):");
  SourceProjectName = MakeControl<pantil::TComboBox>(this, SpecifyTestDetails, u"SourceProjectName");
  SourceProjectName->SetHint(u"包含要测试的单位的工程的名称");
  AddLabel(this, SpecifyTestDetails, u"工程名称(&P):");
  TestProjectName = MakeControl<pantil::TEdit>(this, SpecifyTestDetails, u"TestProjectName");
  TestProjectName->SetHint(u"新测试工程的名称");
  TestProjectName->OnKeyPress = pantil::TKeyPressEvent(this, &TTestProjectWizard::TestProjectNameKeyPress);
  AddLabel(this, SpecifyTestDetails, u"位置(&L):");
  TestProjectLocation = MakeControl<pantil::TEdit>(this, SpecifyTestDetails, u"TestProjectLocation");
  TestProjectLocation->SetHint(u"新建测试工程的文件夹");
  TestProjectLocation->OnKeyPress = pantil::TKeyPressEvent(this, &TTestProjectWizard::TestProjectLocationKeyPress);
  TestProjectLocation->OnChange = pantil::TNotifyEvent(this, &TTestProjectWizard::TestProjectLocationChange);
  BrowseButton = MakeControl<pantil::TButton>(this, SpecifyTestDetails, u"BrowseButton");
  BrowseButton->SetCaption(u"...");
  BrowseButton->OnClick = [this](rtl::TObject*) { BrowseForFolderExecute(); };
  AddLabel(this, SpecifyTestDetails, u"风格(&E):");
  TestPersonality = MakeControl<pantil::TComboBox>(this, SpecifyTestDetails, u"TestPersonality");
  TestPersonality->SetStyle(pantil::csDropDownList);
  TestPersonality->SetHint(u"新建测试工程的风格必须与源工程匹配。");
  TestPersonality->OnChange = pantil::TNotifyEvent(this, &TTestProjectWizard::TestPersonalityChange);
  AddToProjectGroup = MakeControl<pantil::TCheckBox>(this, SpecifyTestDetails, u"AddToProjectGroup");
  AddToProjectGroup->SetCaption(u"添加到工程组(&A)");
  AddToProjectGroup->SetChecked(true);
  AddToProjectGroup->SetHint(u"然后创建这个新工程并添加到当前打开的工程组。");
  FrameworkSelectionPage = AddPage(u"FrameworkSelectionPage", 13536);
  AddLabel(this, FrameworkSelectionPage, u"指定测试框架选项");
  AddLabel(this, FrameworkSelectionPage, u"选择测试框架和测试运行器");
  AddLabel(this, FrameworkSelectionPage, u"测试框架(&A):");
  TestFramework = MakeControl<pantil::TComboBox>(this, FrameworkSelectionPage, u"TestFramework");
  TestFramework->SetStyle(pantil::csDropDownList);
  TestFramework->OnChange = pantil::TNotifyEvent(this, &TTestProjectWizard::TestFrameworkChange);
  AddLabel(this, FrameworkSelectionPage, u"测试运行器(&R):");
  TestRunner = MakeControl<pantil::TComboBox>(this, FrameworkSelectionPage, u"TestRunner");
  TestRunner->SetStyle(pantil::csDropDownList);
  AddButtons();
  OnCreate = pantil::TNotifyEvent(this, &TTestProjectWizard::FormCreate);
  AfterConstruction();
}

void TTestProjectWizard::FormCreate(rtl::TObject*) {
  ShowPage(0);
  FixMinimumSize();
  SourceProjectName->Items().Clear();
  SourceProjectName->Items().Add(sNone);
  GetProjectNames(SourceProjectName->Items(), {ptNone, ptSource});
  InitProjectSettings(hostkit::GetActiveProject());
  // Also fills the framework and runner lists, through TestPersonalityChange.
  PopulatePersonalityList();
  SetActiveControl(TestProjectName);
  // Has to come last: TestPersonalityChange, which has just run, sets the flag although the user
  // has entered nothing.
  FInputMade = false;
}

// Without a project, or when the active one is itself a test project, a new folder under the
// default projects folder is proposed and there is no source project. Otherwise the test project
// goes into a subfolder beside the source project: for C:\Work\App with subfolder "Test" and
// suffix "Tests", the location is C:\Work\Test and the name starts from AppTests.
void TTestProjectWizard::InitProjectSettings(const ComPtr<IWQEProject>& Project) {
  const auto defaults = ProjectDefaults();
  if (!Project || IsUnitTestProject(Project)) {
    const String location =
        MakeUniqueDirectoryName(hostkit::DefaultProjectsFolder(),
                                EngineValue(defaults, &IUnitTestProjectDefaults::Get_DefaultFolderName), true);
    TestProjectLocation->SetText(location);
    // The project is named after its folder. The trailing delimiter must go first, because the
    // file name part of a path that ends in one is empty.
    TestProjectName->SetText(rtl::ExtractFileName(rtl::ExcludeTrailingPathDelimiter(location)));
    FSourceProject = nullptr;
    return;
  }
  SourceProjectName->SetText(ExtractBaseName(Project->GetFileName()));
  const String location = rtl::ExtractFilePath(Project->GetFileName()) +
                          EngineValue(defaults, &IUnitTestProjectDefaults::Get_TestProjectSubFolder);
  TestProjectLocation->SetText(location);
  TestProjectName->SetText(
      MakeUniqueProjectName(location, ExtractBaseName(Project->GetFileName()) +
                                          EngineValue(defaults, &IUnitTestProjectDefaults::Get_ProjectNameSuffix)));
  FSourceProject = Project;
}

void TTestProjectWizard::PopulatePersonalityList() {
  std::vector<String> collected;
  if (const auto personalities = hostkit::QuorvanIDEServices.Query<hostkit::IWQEPersonalityServices>())
    for (Integer i = 0; i < personalities->GetPersonalityCount(); ++i) {
      const String personality = personalities->GetPersonality(i);
      // Keeps only personalities that declare they can hold test projects.
      if (personalities->SupportsTrait(personality, kTestableTrait)) collected.push_back(personality);
    }
  const auto has = [&](const String& P) { return std::find(collected.begin(), collected.end(), P) != collected.end(); };
  TestPersonality->Items().Clear();
  // Goes through a fixed list, so the order in the box does not depend on the host's, and a
  // personality outside this list is not offered even if it has the trait.
  for (const String personality : {u"Marosk.Personality", u"MaroskDotNet.Personality", u"CSharp.Personality"})
    if (has(personality)) TestPersonality->Items().Add(ExtractBasePersonalityName(personality));
  // C++ needs more than the trait: the host must offer its test project service, and the engine
  // must have a framework for C++. Otherwise the entry is left out.
  if (has(kCppPersonality) && hostkit::QuorvanIDEServices.Query<hostkit::IWQETestProjectService>() &&
      FrameworkServes(kCppPersonality))
    TestPersonality->Items().Add(u"C++");
  if (TestPersonality->Items().Count() > 0) {
    const Integer active = TestPersonality->Items().IndexOf(GetActiveProjectPersonality(true));
    // Falls back to the first entry when the active project's personality is not in the list.
    TestPersonality->SetItemIndex(active >= 0 ? active : 0);
  }
  TestPersonalityChange(TestPersonality);
}

void TTestProjectWizard::TestPersonalityChange(rtl::TObject*) {
  // The box shows short names, which are turned back into full ones here. The frameworks must be
  // filled before the runners, as PopulateRunnerList reads the selected framework's name.
  PopulateFrameworkList(*TestFramework, GetPersonalityFullName(TestPersonality->Text()), String());
  PopulateRunnerList();
  FInputMade = true;
}

void TTestProjectWizard::TestFrameworkChange(rtl::TObject*) {
  PopulateRunnerList();
}

void TTestProjectWizard::PopulateRunnerList() {
  TestRunner->Items().Clear();
  ComPtr<IUnitTestFramework> framework;
  OleCheck(UnitTestManager()->FindFramework(TestFramework->Text(), framework));
  // The lookup can succeed and still give no framework; the runner list then stays empty with
  // nothing selected.
  if (framework) {
    const auto runners = EngineValue(framework, &IUnitTestFramework::Get_Runners);
    const Integer count = EngineValue(runners, &IUnitTestRunners::Get_Count);
    for (Integer i = 0; i < count; ++i) {
      ComPtr<IUnitTestRunner> runner;
      OleCheck(runners->Get_Item(i, runner));
      TestRunner->Items().Add(EngineValue(runner, &IUnitTestRunner::Get_Name));
    }
  }
  if (TestRunner->Items().Count() > 0) TestRunner->SetItemIndex(0);
}

void TTestProjectWizard::TestProjectNameKeyPress(rtl::TObject*, rtl::Char& Key) {
  FInputMade = true;
  // Setting the key to 0 swallows the character. A name may hold no path characters, so both
  // slashes and the colon are refused along with the wildcards, angle brackets and bar.
  if (KeyMatches(R"([\\/:\*\?<>|])", Key)) Key = 0;
}

void TTestProjectWizard::TestProjectLocationKeyPress(rtl::TObject*, rtl::Char& Key) {
  FInputMade = true;
  // Unlike in the name, the backslash and the colon are let through, since a location such as
  // C:\Work needs them; the forward slash is refused.
  if (KeyMatches(R"([/*?<>|])", Key)) Key = 0;
}

void TTestProjectWizard::TestProjectLocationChange(rtl::TObject*) {
  TestProjectLocation->SetHint(TestProjectLocation->Text());
}

void TTestProjectWizard::BrowseForFolderExecute() {
  String folder;
  const auto services = hostkit::QuorvanIDEServices.Query<hostkit::IWQEModuleServices>();
  // The dialog starts in the current module's folder. The same variable receives the choice, and
  // the box changes only if the user confirms.
  if (const ComPtr<IWQEModule> module = services ? services->CurrentModule() : nullptr)
    folder = rtl::ExtractFileDir(module->GetFileName());
  if (pantil::BrowseForFolder(u"Select project location:", String(), 0,
                              pantil::BIF_RETURNONLYFSDIRS | pantil::BIF_EDITBOX | pantil::BIF_NEWDIALOGSTYLE, folder))
    TestProjectLocation->SetText(folder);
}

// Does not look at the framework, so Finish can be enabled without one; Generate has to check for
// that itself.
bool TTestProjectWizard::FinishEnabled() const {
  return !TestProjectName->Text().empty() && !TestProjectLocation->Text().empty() && !TestPersonality->Text().empty();
}

void TTestProjectWizard::Generate() {
  ComPtr<IUnitTestFramework> framework;
  OleCheck(UnitTestManager()->FindFramework(TestFramework->Text(), framework));
  // A personality the engine has no framework for can make no test project.
  if (!framework) throw rtl::Exception(SNoTestFramework, {TestPersonality->Text()});
  CreateUnitTestProject(FSourceProject, TestProjectName->Text(), TestProjectLocation->Text(),
                        AddToProjectGroup->Checked(), framework, TestRunner->Text());
}

void TestProjectWizardExecute() {
  ExecuteWizard<TTestProjectWizard>();
}

}  // namespace probewiz
