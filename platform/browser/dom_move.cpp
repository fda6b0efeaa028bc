// Many children moved at once: one shift of each child list, so that a
// paste of many elements costs as many steps as there are elements.
#include <algorithm>
#include <unordered_set>

#include "platform/browser/dom.h"
#include "platform/browser/markup.h"

namespace browser {

void Document::MoveRange(Node& From, std::size_t First, std::size_t Count, Node& Parent, std::size_t Index) {
  ++changes_;
  auto& source = From.children_;
  std::vector<std::unique_ptr<Node>> moving(
      std::make_move_iterator(source.begin() + static_cast<std::ptrdiff_t>(First)),
      std::make_move_iterator(source.begin() + static_cast<std::ptrdiff_t>(First + Count)));
  source.erase(source.begin() + static_cast<std::ptrdiff_t>(First),
               source.begin() + static_cast<std::ptrdiff_t>(First + Count));
  Renumber(From, First);
  std::unordered_set<const Node*> moved;
  for (auto& n : moving) {
    moved.insert(n.get());
    n->parent_ = &Parent;
  }
  // Elements selected inside what moves leave the selection, as with one
  // node moved.
  std::erase_if(selectedControls_, [&](Element* e) {
    for (const Node* n = e; n != nullptr; n = n->parent_) {
      if (moved.contains(n)) return true;
    }
    return false;
  });
  for (MarkupPointer* p : pointers_) {
    if (p->container_ == &From && p->offset_ > First) p->offset_ -= std::min(p->offset_ - First, Count);
  }
  auto& target = Parent.children_;
  target.insert(target.begin() + static_cast<std::ptrdiff_t>(Index), std::make_move_iterator(moving.begin()),
                std::make_move_iterator(moving.end()));
  Renumber(Parent, Index);
  for (MarkupPointer* p : pointers_) {
    if (p->container_ != &Parent) continue;
    if (p->offset_ > Index || (p->offset_ == Index && p->gravity_ == Gravity::Right)) p->offset_ += Count;
  }
}

}  // namespace browser
