/*
 * Lets the user choose which names of one filter table are shown. EditFilter copies the table for
 * the requested type into the check list, runs the dialog and on OK writes the checks back and
 * collates the list again. In the tables a reference count of -1 means hidden. Access to them goes
 * under the list's manager lock, which is not held while the dialog is open.
 */
#include "todo/idetodofilter.h"

#include "platform/pantil/dialogs.h"
#include "platform/rtl/sysutils.h"

namespace tasknotes {

namespace {

// The host has no text of its own for asking a new value.
const String sEnterNewValue = u"输入新值:";

}  // namespace

TToDoFilterDlg::TToDoFilterDlg(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {
  SetCaption(u"筛选器待办事项列表");
  SetBorderStyle(pantil::bsDialog);
  SetHelpContext(6046);
  Label1 = new pantil::TLabel(this);
  Label1->SetParent(this);
  CheckList = new pantil::TCheckListBox(this);
  CheckList->SetParent(this);
  // Sorting means a new name can land anywhere, so the code uses the index returned by Add to set
  // its check.
  CheckList->SetSorted(true);
  CheckList->OnClick = rtl::TNotifyEvent(this, &TToDoFilterDlg::UpdateButtons);
  btnAdd = new pantil::TButton(this);
  btnAdd->SetParent(this);
  btnAdd->SetCaption(u"添加(&A)...");
  btnAdd->OnClick = rtl::TNotifyEvent(this, &TToDoFilterDlg::btnAddClick);
  btnOK = new pantil::TButton(this);
  btnOK->SetParent(this);
  btnOK->SetCaption(u"确定");
  btnOK->SetDefault(true);
  btnOK->SetModalResult(pantil::mrOk);
  btnCancel = new pantil::TButton(this);
  btnCancel->SetParent(this);
  btnCancel->SetCaption(u"取消");
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(pantil::mrCancel);
  btnShowAll = new pantil::TButton(this);
  btnShowAll->SetParent(this);
  btnShowAll->SetCaption(u"全部显示(&A)");
  btnShowAll->OnClick = rtl::TNotifyEvent(this, &TToDoFilterDlg::btnShowAllClick);
  btnHelp = new pantil::TButton(this);
  btnHelp->SetParent(this);
  btnHelp->SetCaption(u"帮助");
  btnHelp->OnClick = rtl::TNotifyEvent(this, &TToDoFilterDlg::btnHelpClick);
  OnShow = rtl::TNotifyEvent(this, &TToDoFilterDlg::UpdateButtons);
}

void TToDoFilterDlg::UpdateButtons(rtl::TObject*) {
  const bool entries = CheckList->Items().Count() > 0;
  btnAdd->SetVisible(!entries);
  btnShowAll->SetEnabled(entries);
}

void TToDoFilterDlg::btnAddClick(rtl::TObject*) {
  String name;
  if (!pantil::InputQuery(FFilterType == 0 ? u"添加类别" : u"添加所有者", sEnterNewValue, name)) return;
  // A name of nothing but blanks becomes empty here and is ignored.
  name = rtl::Trim(name);
  if (name.empty() || !FFilterList) return;
  if (TToDoList* list = ToDoList()) {
    const std::lock_guard guard(list->ManagerLock());
    // The name enters the table at once, hidden, and stays there even if the dialog is then
    // cancelled.
    FFilterList->Set(name, -1);
  }
  CheckList->SetChecked(CheckList->Items().Add(name), false);
  UpdateButtons(this);
}

void TToDoFilterDlg::btnHelpClick(rtl::TObject*) {
  pantil::Application->HelpContext(HelpContext());
}

void TToDoFilterDlg::btnShowAllClick(rtl::TObject*) {
  // This changes the boxes alone; the table follows when the dialog is confirmed.
  for (Integer i = 0; i < CheckList->Items().Count(); ++i) CheckList->SetChecked(i, true);
}

// FilterType must be 0, 1 or 2, since it indexes the labels directly. Nothing happens without a
// list service.
void TToDoFilterDlg::EditFilter(Integer FilterType) {
  TToDoList* list = ToDoList();
  if (!list) return;
  FFilterType = FilterType;
  static const String labels[] = {u"按类别筛选(&F):", u"按所有者过滤(&F):", u"按来源筛选(&F):"};
  FFilterList = FilterType == 0 ? &list->FCategories : FilterType == 1 ? &list->FOwners : &list->FKinds;
  Label1->SetCaption(labels[FilterType]);
  CheckList->Items().Clear();
  {
    // The parse thread's collation counts into the table.
    const std::lock_guard guard(list->ManagerLock());
    for (const String& name : FFilterList->ListValues()) {
      const Integer index = CheckList->Items().Add(name);
      // A count of 0 or 3 gives a checked box, -1 an unchecked one.
      CheckList->SetChecked(index, FFilterList->Find(name)->RefCount != -1);
    }
  }
  // The lock has been released by now, so the parse thread can go on collating and btnAddClick can
  // take the lock itself.
  if (ShowModal() != pantil::mrOk) return;
  // Held over both the writing and the collation, so the parse thread cannot count into a
  // half-updated table. Checked categories and owners restart at 0, checked kinds get 1, and
  // unchecked names get -1.
  const std::lock_guard guard(list->ManagerLock());
  for (Integer i = 0; i < CheckList->Items().Count(); ++i)
    FFilterList->Set(CheckList->Items().Strings(i), CheckList->Checked(i) ? (FFilterType == 2 ? 1 : 0) : -1);
  list->Collate();
}

}  // namespace tasknotes
