// The expression editor's lists: the binding's expression collections, as a
// list or as a tree whose shape (open nodes, selection, top) outlives a
// rebuild, and the rows of the expressions the selected collection holds,
// each captioned with its path below that collection.
#include <algorithm>
#include <map>
#include <optional>

#include "bindings/bindcompexpredit.h"
#include "bindings/bindcompexpreditconst.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"

namespace wirebench {

using namespace pantil;

namespace {

// Climbs one level, from a collection to the item that owns it. Null comes back for a null
// collection or another kind of owner, which is what ends the upward walks in IsListed and
// RowCaption.
TCollectionItem* OwnerItemOf(const TCollection* Collection) {
  return Collection ? dynamic_cast<TCollectionItem*>(Collection->Owner()) : nullptr;
}

// A name of digits only is written as an index: "[2]".
bool IsIndexName(const String& Name) {
  // The empty test is needed because all_of is true for an empty range.
  return !Name.empty() && std::all_of(Name.begin(), Name.end(), [](Char c) { return c >= u'0' && c <= u'9'; });
}

// An unnamed item at index 2 becomes "2", which RowCaption then writes as "[2]".
String DisplayNameOrIndex(const TCollectionItem* Item) {
  String name = Item->DisplayName();
  return name.empty() ? IntToStr(Item->Index()) : name;
}

}  // namespace

void TBindCompExprDesigner::FillCollectionListBox() {
  const Integer remembered = ListBoxCollections->ItemIndex();
  // A count rather than a flag, as locked methods nest: SelectFirstCollection raises it and then
  // calls ListExpressions, which raises it again.
  ++FStateLock;
  rtl::TScopeExit unlock([&] { --FStateLock; });
  ListBoxCollections->Items().Clear();
  for (const TBindCompDesignExpressionCollection& c : FExpressionCollections)
    ListBoxCollections->Items().AddObject(c.Name, c.Collection);
  // A lone collection gets no entry for all, and no index is restored for it; GetSelectedState
  // falls back on the only collection when the list box has nothing selected.
  if (ListBoxCollections->Items().Count() > 1) {
    ListBoxCollections->Items().InsertObject(0, sAllCollections, nullptr);
    // Restores by position, not by name. A remembered -1 passes the test and leaves nothing
    // selected.
    if (remembered < ListBoxCollections->Items().Count()) ListBoxCollections->SetItemIndex(remembered);
  }
}

namespace {

// A node's key: the texts from its root down to it.
std::vector<String> NodeKey(const TTreeNode* Node) {
  std::vector<String> key;
  for (; Node; Node = Node->Parent()) key.insert(key.begin(), Node->Text());
  return key;
}

// Finds a key again: at each level the first sibling with the key's text.
TTreeNode* FindNode(TTreeView& Tree, const std::vector<String>& Key) {
  TTreeNode* node = Tree.Items().GetFirstNode();
  TTreeNode* found = nullptr;
  for (const String& text : Key) {
    while (node && node->Text() != text) node = node->GetNextSibling();
    if (!node) return nullptr;
    found = node;
    node = node->getFirstChild();
  }
  return found;
}

// A node of a collection tree as saved: its key (the texts from its root
// down to it) and whether it was open.
struct TItemState {
  std::vector<String> FKey;
  bool FExpanded = false;
};

// The shape of a collection tree, kept across a rebuild: which nodes were
// open, which was selected and which was on top.
class TTreeViewState {
 public:
  // Has to be built before the tree is cleared. It keeps keys, not node pointers, since a rebuild
  // deletes the nodes.
  explicit TTreeViewState(TTreeView& Tree) : FTreeFiles(Tree) {
    if (TTreeNode* top = Tree.TopItem()) FFirstVisible = StateOf(top);
    if (TTreeNode* focused = Tree.Selected()) FFocused = StateOf(focused);
    for (TTreeNode* node = Tree.Items().GetFirstNode(); node; node = node->GetNext()) {
      TItemState state = StateOf(node);
      // With equal keys the first node's state is kept, which matches FindNode taking the first
      // sibling. The map copies FKey before the move empties it, as a pair builds its first member
      // before its second.
      FItemKeys.emplace(state.FKey, std::move(state));
    }
  }
  void RestoreExpanded() {
    for (TTreeNode* node = FTreeFiles.Items().GetFirstNode(); node; node = node->GetNext()) {
      auto found = FItemKeys.find(NodeKey(node));
      // Nodes with an unknown key are opened too, so a first fill shows the whole tree open and
      // new nodes appear expanded. Nodes that were closed are left alone, because rebuilt ones
      // start closed.
      if (found == FItemKeys.end() || found->second.FExpanded) node->SetExpanded(true);
    }
  }
  void RestoreSelection() {
    if (TTreeNode* node = FFocused ? FindNode(FTreeFiles, FFocused->FKey) : nullptr) FTreeFiles.SetSelected(node);
  }
  void RestoreTop() {
    if (TTreeNode* node = FFirstVisible ? FindNode(FTreeFiles, FFirstVisible->FKey) : nullptr)
      FTreeFiles.SetTopItem(node);
  }

