// The to-do list window's commands: the action list, the grid's popup menu
// and what each command does with the list's items.
#include "platform/hostkit/core/projects.h"
#include "platform/pantil/menus_shortcut.h"
#include "todo/idetodoadddlg.h"
#include "todo/idetodofilter.h"
#include "todo/idetodoform.h"
#include "todo/idetodotableopts.h"

namespace tasknotes {

namespace {

struct TActionSpec {
  pantil::TAction* TToDoListWindow::*Field;
  const char16_t* Name;
  const char16_t* Caption;
  const char16_t* ShortCut;
  Integer HelpContext;
  void (TToDoListWindow::*Execute)(rtl::TObject*);
  bool Updated;
};

// One row of the sort menu. Order becomes the item's Tag, which SortCategoryClick hands to
// SetSortOrder and CheckSortItem compares with the list's order.
struct TSortSpec {
  pantil::TMenuItem* TToDoListWindow::*Field;
  const char16_t* Name;
  const char16_t* Caption;
  Integer Order;
};

}  // namespace

// Has to run before CreatePopup, which reads the action fields filled in here.
void TToDoListWindow::CreateActions() {
  using W = TToDoListWindow;
  static const TActionSpec specs[] = {
      {&W::DeleteAction, u"DeleteAction", u"删除(&L)", u"Del", 6002, &W::DeleteActionExecute, true},
      {&W::EditAction, u"EditAction", u"编辑(&E)", u"F2", 6003, &W::EditActionExecute, true},
      {&W::OpenAction, u"OpenAction", u"打开(&O)", u"", 6004, &W::OpenActionExecute, true},
      {&W::AddAction, u"AddAction", u"添加", u"Ctrl+A", 6001, &W::AddActionExecute, true},
      {&W::ShowHintsAction, u"ShowHintsAction", u"剪切时显示提示(&S)", u"", 6047, &W::ShowHintsActionExecute, false},
      {&W::ShowCheckedAction, u"ShowCheckedAction", u"显示已完成的项目(&P)", u"", 6048, &W::ShowCheckedActionExecute,
       false},
      {&W::FilterCategoryAction, u"FilterCategoryAction", u"分类(&C)...", u"", 0, &W::FilterCategoryActionExecute,
       false},
      {&W::FilterOwnersAction, u"FilterOwnersAction", u"所有者(&O)...", u"", 0, &W::FilterCategoryActionExecute, false},
      {&W::FilterKindsAction, u"FilterKindsAction", u"项目类型(&T)...", u"", 0, &W::FilterCategoryActionExecute, false},
      {&W::CopyAsTextAction, u"CopyAsTextAction", u"文本(&X)", u"Ctrl+C", 6041, &W::CopyAsTextActionExecute, false},
      {&W::CopyAsTableAction, u"CopyAsTableAction", u"HTML 表(&H)", u"Ctrl+T", 6042, &W::CopyAsTableActionExecute,
       false},
      {&W::TableOptionsAction, u"TableOptionsAction", u"表属性(&P)...", u"", 6043, &W::TableOptionsActionExecute,
       false},
  };
  ActionList = new pantil::TActionList(this);
  for (const TActionSpec& spec : specs) {
    auto* action = new pantil::TAction(this);
    action->SetName(spec.Name);
    action->SetCaption(spec.Caption);
    action->SetShortCut(pantil::TextToShortCut(spec.ShortCut));
    action->SetHelpContext(spec.HelpContext);
    action->OnExecute = rtl::TNotifyEvent(this, spec.Execute);
    // Only the delete, edit, open and add actions carry the update handler, but one call of it
    // also refreshes the two copy actions.
    if (spec.Updated) action->OnUpdate = rtl::TNotifyEvent(this, &W::ToDoItemsUpdate);
    action->SetActionList(ActionList);
    this->*spec.Field = action;
  }
  // The mark has to agree with FShowHints, which starts out true.
  ShowHintsAction->SetChecked(true);
  ShowCheckedAction->SetChecked(true);
  // The three filter actions share one handler; the tag is what tells it which filter to edit.
  FilterCategoryAction->SetTag(0);
  FilterOwnersAction->SetTag(1);
  FilterKindsAction->SetTag(2);
}

// Builds the menu from top to bottom, so the order of the calls is the order of the items.
void TToDoListWindow::CreatePopup() {
  using W = TToDoListWindow;
  GridPopup = new pantil::TPopupMenu(this);
  pantil::TMenuItem& root = *GridPopup->Items();
  // Appends an item to Parent and returns it. An item that has an action leaves its caption, state
  // and click to that action.
  auto add = [this](pantil::TMenuItem& Parent, const String& Caption, pantil::TBasicAction* Action = nullptr) {
    auto* item = new pantil::TMenuItem(this);
    item->SetCaption(Caption);
    if (Action) item->SetAction(Action);
    Parent.Add(item);
    return item;
  };
  Open1 = add(root, {}, OpenAction);
  Open1->SetDefault(true);
  AddToDoItem = add(root, {}, AddAction);
  EditToDoItem = add(root, {}, EditAction);
  DeleteToDoItem = add(root, {}, DeleteAction);
  add(root, u"-");
  pantil::TMenuItem* sort = add(root, u"排序(&S)");
  static const TSortSpec sorts[] = {
      {&W::SortActionItem, u"SortActionItem", u"操作项目(&A)", hostkit::tsoText},
      {&W::SortChecked, u"SortChecked", u"状态(&S)", hostkit::tsoChecked},
      {&W::SortKind, u"SortKind", u"类型(&T)", hostkit::tsoKind},
      {&W::SortPriority, u"SortPriority", u"优先(&P)", hostkit::tsoPriority},
      {&W::SortModule, u"SortModule", u"模块(&M)", hostkit::tsoModule},
      {&W::SortOwner, u"SortOwner", u"所有者(&O)", hostkit::tsoOwner},
      {&W::SortCategory, u"SortCategory", u"分类(&C)", hostkit::tsoCategory},
  };
  for (const TSortSpec& spec : sorts) {
    pantil::TMenuItem* item = add(*sort, spec.Caption);
    item->SetName(spec.Name);
    // Radio items of one group exclude each other: checking one clears the rest. That is why
    // CheckSortItem and SortCategoryClick only ever set a mark and never clear one.
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    item->SetTag(spec.Order);
    item->OnClick = rtl::TNotifyEvent(this, &W::SortCategoryClick);
    this->*spec.Field = item;
  }
  pantil::TMenuItem* filter = add(root, u"过滤器(&F)");
  for (pantil::TAction* action :
       {FilterCategoryAction, FilterOwnersAction, FilterKindsAction, ShowCheckedAction, ShowHintsAction})
    add(*filter, {}, action);
  add(root, u"-");
  pantil::TMenuItem* copy = add(root, u"复制为(&C)");
  add(*copy, {}, CopyAsTextAction);
  add(*copy, {}, CopyAsTableAction);
  add(root, {}, TableOptionsAction);
  add(root, u"-");
  AddDockCommands(root);
}

// Finds the item by its tag, which holds the sort order. Without a list the marks stay as they
// are.
void TToDoListWindow::CheckSortItem() {
  TToDoList* list = ToDoList();
  if (!list) return;
  for (pantil::TMenuItem* item :
       {SortActionItem, SortChecked, SortKind, SortPriority, SortModule, SortOwner, SortCategory})
    if (item->Tag() == list->FSortOrder) item->SetChecked(true);
}

ComPtr<hostkit::IWJEToDoItem> TToDoListWindow::CurrentItem() {
  TToDoList* list = ToDoList();
  const Integer row = Grid->Selection().Top;
  // Row 0 is the header, so row r shows item r - 1. With three items, row 3 gives item 2 and row 4
  // gives null.
  if (!list || row < 1 || row > list->GetItemCount()) return nullptr;
  return list->GetItem(row - 1);
}

// Sets visibility and enabling separately: without a current item delete, edit and open disappear,
// while an item that exists but refuses a command leaves delete or edit visible and greyed. Open
// is also hidden when the item cannot be shown.
void TToDoListWindow::ToDoItemsUpdate(rtl::TObject*) {
  const auto item = CurrentItem();
  DeleteAction->SetVisible(item != nullptr);
  EditAction->SetVisible(item != nullptr);
  OpenAction->SetVisible(item && item->CanShow());
  DeleteAction->SetEnabled(item && item->CanDelete());
  EditAction->SetEnabled(item && item->CanEdit() && item->IsValid());
  OpenAction->SetEnabled(item && item->CanShow() && item->IsValid());
  AddAction->SetEnabled(hostkit::GetActiveProject() != nullptr);
  const bool any = ToDoList() && ToDoList()->GetItemCount() > 0;
  CopyAsTextAction->SetEnabled(any);
  CopyAsTableAction->SetEnabled(any);
}

void TToDoListWindow::DeleteActionExecute(rtl::TObject*) {
  // Asks the item again instead of relying on the action's enabled state, because a collation on
  // the parse thread can change the list after the last update. The local pointer holds a
  // reference to the item during the call.
  if (const auto item = CurrentItem(); item && item->CanDelete()) item->Delete();
}

void TToDoListWindow::EditActionExecute(rtl::TObject*) {
  if (const auto item = CurrentItem(); item && item->CanEdit()) item->Edit();
}

void TToDoListWindow::OpenActionExecute(rtl::TObject*) {
  if (const auto item = CurrentItem(); item && item->CanShow()) item->Show();
}

void TToDoListWindow::AddActionExecute(rtl::TObject*) {
  const String text = AddToDoItemForm().Add();
  // An empty text adds nothing. The list is fetched only after the dialog has returned.
  if (!text.empty() && ToDoList()) ToDoList()->AddItem(text);
}

void TToDoListWindow::ShowHintsActionExecute(rtl::TObject*) {
  ShowHintsAction->SetChecked(!ShowHintsAction->Checked());
  // GridHint reads this field, not the action's mark.
  FShowHints = ShowHintsAction->Checked();
}

void TToDoListWindow::ShowCheckedActionExecute(rtl::TObject*) {
  // Toggles from the list's own flag, so a mark that had drifted from it is brought back in line.
  if (TToDoList* list = ToDoList()) SetShowChecked(!list->FShowChecked);
}

void TToDoListWindow::SetShowChecked(bool Value) {
  if (TToDoList* list = ToDoList()) list->SetShowChecked(Value);
  ShowCheckedAction->SetChecked(Value);
}

void TToDoListWindow::SortCategoryClick(rtl::TObject* Sender) {
  auto* item = static_cast<pantil::TMenuItem*>(Sender);
  // Choosing the order already in use makes SetSortOrder reverse its direction, so clicking the
  // same item twice sorts ascending and then descending, or the other way round.
  if (TToDoList* list = ToDoList()) list->SetSortOrder(static_cast<Integer>(item->Tag()));
  item->SetChecked(true);
}

void TToDoListWindow::FilterCategoryActionExecute(rtl::TObject* Sender) {
  TToDoFilterDlg dialog(nullptr);
  // The cast needs Sender to be an action, so this handler must not be attached to a plain menu
  // item. Tag 0 edits the categories, 1 the owners and 2 the item kinds.
  dialog.EditFilter(static_cast<Integer>(static_cast<pantil::TAction*>(Sender)->Tag()));
}

void TToDoListWindow::CopyAsTextActionExecute(rtl::TObject*) {
  if (TToDoList* list = ToDoList()) list->CopyTextToClipboard();
}

void TToDoListWindow::CopyAsTableActionExecute(rtl::TObject*) {
  if (TToDoList* list = ToDoList()) list->CopyTableToClipboard();
}

void TToDoListWindow::TableOptionsActionExecute(rtl::TObject*) {
  TableOptionsDlg().Edit();
}

}  // namespace tasknotes
