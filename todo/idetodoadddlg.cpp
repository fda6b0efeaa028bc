/*
 * Runs one dialog that both writes new to-do items and edits existing ones. Add and Edit fill the
 * boxes, show the form modally and read the boxes back once OKButtonClick has accepted them;
 * FormShow refreshes the drop-down lists in between. OKButtonClick stores the confirmed values in
 * the FLast fields, from which both callers take the priority and the next Add its starting
 * values. editItem_ tells the two uses apart and is set just while Edit runs. Other code reaches
 * Edit through EditToDoItemProc, which is set between InitializeIDEToDoAddDlg and
 * FinalizeIDEToDoAddDlg.
 */
#include "todo/idetodoadddlg.h"

#include <memory>

#include "platform/hostkit/ide/desktop.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "todo/idetodoconsts.h"
#include "todo/idetodolist.h"
#include "todo/idetodomgr.h"

namespace tasknotes {

namespace {

// The range is also written into the check in OKButtonClick and the maximum of PriorityUpDown; the
// three have to change together.
const String sPriorityRange = u"优先级必须在 0 到 5 之间。";
const String sSwitchDoesNotFit =
    u"此待办事项的注释无法按输入的样子保存该所有者或类别：不能包含冒号、换行或注释的结束符。";
const String sTextDoesNotFit = u"此待办事项的注释容纳不下该文本：行注释只能有一行，其他注释不能包含自己的结束符。";

// The form is created without an owner component, so this pointer is what deletes it.
std::unique_ptr<TAddToDoItemForm> GAddToDoItemForm;

// Creates a named control with the form as both its owner and its parent.
template <class T>
T* Control(TAddToDoItemForm* Form, const String& Name) {
  auto* control = new T(Form);
  control->SetName(Name);
  control->SetParent(Form);
  return control;
}

// The caption above a box; its accelerator focuses the box.
void Label(TAddToDoItemForm* Form, const String& Caption, pantil::TWinControl* Box) {
  auto* label = new pantil::TLabel(Form);
  label->SetParent(Form);
  label->SetCaption(Caption);
  label->SetFocusControl(Box);
}

}  // namespace

TAddToDoItemForm::TAddToDoItemForm(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {
  SetCaption(u"添加待办事项");
  SetHelpContext(6013);
  Constraints().SetMinWidth(389);
  Constraints().SetMinHeight(211);
  Memo = Control<pantil::TMemo>(this, u"Memo");
  Memo->SetScrollBars(pantil::ssBoth);
  Memo->SetWordWrap(false);
  Memo->OnKeyPress = pantil::TKeyPressEvent(this, &TAddToDoItemForm::MemoKeyPress);
  Label(this, u"文本(&T):", Memo);
  PriorityEdit = Control<pantil::TEdit>(this, u"PriorityEdit");
  PriorityEdit->SetText(u"0");
  Label(this, u"优先(&P):", PriorityEdit);
  PriorityUpDown = Control<pantil::TUpDown>(this, u"PriorityUpDown");
  PriorityUpDown->SetMax(5);
  PriorityUpDown->SetAssociate(PriorityEdit);
  cbOwner = Control<pantil::TComboBox>(this, u"cbOwner");
  Label(this, u"所有者(&O):", cbOwner);
  cbCategory = Control<pantil::TComboBox>(this, u"cbCategory");
  Label(this, u"分类(&C):", cbCategory);
  CheckedBox = Control<pantil::TCheckBox>(this, u"CheckedBox");
  CheckedBox->SetCaption(u"完成(&D)");
  // The button gets no modal result of its own, unlike CancelButton: OKButtonClick must be able to
  // refuse the input and keep the dialog open.
  OKButton = Control<pantil::TButton>(this, u"OKButton");
  OKButton->SetCaption(u"确定(&K)");
  OKButton->SetDefault(true);
  OKButton->OnClick = rtl::TNotifyEvent(this, &TAddToDoItemForm::OKButtonClick);
  CancelButton = Control<pantil::TButton>(this, u"CancelButton");
  CancelButton->SetCaption(u"取消");
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(pantil::mrCancel);
  HelpButton = Control<pantil::TButton>(this, u"HelpButton");
  HelpButton->SetCaption(u"帮助");
  HelpButton->OnClick = rtl::TNotifyEvent(this, &TAddToDoItemForm::HelpButtonClick);
  OnShow = rtl::TNotifyEvent(this, &TAddToDoItemForm::FormShow);
}

void TAddToDoItemForm::FormShow(rtl::TObject*) {
  // The lists change under the values Add or Edit put in the boxes.
  const String category = cbCategory->Text(), owner = cbOwner->Text();
  cbCategory->Items().Clear();
  cbOwner->Items().Clear();
  if (TToDoList* list = ToDoList()) {
    // The parse thread changes the reference counts, so they are read under the manager's lock.
    // Names counted 0 (unused) or -1 (hidden by the filter) are not offered.
    const std::lock_guard guard(list->ManagerLock());
    for (const String& name : list->FCategories.ListValues())
      if (list->FCategories.Find(name)->RefCount > 0) cbCategory->Items().Add(name);
    for (const String& name : list->FOwners.ListValues())
      if (list->FOwners.Find(name)->RefCount > 0) cbOwner->Items().Add(name);
  }
  cbCategory->SetText(category);
  cbOwner->SetText(owner);
  // The current size is the default, so the dialog keeps it when none has been saved.
  SetHeight(hostkit::AppIniFile().ReadInteger(sSection, u"AddTodoDialogHeight", Height()));
  SetWidth(hostkit::AppIniFile().ReadInteger(sSection, u"AddTodoDialogWidth", Width()));
}

void TAddToDoItemForm::Fill(const String& Text, Integer Priority, const String& Owner, const String& Category) {
  Memo->SetText(Text);
  PriorityEdit->SetText(rtl::IntToStr(Priority));
  cbOwner->SetText(Owner);
  cbCategory->SetText(Category);
}

// Checks priority, text and switches in that order. The first failure shows its message, moves the
// focus to a box to correct and returns before the modal result is set, so the dialog stays open
// and the FLast values are unchanged.
void TAddToDoItemForm::OKButtonClick(rtl::TObject*) {
  Integer priority = -1;
  // Typed text can be anything: "abc" fails to parse, and "6" parses but is out of range.
  if (!rtl::TryStrToInt(PriorityEdit->Text(), priority) || priority < 0 || priority > 5) {
    pantil::MessageDlg(sPriorityRange, pantil::mtError, {pantil::mbOK}, 0);
    PriorityEdit->SetFocus();
    PriorityEdit->SelectAll();
    return;
  }
  if (editItem_ && !editItem_->CanWriteText(Memo->Text())) {
    pantil::MessageDlg(sTextDoesNotFit, pantil::mtError, {pantil::mbOK}, 0);
    Memo->SetFocus();
    return;
  }
  // A new item's comment is chosen to hold its text; the switches must
  // read back in a line comment too.
  const String owner = cbOwner->Text();
  const String category = cbCategory->Text();
  if (editItem_ ? !editItem_->CanWriteSwitches(owner, category) : !SwitchesReadBack("//", "", owner, category)) {
    pantil::MessageDlg(sSwitchDoesNotFit, pantil::mtError, {pantil::mbOK}, 0);
    cbOwner->SetFocus();
    return;
  }
  // Reached when every check has passed. Edit passes here too, so the next Add starts with the
  // values of an item edited before it.
  FLastText = Memo->Text();
  FLastPriority = priority;
  FLastOwner = cbOwner->Text();
  FLastCategory = cbCategory->Text();
  SetModalResult(pantil::mrOk);
  // The size is saved on OK; a cancelled dialog leaves the stored one alone.
  hostkit::AppIniFile().WriteInteger(sSection, u"AddTodoDialogHeight", Height());
  hostkit::AppIniFile().WriteInteger(sSection, u"AddTodoDialogWidth", Width());
}

void TAddToDoItemForm::HelpButtonClick(rtl::TObject*) {
  pantil::Application->HelpContext(HelpContext());
}

void TAddToDoItemForm::MemoKeyPress(rtl::TObject*, rtl::Char& Key) {
  if (Key == pantil::VK_ESCAPE) SetModalResult(pantil::mrCancel);
}

String TAddToDoItemForm::Add() {
  SetCaption(u"添加待办事项");
  CheckedBox->SetVisible(false);
  Fill(FLastText, FLastPriority, FLastOwner, FLastCategory);
  if (ShowModal() != pantil::mrOk) return {};
  // FLastPriority holds the number OKButtonClick has just parsed from PriorityEdit, so the text
  // needs no second conversion.
  return hostkit::FormatItem(Memo->Text(), cbOwner->Text(), cbCategory->Text(), FLastPriority, false);
}

bool TAddToDoItemForm::Edit(const ComPtr<hostkit::IWJEToDoItem>& Item) {
  if (!Item) return false;
  SetCaption(u"编辑待办事项");
  CheckedBox->SetVisible(true);
  CheckedBox->SetChecked(Item->GetChecked());
  Fill(Item->GetText(), Item->GetPriority(), Item->GetOwner(), Item->GetCategory());
  // Set before the dialog is shown, because OKButtonClick asks this item whether its comment can
  // hold the new text and switches.
  editItem_ = OwnItem(Item);
  // Runs on every way out, exceptions included; a pointer left behind would make the next Add
  // check its input against this item.
  const rtl::TScopeExit forget([this] { editItem_ = nullptr; });
  if (ShowModal() != pantil::mrOk) return false;
  // When OwnItem gives no item, the checked state is the one value written back.
  if (editItem_) {
    editItem_->SetText(Memo->Text());
    editItem_->SetCategory(cbCategory->Text());
    editItem_->SetOwner(cbOwner->Text());
    editItem_->SetPriority(FLastPriority);
  }
  Item->SetChecked(CheckedBox->Checked());
  return true;
}

TAddToDoItemForm& AddToDoItemForm() {
  if (!GAddToDoItemForm) GAddToDoItemForm = std::make_unique<TAddToDoItemForm>(nullptr);
  return *GAddToDoItemForm;
}

void InitializeIDEToDoAddDlg() {
  // The dialog is fetched when the hook is called, so setting the hook does not create the form
  // yet.
  EditToDoItemProc = [](const ComPtr<hostkit::IWJEToDoItem>& Item) { return AddToDoItemForm().Edit(Item); };
}

void FinalizeIDEToDoAddDlg() {
  // The hook goes first: a call through it after the reset would create the form again.
  EditToDoItemProc = nullptr;
  GAddToDoItemForm.reset();
}

}  // namespace tasknotes
