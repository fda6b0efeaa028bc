// Where the page's elements stand: a deterministic geometry model (its rules
// are written in this folder's README.md, so that every box can be told in
// advance). Boxes are computed on first use after a change of the tree or of
// a runtime style, for the whole page at once; scroll offsets are kept per
// element while the page is shown.
#pragma once

#include <cstddef>

#include "platform/browser/dom.h"
#include "platform/pantil/graphics_geometry.h"

namespace browser {

using pantil::TPoint;
using pantil::TRect;
using pantil::TSize;
using rtl::Integer;

// The browser control's client area: the page is shown in it, and the body
// scrolls what does not fit.
inline constexpr Integer kViewportWidth = 800;
inline constexpr Integer kViewportHeight = 600;

// Elements nested deeper than this below the body are not shown, so that
// laying out a page of any depth stays within the stack.
inline constexpr std::size_t kMaxShownDepth = 512;

// The element has a box of its own that it lays out alone (see the README).
bool HasLayout(const Element& E);

// The geometry of one element, as the browser reports it. An element that is
// not shown (in the head, hidden, outside the document) has an empty box at
// (0, 0) and no offset parent.
class ElementBox {
 public:
  explicit ElementBox(Element& E) : e_(E) {}

  // The border box in the browser's client coordinates: its place on the
  // page less the scroll offsets of every element around it.
  TRect getBoundingClientRect() const;

  // The element whose content the offsets are measured from: the nearest
  // positioned element, table or table cell around it, else the body; none
  // for the body and for elements not shown.
  Element* offsetParent() const;
  Integer offsetLeft() const;
  Integer offsetTop() const;
  Integer offsetWidth() const;
  Integer offsetHeight() const;

  // The border widths, and the size inside them.
  Integer clientLeft() const;
  Integer clientTop() const;
  Integer clientWidth() const;
  Integer clientHeight() const;

  // The size of the content (at least the client size), and how far it is
  // scrolled; set values are held between 0 and the size less the client size.
  Integer scrollWidth() const;
  Integer scrollHeight() const;
  Integer scrollLeft() const;
  Integer scrollTop() const;
  void setScrollLeft(Integer Value);
  void setScrollTop(Integer Value);

  // The element's place in the page's order of elements (the index in the
  // document's all()); -1 outside the document.
  Integer sourceIndex() const;

 private:
  Element& e_;
};

// The innermost element shown at the client point, the one painted last where
// boxes overlap; null outside the client area.
Element* elementFromPoint(const Document& Doc, Integer X, Integer Y);

// The point of the client area where the place (a container and an offset, as
// a markup pointer holds it) is shown: the top of the line, left of the next
// character. Places outside the body are shown at the body's content origin.
TPoint PointOfPlace(const Node& Container, std::size_t Offset);

// The place in Within's content nearest to the client point: in the line
// under it (or the nearest line), before the character the point is left of.
// Within must be shown.
void PlaceAtPoint(Element& Within, TPoint ClientPoint, Node*& Container, std::size_t& Offset);

// Lines belong to the block (or other element with a box of its own) whose
// content they fill; elements of their own inside it have lines of their own.
// The two places are shown on one line of one such element.
bool OnOneLine(const Node& AContainer, std::size_t AOffset, const Node& BContainer, std::size_t BOffset);

// The place at the start (End false: before the first character that takes
// room) or at the end of the text shown on the line where the place is shown;
// false when that line shows no text.
bool PlaceAtLineEdge(const Node& Container, std::size_t Offset, bool End, Node*& EdgeContainer,
                     std::size_t& EdgeOffset);

}  // namespace browser
