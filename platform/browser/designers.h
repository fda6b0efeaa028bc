// The element designers: components bound to one browser that take part in
// editing its page while they are active (and a page is there). The browser
// side hands them what the user does (drags over the page, clicks); an
// inactive designer lets it pass.
#pragma once

#include "platform/browser/webbrowser.h"
#include "platform/pantil/graphics_colors.h"

namespace browser {

class TElementDesigner : public rtl::TComponent {
 public:
  using rtl::TComponent::TComponent;

  TWebBrowserEx* Browser() const { return browser_; }
  void SetBrowser(TWebBrowserEx* Value) { SetLinkedComponent(browser_, Value); }
  // As set; IsActive also needs a bound browser holding a complete page.
  bool Active() const { return active_; }
  void SetActive(bool Value) { active_ = Value; }
  bool IsActive() const { return active_ && browser_ != nullptr && browser_->ReadyState() == 4; }

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TWebBrowserEx* browser_ = nullptr;
  bool active_ = false;
};

// Tables edited in place; the colours mark the table and the cell at hand.
class THTMLTableDesigner : public TElementDesigner {
 public:
  using TElementDesigner::TElementDesigner;
  rtl::String TableHighlightColor = u"#0000FF";
  rtl::String CellHighlightColor = u"#0000FF";
};

// Drags over the page: while active each drag event goes to its handler,
// which may change the effect (a DROPEFFECT value) the browser answers.
class THTMLDragDropDesigner : public TElementDesigner {
 public:
  using TDragEvent = rtl::TEvent<void(rtl::TObject* Sender, const THTMLEventObj& EventObj, rtl::Integer& dwEffect)>;
  using TDragLeaveEvent = rtl::TEvent<void(rtl::TObject* Sender, const THTMLEventObj& EventObj)>;
  using TSetDragCursorEvent = rtl::TEvent<void(rtl::TObject* Sender, rtl::Integer dwEffect, bool& Handled)>;
  using TElementDesigner::TElementDesigner;

  TDragEvent OnDragEnter;
  TDragEvent OnDragOver;
  TDragLeaveEvent OnDragLeave;
  TDragEvent OnDragDrop;
  TSetDragCursorEvent OnSetDragCursor;

  // The browser's side: true when the designer handled the event (it is
  // active and has a handler).
  bool DragEnter(const THTMLEventObj& EventObj, rtl::Integer& dwEffect);
  bool DragOver(const THTMLEventObj& EventObj, rtl::Integer& dwEffect);
  bool DragLeave(const THTMLEventObj& EventObj);
  bool DragDrop(const THTMLEventObj& EventObj, rtl::Integer& dwEffect);
  // Whether the handler set the cursor for the effect itself.
  bool SetDragCursor(rtl::Integer dwEffect);

 private:
  bool Deliver(const TDragEvent& Event, const THTMLEventObj& EventObj, rtl::Integer& dwEffect);
};

// Clicks on a page of editable regions: a region is the nearest element
// around the click whose "contenteditable" is "true". A click in one goes to
// OnRegionClick when OnRegionCanClick allows it (it does unless answered);
// a click outside every region goes to OnNonEditableClick.
class THTMLRegionDesigner : public TElementDesigner {
 public:
  using TRegionClickEvent = rtl::TEvent<void(rtl::TObject* Sender, const THTMLEventObj& Event, Element* Region)>;
  using TRegionCanClickEvent =
      rtl::TEvent<void(rtl::TObject* Sender, const THTMLEventObj& Event, bool& CanClick, Element* Region)>;
  using TNonEditableClickEvent = rtl::TEvent<void(rtl::TObject* Sender, const THTMLEventObj& Event, bool& Handled)>;
  using TElementDesigner::TElementDesigner;

  TRegionClickEvent OnRegionClick;
  TRegionCanClickEvent OnRegionCanClick;
  TNonEditableClickEvent OnNonEditableClick;

  // The browser's side: true when the click was handled (the browser then
  // does not act on it).
  bool Click(const THTMLEventObj& Event);
  static Element* RegionOf(Element* E);
};

// Selecting by dragging a rectangle over the page's objects, while active.
class TSelectionDesigner : public TElementDesigner {
 public:
  using TElementDesigner::TElementDesigner;
};

}  // namespace browser
