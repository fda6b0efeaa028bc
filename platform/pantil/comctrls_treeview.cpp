/*
 * Keeps a tree of text nodes with their order, expansion and selection. A hidden root node owns
 * the top-level nodes, so parent_ is set for every listed node, while Parent() hides the root and
 * gives null at the top. New nodes go through Place; Delete and Clear report nodes while they
 * still exist, then reset selected_ and topItem_ before freeing them. Selecting a node ends in
 * Select, where OnChanging can refuse it. Whole-tree walks, such as Count and Item, rest on
 * GetNext.
 */
#include "platform/pantil/comctrls_treeview.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace pantil {

namespace {

[[noreturn]] void IndexError(Integer Index) {
  throw ETreeViewError(u"List index out of bounds (%d)", {Index});
}

// A node counts as within itself. A null Node gives false, so callers can pass an empty selection
// or top item unchecked.
bool IsWithin(const TTreeNode* Node, const TTreeNode* Ancestor) {
  for (; Node != nullptr; Node = Node->Parent())
    if (Node == Ancestor) return true;
  return false;
}

}  // namespace

// --- TTreeNode ---

TTreeNode::TTreeNode(TTreeNodes& Owner, TTreeNode* Parent) : owner_(Owner), parent_(Parent) {}

TTreeNode::~TTreeNode() = default;

Integer TTreeNode::Level() const {
  Integer level = 0;
  // Stops below the hidden root: a top-level node has level 0, its child level 1.
  for (const TTreeNode* p = parent_; p != nullptr && p->parent_ != nullptr; p = p->parent_) ++level;
  return level;
}

TTreeNode* TTreeNode::Parent() const {
  return parent_ != nullptr && parent_->parent_ != nullptr ? parent_ : nullptr;
}

TTreeNode* TTreeNode::Item(Integer Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return children_[static_cast<std::size_t>(Index)].get();
}

Integer TTreeNode::Index() const {
  // Reads parent_ unchecked, so this must not be called on the hidden root.
  const auto& siblings = parent_->children_;
  const auto found =
      std::find_if(siblings.begin(), siblings.end(), [this](const auto& node) { return node.get() == this; });
  return static_cast<Integer>(found - siblings.begin());
}

