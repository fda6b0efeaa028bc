/*
 * Keeps a list of the page's drop containers with their rectangles, so that a screen position can
 * be turned into the container under it. Populate walks the document from the body and notes the
 * scroll offsets the rectangles were measured at; lookups first shift the rectangles by what has
 * been scrolled since. The order of the list is the hit order: higher ZIndex before lower among
 * siblings, nested containers before the one around them.
 */
#include <algorithm>

#include "html/designer/htmlutil.h"
#include "platform/browser/editable.h"
#include "platform/browser/style.h"
#include "platform/rtl/scopeguard.h"

namespace markdesk {

namespace {

bool IsExcluded(const std::vector<Element*>& Sorted, Element* E) {
  return std::binary_search(Sorted.begin(), Sorted.end(), E);
}

TRect Shifted(const TRect& R, Integer DX, Integer DY) {
  return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

}  // namespace

bool TContainerRects::IsDropContainer(Element* HTMLElement, bool& SupportsGridLayout) {
  return IsHtmlDropContainer(HTMLElement, SupportsGridLayout);
}

// The elements left out are sorted once, so that each child is looked up
// among them rather than compared with every one of them.
void TContainerRects::Populate(const HTMLControlRange* ExcludeRange) {
  FList.clear();
  browser::Document* doc = WebBrowserEx.GetActiveDocument();
  Element* body = doc != nullptr ? doc->Body() : nullptr;
  if (body == nullptr) return;
  std::vector<Element*> excluded;
  for (Integer i = 0; ExcludeRange != nullptr && i < ExcludeRange->length(); ++i)
    excluded.push_back(ExcludeRange->item(i));
  std::sort(excluded.begin(), excluded.end());
  ListUnder(*body, excluded, 0);
  const browser::ElementBox box(*body);
  FBodyScrollLeft = box.scrollLeft();
  FBodyScrollTop = box.scrollTop();
}

// Elements nested deeper than the browser shows have no rectangle: the walk
// stops there.
void TContainerRects::ListUnder(Element& E, const std::vector<Element*>& Excluded, std::size_t Depth) {
  if (Depth >= browser::kMaxShownDepth) return;
  Element* linked = GetDropContainerElementsParent(&E);
  Element& source = linked != nullptr ? *linked : E;
  // Children reached through a link may lie inside an element left out: the
  // ones reached from the body cannot, since the walk does not enter those.
  if (linked != nullptr) {
    for (browser::Node* n = linked; n != nullptr; n = n->Parent()) {
      if (n->AsElement() != nullptr && IsExcluded(Excluded, n->AsElement())) return;
    }
  }
  // Marks where the entries under E begin, for the shift at the end.
  const std::size_t first = FList.size();
  std::vector<std::unique_ptr<TContainerRect>> children;
  for (Element* child : source.children()) {
    if (IsExcluded(Excluded, child)) continue;
    auto item = std::make_unique<TContainerRect>();
    item->HTMLElement = child;
    bool supportsGrid = false;
    item->IsTarget =
        IsDropContainer(child, supportsGrid) && browser::GetIsEditableElement(*child, {browser::efAcceptsContent});
    item->ZIndex = browser::HTMLStyle(*child).zIndex();
    if (item->IsTarget) CalcElementRect(child, item->Rect);
    children.push_back(std::move(item));
  }
  // Stable, so that siblings of equal ZIndex stay in the order children() gave.
  std::stable_sort(children.begin(), children.end(),
                   [](const auto& a, const auto& b) { return a->ZIndex > b->ZIndex; });
  for (auto& item : children) {
    // A child that is no target is still walked, since targets may lie inside it.
    ListUnder(*item->HTMLElement, Excluded, Depth + 1);
    if (item->IsTarget) FList.push_back(std::move(item));
  }
  if (linked != nullptr) {
    TRect r;
    CalcElementRect(&E, r);
    // Behind a link, rectangles count from the corner of the linked content: 10, 10 in an element
    // at 200, 100 becomes 210, 110. Nested links add up, since each level shifts what the inner
    // ones have shifted.
    for (std::size_t i = first; i < FList.size(); ++i) FList[i]->Rect = Shifted(FList[i]->Rect, r.Left, r.Top);
  }
}

void TContainerRects::AdjustRects() {
  if (FDoNotAdjust || FAdjustingRects) return;
  FAdjustingRects = true;
  TScopeExit done([this] { FAdjustingRects = false; });
  browser::Document* doc = WebBrowserEx.GetActiveDocument();
  if (doc == nullptr || doc->Body() == nullptr) return;
  const browser::ElementBox body(*doc->Body());
  // Scrolled down from 0 to 30, dy is -30 and the rectangles move up by 30; the new offsets are
  // then stored, so a second call moves nothing.
  const Integer dx = FBodyScrollLeft - body.scrollLeft();
  const Integer dy = FBodyScrollTop - body.scrollTop();
  if (dx == 0 && dy == 0) return;
  for (auto& item : FList) item->Rect = Shifted(item->Rect, dx, dy);
  FBodyScrollLeft = body.scrollLeft();
  FBodyScrollTop = body.scrollTop();
}

Element* TContainerRects::ElementFromScreenPos(Integer ScreenX, Integer ScreenY) {
  AdjustRects();
  const TPoint p = BrowserScreenToClient(WebBrowserEx, {ScreenX, ScreenY});
  for (const auto& item : FList) {
    if (pantil::PtInRect(item->Rect, p)) return item->HTMLElement;
  }
  return nullptr;
}

const TContainerRect& TContainerRects::GetRect(Integer I) {
  AdjustRects();
  // at() throws for an index outside the list; the reference lasts until Populate clears it.
  return *FList.at(static_cast<std::size_t>(I));
}

}  // namespace markdesk
