// The outline drawn around the editable regions that a page marks as
// selected, for designers of other packages that edit regions of a page.
#pragma once

#include "platform/browser/behaviors.h"
#include "platform/browser/designers.h"

namespace markdesk {

using rtl::String;

inline const String sRegionSelectedAttribute = u"kvw:selected";

class TRegionBehavior : public browser::TCustomPaintedBehavior {
 public:
  // The element's "kvw:selected" is "true".
  virtual bool IsSelected() const;

 protected:
  // A black pen two pixels wide over a clear brush.
  void DoCanvasCreated(pantil::TCanvas& Canvas) override;
  // A selected region's box outlined with the pen.
  void DoDraw(pantil::TCanvas& Canvas, const pantil::TRect& Bounds) override;
};

// Answers the region designer's clicks for a designer that edits the regions
// of a page; a plain page has none, so every answer here is "not handled".
class THTMLRegionHandler {
 public:
  virtual ~THTMLRegionHandler() = default;

  void RegionClick(rtl::TObject* Sender, const browser::THTMLEventObj& Event, browser::Element* Region);
  void NonEditableClick(rtl::TObject* Sender, const browser::THTMLEventObj& Event, bool& Handled);
  void RegionCanClick(rtl::TObject* Sender, const browser::THTMLEventObj& Event, bool& CanClick,
                      browser::Element* Region);
  // Binds the designer's click events to this handler, or takes them back
  // when they are this handler's.
  void Wire(browser::THTMLRegionDesigner& Designer, bool On);

 protected:
  virtual void HandleRegionClick(const browser::THTMLEventObj&, browser::Element*) {}
  virtual void HandleNonEditableClick(const browser::THTMLEventObj&, bool&) {}
  virtual bool CanClickRegion(const browser::THTMLEventObj&, browser::Element*) { return false; }
};

}  // namespace markdesk
