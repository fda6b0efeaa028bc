/*
 * Keeps a list of pages inside a container control and shows one of them at a time. A sheet joins
 * or leaves that list through its own SetParent, so reparenting, destruction and SetPageControl
 * share one path. Switching ends in SetActivePage, which moves the visibility; user-driven
 * switches pass through UserChange, which adds the events around it.
 */
#include "platform/pantil/comctrls_pages.h"

#include <algorithm>

#include "platform/pantil/consts.h"

namespace pantil {

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  SetColor(clBtnFace);
  // Only the active page shows.
  SetVisible(false);
  SetAlign(alClient);
}

TTabSheet::~TTabSheet() {
  SetParent(nullptr);
}

void TTabSheet::SetPageControl(TPageControl* Value) {
  SetParent(Value);
}

// The back pointer is cleared before RemovePage and set before InsertPage. Setting the same page
// control again neither re-adds the page nor changes its position.
void TTabSheet::SetParent(TWinControl* AParent) {
  if (pageControl_ && AParent != pageControl_) {
    std::exchange(pageControl_, nullptr)->RemovePage(this);
  }
  TWinControl::SetParent(AParent);
  auto* pageControl = dynamic_cast<TPageControl*>(AParent);
  if (pageControl && pageControl != pageControl_) {
    pageControl_ = pageControl;
    pageControl->InsertPage(this);
  }
}

Integer TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return static_cast<Integer>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(Integer Value) {
  if (pageControl_) pageControl_->MovePage(this, Value);
}

void TTabSheet::SetTabVisible(bool Value) {
  tabVisible_ = Value;
}

Integer TTabSheet::TabIndex() const {
  if (!pageControl_ || !tabVisible_) return -1;
  // Hidden tabs before this one are not counted: with pages A, B (hidden) and C, C gets 1.
  Integer index = 0;
  for (const TTabSheet* page : pageControl_->pages_) {
    if (page == this) break;
    if (page->tabVisible_) ++index;
  }
  return index;
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 289, 193);
}

// Each deleted sheet takes itself out of pages_ through its destructor's SetParent(nullptr), which
// is what ends the loop.
TPageControl::~TPageControl() {
  // The pages leave while the page list still exists.
  Destroying();
  while (!pages_.empty()) delete pages_.back();
}

TTabSheet* TPageControl::Pages(Integer Index) const {
  if (Index < 0 || Index >= PageCount()) throw rtl::EListError(SListIndexError, {Index});
  return pages_[static_cast<size_t>(Index)];
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  if ((Page && Page->PageControl() != this) || Page == activePage_) return;
  TTabSheet* previous = std::exchange(activePage_, Page);
  if (Page) Page->SetVisible(true);
  if (previous) previous->SetVisible(false);
}

Integer TPageControl::ActivePageIndex() const {
  return activePage_ ? activePage_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(Integer Value) {
  SetActivePage(Value >= 0 && Value < PageCount() ? pages_[static_cast<size_t>(Value)] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
  if (pages_.empty()) return nullptr;
  const auto count = PageCount();
  Integer start = static_cast<Integer>(std::find(pages_.begin(), pages_.end(), CurPage) - pages_.begin());
  // For a page not in the list, this makes the first step land on page 0 going forward, or on the
  // last page going backward.
  if (start == count) start = GoForward ? count - 1 : 0;
  // Round the pages once, ending with the current one.
  Integer i = start;
  do {
    // Adding count - 1 steps back without going negative: with 3 pages, 0 becomes (0 + 2) % 3 = 2.
    i = GoForward ? (i + 1) % count : (i + count - 1) % count;
    TTabSheet* page = pages_[static_cast<size_t>(i)];
    if (!CheckTabVisible || page->TabVisible()) return page;
  } while (i != start);
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* page = FindNextPage(activePage_, GoForward, true);
  if (page && page != activePage_) UserChange(page);
}

void TPageControl::SimulateTabClick(Integer TabIndex) {
  SimulateInput([this, TabIndex] {
    for (TTabSheet* page : pages_) {
      if (page->TabIndex() == TabIndex) {
        if (page != activePage_) UserChange(page);
        return;
      }
    }
  });
}

void TPageControl::UserChange(TTabSheet* Page) {
  if (!CanChange()) return;
  SetActivePage(Page);
  Change();
}

bool TPageControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TPageControl::Change() {
  if (OnChange) OnChange(this);
}

// Joining does not activate: the sheet stays hidden until SetActivePage picks it.
void TPageControl::InsertPage(TTabSheet* Page) {
  pages_.push_back(Page);
}

void TPageControl::RemovePage(TTabSheet* Page) {
  // The successor is chosen while Page is still in the list, since the search starts from its
  // position. Removing active C from A, B, C wraps to A.
  TTabSheet* next = nullptr;
  if (Page == activePage_ && !ComponentState().Contains(rtl::csDestroying)) {
    next = FindNextPage(Page, true, true);
    if (next == Page) next = nullptr;
  }
  std::erase(pages_, Page);
  if (Page != activePage_) return;
  activePage_ = nullptr;
  Page->SetVisible(false);
  SetActivePage(next);
}

void TPageControl::MovePage(TTabSheet* Page, Integer Index) {
  std::erase(pages_, Page);
  // The limit is taken after the removal, so moving A to 2 in A, B, C gives B, C, A.
  Index = std::clamp(Index, 0, PageCount());
  pages_.insert(pages_.begin() + Index, Page);
}

}  // namespace pantil
