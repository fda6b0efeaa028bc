#include "platform/browser/dom_children.h"

#include <algorithm>
#include <cstring>

#include "platform/browser/dom.h"

namespace browser {

ChildList::~ChildList() {
  std::vector<std::unique_ptr<Node>> owned;
  TakeAll(owned);
}

void ChildList::Shift(std::size_t From, std::size_t To, std::size_t Count) {
  if (Count == 0) return;
  std::memmove(places_.data() + To, places_.data() + From, Count * sizeof(Node*));
  for (std::size_t place = To; place < To + Count; ++place) places_[place]->index_ = place;
}

void ChildList::OpenGap(std::size_t Index, std::size_t Count) {
  if (GapSize() == 0) {
    // An empty gap may stand anywhere: no child moves.
    gapStart_ = gapEnd_ = Index;
  } else if (Index < gapStart_) {
    const std::size_t passed = gapStart_ - Index;
    Shift(Index, gapEnd_ - passed, passed);
    gapStart_ = Index;
    gapEnd_ -= passed;
  } else if (Index > gapStart_) {
    const std::size_t passed = Index - gapStart_;
    Shift(gapEnd_, gapStart_, passed);
    gapStart_ = Index;
    gapEnd_ += passed;
  }
  if (GapSize() >= Count) return;
  // Widened by a share of the list, so that the children after the gap are
  // moved once for that many insertions.
  const std::size_t grow = Count - GapSize() + places_.size() / 8 + 4;
  places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(gapEnd_), grow, nullptr);
  gapEnd_ += grow;
  for (std::size_t place = gapEnd_; place < places_.size(); ++place) places_[place]->index_ = place;
}

void ChildList::Insert(std::size_t Index, std::unique_ptr<Node> Child) {
  OpenGap(Index, 1);
  Child->index_ = gapStart_;
  places_[gapStart_++] = Child.release();
}

void ChildList::Append(std::unique_ptr<Node> Child) {
  if (GapSize() != 0) {
    Insert(size(), std::move(Child));
    return;
  }
  places_.push_back(Child.get());
  Child.release()->index_ = places_.size() - 1;
  gapStart_ = gapEnd_ = places_.size();
}

void ChildList::InsertRange(std::size_t Index, std::vector<std::unique_ptr<Node>> Children) {
  OpenGap(Index, Children.size());
  for (std::unique_ptr<Node>& child : Children) {
    child->index_ = gapStart_;
    places_[gapStart_++] = child.release();
  }
}

std::unique_ptr<Node> ChildList::Take(std::size_t Index) {
  OpenGap(Index, 0);
  return std::unique_ptr<Node>(places_[gapEnd_++]);
}

std::vector<std::unique_ptr<Node>> ChildList::TakeRange(std::size_t First, std::size_t Count) {
  OpenGap(First, 0);
  std::vector<std::unique_ptr<Node>> taken;
  taken.reserve(Count);
  for (std::size_t i = 0; i < Count; ++i) taken.emplace_back(places_[gapEnd_++]);
  return taken;
}

void ChildList::TakeAll(std::vector<std::unique_ptr<Node>>& Into) {
  Into.reserve(Into.size() + size());
  for (std::size_t place = 0; place < places_.size(); ++place) {
    if (place == gapStart_) place = gapEnd_;
    if (place == places_.size()) break;
    Into.emplace_back(places_[place]);
  }
  places_.clear();
  gapStart_ = gapEnd_ = 0;
}

}  // namespace browser
