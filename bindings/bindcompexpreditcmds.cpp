// The expression editor's commands: adding, deleting and moving expressions
// and collection items, the clipboard, multi-line text boxes, the header
// panels and the hand-over of typing to the host's inspector.
#include "bindings/bindcompexpredit.h"
#include "bindings/bindcompexpreditconst.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"

namespace wirebench {

using namespace pantil;

namespace {

// Only the Yes button gives true, so any other answer keeps the item. The box names the item by
// its DisplayName.
bool ConfirmDelete(const TCollectionItem& Item) {
  return MessageDlg(rtl::Format(SConfirmDelete, {Item.DisplayName()}), mtConfirmation, {mbYes, mbNo, mbCancel}, 0) ==
         mrYes;
}

// Runs Change inside the collection's update bracket.
template <class F>
void InCollectionUpdate(TCollection& Collection, F Change) {
  Collection.BeginUpdate();
  // The guard closes the bracket even when Change throws, so BeginUpdate is always matched by one
  // EndUpdate.
  rtl::TScopeExit end([&] { Collection.EndUpdate(); });
  Change();
}

}  // namespace

// Null means that the focus is in neither expression box.
TMemo* TBindCompExprDesigner::FocusedMemo() const {
  if (MemoControl->Focused()) return MemoControl;
  if (MemoSource->Focused()) return MemoSource;
  return nullptr;
}

// --- adding ---

bool TBindCompExprDesigner::CanAddExpression() const {
  // A selected expression sets the target through its own collection; without one the selected
  // collection counts. AddExpression picks its target by the same rule, so the two must change
  // together.
  const TSelectedState state = GetSelectedState();
  TCollection* target = state.FSelectedExpressionCollectionItem ? state.FSelectedExpressionCollectionItem->Collection()
                                                                : state.FSelectedCollection;
  return target && !ReadOnly(target);
}

void TBindCompExprDesigner::AddExpression() {
  const TSelectedState state = GetSelectedState();
  AddCollectionItem(state.FSelectedExpressionCollectionItem ? state.FSelectedExpressionCollectionItem->Collection()
                                                            : state.FSelectedCollection);
}

void TBindCompExprDesigner::AddCollectionItem(TCollection* ACollection) {
  if (!ACollection) return;
  // Comes before the selection is cleared and the item is added, while the state still names the
  // expression whose text is in the boxes.
  SaveMemoEdits();
  {
    // The lock has a block of its own so that it covers this change of selection and nothing after
    // it.
    ++FStateLock;
    rtl::TScopeExit unlock([&] { --FStateLock; });
    ListView1->SetSelected(nullptr);
  }
  TCollectionItem* item = nullptr;
  InCollectionUpdate(*ACollection, [&] { item = ACollection->Add(); });
  // Stays raised until the method returns, so it spans the Modified call and the search for the
  // new item.
  ++FEditCollectionCount;
  ListView1->Items().BeginUpdate();
  if (FShowTreeView) TreeViewCollections->Items().BeginUpdate();
  // FShowTreeView is read again on exit. It must not change in between, or the tree's BeginUpdate
  // and EndUpdate no longer pair up.
  rtl::TScopeExit close([&] {
    if (FShowTreeView) TreeViewCollections->Items().EndUpdate();
    ListView1->Items().EndUpdate();
    --FEditCollectionCount;
  });
  // The loops below find the new item by its data pointer, so the views must have a row for it by
  // the time this call returns.
  if (Designer()) Designer()->Modified();
  if (FShowTreeView) {
    // A match in the tree means that a collection item was added: its expressions are listed and
    // the method ends. Otherwise the item is looked for among the expression rows.
    for (TTreeNode* node = TreeViewCollections->Items().GetFirstNode(); node; node = node->GetNext()) {
      if (node->Data() != static_cast<TObject*>(item)) continue;
      node->Expand(false);
      node->MakeVisible();
      {
        ++FStateLock;
        rtl::TScopeExit unlock([&] { --FStateLock; });
        TreeViewCollections->SetSelected(node);
      }
      ListExpressions();
      return;
    }
  }
  for (Integer i = 0; i < ListView1->Items().Count(); ++i) {
    TListItem* row = ListView1->Items().Item(i);
    if (row->Data() != item) continue;
    {
      ++FStateLock;
      rtl::TScopeExit unlock([&] { --FStateLock; });
      ListView1->SetSelected(row);
    }
    row->MakeVisible(false);
    if (ListView1->CanFocus()) ListView1->SetFocus();
    DisplayExpressionText();
    return;
  }
}

// --- deleting ---

void TBindCompExprDesigner::DeleteExpression(bool AConfirm) {
  TCollectionItem* item = GetSelectedState().FSelectedExpressionCollectionItem;
  if (!item || ReadOnly(item) || !item->Collection()) return;
  if (AConfirm && !ConfirmDelete(*item)) return;
  // The item is gone after this line and must not be touched again; the code below works with row
  // indexes only.
  InCollectionUpdate(*item->Collection(), [&] { delete item; });
  ++FEditCollectionCount;
  rtl::TScopeExit lower([&] { --FEditCollectionCount; });
  {
    ListView1->Items().BeginUpdate();
    rtl::TScopeExit end([&] { ListView1->Items().EndUpdate(); });
    const TListItem* selected = ListView1->Selected();
    const Integer index = selected ? selected->Index() : -1;
    // Taken before Modified, while left is taken after it, because the call can change the number
    // of rows.
    const Integer count = ListView1->Items().Count();
    if (Designer()) Designer()->Modified();
    const Integer left = ListView1->Items().Count();
    Integer next = -1;
    // With 5 rows before and 4 after, index 4 gives 3, the new last row, while index 1 stays 1,
    // the row that moved up. Index -1, no selection, becomes 0. With no rows left, next stays -1
    // and the selection is cleared.
    if (left == 1)
      next = 0;
    else if (left > 1)
      next = index >= count - 1 ? left - 1 : std::max<Integer>(index, 0);
    ++FStateLock;
    rtl::TScopeExit unlock([&] { --FStateLock; });
    ListView1->SetSelected(next >= 0 ? ListView1->Items().Item(next) : nullptr);
    if (next >= 0) ListView1->Items().Item(next)->MakeVisible(false);
  }
  // Runs after the inner block has released the state lock and ended the list's update.
  if (!ListView1->Selected()) SetSelection();
  DisplayExpressionText();
}

// AData is only compared with the nodes' data, not dereferenced. Null, or a pointer that no node
// carries, clears the selection.
void TBindCompExprDesigner::SelectTreeViewData(void* AData) {
  ++FStateLock;
  rtl::TScopeExit unlock([&] { --FStateLock; });
  for (TTreeNode* node = AData ? TreeViewCollections->Items().GetFirstNode() : nullptr; node; node = node->GetNext())
    if (node->Data() == AData) {
      node->MakeVisible();
      TreeViewCollections->SetSelected(node);
      return;
    }
  TreeViewCollections->SetSelected(nullptr);
}

void TBindCompExprDesigner::DeleteCollectionItem(bool AConfirm) {
  TCollectionItem* item = GetSelectedState().FSelectedCollectionItem;
  if (!item || ReadOnly(item)) return;
  if (AConfirm && !ConfirmDelete(*item)) return;
  InCollectionUpdate(*item->Collection(), [&] { delete item; });
  ++FEditCollectionCount;
  rtl::TScopeExit lower([&] { --FEditCollectionCount; });
  {
    TreeViewCollections->Items().BeginUpdate();
    rtl::TScopeExit end([&] { TreeViewCollections->Items().EndUpdate(); });
    TTreeNode* selected = TreeViewCollections->Selected();
    // The neighbour to select is the next sibling, else the previous one, else the parent, which
    // is null for a lone top node.
    TTreeNode* next = selected ? selected->GetNextSibling() : nullptr;
    if (selected && !next) next = selected->GetPrevSibling();
    if (selected && !next) next = selected->Parent();
    // The data pointer is kept rather than the node, because nodes may be rebuilt during Modified;
    // SelectTreeViewData then finds the node again.
    void* data = next ? next->Data() : nullptr;
    if (Designer()) Designer()->Modified();
    SelectTreeViewData(data);
  }
  // The tree's selection is settled first, since the list shows the expressions that belong to it;
  // only then is there a first row to choose.
  ListExpressions();
  SelectFirstExpression();
}

// --- moving ---

void TBindCompExprDesigner::MoveExpression(Integer Delta) {
  TCollectionItem* item = GetSelectedState().FSelectedExpressionCollectionItem;
  if (!item) return;
  TCollection* collection = item->Collection();
  // When as many rows are selected as the collection has items, there is nothing to move past. A
  // single item with its row selected is such a case.
  if (!collection || collection->Count() == ListView1->SelCount()) return;
  // The item's own position: with the expressions of several collections
  // listed, the row's place in the list is not the item's place in its
  // collection.
  const Integer from = item->Index();
  // With 4 items, a Delta of 10 from position 1 gives 3, and -1 from position 0 gives 0. The
  // second case ends at the next line, with no Modified call.
  const Integer to = std::clamp<Integer>(from + Delta, 0, collection->Count() - 1);
  if (from == to) return;
  InCollectionUpdate(*collection, [&] { item->SetIndex(to); });
  {
    ++FEditCollectionCount;
    rtl::TScopeExit lower([&] { --FEditCollectionCount; });
    if (Designer()) Designer()->Modified();
    ++FStateLock;
    rtl::TScopeExit unlock([&] { --FStateLock; });
    TListItems& rows = ListView1->Items();
    // The row is searched for by its item, as its old place in the list no longer holds after the
    // move.
    for (Integer i = 0; i < rows.Count(); ++i)
      if (rows.Item(i)->Data() == item) {
        ListView1->SetSelected(rows.Item(i));
        rows.Item(i)->MakeVisible(false);
      }
  }
  DisplayExpressionText();
}

void TBindCompExprDesigner::MoveCollectionItem(Integer Delta) {
  TCollectionItem* item = GetSelectedState().FSelectedCollectionItem;
  if (!item) return;
  const Integer to = item->Index() + Delta;
  // A target outside the collection is not clamped as in MoveExpression: with 4 items, position 3
  // and Delta 1 give 4, and the item stays where it is.
  if (to >= 0 && to < item->Collection()->Count()) InCollectionUpdate(*item->Collection(), [&] { item->SetIndex(to); });
  ++FEditCollectionCount;
  rtl::TScopeExit lower([&] { --FEditCollectionCount; });
  // Read before Modified so that the same item can be selected again afterwards.
  void* data = TreeViewCollections->Selected() ? TreeViewCollections->Selected()->Data() : nullptr;
  if (Designer()) Designer()->Modified();
  SelectTreeViewData(data);
}

// --- text boxes and panels ---

void TBindCompExprDesigner::SetMultilineExpressions(bool Value) {
  // The layout below is shifted by differences, so a repeated call with the same value must do
  // nothing or the shifts would add up.
  if (FMultilineExpressions == Value) return;
  FMultilineExpressions = Value;
  const Integer height = Value ? FMultiLineHeight : FSingleLineHeight;
  // The growth of one box, negative on the way back: heights of 21 and 63 would give 42, then -42.
  // The window and panel change by twice that for two boxes; the source row moves by one d, as
  // only the control box is above it.
  const Integer d = height - (Value ? FSingleLineHeight : FMultiLineHeight);
  for (TMemo* memo : {MemoControl, MemoSource}) {
    memo->SetHeight(height);
    memo->SetWordWrap(Value);
  }
  SetHeight(Height() + 2 * d);
  MemosPanel->SetHeight(MemosPanel->Height() + 2 * d);
  LabelSourceScope->SetTop(LabelSourceScope->Top() + d);
  MemoSource->SetTop(MemoSource->Top() + d);
  ToolBarSource->SetTop(ToolBarSource->Top() + d);
  // The buttons keep to the panel's bottom.
  for (TButton* button : {ButtonEvalControl, ButtonEvalSource, ButtonAssignToControl, ButtonAssignToSource})
    button->SetTop(button->Top() + 2 * d);
  actMultilineExpr->SetChecked(Value);
}

void TBindCompExprDesigner::MemoChange(TObject* Sender) {
  // Only switches to several lines, when a carriage return gets into either box; deleting it does
  // not switch back. Sender must be a memo.
  if (!FMultilineExpressions && static_cast<TMemo*>(Sender)->Text().find(u'\r') != String::npos)
    SetMultilineExpressions(true);
}

bool TBindCompExprDesigner::GetDescriptionsVisible() const {
  // The action's check mark is the one place where this state is kept; SetDescriptionsVisible sets
  // it together with both panels.
  return DescriptionsAction->Checked();
}

void TBindCompExprDesigner::SetDescriptionsVisible(bool Value) {
  DescriptionsAction->SetChecked(Value);
  PanelExpressionsLabel->SetVisible(Value);
  PanelCollectionsLabel->SetVisible(Value);
}

void TBindCompExprDesigner::ListView1KeyPress(TObject*, Char& Key) {
  // The input method is composing: the inspector takes over with no character.
  if (Key == hostkit::kImeProcessKey) {
    if (Designer()) Designer()->ModalEdit(Char(0), this);
    // A zeroed key is consumed, so the list does not act on a character that went to the
    // inspector. The range below is printable ASCII without the space; space, control keys and
    // other characters stay with the list.
    Key = 0;
  } else if (Key >= u'!' && Key <= u'~') {
    if (Designer()) Designer()->ModalEdit(Key, this);
    Key = 0;
  }
}

}  // namespace wirebench
