/*
 * Enlarges a container so that absolutely positioned elements inside it no longer stick out. The
 * entry points for a range, for the selection and for a resized container gather elements and hand
 * them to one pass that picks the outermost ones; each of these goes through
 * GrowContainerToFitElement, which sets the busy flag around the real work in GrowToFit. With
 * Recurse the growth goes on outward, container by container, at most until the body or a
 * container that is not absolutely positioned.
 */
#include <algorithm>

#include "html/designer/htmlutil.h"
#include "platform/browser/style.h"
#include "platform/rtl/scopeguard.h"

namespace markdesk {

using browser::HTMLStyle;

namespace {

// Set while a container grows: the resize events growing fires must not
// grow containers again.
bool GrowBusy = false;

void GrowToFit(Element* Container, Element* AElement, bool Recurse, const TIsDropContainerProc& IsDropContainer) {
  if (!IsAbsoluteElement(AElement)) return;
  bool supportsGrid = false;
  // Without a given container the nearest drop container is looked up; the body is not grown when
  // it is found this way.
  if (Container == nullptr) {
    Container = GetParentDropContainer(AElement, supportsGrid, IsDropContainer);
    if (Container == nullptr || IsBody(Container)) return;
  }
  TRect e;
  TRect c;
  CalcElementRect(AElement, e);
  CalcElementRect(Container, c);
  if (e.Right <= c.Right && e.Bottom <= c.Bottom && e.Left >= c.Left && e.Top >= c.Top) return;
  HTMLStyle container(*Container);
  if (e.Right > c.Right) {
    container.setPixelWidth(e.Right - c.Left);
    // c follows each change, since the left and top steps work out their sizes from it. Container
    // 100 to 300, element 80 to 350: the width becomes 250 and c.Right 350; then dx is 20, the
    // left edge goes to 80 and the width to 350 + 20 - 100 = 270.
    c.Right = e.Right;
    FireResizeEvent(Container);
  }
  if (e.Bottom > c.Bottom) {
    container.setPixelHeight(e.Bottom - c.Top);
    c.Bottom = e.Bottom;
    FireResizeEvent(Container);
  }
  const bool absolute = IsAbsoluteElement(Container);
  // Only a positioned container can move: it moves out by the overlap, and
  // the element moves in by as much, so that it keeps its place on the page.
  if (absolute && e.Left < c.Left) {
    const Integer dx = c.Left - e.Left;
    container.setPixelLeft(container.pixelLeft() - dx);
    container.setPixelWidth(c.Right + dx - c.Left);
    FireResizeEvent(Container);
    HTMLStyle element(*AElement);
    element.setPosLeft(element.posLeft() + dx);
  }
  if (absolute && e.Top < c.Top) {
    const Integer dy = c.Top - e.Top;
    container.setPixelTop(container.pixelTop() - dy);
    container.setPixelHeight(c.Bottom + dy - c.Top);
    FireResizeEvent(Container);
    HTMLStyle element(*AElement);
    element.setPosTop(element.posTop() + dy);
  }
  if (Recurse && absolute) {
    Element* outer = GetParentDropContainer(Container, supportsGrid, IsDropContainer);
    // The container may have changed size and now stick out of its own container, so it takes the
    // element's part.
    if (outer != nullptr && !IsBody(outer)) GrowToFit(outer, Container, Recurse, IsDropContainer);
  }
}

}  // namespace

void GrowContainerToFitElement(Element* Container, Element* AElement, bool Recurse,
                               const TIsDropContainerProc& IsDropContainer) {
  // A nested call leaves before the guard is made, so it cannot clear the flag of the outer one.
  if (GrowBusy) return;
  GrowBusy = true;
  TScopeExit done([] { GrowBusy = false; });
  GrowToFit(Container, AElement, Recurse, IsDropContainer);
}

namespace {

// One pass over the elements finds those that stick out furthest; only they
// can make the container grow.
void GrowToFitElements(Element* Container, const std::vector<Element*>& Elements, bool Recurse,
                       const TIsDropContainerProc& IsDropContainer) {
  // The flag is only tested here: setting it would make the calls to GrowContainerToFitElement
  // below return at once.
  if (GrowBusy) return;
  Element* right = nullptr;
  Element* bottom = nullptr;
  Element* top = nullptr;
  Element* left = nullptr;
  TRect rightRect, bottomRect, topRect, leftRect;
  for (Element* e : Elements) {
    if (!IsAbsoluteElement(e)) continue;
    TRect r;
    CalcElementRect(e, r);
    if (right == nullptr || r.Right > rightRect.Right) right = e, rightRect = r;
    if (bottom == nullptr || r.Bottom > bottomRect.Bottom) bottom = e, bottomRect = r;
    if (top == nullptr || r.Top < topRect.Top) top = e, topRect = r;
    if (left == nullptr || r.Left < leftRect.Left) left = e, leftRect = r;
  }
  std::vector<Element*> done;
  // One element may be outermost on several sides, as in a corner; GrowToFit looks at all four
  // sides in one call, so once is enough.
  for (Element* e : {bottom, right, left, top}) {
    if (e == nullptr || std::find(done.begin(), done.end(), e) != done.end()) continue;
    done.push_back(e);
    GrowContainerToFitElement(Container, e, Recurse, IsDropContainer);
  }
}

}  // namespace

void GrowContainerToFitRange(Element* Container, HTMLControlRange& ControlRange, bool Recurse,
                             const TIsDropContainerProc& IsDropContainer) {
  std::vector<Element*> elements;
  for (Integer i = 0; i < ControlRange.length(); ++i) elements.push_back(ControlRange.item(i));
  GrowToFitElements(Container, elements, Recurse, IsDropContainer);
}

void GrowContainerToFitSelected(TWebBrowserEx& WebBrowserEx, Element* Container,
                                const TIsDropContainerProc& IsDropContainer) {
  const browser::Document* doc = WebBrowserEx.GetActiveDocument();
  if (doc != nullptr) GrowToFitElements(Container, doc->SelectedControls(), true, IsDropContainer);
}

void GrowContainerAfterResize(Element* Container, const TIsDropContainerProc& IsDropContainer) {
  if (GrowBusy) return;
  auto range = HTMLControlRange::Create(*Container->OwnerDocument()->Body());
  for (Element* e : Container->all()) {
    try {
      range->add(*e);
    } catch (const browser::EMarkupError&) {
      // Elements that cannot be selected as objects do not take part.
    }
  }
  // Not recursive: the containers around the resized one keep their size.
  GrowContainerToFitRange(Container, *range, false, IsDropContainer);
}

}  // namespace markdesk
