/*
 * Lets the user choose binding classes from a tree grouped by category, then creates a component
 * for each chosen class. Execute drives it: it sets the class filter and the designer, shows the
 * dialog modally, and passes each new component to the caller's callbacks. Both settings must be
 * in place before showing, because the tree is filled at that moment from the registered classes.
 * A node's data pointer carries its class, and category nodes have none, which is how the code
 * tells them apart.
 */
#include "bindings/bindnewdialog.h"

#include <memory>

#include "platform/hostkit/ide/designeditors.h"
#include "platform/hostkit/ide/designwindows.h"
#include "platform/pantil/classes_groups.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindhooks.h"

namespace wirebench {

namespace {

template <class T>
T* Control(pantil::TWinControl* Parent, const String& Name) {
  auto* control = new T(Parent);
  control->SetName(Name);
  control->SetParent(Parent);
  return control;
}

}  // namespace

TNewStdDataBindingDlg::TNewStdDataBindingDlg(TComponent* AOwner) : pantil::TForm(AOwner) {
  SetName(u"NewStdDataBindingDlg");
  SetCaption(u"新建 Skarrow");
  SetHelpContext(16204);
  SetClientWidth(244);
  SetClientHeight(355);
  Constraints().SetMinWidth(254);
  Constraints().SetMinHeight(200);
  SetPosition(pantil::poScreenCenter);
  ActionList1 = new pantil::TActionList(this);
  AcceptAction = new pantil::TAction(this);
  AcceptAction->SetName(u"AcceptAction");
  AcceptAction->SetCaption(u"确定");
  AcceptAction->SetActionList(ActionList1);
  AcceptAction->OnUpdate = TNotifyEvent(this, &TNewStdDataBindingDlg::AcceptActionUpdate);
  // Executing closes the dialog through the button's modal result.
  AcceptAction->OnExecute = [](TObject*) {};
  auto* label = Control<pantil::TLabel>(this, u"Label1");
  label->SetCaption(u"绑定类(&B):");
  ActionTree = Control<pantil::TTreeView>(this, u"ActionTree");
  ActionTree->SetReadOnly(true);
  ActionTree->SetIndent(19);
  ActionTree->OnDblClick = TNotifyEvent(this, &TNewStdDataBindingDlg::ActionTreeDblClick);
  ActionTree->OnChange = [this](TObject*, pantil::TTreeNode*) { AcceptAction->Update(); };
  label->SetFocusControl(ActionTree);
  OKBtn = Control<pantil::TButton>(this, u"OKBtn");
  OKBtn->SetAction(AcceptAction);
  OKBtn->SetDefault(true);
  OKBtn->SetModalResult(pantil::mrOk);
  CancelBtn = Control<pantil::TButton>(this, u"CancelBtn");
  CancelBtn->SetCaption(u"取消");
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(pantil::mrCancel);
  HelpBtn = Control<pantil::TButton>(this, u"HelpBtn");
  HelpBtn->SetCaption(u"帮助");
  HelpBtn->OnClick = TNotifyEvent(this, &TNewStdDataBindingDlg::HelpBtnClick);
  OnShow = TNotifyEvent(this, &TNewStdDataBindingDlg::FormShow);
  // Nothing is selected yet, so this leaves OK disabled from the start.
  AcceptAction->Update();
}

void TNewStdDataBindingDlg::SetDesigner(const ComPtr<hostkit::IDesigner>& Value) {
  FDesigner = Value;
  // Without a designer the class group falls back to 0; FormShow filters the classes by it.
  FActiveClassGroup = Value ? Value->GetActiveClassGroup() : 0;
}

TContainedBindCompClass TNewStdDataBindingDlg::NodeClass(const pantil::TTreeNode* Node) {
  // Null for no node and for a category node alike, so callers need just one test for a class
  // being chosen.
  return Node ? static_cast<TContainedBindCompClass>(Node->Data()) : nullptr;
}

void TNewStdDataBindingDlg::FormShow(TObject*) {
  pantil::TTreeNodes& nodes = ActionTree->Items();
  // Adds to the tree without clearing it, which suits Execute, as that builds a new dialog for
  // each run.
  nodes.BeginUpdate();
  skarrow::EnumRegisteredBindComponents(
      [this, &nodes](const String& Category, TContainedBindCompClass AClass, void*) {
        // A class of a package the designer's form does not see is no choice.
        if (!pantil::GroupInherits(FActiveClassGroup, pantil::ClassGroupOf(*AClass))) return;
        if (FAllowClass && !FAllowClass(AClass)) return;
        const String caption = Category.empty() ? hostkit::SActionCategoryNone : Category;
        // Looks for the category among the top-level nodes, ignoring case, so names differing only
        // in case share the node and caption of the first. A category is added only when a class
        // needs it, so none stays empty.
        pantil::TTreeNode* category = nodes.GetFirstNode();
        while (category && CompareText(category->Text(), caption) != 0) category = category->GetNextSibling();
        if (!category) category = nodes.Add(nullptr, caption);
        nodes.AddChildObject(category, Utf8ToString(AClass->ClassName),
                             const_cast<void*>(static_cast<const void*>(AClass)));
        category->Expand(false);
      },
      nullptr);
  nodes.EndUpdate();
  // Node 0 is the first category and node 1 its first class, so OK can be used at once.
  if (nodes.Count() >= 2)
    ActionTree->SetSelected(nodes.Item(1));
  else if (nodes.Count() == 1)
    ActionTree->SetSelected(nodes.Item(0));
  ActionTree->SetFocus();
}

// The button follows the action, as a button linked to it would.
void TNewStdDataBindingDlg::AcceptActionUpdate(TObject*) {
  AcceptAction->SetEnabled(NodeClass(ActionTree->Selected()) != nullptr);
}

void TNewStdDataBindingDlg::ActionTreeDblClick(TObject*) {
  // Refreshes the action first, so the button's state matches the node just clicked; a double
  // click on a category then accepts nothing.
  AcceptAction->Update();
  if (OKBtn->Enabled()) OKBtn->Click();
}

void TNewStdDataBindingDlg::HelpBtnClick(TObject*) {
  if (pantil::Application) pantil::Application->HelpContext(HelpContext());
}

bool TExecuteNewDataBinding::Execute(
    const std::function<void()>& Before,
    const std::function<void(const String& Category, TContainedBindComponent* DataBinding)>& Created,
    const TAllowClassFunc& AllowClass, const std::function<void()>& After) {
  // Checked before the dialog is built, so the user is not asked to choose for a list that cannot
  // take additions.
  if (hostkit::TComponentEditor(FBindingsList, FDesigner).IsInheritedFromAncestor())
    throw Exception(hostkit::SCantAddToAncestor);
  const std::unique_ptr<TNewStdDataBindingDlg> dialog = std::make_unique<TNewStdDataBindingDlg>(pantil::Application);
  dialog->FAllowClass = AllowClass;
  dialog->SetDesigner(FDesigner);
  if (dialog->ShowModal() != pantil::mrOk) return false;
  // Before runs only after OK; a cancelled dialog returns false without calling any callback.
  if (Before) Before();
  for (Integer i = 0; i < dialog->ActionTree->Items().Count(); ++i) {
    const pantil::TTreeNode* node = dialog->ActionTree->Items().Item(i);
    const TContainedBindCompClass bindClass = TNewStdDataBindingDlg::NodeClass(node);
    // Several classes may be selected at once, and each gets its own Created call. Selected
    // category nodes are skipped.
    if (!node->Selected() || !bindClass) continue;
    String category = node->Parent() ? node->Parent()->Text() : String();
    if (CompareText(category, u"(无分类)") == 0) category.clear();
    // The new component is handed to Created, which has to deal with it from here on. After runs
    // once, when the last one has been passed.
    Created(category, skarrow::CreateBindComponent(FDesigner->GetRoot(), bindClass));
  }
  if (After) After();
  return true;
}

}  // namespace wirebench
