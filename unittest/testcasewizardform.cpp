/*
 * Runs the test case wizard: picking a source file parses it into FUnitTestUnit and shows its
 * classes and methods in ItemTree. A tick is written straight to the class or method object behind
 * the node, so the parsed unit itself carries the selection to Generate. The second page writes
 * its choices into FUnitTestProperties, and a change there runs downwards, from project to file
 * name and framework, and from framework to base class. FormCreate has to create the properties
 * before anything fills the boxes, since the handlers use them unchecked.
 */
#include "unittest/testcasewizardform.h"

#include <memory>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/sourcemodule.h"
#include "platform/hostkit/ide/creators.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "unittest/cppparser.h"
#include "unittest/unittestconsts.h"
#include "unittest/unittestcreators.h"

namespace probewiz {

namespace {

// The package's C++ parser, made for the first C++ file and kept.
ComPtr<ICppUnitParser> GCppUnitParser;

// Sends .h, .hpp and .cpp files to the package's own parser, whatever the case of the extension; a
// file with any other extension goes to the engine's parser.
bool IsCppFile(const String& FileName) {
  const String ext = rtl::LowerCase(rtl::ExtractFileExt(FileName));
  return ext == u".h" || ext == u".hpp" || ext == u".cpp";
}

// Works only on nodes made by PopulateItemTree, which gives each one a wrapper. The cast is
// unchecked, and after ItemTreeDeletion the data is null.
TTestableItemWrapper* WrapperOf(const pantil::TTreeNode* Node) {
  return static_cast<TTestableItemWrapper*>(Node->Data());
}

// Tests against zero because a true WordBool is stored as -1, not 1.
bool IsEnabled(const pantil::TTreeNode* Node) {
  return EngineValue(WrapperOf(Node)->FItem, &ITestableCodeObject::Get_Enabled) != 0;
}

template <typename I>
String PropertyText(const ComPtr<I>& Object, HResult (I::*Getter)(String&)) {
  return EngineValue(Object, Getter);
}

}  // namespace

TTestCaseWizard::TTestCaseWizard(rtl::TComponent* AOwner) : TUnitTestWizard(AOwner, sCase) {
  SetName(u"TestCaseWizard");
  SourcePage = AddPage(u"SourcePage", 13530);
  AddLabel(this, SourcePage, u"选择要测试的方法");
  AddLabel(this, SourcePage, u"选择你想要测试的方法。如果没有选择，将会产生一个概要测试。");
  AddLabel(this, SourcePage, u"源文件(&S):");
  SourceFileName = MakeControl<pantil::TComboBox>(this, SourcePage, u"SourceFileName");
  SourceFileName->OnChange = [this](rtl::TObject*) {
    // While the list is dropped down a change is ignored, so moving through the entries does not
    // parse each file; OnCloseUp then takes the final one.
    if (!SourceFileName->DroppedDown()) SourceFileSelected();
  };
  SourceFileName->OnCloseUp = [this](rtl::TObject*) { SourceFileSelected(); };
  FileOpenButton = MakeControl<pantil::TButton>(this, SourcePage, u"FileOpenButton");
  FileOpenButton->SetCaption(u"...");
  FileOpenButton->SetHint(u"浏览要测试的文件");
  FileOpenButton->OnClick = [this](rtl::TObject*) { FileOpenExecute(); };
  AddLabel(this, SourcePage, u"有效的类和方法(&A):");
  ItemTree = MakeControl<pantil::TTreeView>(this, SourcePage, u"ItemTree");
  ItemTree->SetReadOnly(true);
  ItemTree->SetHideSelection(false);
  ItemTree->SetIndent(19);
  ItemTreeImages = new pantil::TImageList(this);
  ItemTreeImages->SetName(u"ItemTreeImages");
  ItemTree->SetImages(ItemTreeImages);
  StateImages = new pantil::TImageList(this);
  StateImages->SetName(u"StateImages");
  ItemTree->SetStateImages(StateImages);
  // Each node owns its wrapper, and this handler is what frees it when the node goes.
  ItemTree->OnDeletion = pantil::TTVExpandedEvent(this, &TTestCaseWizard::ItemTreeDeletion);
  SpecifyTestDetails = AddPage(u"SpecifyTestDetails", 13531);
  AddLabel(this, SpecifyTestDetails, u"指定测试实例详细信息");
  AddLabel(this, SpecifyTestDetails, u"请详细填写下列内容");
  AddLabel(this, SpecifyTestDetails, u"测试工程(&P):");
  TestProjectName = MakeControl<pantil::TComboBox>(this, SpecifyTestDetails, u"TestProjectName");
  TestProjectName->SetStyle(pantil::csDropDownList);
  TestProjectName->OnChange = pantil::TNotifyEvent(this, &TTestCaseWizard::TestProjectChange);
  AddLabel(this, SpecifyTestDetails, u"文件名(&A):");
  UnitTestFileName = MakeControl<pantil::TEdit>(this, SpecifyTestDetails, u"UnitTestFileName");
  UnitTestFileName->OnChange = [this](rtl::TObject*) {
    OleCheck(FUnitTestProperties->Set_TestUnitFileName(InTestProjectFolder(UnitTestFileName->Text())));
  };
  AddLabel(this, SpecifyTestDetails, u"测试框架(&M):");
  TestFramework = MakeControl<pantil::TComboBox>(this, SpecifyTestDetails, u"TestFramework");
  TestFramework->SetStyle(pantil::csDropDownList);
  TestFramework->OnChange = pantil::TNotifyEvent(this, &TTestCaseWizard::TestFrameworkChange);
  AddLabel(this, SpecifyTestDetails, u"基类(&C):");
  TestCaseBaseClassName = MakeControl<pantil::TComboBox>(this, SpecifyTestDetails, u"TestCaseBaseClassName");
  TestCaseBaseClassName->OnChange = [this](rtl::TObject*) {
    // The base class is stored in the framework object, not in the properties, and
    // TestFrameworkChange reads it back from there. With no framework the text has nowhere to go
    // and is not stored.
    const auto framework = EngineValue(FUnitTestProperties, &IUnitTestProperties::Get_FrameworkObject);
    if (framework) OleCheck(framework->Set_TestCaseBaseClass(TestCaseBaseClassName->Text()));
  };
  AddButtons();
  OnCreate = pantil::TNotifyEvent(this, &TTestCaseWizard::FormCreate);
  AfterConstruction();
}

TTestCaseWizard::~TTestCaseWizard() {
  // Deleting the nodes frees their wrappers; a tree being destroyed would not.
  ItemTree->Items().Clear();
  FUnitTestProperties = nullptr;
}

void TTestCaseWizard::FormCreate(rtl::TObject*) {
  ShowPage(0);
  FixMinimumSize();
  // Comes before both branches below, because each of them ends in PopulateProjectList, which
  // reads and writes these properties.
  OleCheck(UnitTestManager()->CreateProperties(FUnitTestProperties));
  const auto services = hostkit::QuorvanIDEServices.Query<hostkit::IWQEModuleServices>();
  const ComPtr<IWQEModule> module = services ? services->CurrentModule() : nullptr;
  // A current module that is itself a project names no source file, so only the project list is
  // filled. Otherwise the module's file becomes the source, and SourceFileSelected fills the
  // project list as well.
  if (!module || module.Query<IWQEProject>()) {
    PopulateProjectList();
  } else {
    SourceFileName->SetText(GetCodeFileNameForModule(module));
    SourceFileSelected();
    FInputMade = false;
  }
  PopulateFileList();
  // Decided once, by the active project and not by the chosen source file. Generate later skips
  // the engine's generator on the strength of this flag.
  if (IsCppProject(hostkit::GetActiveProject())) {
    FIsCppProject = true;
    FFileDialogFilter = sCppSourceFiles;
  }
}

// Offers the code modules of the active project and, when the named source belongs to a different
// project, those of that project too.
void TTestCaseWizard::PopulateFileList() {
  rtl::TStringList files;
  files.SetSorted(true);
  const ComPtr<IWQEProject> active = hostkit::GetActiveProject();
  GetProjectCodeModules(active, files);
  const String source = SourceFileName->Text();
  // The box holds a path as the host writes it, so it is mapped before the disk is asked.
  if (!source.empty() && rtl::FileExists(hostkit::MapHostPath(source))) {
    const ComPtr<IWQEProject> owner = GetProjectForFile(source);
    if (owner && owner != active) GetProjectCodeModules(owner, files);
  }
  SourceFileName->Items().Assign(files);
}

void TTestCaseWizard::FileOpenExecute() {
  pantil::TOpenDialog dialog(this);
  dialog.SetFilter(FFileDialogFilter);
  const String file = SourceFileName->Text();
  if (!file.empty()) {
    dialog.SetInitialDir(rtl::ExtractFileDir(file));
    dialog.SetFileName(file);
  }
  // Cancelling leaves the box, the tree and the properties as they were.
  if (!dialog.Execute()) return;
  SourceFileName->SetText(dialog.FileName());
  // If setting the text has already led to the selection, this call returns at once, since the
  // name then equals FSelectedSourceFile.
  SourceFileSelected();
}

void TTestCaseWizard::SourceFileSelected() {
  const String file = SourceFileName->Text();
  if (file == FSelectedSourceFile) return;
  PopulateItemTree();
  SourceFileName->SetHint(file);
  ShowUnitTestFileName();
  PopulateProjectList();
  // Recorded last: if the parser or the properties raise an exception above, the name stays
  // unrecorded, and choosing the same file again retries it instead of returning early.
  FSelectedSourceFile = file;
}

// Joins a relative name to the test project's folder and resolves it. With a project in
// C:\Work\Test\, "TestFoo.pas" becomes C:\Work\Test\TestFoo.pas and "..\TestFoo.pas" becomes
// C:\Work\TestFoo.pas. An empty name, one that starts with a slash or has a drive, and any name
// while no project is set come back unchanged.
String TTestCaseWizard::InTestProjectFolder(const String& Name) {
  const String folder = rtl::ExtractFilePath(PropertyText(FUnitTestProperties, &IUnitTestProperties::Get_TestProject));
  const bool relative = !Name.empty() && Name[0] != u'/' && Name[0] != u'\\' && rtl::ExtractFileDrive(Name).empty();
  return relative && !folder.empty() ? rtl::ExpandFileName(folder + Name) : Name;
}

String TTestCaseWizard::TestUnitFile() {
  return InTestProjectFolder(PropertyText(FUnitTestProperties, &IUnitTestProperties::Get_TestUnitFileName));
}

// The reverse of InTestProjectFolder: what is shown here is made absolute again when the box's
// change handler stores it. Without a project folder there is nothing to be relative to, so the
// file name is shown as it is.
void TTestCaseWizard::ShowUnitTestFileName() {
  const String unitFile = TestUnitFile();
  const String folder = rtl::ExtractFilePath(PropertyText(FUnitTestProperties, &IUnitTestProperties::Get_TestProject));
  UnitTestFileName->SetText(folder.empty() || unitFile.empty() ? unitFile : rtl::ExtractRelativePath(folder, unitFile));
}

// Rebuilds the tree from the file named in the box. The old nodes go first, so when parsing fails
// or yields no unit the tree is left empty and FinishEnabled answers false.
void TTestCaseWizard::PopulateItemTree() {
  pantil::TTreeNodes& nodes = ItemTree->Items();
  nodes.BeginUpdate();
  // Ends the update in a destructor because the calls below can raise and there are early returns;
  // without it the tree would stay locked in its update.
  struct TEndUpdate {
    pantil::TTreeNodes& Nodes;
    ~TEndUpdate() { Nodes.EndUpdate(); }
  } endUpdate{nodes};
  nodes.Clear();
  const String file = SourceFileName->Text();
  FUnitTestUnit = nullptr;
  if (IsCppFile(file)) {
    if (!GCppUnitParser) GCppUnitParser = GetCppUnitParser();
    OleCheck(GCppUnitParser->ParseUnit(file, FUnitTestUnit));
  } else {
    OleCheck(UnitTestManager()->ParseUnit(file, FUnitTestUnit));
  }
  if (!FUnitTestUnit) return;
  OleCheck(FUnitTestProperties->Set_UnitUnderTest(file));
  const auto classes = EngineValue(FUnitTestUnit, &IUnitTestUnit::Get_Classes);
  if (!classes) return;
  const Integer count = EngineValue(classes, &IClassDeclCollection::Get_Count);
  for (Integer i = 0; i < count; ++i) {
    ComPtr<IClassDecl> item;
    OleCheck(classes->Get_Item(i, item));
    // The tree works on the general interface, so classes and methods share one wrapper type and
    // one tick logic.
    const auto classObject = item.As<ITestableCodeObject>();
    pantil::TTreeNode* classNode = nodes.AddObject(nullptr, EngineValue(classObject, &ITestableCodeObject::Get_Name),
                                                   new TTestableItemWrapper(classObject));
    classNode->SetImageIndex(0);
    // The class gets its state before its methods are added, because UpdateNodeImage reads the
    // parent's state for each method.
    UpdateNodeImage(classNode);
    const auto methods = EngineValue(item, &IClassDecl::Get_Methods);
    const Integer methodCount = EngineValue(methods, &IMethodDeclCollection::Get_Count);
    for (Integer m = 0; m < methodCount; ++m) {
      ComPtr<IMethodDecl> method;
      OleCheck(methods->Get_Item(m, method));
      const auto methodObject = method.As<ITestableCodeObject>();
      // The signature tells overloads apart in the tree; the bare name stands in when the
      // signature is empty.
      String text = EngineValue(method, &IMethodDecl::Get_Signature);
      if (text.empty()) text = EngineValue(methodObject, &ITestableCodeObject::Get_Name);
      pantil::TTreeNode* methodNode = nodes.AddChildObject(classNode, text, new TTestableItemWrapper(methodObject));
      methodNode->SetImageIndex(1);
      UpdateNodeImage(methodNode);
    }
  }
  // Opens only the first class that has methods, and leaves the others closed.
  for (pantil::TTreeNode* node = nodes.GetFirstNode(); node; node = node->GetNext())
    if (node->HasChildren()) {
      node->Expand(true);
      break;
    }
}

Integer TTestCaseWizard::NodeStateIndex(const pantil::TTreeNode* Node) {
  return WrapperOf(Node)->FStateIndex;
}

// An unticked node gets 1 whatever its parent shows. A ticked one gets 3, or 2 when its parent is
// not at 3: a ticked method under an unticked class shows 2. The parent's stored state must
// therefore be up to date before this runs on a child.
void TTestCaseWizard::UpdateNodeImage(pantil::TTreeNode* Node) {
  Integer state = 3;
  if (!IsEnabled(Node))
    state = 1;
  else if (Node->Parent() && NodeStateIndex(Node->Parent()) != 3)
    state = 2;
  WrapperOf(Node)->FStateIndex = state;
}

void TTestCaseWizard::ItemTreeStateIconClick(pantil::TTreeNode* Node) {
  SetNodeState(Node);
}

// Flips one node's tick. Ticking also ticks each unticked ancestor, as a method under an unticked
// class would stay inactive; unticking leaves the children's own flags alone, so they come back
// when the class is ticked again. Example: class at 1, method A at 2, method B at 1. A click on B
// enables B and the class, and all three end at 3.
void TTestCaseWizard::SetNodeState(pantil::TTreeNode* Node) {
  const bool enable = !IsEnabled(Node);
  OleCheck(WrapperOf(Node)->FItem->Set_Enabled(enable ? -1 : 0));
  pantil::TTreeNode* root = Node;
  if (enable)
    for (pantil::TTreeNode* parent = Node->Parent(); parent; parent = parent->Parent())
      if (!IsEnabled(parent)) {
        OleCheck(WrapperOf(parent)->FItem->Set_Enabled(-1));
        // Ends as the highest ancestor that changed, so the refresh below covers every node whose
        // state can differ.
        root = parent;
      }
  ItemTree->Items().BeginUpdate();
  // Parents come before their children in tree order.
  const Integer level = root->Level();
  UpdateNodeImage(root);
  // The walk leaves the subtree at the first node whose level is not deeper than the root's.
  for (pantil::TTreeNode* node = root->GetNext(); node && node->Level() > level; node = node->GetNext())
    UpdateNodeImage(node);
  ItemTree->Items().EndUpdate();
}

void TTestCaseWizard::ItemTreeDeletion(rtl::TObject*, pantil::TTreeNode* Node) {
  delete WrapperOf(Node);
  Node->SetData(nullptr);
}

// Lists the test projects of the group and the project that owns the source file. The preselection
// is the first other test project with the owner's personality, then the owner itself; when no
// project owns the file, it is the first test project.
void TTestCaseWizard::PopulateProjectList() {
  TestProjectName->Items().Clear();
  const ComPtr<IWQEProject> unitProject = GetProjectForFile(SourceFileName->Text());
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  ComPtr<IWQEProject> choice;
  ComPtr<IWQEProject> firstTest;
  for (Integer i = 0; group && i < group->GetProjectCount(); ++i) {
    const ComPtr<IWQEProject> project = group->GetProject(i);
    const bool isTest = IsUnitTestProject(project);
    if (project != unitProject && !isTest) continue;
    // The entry carries the project's index in the group, which differs from its list index once a
    // project is skipped. If projects 0 and 2 are listed, the second entry has list index 1 but
    // carries 2.
    TestProjectName->Items().AddObject(ExtractBaseName(project->GetFileName()),
                                       reinterpret_cast<rtl::TObject*>(static_cast<std::intptr_t>(i)));
    if (!isTest || project == unitProject || choice) continue;
    if (unitProject && project->GetPersonality() == unitProject->GetPersonality())
      choice = project;
    else if (!firstTest)
      firstTest = project;
  }
  if (!choice) choice = unitProject ? unitProject : firstTest;
  if (choice) TestProjectName->SetItemIndex(TestProjectName->Items().IndexOf(ExtractBaseName(choice->GetFileName())));
  // Called directly so that the properties and the framework boxes are brought into line with the
  // new list, even when nothing was selected.
  TestProjectChange(TestProjectName);
}

void TTestCaseWizard::TestProjectChange(rtl::TObject*) {
  const Integer index = TestProjectName->ItemIndex();
  if (index >= 0) {
    const auto groupIndex =
        static_cast<Integer>(reinterpret_cast<std::intptr_t>(TestProjectName->Items().Objects(index)));
    // Stored first, since the folder, the output personality and the framework used below are all
    // read from the properties.
    OleCheck(FUnitTestProperties->Set_TestProject(hostkit::MainProjectGroup()->GetProject(groupIndex)->GetFileName()));
    ShowUnitTestFileName();
    PopulateFrameworkList(*TestFramework,
                          PropertyText(FUnitTestProperties, &IUnitTestProperties::Get_OutputPersonality),
                          PropertyText(FUnitTestProperties, &IUnitTestProperties::Get_TestFramework));
    const String locked = GetProjectTestFramework(
        GetWQEProject(PropertyText(FUnitTestProperties, &IUnitTestProperties::Get_TestProject)));
    const Integer listed = locked.empty() ? -1 : TestFramework->Items().IndexOf(locked);
    // A framework the project already has is selected and the box is locked, but only if the list
    // offers it.
    if (listed >= 0) {
      TestFramework->SetItemIndex(listed);
      TestFramework->SetEnabled(false);
    }
  }
  TestFrameworkChange(TestFramework);
}

// Stores the framework's name, then asks the properties for the matching object. Its base class
// fills the box as the one listed entry, though another can be typed; with no such object, the box
// is emptied.
void TTestCaseWizard::TestFrameworkChange(rtl::TObject*) {
  OleCheck(FUnitTestProperties->Set_TestFramework(TestFramework->Text()));
  TestCaseBaseClassName->Items().Clear();
  const auto framework = EngineValue(FUnitTestProperties, &IUnitTestProperties::Get_FrameworkObject);
  if (!framework) {
    TestCaseBaseClassName->SetText(String());
    return;
  }
  const String baseClass = EngineValue(framework, &IUnitTestFramework::Get_TestCaseBaseClass);
  TestCaseBaseClassName->SetText(baseClass);
  if (!baseClass.empty()) TestCaseBaseClassName->Items().Add(baseClass);
}

// Uses the test unit if the host has it open, opens it if it is on disk, and creates it otherwise.
// Outside C++ projects the engine's generator then updates the unit, a newly created one included.
void TTestCaseWizard::Generate() {
  const String unitFile = TestUnitFile();
  // Puts the absolute path back into the properties, so that the creator and the generator work on
  // the same file that is looked up here.
  OleCheck(FUnitTestProperties->Set_TestUnitFileName(unitFile));
  const auto services = hostkit::QuorvanIDEServices.As<hostkit::IWQEModuleServices>();
  ComPtr<IWQEModule> module = services->FindModule(unitFile);
  if (!module && rtl::FileExists(hostkit::MapHostPath(unitFile))) module = hostkit::OpenFile(unitFile);
  if (!module)
    module = CreateUnitTestCaseModule(
        FUnitTestProperties, FUnitTestUnit ? EngineValue(FUnitTestUnit, &IUnitTestUnit::Get_Classes) : nullptr);
  if (!FIsCppProject) {
    const auto generator = EngineValue(UnitTestManager(), &IUnitTestManager::Get_Generator);
    OleCheck(generator->UpdateTestUnit(FUnitTestUnit, FUnitTestProperties));
    AddUnitUnderTestToProject();
  }
  if (module) module->Show();
}

void TTestCaseWizard::AddUnitUnderTestToProject() {
  const String testProject = PropertyText(FUnitTestProperties, &IUnitTestProperties::Get_TestProject);
  auto* project = dynamic_cast<hostkit::TCustomProject*>(GetWQEProject(testProject).get());
  if (testProject.empty() || !project) return;
  // The test project gets the source file as a module, followed by the references and search path
  // of the framework and the references of the source file's own project.
  project->AddModule(SourceFileName->Text(), String());
  ComPtr<IUnitTestFramework> framework;
  OleCheck(UnitTestManager()->FindFramework(PropertyText(FUnitTestProperties, &IUnitTestProperties::Get_TestFramework),
                                            framework));
  const ComPtr<IWQEProject> target(project);
  if (framework) {
    AddReferencesToProject(target, framework);
    AddSearchPathToProject(target, framework);
  }
  CopyProjectReferences(GetProjectForFile(SourceFileName->Text()), target);
}

void TestCaseWizardExecute() {
  ExecuteWizard<TTestCaseWizard>();
}

namespace testcasewizardform {
// Releases the kept parser, and with it its hold on the outside parser's factory, when the
// package's unit table is wound down and not at static destruction.
void Finalize() {
  GCppUnitParser = nullptr;
}
}  // namespace testcasewizardform

}  // namespace probewiz
