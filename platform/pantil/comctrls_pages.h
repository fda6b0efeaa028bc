// Page controls: a stack of tab sheets of which one, the active page, shows.
#pragma once

#include <vector>

#include "platform/pantil/controls.h"

namespace pantil {

class TPageControl;

// A page of a page control: placing it in a page control (SetPageControl,
// or SetParent with the page control) adds it as the last page.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  // The page control this sheet is a page of; null when none.
  TPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* Value);
  void SetParent(TWinControl* AParent) override;

  // The position among the page control's pages (-1 without one); setting
  // it moves the page there.
  Integer PageIndex() const;
  void SetPageIndex(Integer Value);
  // Whether the page has a tab; a page without one can still be the active
  // page (page controls without visible tabs switch their pages in code).
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool Value);
  // The position among the visible tabs; -1 when the tab is hidden.
  Integer TabIndex() const;

 private:
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
};

using TTabChangingEvent = rtl::TEvent<void(TObject* Sender, bool& AllowChange)>;

// The pages fill the client area; only the active page is visible. Changes
// made in code (ActivePage, ActivePageIndex) run no events; a user's change
// of tab (SimulateTabClick, SelectNextPage) asks OnChanging first, which
// may refuse, and runs OnChange after.
class TPageControl : public TWinControl {
 public:
  // 289 x 193 pixels.
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  Integer PageCount() const { return static_cast<Integer>(pages_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..PageCount-1.
  TTabSheet* Pages(Integer Index) const;

  // Null for none. Setting a page of another control changes nothing.
  TTabSheet* ActivePage() const { return activePage_; }
  void SetActivePage(TTabSheet* Page);
  // -1 for none; an index outside the pages makes none active.
  Integer ActivePageIndex() const;
  void SetActivePageIndex(Integer Value);

  // The next (or previous) page with a visible tab after the active page,
  // wrapping round; null when there is none. With CheckTabVisible false
  // pages without tabs count too.
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  // A user's move to the next or previous tab (Ctrl+Tab).
  void SelectNextPage(bool GoForward);
  // A user clicks the tab at TabIndex (counted among the visible tabs).
  void SimulateTabClick(Integer TabIndex);

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  // OnChanging's verdict; true without a handler.
  virtual bool CanChange();
  // Runs OnChange.
  virtual void Change();

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void MovePage(TTabSheet* Page, Integer Index);
  // A user's change to Page: asks, switches, reports.
  void UserChange(TTabSheet* Page);

  std::vector<TTabSheet*> pages_;
  TTabSheet* activePage_ = nullptr;
};

}  // namespace pantil
