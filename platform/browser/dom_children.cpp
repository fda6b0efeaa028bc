#include "platform/browser/dom_children.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/browser/dom.h"

namespace browser {

ChildList::~ChildList() {
  std::vector<std::unique_ptr<Node>> owned;
  TakeAll(owned);
}

void ChildList::Shift(std::size_t From, std::size_t To, std::size_t Count) {
  if (Count == 0) return;
  Node** places = Places();
  std::memmove(places + To, places + From, Count * sizeof(Node*));
  for (std::size_t place = To; place < To + Count; ++place) places[place]->index_ = place;
}

void ChildList::Regrow(std::size_t Capacity, std::size_t Extra) {
  const std::size_t places = block_ != nullptr ? block_->places : 0;
  const std::size_t gapEnd = block_ != nullptr ? block_->gapEnd : 0;
  Capacity = std::max(Capacity, places + Extra);
  auto* grown = new (::operator new(sizeof(Block) + Capacity * sizeof(Node*)))
      Block{static_cast<std::uint32_t>(Capacity), static_cast<std::uint32_t>(places + Extra),
            static_cast<std::uint32_t>(GapStart()), static_cast<std::uint32_t>(gapEnd + Extra)};
  auto** to = reinterpret_cast<Node**>(grown + 1);
  if (block_ != nullptr) {
    std::memcpy(to, Places(), gapEnd * sizeof(Node*));
    std::memcpy(to + gapEnd + Extra, Places() + gapEnd, (places - gapEnd) * sizeof(Node*));
    ::operator delete(block_);
  }
  std::fill(to + gapEnd, to + gapEnd + Extra, nullptr);
  block_ = grown;
  for (std::size_t place = gapEnd + Extra; place < places + Extra; ++place) to[place]->index_ = place;
}

void ChildList::OpenGap(std::size_t Index, std::size_t Count) {
  if (block_ == nullptr) {
    if (Count > 0) Regrow(0, Count + 4);
    return;
  }
  Block& b = *block_;
  if (GapSize() == 0) {
    // An empty gap may stand anywhere: no child moves.
    b.gapStart = b.gapEnd = static_cast<std::uint32_t>(Index);
  } else if (Index < b.gapStart) {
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
  if (GapSize() >= Count) return;
  // Widened by a share of the list, so that the children after the gap are
  // moved once for that many insertions; the block grows as a vector does.
  const std::size_t grow = Count - GapSize() + b.places / 8 + 4;
  Regrow(b.places + grow <= b.capacity ? b.capacity : std::size_t(2) * b.places, grow);
}

void ChildList::Insert(std::size_t Index, std::unique_ptr<Node> Child) {
  OpenGap(Index, 1);
  Child->index_ = block_->gapStart;
  Places()[block_->gapStart++] = Child.release();
}

void ChildList::Append(std::unique_ptr<Node> Child) {
  if (block_ != nullptr && GapSize() != 0) {
    Insert(size(), std::move(Child));
    return;
  }
  if (block_ == nullptr || block_->places == block_->capacity) Regrow(std::max<std::size_t>(1, 2 * size()), 0);
  Block& b = *block_;
  Child->index_ = b.places;
  Places()[b.places++] = Child.release();
  b.gapStart = b.gapEnd = b.places;
}

void ChildList::InsertRange(std::size_t Index, std::vector<std::unique_ptr<Node>> Children) {
  OpenGap(Index, Children.size());
  for (std::unique_ptr<Node>& child : Children) {
    child->index_ = block_->gapStart;
    Places()[block_->gapStart++] = child.release();
  }
}

std::unique_ptr<Node> ChildList::Take(std::size_t Index) {
  OpenGap(Index, 0);
  return std::unique_ptr<Node>(Places()[block_->gapEnd++]);
}

std::vector<std::unique_ptr<Node>> ChildList::TakeRange(std::size_t First, std::size_t Count) {
  OpenGap(First, 0);
  std::vector<std::unique_ptr<Node>> taken;
  taken.reserve(Count);
  for (std::size_t i = 0; i < Count; ++i) taken.emplace_back(Places()[block_->gapEnd++]);
  return taken;
}

void ChildList::TakeAll(std::vector<std::unique_ptr<Node>>& Into) {
  if (block_ == nullptr) return;
  Into.reserve(Into.size() + size());
  Node** places = Places();
  for (std::size_t place = 0; place < block_->places; ++place) {
    if (place == block_->gapStart) place = block_->gapEnd;
    if (place == block_->places) break;
    Into.emplace_back(places[place]);
  }
  ::operator delete(block_);
  block_ = nullptr;
}

void ChildList::Reserve(std::size_t Count) {
  if (Count > (block_ != nullptr ? block_->capacity : 0)) Regrow(Count, 0);
}

}  // namespace browser
