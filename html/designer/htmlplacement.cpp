/*
 * Turns the browser's current selection into placed elements by writing their position, top and
 * left styles, or by moving a node in the tree. The public functions that edit the page fetch it
 * first and then filter the selected elements with the callbacks they are given. Screen points are
 * converted to container coordinates before they are written as styles. The style and tree changes
 * happen while a named undo unit is in scope, so each call can be undone as one step.
 */
#include "html/designer/htmlplacement.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "platform/browser/selection.h"
#include "platform/browser/style.h"

namespace markdesk {

using browser::HTMLStyle;

namespace {

browser::Document& PageOf(TWebBrowserEx& WebBrowserEx) {
  browser::Document* doc = WebBrowserEx.GetActiveDocument();
  if (doc == nullptr) throw browser::EMarkupError(u"The browser shows no page");
  return *doc;
}

// The elements selected as objects; none for a text selection or a caret.
std::vector<Element*> SelectedElements(browser::Document& Doc) {
  if (Doc.Selection().GetSelectionType() != browser::SelectionType::Control) return {};
  return Doc.SelectedControls();
}

// A place worked out in pixels, held to the places a style holds: a
// pasted arrangement wider than that keeps its order, not its distances.
Integer PixelPlace(double Value) {
  // Clamping comes before the cast because converting a double outside the Integer range is
  // undefined behaviour in C++.
  return static_cast<Integer>(
      std::clamp<double>(Value, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

void PlaceAbsolutely(Element* E, Integer Left, Integer Top) {
  HTMLStyle style(*E);
  style.setPosTop(Top);
  style.setPosLeft(Left);
  style.setPosition(u"absolute");
}

}  // namespace

// Accepts null and answers null, so a walk up the ancestors can feed each result back in and stop
// at the top.
Element* ParentElementOf(const Element* E) {
  return E != nullptr && E->Parent() != nullptr ? E->Parent()->AsElement() : nullptr;
}

std::vector<Element*> TopLevelElements(const std::vector<Element*>& Elements) {
  const std::unordered_set<const Element*> listed(Elements.begin(), Elements.end());
  std::vector<Element*> top;
  for (Element* e : Elements) {
    bool inside = false;
    // The walk starts at the parent, so an element never counts as lying inside itself. With a div
    // and a paragraph within it both listed, the paragraph meets the div and is left out.
    for (const Element* p = ParentElementOf(e); p != nullptr && !inside; p = ParentElementOf(p))
      inside = listed.contains(p);
    if (!inside) top.push_back(e);
  }
  return top;
}

void AbsolutePositionDroppedItems(TWebBrowserEx& WebBrowserEx, Element* Container, TPoint ScreenPoint,
                                  const TIsDropContainerProc& IsDropContainer,
                                  const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition,
                                  const TSnapLeftProc& SnapLeft, const TSnapTopProc& SnapTop) {
  browser::Document& doc = PageOf(WebBrowserEx);
  std::vector<Element*> placed;
  for (Element* e : SelectedElements(doc)) {
    bool grid = false;
    // The callback's grid answer is required by the call but not used here; only elements whose
    // drop container is the one dropped on are placed.
    if (ElementSupportsAbsolutePosition(e) && GetParentDropContainer(e, grid, IsDropContainer) == Container) {
      placed.push_back(e);
    }
  }
  if (placed.empty()) return;
  browser::UndoUnitScope unit(doc, u"AbsolutePositionDroppedItems");
  Integer x = 0;
  Integer y = 0;
  // The first element takes this converted point unsnapped. Each later one starts from the
  // previous snapped place: with a snap to the nearest 10, x runs 13, 40 (from 37), 60 (from 64).
  OffsetFromScreenPos(WebBrowserEx, Container, ScreenPoint.X, ScreenPoint.Y, x, y);
  for (Element* e : placed) {
    PlaceAbsolutely(e, x, y);
    y = SnapTop(y + kCascadeOffset);
    x = SnapLeft(x + kCascadeOffset);
  }
}

void AbsolutePositionPastedItems(TWebBrowserEx& WebBrowserEx, TPoint Point, const TIsDropContainerProc&,
                                 const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition,
                                 const TSnapLeftProc& SnapLeft, const TSnapTopProc& SnapTop) {
  browser::Document& doc = PageOf(WebBrowserEx);
  std::vector<Element*> collected;
  // An element nested in another selected one moves along with it, so giving it a place of its own
  // would break the pasted arrangement.
  for (Element* e : TopLevelElements(SelectedElements(doc))) {
    if (ElementSupportsAbsolutePosition(e)) collected.push_back(e);
  }
  browser::UndoUnitScope unit(doc, u"AbsolutePositionPastedItems");
  double top = std::numeric_limits<double>::max();
  double left = std::numeric_limits<double>::max();
  bool anyAbsolute = false;
  for (Element* e : collected) {
    if (!IsAbsoluteElement(e)) continue;
    anyAbsolute = true;
    // Top and left are minimised separately, so the corner may combine two elements.
    top = std::min(top, HTMLStyle(*e).posTop());
    left = std::min(left, HTMLStyle(*e).posLeft());
  }
  // The group keeps its arrangement; its top-left corner lands on the point.
  if (anyAbsolute) {
    // The shift is fixed before any style changes. For a point at 100, 50 and elements at left 10,
    // top 20 and left 40, top 60, it is 90 and 30, giving 100, 50 and 130, 90 before snapping.
    const double dy = Point.Y - top;
    const double dx = Point.X - left;
    for (Element* e : collected) {
      if (!IsAbsoluteElement(e)) continue;
      const HTMLStyle style(*e);
      PlaceAbsolutely(e, SnapLeft(PixelPlace(style.posLeft() + dx)), SnapTop(PixelPlace(style.posTop() + dy)));
    }
  }
  // Elements that had no absolute position cascade from the same point. The running place stays
  // unsnapped, so rounding does not add up from one to the next.
  Integer x = Point.X;
  Integer y = Point.Y;
  for (Element* e : collected) {
    if (IsAbsoluteElement(e)) continue;
    PlaceAbsolutely(e, SnapLeft(x), SnapTop(y));
    x += kCascadeOffset;
    y += kCascadeOffset;
  }
}

void FlowDroppedItems(TWebBrowserEx& WebBrowserEx, bool ClearPosition,
                      const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition,
                      const TIsDropContainerProc& IsDropContainer) {
  browser::Document& doc = PageOf(WebBrowserEx);
  const std::vector<Element*> selected = SelectedElements(doc);
  if (selected.empty()) return;
  browser::UndoUnitScope unit(doc, u"FlowDroppedItems");
  for (Element* e : selected) {
    if (!ElementSupportsAbsolutePosition(e)) continue;
    HTMLStyle style(*e);
    bool grid = false;
    if (IsDropContainer(e, grid)) {
      // A relative container remains the reference for absolutely positioned children. Its top and
      // left must go, since they would shift it away from its place in the flow.
      style.setPosition(u"relative");
      style.setTop(u"");
      style.setLeft(u"");
    } else {
      style.setPosition(u"");
      if (ClearPosition) {
        style.setTop(u"");
        style.setLeft(u"");
      }
    }
  }
}

void FlowPastedItems(TWebBrowserEx& WebBrowserEx, const TIsDropContainerProc& IsDropContainer,
                     const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition) {
  // The two callbacks are passed in the opposite order to this function's own parameters.
  FlowDroppedItems(WebBrowserEx, true, ElementSupportsAbsolutePosition, IsDropContainer);
}

void ReparentSelectedItem(TWebBrowserEx& WebBrowserEx, Element* AElement, Element* NewParent,
                          const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition) {
  browser::Document& doc = PageOf(WebBrowserEx);
  // Moved on the page, a cell or a row stays in its table.
  if (IsTablePart(AElement)) return;
  Element* parent = NewParent;
  // What is dropped on the body stays inside the page's main form.
  if (IsBody(NewParent)) {
    // Finds the closest main form around the element; without one, the body itself stays the new
    // parent.
    for (Element* e = ParentElementOf(AElement); e != nullptr && !IsBody(e); e = ParentElementOf(e)) {
      if (IsMainForm(e)) {
        parent = e;
        break;
      }
    }
  }
  // An element already in that parent keeps its styles and its place among its siblings.
  if (parent == ParentElementOf(AElement)) return;
  TRect rect;
  // Measured before the move, while the element still stands where the user sees it.
  CalcElementRect(AElement, rect);
  // Its place in the parent it was dropped on: the main form that takes it
  // instead is no positioned element, so it stands where that parent has it.
  const TPoint screen = WebBrowserEx.ClientToScreen(rect.TopLeft());
  Integer x = 0;
  Integer y = 0;
  OffsetFromScreenPos(WebBrowserEx, NewParent, screen.X, screen.Y, x, y);
  browser::UndoUnitScope unit(doc, u"ReparentSelectedItem");
  if (ElementSupportsAbsolutePosition(AElement)) {
    HTMLStyle style(*AElement);
    style.setPosTop(y);
    style.setPosLeft(x);
  }
  doc.MoveNode(*AElement, *parent, parent->ChildCount());
}

}  // namespace markdesk