Integer TTreeNode::AbsoluteIndex() const {
  Integer index = 0;
  // Walks the tree from its start, so the cost grows with the node's position.
  for (const TTreeNode* node = owner_.GetFirstNode(); node != this; node = node->GetNext()) ++index;
  return index;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto index = static_cast<std::size_t>(Index()) + 1;
  return index < parent_->children_.size() ? parent_->children_[index].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const Integer index = Index();
  return index > 0 ? parent_->children_[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

// Gives the next node in depth-first order, whether or not branches are expanded: A with children
// A1 and A2, followed by B, yields A, A1, A2, B. After a last child it climbs until an ancestor
// has a next sibling, and reaching the root ends the walk.
TTreeNode* TTreeNode::GetNext() const {
  if (HasChildren()) return getFirstChild();
  for (const TTreeNode* node = this; node->parent_ != nullptr; node = node->parent_)
    if (TTreeNode* sibling = node->GetNextSibling()) return sibling;
  return nullptr;
}

void TTreeNode::SetExpanded(bool Value) {
  // A node without children cannot be expanded; the call is ignored.
  if (Value && !HasChildren()) return;
  expanded_ = Value;
  TCustomTreeView* tree = TreeView();
  // Collapsing would hide a selected descendant, so the selection moves up to this node, unless
  // OnChanging refuses.
  if (!Value && tree->selected_ != this && IsWithin(tree->selected_, this)) tree->Select(this);
}

void TTreeNode::MakeVisible() {
  for (TTreeNode* p = Parent(); p; p = p->Parent()) p->SetExpanded(true);
}

void TTreeNode::Expand(bool Recurse) {
  SetExpanded(true);
  if (Recurse)
    for (auto& child : children_) child->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
  SetExpanded(false);
  if (Recurse)
    for (auto& child : children_) child->Collapse(true);
}

bool TTreeNode::Selected() const {
  return TreeView()->Selected() == this;
}

// Passing false clears the selection only if this node holds it, so another node's selection is
// left alone.
void TTreeNode::SetSelected(bool Value) {
  if (Value)
    TreeView()->SetSelected(this);
  else if (Selected())
    TreeView()->Select(nullptr);
}

void TTreeNode::Delete() {
  owner_.Delete(this);
}

void TTreeNode::DeleteChildren() {
  // Moves a selection from below onto this node first; otherwise Delete would pass it from child
  // to child, with change events each time.
  Collapse(false);
  while (HasChildren()) owner_.Delete(getFirstChild());
  // If OnChanging kept the selection below, Delete may have selected a sibling and thereby
  // expanded this node again.
  expanded_ = false;
}

void TTreeNode::AlphaSort(bool ARecurse) {
  // Equal texts keep their order. Only the owning pointers move, so TTreeNode pointers held
  // elsewhere stay valid.
  std::stable_sort(children_.begin(), children_.end(),
                   [](const auto& a, const auto& b) { return rtl::AnsiCompareStr(a->text_, b->text_) < 0; });
  if (ARecurse)
    for (auto& child : children_) child->AlphaSort(true);
}

TCustomTreeView* TTreeNode::TreeView() const {
  return &owner_.Owner();
}

void TTreeNode::Assign(const rtl::TPersistent& Source) {
  const auto* node = dynamic_cast<const TTreeNode*>(&Source);
  if (node == nullptr) return TPersistent::Assign(Source);
  // Children, expansion and selection are not copied, and Data is copied as a bare pointer that
  // both nodes then share.
  text_ = node->text_;
  data_ = node->data_;
  imageIndex_ = node->imageIndex_;
  selectedIndex_ = node->selectedIndex_;
}

// --- TTreeNodes ---

TTreeNodes::TTreeNodes(TCustomTreeView& Owner) : owner_(Owner), root_(std::make_unique<TTreeNode>(*this, nullptr)) {}

TTreeNodes::~TTreeNodes() = default;

Integer TTreeNodes::Count() const {
  Integer count = 0;
  for (const TTreeNode* node = GetFirstNode(); node != nullptr; node = node->GetNext()) ++count;
  return count;
}

TTreeNode* TTreeNodes::Item(Integer Index) const {
  // Index counts nodes of all levels in GetNext order. Each call walks from the first node, so a
  // loop over all indexes takes quadratic time.
  TTreeNode* node = Index < 0 ? nullptr : GetFirstNode();
  for (Integer i = 0; node != nullptr && i < Index; ++i) node = node->GetNext();
  if (node == nullptr) IndexError(Index);
  return node;
}

TTreeNode* TTreeNodes::GetFirstNode() const {
  return root_->getFirstChild();
}

TTreeNode* TTreeNodes::Place(TTreeNode* Parent, Integer Index, const String& S, void* Ptr) {
  if (&Parent->owner_ != this) throw ETreeViewError(u"Node of another tree");
  auto node = std::make_unique<TTreeNode>(*this, Parent);
  node->text_ = S;
  node->data_ = Ptr;
  TTreeNode* result = node.get();
  // Index must lie in 0..Count; the callers pass 0, the count or a sibling's index.
  Parent->children_.insert(Parent->children_.begin() + Index, std::move(node));
  return result;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const String& S) {
  return AddObject(Sibling, S, nullptr);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const String& S, void* Ptr) {
  // The sibling only names the level: the new node goes to the end of it, not next to the sibling.
  TTreeNode* parent = Sibling != nullptr ? Sibling->parent_ : root_.get();
  return Place(parent, parent->Count(), S, Ptr);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const String& S) {
  return Place(Sibling != nullptr ? Sibling->parent_ : root_.get(), 0, S, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const String& S) {
  return AddChildObject(Parent, S, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const String& S, void* Ptr) {
  TTreeNode* parent = Parent != nullptr ? Parent : root_.get();
  return Place(parent, parent->Count(), S, Ptr);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const String& S) {
  return Place(Parent != nullptr ? Parent : root_.get(), 0, S, nullptr);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const String& S) {
  return InsertObject(Sibling, S, nullptr);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const String& S, void* Ptr) {
  if (Sibling == nullptr) return AddObject(nullptr, S, Ptr);
  // The new node takes the sibling's index and pushes it one place on.
  return Place(Sibling->parent_, Sibling->Index(), S, Ptr);
}

// Reports a node before its children, while the whole branch is still in place for the handler to
// read.
void TTreeNodes::ReportDeletion(TTreeNode* Node) {
  if (owner_.OnDeletion) owner_.OnDeletion(&owner_, Node);
  for (auto& child : Node->children_) ReportDeletion(child.get());
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (Node == nullptr) return;
  if (&Node->owner_ != this || Node == root_.get()) throw ETreeViewError(u"Node of another tree");
  const bool reporting = owner_.Reporting();
  const bool holds_selection = IsWithin(owner_.selected_, Node);
  TTreeNode* next = nullptr;
  if (holds_selection && reporting) {
    // The successor is chosen while the node still has its neighbours: next sibling, then parent,
    // then previous sibling. Deleting the last child thus selects the parent; the previous sibling
    // is used only at the top level.
    next = Node->GetNextSibling();
    if (next == nullptr) next = Node->Parent();
    if (next == nullptr) next = Node->GetPrevSibling();
  }
  if (reporting) ReportDeletion(Node);
  // Both pointers are reset before the erase, which frees the node with its whole branch and would
  // leave them dangling.
  if (holds_selection) owner_.selected_ = nullptr;
  if (IsWithin(owner_.topItem_, Node)) owner_.topItem_ = nullptr;
  auto& siblings = Node->parent_->children_;
  siblings.erase(siblings.begin() + Node->Index());
  // OnChanging may refuse this too, and then nothing is selected.
  if (next != nullptr) owner_.Select(next);
}

void TTreeNodes::Clear() {
  if (owner_.Reporting())
    for (auto& node : root_->children_) ReportDeletion(node.get());
  // Reset directly rather than through Select, so clearing raises no change events.
  owner_.selected_ = nullptr;
  owner_.topItem_ = nullptr;
  root_->children_.clear();
}

void TTreeNodes::EndUpdate() {
  // An EndUpdate without a matching begin is ignored, which keeps the count from going negative.
  if (updateCount_ > 0) --updateCount_;
}

// --- TCustomTreeView ---

TTreeNode* TCustomTreeView::TopItem() const {
  return topItem_ ? topItem_ : items_->root_->getFirstChild();
}

void TCustomTreeView::SetTopItem(TTreeNode* Value) {
  if (Value && &Value->owner_ != items_.get()) throw ETreeViewError(u"Node of another tree");
  if (Value) Value->MakeVisible();
  topItem_ = Value;
}

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TTreeNodes>(*this)) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
}

TCustomTreeView::~TCustomTreeView() {
  Destroying();
  // Clear may call OnDeletion and writes to the view's own fields, so it runs while they still
  // exist.
  items_->Clear();
  SetImages(nullptr);
  SetStateImages(nullptr);
}

void TCustomTreeView::SetSelected(TTreeNode* Value) {
  if (Value != nullptr && &Value->Owner() != items_.get()) throw ETreeViewError(u"Node of another tree");
  Select(Value);
}

void TCustomTreeView::Select(TTreeNode* Node) {
  // Selecting the current node again raises no events.
  if (Node == selected_) return;
  bool allow = true;
  // Asked before anything changes, so a refusal leaves both selection and expansion as they were.
  if (Reporting() && OnChanging) OnChanging(this, Node, allow);
  if (!allow) return;
  // Opens every ancestor, so that the selected node does not lie in a collapsed branch.
  for (TTreeNode* p = Node != nullptr ? Node->Parent() : nullptr; p != nullptr; p = p->Parent()) p->expanded_ = true;
  selected_ = Node;
  if (Reporting() && OnChange) OnChange(this, Node);
}

void TCustomTreeView::SetImages(TCustomImageList* Value) {
  SetLinkedComponent(images_, Value);
}

void TCustomTreeView::SetStateImages(TCustomImageList* Value) {
  SetLinkedComponent(stateImages_, Value);
}

void TCustomTreeView::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // Tested separately, because one image list may serve as both.
  if (Operation == rtl::opRemove && AComponent == images_) images_ = nullptr;
  if (Operation == rtl::opRemove && AComponent == stateImages_) stateImages_ = nullptr;
}

void TCustomTreeView::AlphaSort(bool ARecurse) {
  items_->root_->AlphaSort(ARecurse);
}

void TCustomTreeView::FullExpand() {
  for (auto& node : items_->root_->children_) node->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  // Each top-level node collapses before its descendants, so a deep selection jumps to the top in
  // one step instead of climbing level by level.
  for (auto& node : items_->root_->children_) node->Collapse(true);
}

}  // namespace pantil
