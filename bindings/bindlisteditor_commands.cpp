// The bindings list editor's commands: delete, move, select all, cut, copy
// and paste, reordering by dragging, and making new bindings (through the
// new-binding dialog or of the remembered common class).
#include <algorithm>

#include "bindings/bindclipboard.h"
#include "bindings/bindlisteditor_rows.h"
#include "bindings/bindnewdialog.h"
#include "platform/hostkit/ide/designeditors.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindclasses.h"

namespace wirebench {

namespace {

const String sConfirmDelete = u"删除 %s 吗?";
const String sNewCommon = u"新建 %s";
const String sNewCommonHint = u"新建 %s|创建新的 %s";

}  // namespace

// --- Commands ---

void TDataBindingListDesigner::UpdateActions(TObject*) {
  const Integer selected = ListView1->SelCount();
  const Integer rows = ListView1->Items().Count();
  RemoveBindComp->SetEnabled(selected > 0);
  // Reordering needs a second row to pass, so a list of one row leaves both move commands off even
  // when that row is selected.
  MoveUp->SetEnabled(selected > 0 && rows >= 2);
  MoveDown->SetEnabled(selected > 0 && rows >= 2);
  SelectAllAction->SetEnabled(rows > 0);
  EditCopy1->SetEnabled(selected > 0);
  EditCut1->SetEnabled(selected > 0);
  EditPaste1->SetEnabled(selected > 0);
}

// Paste depends on the clipboard alone, while cut, copy and delete need at least one selected row.
hostkit::TEditState TDataBindingListDesigner::GetEditState() {
  hostkit::TEditState state;
  if (hostkit::ClipboardComponents()) state.Include(hostkit::esCanPaste);
  if (ListView1->SelCount() > 0) {
    state.Include(hostkit::esCanCut);
    state.Include(hostkit::esCanCopy);
    state.Include(hostkit::esCanDelete);
  }
  return state;
}

// Returns true for each action it takes on, even when Remove or Paste returns early without
// changing anything, and false for the rest.
bool TDataBindingListDesigner::EditAction(hostkit::TEditAction Action) {
  switch (Action) {
    case hostkit::eaCut:
      // Copy has to come first, because Remove deletes the very components that Copy takes from
      // the selection. If Remove then throws or the user declines, the clipboard already holds the
      // copy.
      Copy();
      Remove();
      return true;
    case hostkit::eaCopy:
      Copy();
      return true;
    case hostkit::eaPaste:
      Paste();
      return true;
    case hostkit::eaDelete:
      Remove();
      return true;
    case hostkit::eaSelectAll:
      SelectAll();
      return true;
    default:
      return false;
  }
}

// Deletion takes one of two paths. When as many rows are selected as the list has bindings, the
// whole list is emptied; otherwise the selected bindings are confirmed one by one, a neighbouring
// row takes over the selection, and only then are they deleted. On both paths an inherited binding
// raises an exception before the first delete.
void TDataBindingListDesigner::Remove() {
  if (!FDataBindingList || !Designer()) return;
  if (Inherited(RowBinding(ListView1->ItemFocused()))) throw Exception(hostkit::SCantDeleteAncestor);
  {
    // Both counts stay raised while rows and bindings are out of step. The block closes before
    // UpdateView is called below, so the rebuild runs with the counts back at their earlier
    // values.
    const TNested update(FUpdateCount);
    const TNested lock(FStateLock);
    TCustomBindingsList& list = *FDataBindingList;
    const Integer selected = ListView1->SelCount();
    if (selected == list.BindCompCount()) {
      // Every binding, not only the focused one: an inherited binding is
      // never freed.
      for (Integer i = 0; i < list.BindCompCount(); ++i)
        if (Inherited(list.BindComps(i))) throw Exception(hostkit::SCantDeleteAncestor);
      // The selection and FItemIDList are cleared before any binding goes. The loop then deletes
      // the last binding each time and relies on a deleted binding leaving the list, since that is
      // what brings the count to zero.
      ClearListSelection();
      Designer()->SelectComponent(FDataBindingList);
      FItemIDList.clear();
      while (list.BindCompCount() > 0) delete list.BindComps(list.BindCompCount() - 1);
    } else if (selected > 0) {
      pantil::TListItems& rows = ListView1->Items();
      std::vector<TContainedBindComponent*> chosen;
      // Asks from the bottom row up. Any answer but Yes leaves the whole method, and since nothing
      // is deleted until every question is answered, an earlier Yes has no effect then.
      for (Integer i = rows.Count(); i-- > 0;) {
        if (!rows[i]->Selected()) continue;
        TContainedBindComponent* binding = RowBinding(rows[i]);
        if (!binding) continue;
        if (pantil::MessageDlg(Format(sConfirmDelete, {binding->Name()}), pantil::mtConfirmation, pantil::mbYesNoCancel,
                               0) != pantil::mrYes)
          return;
        chosen.push_back(binding);
      }
      const Integer focused = ListView1->ItemFocused() ? ListView1->ItemFocused()->Index() : 0;
      pantil::TListItem* next = nullptr;
      // Picks the row to select afterwards: the first unselected one below the focus, else the
      // nearest one above. With five rows, 1 and 2 selected and 2 focused, that is row 3; with 3
      // and 4 selected and 4 focused, the second loop steps back to row 2.
      for (Integer i = focused + 1; i < rows.Count() && !next; ++i)
        if (!rows[i]->Selected()) next = rows[i];
      for (Integer i = std::min(focused, rows.Count() - 1); i >= 0 && !next; --i)
        if (!rows[i]->Selected()) next = rows[i];
      ClearListSelection();
      if (next) next->SetSelected(true);
      SetSelection();
      for (TContainedBindComponent* binding : chosen)
        if (Inherited(binding)) throw Exception(hostkit::SCantDeleteAncestor);
      const auto positions = Positions(list);
      // Sorted from the highest position down, so that deleting one binding does not shift those
      // still to be deleted. The positions are taken once, before the first delete.
      std::sort(chosen.begin(), chosen.end(), [&positions](TContainedBindComponent* A, TContainedBindComponent* B) {
        return positions.at(A) > positions.at(B);
      });
      for (TContainedBindComponent* binding : chosen) delete binding;
    }
  }
  UpdateView(false);
  Designer()->Modified();
  if (pantil::TListItem* first = ListView1->Selected()) FocusDataBinding(RowBinding(first));
}

// Moves the leading selected row one step and packs the others behind it. With A B C D and rows 1
// and 3 selected, moving up puts B at 0 and D at 1, giving B D A C. A block already at the edge
// stays there, and nothing happens when no binding or the whole list is selected.
void TDataBindingListDesigner::Move(bool Up) {
  if (!FDataBindingList || !Designer()) return;
  pantil::TListItems& rows = ListView1->Items();
  const Integer selected = ListView1->SelCount();
  if (selected == 0 || selected == FDataBindingList->BindCompCount()) return;
  std::vector<Integer> chosenRows;
  for (Integer i = 0; i < rows.Count(); ++i)
    if (rows[i]->Selected()) chosenRows.push_back(i);
  // The bindings as the rows named them before anything moved.
  std::vector<TContainedBindComponent*> bindings;
  for (const Integer row : chosenRows) bindings.push_back(RowBinding(rows[row]));
  if (Up) {
    Integer target = chosenRows.front() > 0 ? chosenRows.front() - 1 : chosenRows.front();
    for (TContainedBindComponent* binding : bindings) binding->SetIndex(DataIndex(rows[target++]));
  } else {
    Integer target = chosenRows.back() < rows.Count() - 1 ? chosenRows.back() + 1 : chosenRows.back();
    // Moving down works from the last binding backwards, so that one move does not disturb the
    // next. With A B C D and rows 1 and 2 selected, C goes to 3 and then B to 2, giving A D B C.
    for (auto binding = bindings.rbegin(); binding != bindings.rend(); ++binding)
      (*binding)->SetIndex(DataIndex(rows[target--]));
  }
  GetSelection();
  Designer()->Modified();
}

void TDataBindingListDesigner::SelectAll() {
  {
    // The lock holds back the reaction to each single row, and SetSelection passes on the finished
    // selection once, after the lock is released.
    const TNested lock(FStateLock);
    ListView1->Items().BeginUpdate();
    ListView1->SelectAll();
    ListView1->Items().EndUpdate();
  }
  SetSelection();
}

void TDataBindingListDesigner::Copy() {
  const std::vector<TContainedBindComponent*> bindings = SelectedBindings();
  CopyComponents(TDesignerSelections(bindings.begin(), bindings.end()));
}

// The caller must have checked the list and the designer, as Paste does, because both are
// dereferenced here. The first function given to the reader accepts only bindings, and the static
// casts below rest on that.
std::vector<TContainedBindComponent*> TDataBindingListDesigner::ReadClipboard() {
  const std::unique_ptr<TMemoryStream> stream = hostkit::GetClipboardStream();
  std::vector<TComponent*> read;
  ReadClipboardComponents(*stream, FDataBindingList->Owner(), FDataBindingList, *Designer(),
                          {[](TComponent* C) { return dynamic_cast<TContainedBindComponent*>(C) != nullptr; },
                           [](TComponent* C) { return static_cast<TContainedBindComponent*>(C)->Category(); }},
                          FFixups, read);
  std::vector<TContainedBindComponent*> bindings;
  for (TComponent* component : read) bindings.push_back(static_cast<TContainedBindComponent*>(component));
  return bindings;
}

void TDataBindingListDesigner::Paste() {
  if (!FDataBindingList || !Designer()) return;
  // The binding, not its row: reading rebuilds the rows.
  TContainedBindComponent* before = RowBinding(ListView1->Selected());
  std::vector<TContainedBindComponent*> pasted;
  {
    // Runs on leaving the block, so the rows are rebuilt even if reading the clipboard throws part
    // way.
    const TScopeExit rebuild([this] { UpdateView(false); });
    pasted = ReadClipboard();
  }
  ClearListSelection();
  if (before && before->BindingsList() == FDataBindingList) {
    // Inserting in reverse at one fixed index keeps the pasted order. With P and Q pasted before X
    // at index 2, Q takes 2 and pushes X to 3, then P takes 2, giving P Q X. Without a selected
    // row the bindings stay where reading put them.
    const Integer index = before->Index();
    for (auto binding = pasted.rbegin(); binding != pasted.rend(); ++binding) (*binding)->SetIndex(index);
  }
  GetSelection();
  Designer()->Modified();
}

// --- Dragging ---

void TDataBindingListDesigner::ListView1StartDrag(TObject*, pantil::TDragObject*& DragObject) {
  // The editor owns the drag object and lends out a bare pointer, so it must live until
  // ListView1EndDrag releases it.
  FDragObject = std::make_unique<TDataBindingDragObject>(ListView1);
  DragObject = FDragObject.get();
}

void TDataBindingListDesigner::ListView1DragOver(TObject*, TObject* Source, Integer X, Integer Y, pantil::TDragState,
                                                 bool& Accept) {
  const pantil::TListItem* row = ListView1->GetItemAt(X, Y);
  // Accepts only this kind of drag object, and only over an unselected row, so the dragged rows
  // cannot be dropped on one of themselves.
  Accept = dynamic_cast<TDataBindingDragObject*>(Source) && row && !row->Selected();
}

void TDataBindingListDesigner::ListView1DragDrop(TObject*, TObject*, Integer X, Integer Y) {
  const pantil::TListItem* row = ListView1->GetItemAt(X, Y);
  if (!row || !FDataBindingList || !Designer()) return;
  Integer target = DataIndex(row);
  // The rows name bindings by where they stood, so the dragged ones are
  // known before they move.
  const std::vector<TContainedBindComponent*> dragged = SelectedBindings();
  {
    const TNested update(FUpdateCount);
    const Integer count = FDataBindingList->BindCompCount();
    for (TContainedBindComponent* binding : dragged) {
      const Integer from = binding->Index();
      binding->SetIndex(target);
      // The target advances only for a binding that came from further down. Dropping C and D of A
      // B C D on A puts C at 0 and D at 1. Dropping A and B on D leaves the target at 3, because
      // each removal above closes up the list, giving C D A B.
      if (target < from && target < count - 1) ++target;
    }
  }
  PushSelection(dragged);
  Designer()->Modified();
}

void TDataBindingListDesigner::ListView1EndDrag(TObject*, TObject*, Integer, Integer) {
  FDragObject.reset();
}

// --- New bindings ---

void TDataBindingListDesigner::DoNewDataBinding(const String& Category, TContainedBindComponent* DataBinding) {
  // This method answers for the new binding until it is set up: if a step throws, the binding is
  // deleted and the exception passed on. The binding joins the list first, since its Index is
  // stored in the row to find it again.
  try {
    DataBinding->SetBindingsList(FDataBindingList);
    DataBinding->SetName(UniqueName(DataBinding));
    pantil::TListItem* row = ListView1->Items().Add();
    row->SetCaption(DataBinding->Name());
    row->SetData(IndexData(DataBinding->Index()));
    row->SubItems().Add(Description(DataBinding));
    row->SetSelected(true);
    row->SetFocused(true);
    // The row has already been added by hand, so the count is raised while the category changes.
    const TNested update(FUpdateCount);
    DataBinding->SetCategory(Category);
  } catch (...) {
    delete DataBinding;
    throw;
  }
  SetSelection();
  Designer()->Modified();
}

void TDataBindingListDesigner::NewBindCompDialogExecute(TObject*) {
  if (!FDataBindingList || !Designer()) return;
  if (Inherited(FDataBindingList)) throw Exception(hostkit::SCantAddToAncestor);
  TContainedBindComponent* last = nullptr;
  // The old selection is cleared only once the dialog is accepted, so cancelling leaves it alone.
  // Each new binding also becomes the remembered common class, and the last one gets the focus.
  TExecuteNewDataBinding(FDataBindingList, Designer())
      .Execute([this] { ClearListSelection(); },
               [this, &last](const String& Category, TContainedBindComponent* DataBinding) {
                 SetCommonDataBindingClass(pantil::GetClassInfo(*DataBinding));
                 DoNewDataBinding(Category, DataBinding);
                 last = DataBinding;
               },
               nullptr, [this, &last] { FocusDataBinding(last); });
}

void TDataBindingListDesigner::SetCommonDataBindingClass(TContainedBindCompClass Value) {
  // The caption drops a leading T, so TSample becomes Sample, while a name of just T is kept. A
  // null class leaves the old caption in place but hides the command below.
  if (Value && Value != FCommonDataBindingClass) {
    String name = Utf8ToString(Value->ClassName);
    if (name.size() > 1 && name[0] == u'T') name.erase(0, 1);
    NewCommonDataBinding->SetCaption(Format(sNewCommon, {name}));
    NewCommonDataBinding->SetHint(Format(sNewCommonHint, {name, name}));
  }
  FCommonDataBindingClass = Value;
  NewCommonDataBinding->SetVisible(Value != nullptr);
}

void TDataBindingListDesigner::NewCommonDataBindingExecute(TObject*) {
  if (!FDataBindingList || !Designer() || !FCommonDataBindingClass) return;
  if (Inherited(FDataBindingList)) throw Exception(hostkit::SCantAddToAncestor);
  ClearListSelection();
  String category = FCategory;
  // When all categories are shown, the category comes from the class's registration. The callback
  // cannot stop the enumeration, so found makes the first match win; with no match FCategory is
  // used.
  if (FCategoryKind == ckAll) {
    bool found = false;
    skarrow::EnumRegisteredBindComponents(
        [this, &category, &found](const String& Category, TContainedBindCompClass AClass, void*) {
          if (found || AClass != FCommonDataBindingClass) return;
          category = Category;
          found = true;
        },
        nullptr);
  }
  TContainedBindComponent* binding = skarrow::CreateBindComponent(Designer()->GetRoot(), FCommonDataBindingClass);
  if (!binding) return;
  DoNewDataBinding(category, binding);
  FocusDataBinding(binding);
}

void TDataBindingListDesigner::NewDataBindingsPopupPopup(TObject*) {
  pantil::TMenuItem* items = NewDataBindingsPopup->Items();
  for (Integer i = 0; i < items->Count(); ++i)
    items->Items(i)->SetDefault(items->Items(i)->Action() == NewBindCompDialog);
}

void TDataBindingListDesigner::DescriptionsActionExecute(TObject*) {
  DescriptionsAction->SetChecked(!DescriptionsAction->Checked());
  Panel3->SetVisible(DescriptionsAction->Checked());
  Panel4->SetVisible(DescriptionsAction->Checked());
}

void TDataBindingListDesigner::FormClose(TObject*, pantil::TCloseAction& Action) {
  Action = pantil::caFree;
  if (Designer()) {
    if (FDataBindingList && !FSelectionError) Designer()->SelectComponent(FDataBindingList);
    WriteSettings();
  }
  // Nothing here lowers the lock again, so it stays held for whatever reaches the form after
  // closing.
  ++FStateLock;
}

}  // namespace wirebench
