// Many children moved at once: one shift of each child list, so that a
// paste of many elements costs as many steps as there are elements.
#include <algorithm>
#include <unordered_set>

#include "platform/browser/dom.h"
#include "platform/browser/markup.h"
#include "platform/browser/selection.h"

namespace browser {

void Document::MoveRange(Node& From, std::size_t First, std::size_t Count, Node& Parent, std::size_t Index) {
  ++changes_;
  auto& source = From.children_;
  // Content that leaves the page (an undo sends markup moved in back to its
  // container) takes no pointer along: those inside it stay at the place it
  // left, as with a node removed.
  const bool leaving = RootOf(From) == this && RootOf(Parent) != this;
  if (leaving) {
    for (std::size_t i = First; i < First + Count; ++i) selection_->NodeExiting(*source[i]);
  }
  std::vector<std::unique_ptr<Node>> moving = source.TakeRange(First, Count);
  std::unordered_set<const Node*> moved;
  for (auto& n : moving) {
    moved.insert(n.get());
    n->parent_ = &Parent;
  }
  const auto insideMoved = [&](const Node* N) {
    for (; N != nullptr; N = N->parent_) {
      if (moved.contains(N)) return true;
    }
    return false;
  };
  // Elements selected inside what moves leave the selection, as with one
  // node moved.
  const std::size_t selected = selectedControls_.size();
  std::erase_if(selectedControls_, [&](Element* e) { return insideMoved(e); });
  bool caretLeft = false;
  for (MarkupPointer* p : pointers_) {
    if (p->container_ == &From && p->offset_ > First) p->offset_ -= std::min(p->offset_ - First, Count);
    if (leaving && insideMoved(p->container_)) {
      caretLeft = caretLeft || p == caret_.get();
      p->container_ = &From;
      p->offset_ = First;
    }
  }
  Parent.children_.InsertRange(*this, Index, std::move(moving));
  for (MarkupPointer* p : pointers_) {
    if (p->container_ != &Parent) continue;
    if (p->offset_ > Index || (p->offset_ == Index && p->gravity_ == Gravity::Right)) p->offset_ += Count;
  }
  if (caretLeft || selectedControls_.size() != selected) SelectionChanged();
}

}  // namespace browser