 private:
  static TItemState StateOf(TTreeNode* Node) { return {NodeKey(Node), Node->Expanded()}; }

  TTreeView& FTreeFiles;
  std::map<std::vector<String>, TItemState> FItemKeys;
  std::optional<TItemState> FFirstVisible;
  std::optional<TItemState> FFocused;
};

}  // namespace

// Rebuilds the tree as root collections, those of their items that own listed collections, and
// these collections, then puts the saved shape back.
void TBindCompExprDesigner::FillCollectionTree() {
  TTreeViewState state(*TreeViewCollections);
  {
    ++FStateLock;
    rtl::TScopeExit unlock([&] { --FStateLock; });
    TTreeNodes& nodes = TreeViewCollections->Items();
    nodes.BeginUpdate();
    // Declared after unlock and so run before it: EndUpdate happens while FStateLock is still
    // raised.
    rtl::TScopeExit endUpdate([&] { nodes.EndUpdate(); });
    nodes.Clear();
    // The collections under each item, grouped by the item, in their order.
    std::map<TCollectionItem*, std::vector<const TBindCompDesignExpressionCollection*>> byItem;
    for (const TBindCompDesignExpressionCollection& c : FExpressionCollections)
      if (c.ParentItem) byItem[c.ParentItem].push_back(&c);
    for (const TBindCompDesignExpressionCollection& root : FExpressionCollections) {
      if (root.ParentItem) continue;
      // Node data is an untyped pointer, so the object is stored as TObject* and cast back from
      // exactly that type in GetSelectedState, where dynamic_cast then tells a collection from an
      // item.
      TTreeNode* rootNode = nodes.AddObject(nullptr, root.Name, static_cast<TObject*>(root.Collection));
      // Items of this collection in collection order: a stable order.
      for (Integer i = 0; root.Collection && i < root.Collection->Count(); ++i) {
        TCollectionItem* item = root.Collection->Items(i);
        auto group = byItem.find(item);
        if (group == byItem.end()) continue;
        TTreeNode* itemNode = nodes.AddChildObject(rootNode, DisplayNameOrIndex(item), static_cast<TObject*>(item));
        for (const TBindCompDesignExpressionCollection* c : group->second)
          nodes.AddChildObject(itemNode, c->Name, static_cast<TObject*>(c->Collection));
      }
    }
    // Added before the state is restored, so that a saved selection of this entry can be found
    // again.
    if (TTreeNode* first = nodes.GetFirstNode(); first && (first->HasChildren() || first->GetNextSibling()))
      nodes.InsertObject(nodes.GetFirstNode(), sAllCollections, nullptr);
    state.RestoreExpanded();
    state.RestoreSelection();
    // Comes last, since opening and selecting nodes can scroll the view.
    state.RestoreTop();
  }
  if (!TreeViewCollections->Selected() && FEditCollectionCount == 0) {
    SelectFirstCollection();
  }
}

bool TBindCompExprDesigner::SelectFirstCollection() {
  ++FStateLock;
  rtl::TScopeExit unlock([&] { --FStateLock; });
  if (FShowListBox && ListBoxCollections->Items().Count() >= 2) {
    // Entry 0 stands for all collections whenever there are two or more entries, so 1 is the first
    // real one; the tree below follows the same rule.
    ListBoxCollections->SetItemIndex(1);
  } else if (FShowTreeView && TreeViewCollections->Items().Count() >= 2) {
    TreeViewCollections->SetSelected(TreeViewCollections->Items().Item(1));
  } else {
    return false;
  }
  ListExpressions();
  return true;
}

TSelectedState TBindCompExprDesigner::GetSelectedState() const {
  TSelectedState state;
  if (FShowTreeView) {
    // In tree mode only a collection node of type Expressions counts as a leaf. An item node or
    // the entry for all stays false, which keeps AddExprCmd disabled.
    state.FSelectedCollectionIsLeaf = false;
    if (TTreeNode* node = TreeViewCollections->Selected(); node && node->Data()) {
      auto* object = static_cast<TObject*>(node->Data());
      if (auto* collection = dynamic_cast<TCollection*>(object)) {
        state.FSelectedCollection = collection;
        for (const TBindCompDesignExpressionCollection& c : FExpressionCollections)
          if (c.Collection == collection) {
            state.FSelectedCollectionIsLeaf = c.CollectionType == skarrow::TBindCompDesignerCollectionType::Expressions;
            break;
          }
      } else if (auto* item = dynamic_cast<TCollectionItem*>(object)) {
        state.FSelectedCollectionItem = item;
        state.FSelectedCollection = item->Collection();
      }
    }
  } else if (FShowListBox && ListBoxCollections->ItemIndex() >= 0) {
    state.FSelectedCollection =
        static_cast<TCollection*>(ListBoxCollections->Items().Objects(ListBoxCollections->ItemIndex()));
  } else if (FExpressionCollections.size() == 1) {
    state.FSelectedCollection = FExpressionCollections.front().Collection;
  }
  if (TListItem* row = ListView1->Selected())
    state.FSelectedExpressionCollectionItem = static_cast<TCollectionItem*>(row->Data());
  state.FSelectedCollectionOwnerItem = OwnerItemOf(state.FSelectedCollection);
  return state;
}

// Tests whether the expression lies at any depth under the selection. A selected item is tried
// first, because GetSelectedState then also fills in its collection, and testing that would let in
// the item's siblings.
bool TBindCompExprDesigner::IsListed(const TBindCompDesignExpression& Expression, const TSelectedState& State) const {
  if (State.FSelectedCollectionItem) {
    for (TCollectionItem* item = Expression.CollectionItem; item; item = OwnerItemOf(item->Collection()))
      if (item == State.FSelectedCollectionItem) return true;
    return false;
  }
  if (State.FSelectedCollection) {
    if (!Expression.CollectionItem) return false;
    for (TCollection* c = Expression.CollectionItem->Collection(); c;) {
      if (c == State.FSelectedCollection) return true;
      TCollectionItem* owner = OwnerItemOf(c);
      c = owner ? owner->Collection() : nullptr;
    }
    return false;
  }
  return true;
}

String TBindCompExprDesigner::ItemName(TCollectionItem* Item) const {
  auto found = FItemNames.find(Item);
  return found != FItemNames.end() ? found->second : DisplayNameOrIndex(Item);
}

String TBindCompExprDesigner::CollectionName(TCollection* Collection) const {
  auto found = FCollectionNames.find(Collection);
  return found != FCollectionNames.end() ? found->second : String();
}

// Builds the path from right to left. With item "2" in collection "Columns" owned by item "Grid",
// the steps give "[2]", "Columns[2]", then "Grid.Columns[2]": a dot goes in only where the part to
// the right is not bracketed.
String TBindCompExprDesigner::RowCaption(const TBindCompDesignExpression& Expression,
                                         const TSelectedState& State) const {
  String path;
  bool rightBracketed = true;  // nothing to the right yet: no dot
  const auto prepend = [&](const String& Name) {
    const bool bracketed = IsIndexName(Name);
    path = (bracketed ? u"[" + Name + u"]" : Name) + (rightBracketed ? String() : String(u".")) + path;
    rightBracketed = bracketed;
  };
  for (TCollectionItem* item = Expression.CollectionItem; item;) {
    prepend(ItemName(item));
    if (item == State.FSelectedCollectionItem) break;
    TCollection* collection = item->Collection();
    // Prepended before the test, so a selected collection's own name heads the path, as a selected
    // item's name does above.
    prepend(CollectionName(collection));
    if (collection == State.FSelectedCollection) break;
    item = OwnerItemOf(collection);
  }
  return path;
}

void TBindCompExprDesigner::ListExpressions() {
  ++FStateLock;
  TListItems& rows = ListView1->Items();
  rows.BeginUpdate();
  rtl::TScopeExit endUpdate([&] {
    rows.EndUpdate();
    --FStateLock;
  });
  const TSelectedState state = GetSelectedState();
  // The captions array has four entries, so a fifth column must go before the loop below indexes
  // it by column.
  if (ListView1->Columns().Count() == 5) ListView1->Columns().Delete(4);
  rows.Clear();
  // Keyed by row pointers, which Clear has just made stale.
  FExpressionDictionary.clear();
  const String captions[] = {sCaptionName, sCaptionControl, sCaptionSource, sCaptionOperation};
  for (Integer i = 0; i < ListView1->Columns().Count(); ++i) ListView1->Columns().Items(i)->SetCaption(captions[i]);
  // Indexed by AssignKind, so the order is fixed: 0 to source, 1 to control, 2 both ways. A value
  // of 3 or more leaves the cell empty.
  static const String* const operations[] = {&sAssignToSource, &sAssignToControl, &sAssignBidirectional};
  for (const TBindCompDesignExpression& e : FExpressions) {
    if (!IsListed(e, state)) continue;
    TListItem* row = rows.Add();
    row->SetImageIndex(-1);
    row->SetData(e.CollectionItem);
    row->SetCaption(RowCaption(e, state));
    row->SubItems().Add(e.ControlScope + u", " + e.ControlExpression);
    row->SubItems().Add(e.SourceScope + u", " + e.SourceExpression);
    row->SubItems().Add(e.AssignKind < 3 ? *operations[e.AssignKind] : String());
    FExpressionDictionary.emplace(row, e);
  }
}

}  // namespace wirebench
