/*
 * Takes children over from unique_ptr as raw pointers and hands them back as unique_ptr when they
 * are taken out. Insert, Take and their range forms first bring the gap to the wanted position; a
 * new child then fills the gap's front, and a taken one is swallowed at its end, so its neighbours
 * stay put. A list goes from empty to a tagged only child to a block, and only TakeAll gives a
 * block up. Edits that need the block unfold an only child first, since Held() is null for it.
 */
#include "platform/browser/dom_children.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/browser/dom.h"

namespace browser {

// The only child is held with its lowest bit set, which no node's address has.
static_assert(alignof(Node) > 1);

void ChildList::Shift(std::size_t From, std::size_t To, std::size_t Count) {
  if (Count == 0) return;
  Node** places = Places();
  // The two runs overlap when more children pass than the gap is wide.
  std::memmove(places + To, places + From, Count * sizeof(Node*));
  for (std::size_t place = To; place < To + Count; ++place) places[place]->index_ = place;
}

void ChildList::Unfold(Document& Owner) {
  // One place, in use, with an empty gap behind it; the child's index_ is already 0.
  auto* block = new (Owner.NewBlock(Bytes(1))) Block{1, 1, 1, 1};
  *reinterpret_cast<Node**>(block + 1) = Only();
  slot_ = reinterpret_cast<std::uintptr_t>(block);
}

// An only child must be unfolded before this, or it would be left out of the new block.
void ChildList::Regrow(Document& Owner, std::size_t Capacity, std::size_t Extra) {
  Block* const block = Held();
  const std::size_t places = block != nullptr ? block->places : 0;
  const std::size_t gapEnd = block != nullptr ? block->gapEnd : 0;
  Capacity = std::max(Capacity, places + Extra);
  auto* grown = new (Owner.NewBlock(Bytes(Capacity)))
      Block{static_cast<std::uint32_t>(Capacity), static_cast<std::uint32_t>(places + Extra),
            static_cast<std::uint32_t>(GapStart()), static_cast<std::uint32_t>(gapEnd + Extra)};
  auto** to = reinterpret_cast<Node**>(grown + 1);
  if (block != nullptr) {
    std::memcpy(to, Places(), gapEnd * sizeof(Node*));
    std::memcpy(to + gapEnd + Extra, Places() + gapEnd, (places - gapEnd) * sizeof(Node*));
    // FreeBlock chooses heap or arena by size, so it needs the byte count the block was made with.
    Owner.FreeBlock(block, Bytes(block->capacity));
  }
  std::fill(to + gapEnd, to + gapEnd + Extra, nullptr);
  slot_ = reinterpret_cast<std::uintptr_t>(grown);
  // Children before the gap keep their places; those behind it moved up by Extra.
  for (std::size_t place = gapEnd + Extra; place < places + Extra; ++place) to[place]->index_ = place;
}

void ChildList::MoveGap(std::size_t Index) {
  Block& b = *Held();
  if (GapSize() == 0) {
    // An empty gap may stand anywhere: no child moves.
    b.gapStart = b.gapEnd = static_cast<std::uint32_t>(Index);
  } else if (Index < b.gapStart) {
    // With a gap of places 5 to 7 and Index 3, the children at 3 and 4 go to 6 and 7, and the gap
    // becomes 3 to 5.
    const std::size_t passed = b.gapStart - Index;
    Shift(Index, b.gapEnd - passed, passed);
    b.gapStart = static_cast<std::uint32_t>(Index);
    b.gapEnd -= static_cast<std::uint32_t>(passed);
  } else if (Index > b.gapStart) {
    const std::size_t passed = Index - b.gapStart;
    Shift(b.gapEnd, b.gapStart, passed);
    b.gapStart = static_cast<std::uint32_t>(Index);
    b.gapEnd += static_cast<std::uint32_t>(passed);
  }
}

void ChildList::OpenGap(Document& Owner, std::size_t Index, std::size_t Count) {
  if (IsOnly()) Unfold(Owner);
  if (slot_ == 0) {
    if (Count > 0) Regrow(Owner, 0, Count + 4);
    return;
  }
  MoveGap(Index);
  const Block& b = *Held();
  if (GapSize() >= Count) return;
  // Widened by a share of the list, so that the children after the gap are
  // moved once for that many insertions; the block grows as a vector does.
  const std::size_t grow = Count - GapSize() + b.places / 8 + 4;
  // With 80 places all in use and Count 1, grow is 1 + 10 + 4 = 15, so the capacity doubles to 160
  // and 14 free places remain in the gap after the insertion.
  Regrow(Owner, b.places + grow <= b.capacity ? b.capacity : std::size_t(2) * b.places, grow);
}

void ChildList::Insert(Document& Owner, std::size_t Index, std::unique_ptr<Node> Child) {
  if (slot_ == 0) {
    Append(Owner, std::move(Child));
    return;
  }
  OpenGap(Owner, Index, 1);
  Child->index_ = Held()->gapStart;
  Places()[Held()->gapStart++] = Child.release();
}

void ChildList::Append(Document& Owner, std::unique_ptr<Node> Child) {
  if (slot_ == 0) {
    Child->index_ = 0;
    slot_ = reinterpret_cast<std::uintptr_t>(Child.release()) | 1;
    return;
  }
  if (IsOnly()) Unfold(Owner);
  if (GapSize() != 0) {
    // Moves the gap to the end once; later appends then use it up without moving a child.
    Insert(Owner, size(), std::move(Child));
    return;
  }
  // The gap is empty here, so size() equals places.
  if (Held()->places == Held()->capacity) Regrow(Owner, 2 * size(), 0);
  Block& b = *Held();
  Child->index_ = b.places;
  Places()[b.places++] = Child.release();
  b.gapStart = b.gapEnd = b.places;
}

void ChildList::InsertRange(Document& Owner, std::size_t Index, std::vector<std::unique_ptr<Node>> Children) {
  if (Children.empty()) return;
  OpenGap(Owner, Index, Children.size());
  for (std::unique_ptr<Node>& child : Children) {
    child->index_ = Held()->gapStart;
    Places()[Held()->gapStart++] = child.release();
  }
}

std::unique_ptr<Node> ChildList::Take(std::size_t Index) {
  if (IsOnly()) {
    std::unique_ptr<Node> only(Only());
    slot_ = 0;
    return only;
  }
  MoveGap(Index);
  // The pointer stays behind in the gap, where it no longer counts as a child.
  return std::unique_ptr<Node>(Places()[Held()->gapEnd++]);
}

std::vector<std::unique_ptr<Node>> ChildList::TakeRange(std::size_t First, std::size_t Count) {
  std::vector<std::unique_ptr<Node>> taken;
  if (Count == 0) return taken;
  taken.reserve(Count);
  if (IsOnly()) {
    taken.push_back(Take(0));
    return taken;
  }
  MoveGap(First);
  for (std::size_t i = 0; i < Count; ++i) taken.emplace_back(Places()[Held()->gapEnd++]);
  return taken;
}

void ChildList::TakeAll(Document& Owner, std::vector<std::unique_ptr<Node>>& Into) {
  if (slot_ == 0) return;
  Into.reserve(Into.size() + size());
  if (IsOnly()) {
    Into.push_back(Take(0));
    return;
  }
  Block* const block = Held();
  Node** places = Places();
  for (std::size_t place = 0; place < block->places; ++place) {
    // Jumps over the gap, whose places may hold stale pointers; a gap at the very end leaves
    // nothing after it, hence the second check.
    if (place == block->gapStart) place = block->gapEnd;
    if (place == block->places) break;
    Into.emplace_back(places[place]);
  }
  Owner.FreeBlock(block, Bytes(block->capacity));
  slot_ = 0;
}

void ChildList::Reserve(Document& Owner, std::size_t Count) {
  // One child needs no block.
  if (Count <= 1) return;
  if (IsOnly()) Unfold(Owner);
  if (Count > (Held() != nullptr ? Held()->capacity : 0)) Regrow(Owner, Count, 0);
}

}  // namespace browser
