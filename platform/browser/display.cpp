/*
 * Converts points between client and content coordinates and ties shown points to places in the
 * markup. Conversions go through client coordinates: ToGlobal adds the element's content origin,
 * FromGlobal subtracts it. A display pointer keeps its place in a MarkupPointer, while
 * DisplayCaret works on the document's own caret.
 */
#include "platform/browser/display.h"

namespace browser {

namespace {

// Where the content of E starts in client coordinates.
TPoint ContentOrigin(Element* E) {
  if (E == nullptr) throw EMarkupError(u"Content coordinates need an element");
  const ElementBox box(*E);
  const TRect r = box.getBoundingClientRect();
  // With the box at left 100, a border of 2 and a scroll of 30, the origin is 72, so content x 40
  // lies at client x 112.
  return {r.Left + box.clientLeft() - box.scrollLeft(), r.Top + box.clientTop() - box.scrollTop()};
}

TPoint ToGlobal(TPoint Point, CoordSystem System, Element* E) {
  if (System == CoordSystem::Global) return Point;
  const TPoint origin = ContentOrigin(E);
  return {Point.X + origin.X, Point.Y + origin.Y};
}

TPoint FromGlobal(TPoint Point, CoordSystem System, Element* E) {
  if (System == CoordSystem::Global) return Point;
  const TPoint origin = ContentOrigin(E);
  return {Point.X - origin.X, Point.Y - origin.Y};
}

}  // namespace

void DisplayPointer::MoveToPoint(TPoint Point, CoordSystem System, Element* E, unsigned) {
  const TPoint global = ToGlobal(Point, System, E);
  Element* hit = elementFromPoint(doc_, global.X, global.Y);
  // Thrown before place_ is touched, so the pointer stays where it was.
  if (hit == nullptr) throw EMarkupError(u"Nothing is shown at the point");
  Node* container = nullptr;
  std::size_t offset = 0;
  PlaceAtPoint(*hit, global, container, offset);
  place_.MoveTo(*container, offset);
}

void DisplayPointer::MoveToPointer(const DisplayPointer& Other) {
  place_.MoveToPointer(Other.place_);
  gravity_ = Other.gravity_;
}

TPoint DisplayPointer::Location() const {
  place_.RequirePositioned();
  return PointOfPlace(*place_.Container(), place_.Offset());
}

void DisplayCaret::MoveCaretToPointer(const DisplayPointer& Pointer, CaretDirection) {
  Pointer.PositionMarkupPointer(doc_.Caret());
}

void DisplayCaret::MoveDisplayPointerToCaret(DisplayPointer& Pointer) const {
  Pointer.MoveToMarkupPointer(doc_.Caret());
}

TPoint DisplayCaret::GetLocation(bool Translate) const {
  const MarkupPointer& caret = doc_.Caret();
  caret.RequirePositioned();
  const TPoint global = PointOfPlace(*caret.Container(), caret.Offset());
  return Translate ? global : FromGlobal(global, CoordSystem::Content, caret.CurrentScope());
}

TPoint DisplayServices::TransformPoint(TPoint Point, CoordSystem From, CoordSystem To, Element* E) const {
  // E is not read when both systems are Global, so it may be null then.
  return FromGlobal(ToGlobal(Point, From, E), To, E);
}

}  // namespace browser
