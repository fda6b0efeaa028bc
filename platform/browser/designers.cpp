/*
 * Passes drags and clicks from the browser to the handlers set on a designer. An inactive
 * designer, or one without the handler that would receive the event, leaves it unhandled, and the
 * bool result tells the browser so. A click is first placed in or out of an editable region, then
 * put to OnRegionCanClick, then delivered.
 */
#include "platform/browser/designers.h"

#include "platform/rtl/sysutils.h"

namespace browser {

void TElementDesigner::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  // browser_ is not owned; clearing it on removal keeps IsActive from reading a browser that is
  // gone.
  if (Operation == rtl::opRemove && AComponent == browser_) browser_ = nullptr;
}

// --- THTMLDragDropDesigner ---

bool THTMLDragDropDesigner::Deliver(const TDragEvent& Event, const THTMLEventObj& EventObj, rtl::Integer& dwEffect) {
  if (!IsActive() || !Event) return false;
  Event(this, EventObj, dwEffect);
  return true;
}

bool THTMLDragDropDesigner::DragEnter(const THTMLEventObj& EventObj, rtl::Integer& dwEffect) {
  return Deliver(OnDragEnter, EventObj, dwEffect);
}

bool THTMLDragDropDesigner::DragOver(const THTMLEventObj& EventObj, rtl::Integer& dwEffect) {
  return Deliver(OnDragOver, EventObj, dwEffect);
}

bool THTMLDragDropDesigner::DragLeave(const THTMLEventObj& EventObj) {
  if (!IsActive() || !OnDragLeave) return false;
  OnDragLeave(this, EventObj);
  return true;
}

bool THTMLDragDropDesigner::DragDrop(const THTMLEventObj& EventObj, rtl::Integer& dwEffect) {
  return Deliver(OnDragDrop, EventObj, dwEffect);
}

bool THTMLDragDropDesigner::SetDragCursor(rtl::Integer dwEffect) {
  bool handled = false;
  if (IsActive() && OnSetDragCursor) OnSetDragCursor(this, dwEffect, handled);
  return handled;
}

// --- THTMLRegionDesigner ---

Element* THTMLRegionDesigner::RegionOf(Element* E) {
  for (; E != nullptr; E = E->Parent() != nullptr ? E->Parent()->AsElement() : nullptr) {
    // An absent attribute reads as empty, and " TRUE " counts as true. A "false" does not stop the
    // walk, so the region around such an element is still found.
    if (rtl::SameText(rtl::Trim(E->RawAttribute(u"contenteditable").value_or(String())), u"true")) return E;
  }
  return nullptr;
}

bool THTMLRegionDesigner::Click(const THTMLEventObj& Event) {
  if (!IsActive()) return false;
  Element* region = RegionOf(Event.srcElement);
  if (region == nullptr) {
    bool handled = false;
    if (OnNonEditableClick) OnNonEditableClick(this, Event, handled);
    return handled;
  }
  bool canClick = true;
  if (OnRegionCanClick) OnRegionCanClick(this, Event, canClick, region);
  // An allowed click without OnRegionClick stays unhandled.
  if (!canClick || !OnRegionClick) return false;
  OnRegionClick(this, Event, region);
  return true;
}

}  // namespace browser
