#include "todo/idetodoadddlg.h"

#include "platform/hostkit/desktop.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/sysutils.h"
#include "todo/idetodolist.h"

namespace tasknotes {

namespace {

const String sSection = u"ToDo List";
const String sPriorityRange = u"优先级必须在 0 到 5 之间。";

TAddToDoItemForm* GAddToDoItemForm = nullptr;

template <class T>
T* Control(TAddToDoItemForm* Form, const String& Name) {
  auto* control = new T(Form);
  control->SetName(Name);
  control->SetParent(Form);
  return control;
}

}  // namespace

TAddToDoItemForm::TAddToDoItemForm(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {
  SetCaption(u"添加待办事项");
  Memo = Control<pantil::TMemo>(this, u"Memo");
  PriorityEdit = Control<pantil::TEdit>(this, u"PriorityEdit");
  PriorityEdit->SetText(u"0");
  cbOwner = Control<pantil::TComboBox>(this, u"cbOwner");
  cbCategory = Control<pantil::TComboBox>(this, u"cbCategory");
  CheckedBox = Control<pantil::TCheckBox>(this, u"CheckedBox");
  CheckedBox->SetCaption(u"完成(&D)");
  OKButton = Control<pantil::TButton>(this, u"OKButton");
  OKButton->SetCaption(u"确定(&K)");
  OKButton->SetDefault(true);
  OKButton->OnClick = rtl::TNotifyEvent(this, &TAddToDoItemForm::OKButtonClick);
  CancelButton = Control<pantil::TButton>(this, u"CancelButton");
  CancelButton->SetCaption(u"取消");
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(pantil::mrCancel);
  OnShow = rtl::TNotifyEvent(this, &TAddToDoItemForm::FormShow);
}

void TAddToDoItemForm::FormShow(rtl::TObject*) {
  // The lists change under the values Add or Edit put in the boxes.
  const String category = cbCategory->Text(), owner = cbOwner->Text();
  cbCategory->Items().Clear();
  cbOwner->Items().Clear();
  if (TToDoList* list = ToDoList()) {
    for (const String& name : list->FCategories.ListValues())
      if (list->FCategories.Find(name)->RefCount > 0) cbCategory->Items().Add(name);
    for (const String& name : list->FOwners.ListValues())
      if (list->FOwners.Find(name)->RefCount > 0) cbOwner->Items().Add(name);
  }
  cbCategory->SetText(category);
  cbOwner->SetText(owner);
  SetHeight(hostkit::AppIniFile().ReadInteger(sSection, u"AddTodoDialogHeight", Height()));
  SetWidth(hostkit::AppIniFile().ReadInteger(sSection, u"AddTodoDialogWidth", Width()));
}

void TAddToDoItemForm::Fill(const String& Text, Integer Priority, const String& Owner, const String& Category) {
  Memo->SetText(Text);
  PriorityEdit->SetText(rtl::IntToStr(Priority));
  cbOwner->SetText(Owner);
  cbCategory->SetText(Category);
}

void TAddToDoItemForm::OKButtonClick(rtl::TObject*) {
  Integer priority = -1;
  if (!rtl::TryStrToInt(PriorityEdit->Text(), priority) || priority < 0 || priority > 5) {
    pantil::MessageDlg(sPriorityRange, pantil::mtError, {pantil::mbOK}, 0);
    PriorityEdit->SetFocus();
    PriorityEdit->SelectAll();
    return;
  }
  FLastText = Memo->Text();
  FLastPriority = priority;
  FLastOwner = cbOwner->Text();
  FLastCategory = cbCategory->Text();
  SetModalResult(pantil::mrOk);
  hostkit::AppIniFile().WriteInteger(sSection, u"AddTodoDialogHeight", Height());
  hostkit::AppIniFile().WriteInteger(sSection, u"AddTodoDialogWidth", Width());
}

String TAddToDoItemForm::Add() {
  SetCaption(u"添加待办事项");
  CheckedBox->SetVisible(false);
  Fill(FLastText, FLastPriority, FLastOwner, FLastCategory);
  if (ShowModal() != pantil::mrOk) return {};
  return hostkit::FormatItem(Memo->Text(), cbOwner->Text(), cbCategory->Text(), FLastPriority, false);
}

bool TAddToDoItemForm::Edit(const ComPtr<hostkit::IWJEToDoItem>& Item) {
  if (!Item) return false;
  SetCaption(u"编辑待办事项");
  CheckedBox->SetVisible(true);
  CheckedBox->SetChecked(Item->GetChecked());
  Fill(Item->GetText(), Item->GetPriority(), Item->GetOwner(), Item->GetCategory());
  if (ShowModal() != pantil::mrOk) return false;
  if (const auto instance = Item.Query<hostkit::IObjectInstance>())
    if (auto* own = dynamic_cast<TSourceToDoItem*>(instance->GetObjectInstance())) {
      own->SetText(Memo->Text());
      own->SetCategory(cbCategory->Text());
      own->SetOwner(cbOwner->Text());
      own->SetPriority(FLastPriority);
    }
  Item->SetChecked(CheckedBox->Checked());
  return true;
}

TAddToDoItemForm& AddToDoItemForm() {
  if (!GAddToDoItemForm) GAddToDoItemForm = new TAddToDoItemForm(nullptr);
  return *GAddToDoItemForm;
}

void InitializeIDEToDoAddDlg() {
  EditToDoItemProc = [](const ComPtr<hostkit::IWJEToDoItem>& Item) { return AddToDoItemForm().Edit(Item); };
}

void FinalizeIDEToDoAddDlg() {
  EditToDoItemProc = nullptr;
  delete GAddToDoItemForm;
  GAddToDoItemForm = nullptr;
}

}  // namespace tasknotes
