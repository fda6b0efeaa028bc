// The test case wizard: a source file and its classes and methods as a tree
// of tick boxes on the first page; the test project, unit file name,
// framework and base class on the second. Finish has the test case unit made
// (or the existing one updated by the engine's generator).
#pragma once

#include "platform/pantil/comctrls_treeview.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/stdctrls_lists.h"
#include "unittest/unittestutils.h"
#include "unittest/unittestwizard.h"

namespace probewiz {

// The data of one tree node: its class or method, and the tick image it
// shows (1 unticked, 2 ticked but inactive, 3 ticked).
class TTestableItemWrapper {
 public:
  explicit TTestableItemWrapper(const ComPtr<ITestableCodeObject>& Item) : FItem(Item) {}
  ComPtr<ITestableCodeObject> FItem;
  Integer FStateIndex = 0;
};

class TTestCaseWizard : public TUnitTestWizard {
 public:
  explicit TTestCaseWizard(rtl::TComponent* AOwner);
  ~TTestCaseWizard() override;

  pantil::TTabSheet* SourcePage;
  pantil::TComboBox* SourceFileName;
  pantil::TButton* FileOpenButton;
  pantil::TTreeView* ItemTree;
  // Node images (0 class, 1 method) and tick images (1 unticked, 2 ticked
  // but inactive, 3 ticked).
  pantil::TImageList* ItemTreeImages;
  pantil::TImageList* StateImages;
  pantil::TTabSheet* SpecifyTestDetails;
  pantil::TComboBox* TestProjectName;
  pantil::TEdit* UnitTestFileName;
  pantil::TComboBox* TestFramework;
  pantil::TComboBox* TestCaseBaseClassName;

  bool FinishEnabled() const override { return ItemTree->Items().Count() > 0; }
  // A click that the tree's hit test placed on Node's tick image.
  void ItemTreeStateIconClick(pantil::TTreeNode* Node);
  // The tick image Node shows.
  static Integer NodeStateIndex(const pantil::TTreeNode* Node);

  const String& FileDialogFilter() const { return FFileDialogFilter; }
  // Lets the user pick the source file, starting from the one the box names.
  void FileOpenExecute();

 protected:
  // Makes the test case unit, or lets the engine update the existing one.
  void Generate() override;

 private:
  void FormCreate(rtl::TObject* Sender);
  void PopulateFileList();
  void SourceFileSelected();
  void PopulateItemTree();
  void UpdateNodeImage(pantil::TTreeNode* Node);
  void SetNodeState(pantil::TTreeNode* Node);
  void PopulateProjectList();
  // The box shows the test unit's file name relative to the test project's
  // folder; the properties keep it absolute, as the engine keeps what it is
  // given.
  void ShowUnitTestFileName();
  // Name made absolute in the test project's folder (when relative).
  String InTestProjectFolder(const String& Name);
  String TestUnitFile();
  void TestProjectChange(rtl::TObject* Sender);
  void TestFrameworkChange(rtl::TObject* Sender);
  void ItemTreeDeletion(rtl::TObject* Sender, pantil::TTreeNode* Node);
  void AddUnitUnderTestToProject();

  ComPtr<IUnitTestUnit> FUnitTestUnit;
  ComPtr<IUnitTestProperties> FUnitTestProperties;
  String FSelectedSourceFile;
  bool FIsCppProject = false;
  String FFileDialogFilter = u"Source Files (*.pas, *.cs)|*.pas;*.cs|All Files (*.*)|*.*";
};

void TestCaseWizardExecute();

namespace testcasewizardform {
void Finalize();
}

}  // namespace probewiz
