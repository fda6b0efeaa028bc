// Display services: places of the document as they are shown. A display
// pointer is a place (kept like a markup pointer, so it follows every change)
// with the line it keeps to; points move between the browser's client
// coordinates and the content of an element; the caret is placed and found
// through them. The geometry is that of layout.h.
#pragma once

#include <memory>

#include "platform/browser/layout.h"
#include "platform/browser/markup.h"

namespace browser {

// Global: the browser control's client area. Content: inside an element's
// border, after its scrolling (the origin is where its content starts).
enum class CoordSystem { Global, Content };
// Where a place at the end of one line and the start of the next is shown.
enum class DisplayGravity { PreviousLine = 1, NextLine = 2 };
enum class CaretDirection { Indeterminate = 0, Same = 1, Backward = 2, Forward = 3 };
// Hit-test option: a point past the end of a line finds the line's end.
inline constexpr unsigned HT_OPT_AllowAfterEOL = 1;

class DisplayPointer {
 public:
  explicit DisplayPointer(Document& Doc) : doc_(Doc), place_(Doc) {}

  bool IsPositioned() const { return place_.IsPositioned(); }
  // The place shown nearest the point; E names the element of Content
  // coordinates (and may be null for Global ones). EMarkupError when no
  // element is shown at the point.
  void MoveToPoint(TPoint Point, CoordSystem System, Element* E, unsigned HitTestOptions);
  void MoveToMarkupPointer(const MarkupPointer& Pointer) { place_.MoveToPointer(Pointer); }
  void MoveToPointer(const DisplayPointer& Other);
  void PositionMarkupPointer(MarkupPointer& Pointer) const { Pointer.MoveToPointer(place_); }

  DisplayGravity GetDisplayGravity() const { return gravity_; }
  void SetDisplayGravity(DisplayGravity Value) { gravity_ = Value; }

  // Shown after Other in reading order (left to right, line by line).
  bool IsRightOf(const DisplayPointer& Other) const { return place_.Compare(Other.place_) > 0; }
  // The point where the place is shown, in client coordinates.
  TPoint Location() const;

 private:
  Document& doc_;
  MarkupPointer place_;
  DisplayGravity gravity_ = DisplayGravity::PreviousLine;
};

// The document's caret, as display services see it.
class DisplayCaret {
 public:
  explicit DisplayCaret(Document& Doc) : doc_(Doc) {}
  // Puts the caret at the pointer's place; its visibility stays as it was,
  // and the page does not scroll. The direction is the caret's own (kept
  // the same by the designer), which this model does not show.
  void MoveCaretToPointer(const DisplayPointer& Pointer, CaretDirection Direction);
  void MoveDisplayPointerToCaret(DisplayPointer& Pointer) const;
  // Where the caret is shown: in client coordinates when Translate is set,
  // else in the content coordinates of the element that holds it.
  TPoint GetLocation(bool Translate) const;

 private:
  Document& doc_;
};

class DisplayServices {
 public:
  explicit DisplayServices(Document& Doc) : doc_(Doc) {}
  std::unique_ptr<DisplayPointer> CreateDisplayPointer() const { return std::make_unique<DisplayPointer>(doc_); }
  // Point from one coordinate system to the other; E names the element of
  // Content coordinates (EMarkupError when it is missing).
  TPoint TransformPoint(TPoint Point, CoordSystem From, CoordSystem To, Element* E) const;
  DisplayCaret GetCaret() const { return DisplayCaret(doc_); }

 private:
  Document& doc_;
};

}  // namespace browser
