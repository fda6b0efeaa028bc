/*
 * Answers questions about elements of the live page, converts points between coordinate systems
 * and decides where the selection, the caret and new content go. The helpers at the top serve the
 * rest: ParentElement drives the upward searches, DocumentOf supplies a page that has a body or
 * throws, and OffsetWalk carries a client point into a container. Finding the main form comes
 * before the functions that push a pointer inside it, and GetFlowElementInsertionPoint combines
 * the selection, the caret and that form. Links between elements are stored on the elements'
 * runtime style.
 */
#include "html/designer/htmlutil.h"

#include "html/designer/markup/markernames.h"
#include "platform/browser/editable.h"
#include "platform/browser/style.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

using browser::Adjacency;
using browser::DisplayServices;
using browser::ElementBox;
using browser::HTMLRuntimeStyle;
using browser::HTMLStyle;

namespace {

Element* ParentElement(const Element* E) {
  return E != nullptr && E->Parent() != nullptr ? E->Parent()->AsElement() : nullptr;
}

browser::Document& DocumentOf(TWebBrowserEx& WebBrowserEx) {
  browser::Document* doc = WebBrowserEx.GetActiveDocument();
  // Throwing here lets the callers use the document and its body without testing either for null.
  if (doc == nullptr || doc->Body() == nullptr) throw browser::EMarkupError(u"The browser shows no page");
  return *doc;
}

// Walks from Container up to the body, turning a point of the client area
// into one inside Container's content: every scroll offset on the way is
// added, and the offsets of the container and of absolutely positioned
// elements taken off. With FollowOwners a body that an element of another
// page hosts goes on from that element.
void OffsetWalk(Element* Container, Integer& X, Integer& Y, bool FollowOwners) {
  for (Element* e = Container; e != nullptr;) {
    const ElementBox box(*e);
    X += box.scrollLeft();
    Y += box.scrollTop();
    // Scrolling counts at each step, but offsets count just for the container and absolutely
    // positioned ancestors. With X 100, scrollLeft 10, offsetLeft 30 and clientLeft 2, the
    // container's step gives 100 + 10 - 32 = 78.
    if (e == Container || IsAbsoluteElement(e)) {
      X -= box.offsetLeft() + box.clientLeft();
      Y -= box.offsetTop() + box.clientTop();
    }
    if (IsBody(e)) {
      e = FollowOwners ? GetDropContainerElementOwner(e) : nullptr;
    } else {
      e = ParentElement(e);
    }
  }
}

inline const String kDropContainerParent = u"DropContainerParent";
inline const String kDropContainerOwner = u"DropContainerOwner";

bool IsParentControl(Element* E) {
  // A div or span counts only when it has layout; a table counts without that test.
  return ((E->IsTag(u"div") || E->IsTag(u"span")) && HasLayout(E)) || E->IsTag(u"table");
}

std::unique_ptr<MarkupPointer> PointerAt(browser::Document& Doc, Element& E, Adjacency Where) {
  auto p = std::make_unique<MarkupPointer>(Doc);
  p->MoveAdjacentToElement(E, Where);
  return p;
}

}  // namespace

bool EqualElements(const Element* A, const Element* B) {
  return A == B;
}

bool IsBody(const Element* E) {
  return E != nullptr && E->IsTag(u"body");
}

bool IsDiv(const Element* E) {
  return E != nullptr && E->IsTag(u"div");
}

bool IsTablePart(const Element* E) {
  if (E == nullptr) return false;
  for (const char16_t* tag : {u"tr", u"td", u"th", u"thead", u"tbody", u"tfoot", u"caption", u"col", u"colgroup"}) {
    if (E->IsTag(tag)) return true;
  }
  return false;
}

void RemoveMarkerAttributes(Element& E) {
  // The names are gathered first because removing an attribute changes the list being walked.
  std::vector<String> markers;
  for (const browser::Attribute& a : E.Attributes()) {
    if (IsMarkerName(a.Name())) markers.push_back(a.Name());
  }
  for (const String& name : markers) E.removeAttribute(name);
}

void RemoveLayoutMarkers(browser::Document& Doc, Element& Root) {
  // Markers are gathered before the tree is changed. Root loses its marker attributes but stays in
  // place even if its own tag is a marker name.
  std::vector<Element*> markers;
  std::vector<Element*> pending{&Root};
  while (!pending.empty()) {
    Element* e = pending.back();
    pending.pop_back();
    RemoveMarkerAttributes(*e);
    if (e != &Root && IsMarkerName(e->TagName())) markers.push_back(e);
    for (Element* child : e->children()) pending.push_back(child);
  }
  for (Element* marker : markers) {
    browser::Node& parent = *marker->Parent();
    // The content goes in right behind the marker, so removing the emptied marker leaves it in the
    // same place and order. The parent is looked up at this point because an outer marker, handled
    // earlier, may already have moved this one to a new parent.
    Doc.MoveNodes(*marker, 0, marker->ChildCount(), parent, marker->IndexInParent() + 1);
    Doc.RemoveNode(*marker);
  }
}

bool IsValidDropTarget(TWebBrowserEx&, Element* E) {
  // No element at all is accepted as a target, so a true answer does not mean that E can be used.
  if (E == nullptr) return true;
  for (const char16_t* tag : {u"INPUT", u"SELECT", u"TEXTAREA"}) {
    if (E->IsTag(tag)) return false;
  }
  return !E->IsVoid() && browser::GetIsEditableElement(*E, {browser::efAcceptsContent});
}

bool HasLayout(Element* E) {
  return browser::HTMLCurrentStyle(*E).hasLayout();
}

bool IsSelectableControl(Element* E) {
  // Tables, their sections and their rows are ruled out even with layout; cells are not. E must
  // not be null.
  return HasLayout(E) && !browser::HTMLTable::From(E) && !browser::HTMLTableSection::From(E) &&
         !browser::HTMLTableRow::From(E);
}

bool IsHtmlDropContainer(Element* E, bool& SupportsGridLayout) {
  // SupportsGridLayout is written only when the answer is true. The body is not accepted here;
  // GetParentDropContainer handles it separately.
  if (!(E->IsTag(u"td") || E->IsTag(u"th") || (IsDiv(E) && HasLayout(E)))) return false;
  SupportsGridLayout = IsHtmlDropContainerSupportingGridLayout(E);
  return true;
}

bool IsHtmlDropContainerSupportingGridLayout(Element* E) {
  return !(E->IsTag(u"td") || E->IsTag(u"th"));
}

bool IsAbsoluteElement(Element* E) {
  // The position is read through HTMLStyle, unlike HasLayout, which asks HTMLCurrentStyle.
  return E != nullptr && SameText(HTMLStyle(*E).position(), u"absolute");
}

bool IsMainForm(Element* E) {
  return E != nullptr && E->IsTag(u"form") && !IsAbsoluteElement(E);
}

bool HasGridPositioning(Element* E) {
  return browser::IsGridPositioning(E->getAttribute(u"ms_positioning").value_or(String()));
}

bool IsASPMarkupFileExt(const String& Ext) {
  if (Ext.empty()) return false;
  // The dot is part of the comparison: ".aspx" matches and "aspx" does not.
  for (const char16_t* ext : {u".aspx", u".master", u".ascx", u".ashx", u".asmx", u".asax"}) {
    if (SameFileName(Ext, ext)) return true;
  }
  return false;
}

void CalcElementRect(Element* E, TRect& Rect) {
  Rect = ElementBox(*E).getBoundingClientRect();
}

// Pages here are never shown inside another page's element, so no host
// element's rectangle adds to the body's scrolling.
void CalcElementClientRect(TWebBrowserEx& WebBrowserEx, Element* E, TRect& Rect) {
  CalcElementRect(E, Rect);
  const ElementBox body(*DocumentOf(WebBrowserEx).Body());
  // Adding the body's scrolling to both corners keeps the size: with the body scrolled down by
  // 100, a Top of 20 becomes 120.
  Rect = {Rect.Left + body.scrollLeft(), Rect.Top + body.scrollTop(), Rect.Right + body.scrollLeft(),
          Rect.Bottom + body.scrollTop()};
}

void CalcElementAbsoluteOffset(Element* E, Element* Container, Integer& X, Integer& Y) {
  TRect r;
  CalcElementRect(E, r);
  X = r.Left;
  Y = r.Top;
  // The walk stops at the body here, whereas OffsetFromClientPos goes on through owner links.
  OffsetWalk(Container, X, Y, false);
}

TPoint BrowserScreenToClient(TWebBrowserEx& WebBrowserEx, TPoint ScreenPoint) {
  return WebBrowserEx.ScreenToClient(ScreenPoint);
}

void OffsetFromScreenPos(TWebBrowserEx& WebBrowserEx, Element* E, Integer ScreenX, Integer ScreenY, Integer& X,
                         Integer& Y) {
  const TPoint client = BrowserScreenToClient(WebBrowserEx, {ScreenX, ScreenY});
  // The conversion from client to element coordinates is left to the display services, not to
  // OffsetWalk.
  const TPoint p = DisplayServices(DocumentOf(WebBrowserEx))
                       .TransformPoint(client, browser::CoordSystem::Global, browser::CoordSystem::Content, E);
  X = p.X;
  Y = p.Y;
}

void OffsetFromClientPos(TWebBrowserEx&, Element* E, TPoint Point, Integer& X, Integer& Y) {
  X = Point.X;
  Y = Point.Y;
  OffsetWalk(E, X, Y, true);
}

void FireResizeEvent(Element*) {}

void SetDropContainerElementsParent(Element* E, Element* Parent) {
  HTMLRuntimeStyle(*E).setElementAttribute(kDropContainerParent, Parent);
}

Element* GetDropContainerElementsParent(Element* E) {
  return HTMLRuntimeStyle(*E).getElementAttribute(kDropContainerParent);
}

void SetDropContainerElementOwner(Element* E, Element* Owner) {
  // OffsetWalk reads this link on a body to continue from the owner, so a chain of owners must not
  // lead back to an element already passed.
  HTMLRuntimeStyle(*E).setElementAttribute(kDropContainerOwner, Owner);
}

Element* GetDropContainerElementOwner(Element* E) {
  return HTMLRuntimeStyle(*E).getElementAttribute(kDropContainerOwner);
}

Element* GetParentDropContainer(Element* E, bool& SupportsGridLayout, const TIsDropContainerProc& IsDropContainer) {
  for (Element* e = ParentElement(E); e != nullptr; e = ParentElement(e)) {
    // The search begins above E, and the body ends it as a grid container without IsDropContainer
    // being asked. When null is returned, SupportsGridLayout keeps the caller's value.
    if (IsBody(e)) {
      SupportsGridLayout = true;
      return e;
    }
    // A local flag keeps what a rejected candidate reports from reaching the caller.
    bool supportsGrid = false;
    if (IsDropContainer(e, supportsGrid)) {
      SupportsGridLayout = supportsGrid;
      return e;
    }
  }
  return nullptr;
}

// A body here is never hosted by an element of another page: the walk ends
// there.
Element* FindParentControl(TWebBrowserEx&, Element* E) {
  for (Element* e = ParentElement(E); e != nullptr && !IsBody(e); e = ParentElement(e)) {
    if (IsParentControl(e) && browser::GetIsEditableElement(*e, {browser::efSelectableControl})) return e;
  }
  return nullptr;
}

bool NavigateToParent(TWebBrowserEx& WebBrowserEx, Element* E) {
  if (E == nullptr) return false;
  Element* parent = FindParentControl(WebBrowserEx, E);
  if (parent == nullptr) return false;
  auto range = HTMLControlRange::Create(*DocumentOf(WebBrowserEx).Body());
  range->add(*parent);
  range->select();
  return true;
}

// The current element is the first element selected as an object; a text
// selection or a caret has none.
bool NavigateToParent(TWebBrowserEx& WebBrowserEx) {
  const browser::Document* doc = WebBrowserEx.GetActiveDocument();
  // The document is tested here rather than through DocumentOf, so without a page the answer is
  // false and nothing is thrown.
  Element* current = doc != nullptr && !doc->SelectedControls().empty() ? doc->SelectedControls().front() : nullptr;
  return NavigateToParent(WebBrowserEx, current);
}

Element* FindMainForm(TWebBrowserEx& WebBrowserEx) {
  // The first form that is not absolutely positioned wins, even if others follow.
  for (Element* form : DocumentOf(WebBrowserEx).getElementsByTagName(u"FORM")) {
    if (IsMainForm(form)) return form;
  }
  return nullptr;
}

void MoveInsideFormTag(TWebBrowserEx& WebBrowserEx, MarkupPointer& Pointer) {
  Element* form = FindMainForm(WebBrowserEx);
  if (form == nullptr) return;
  browser::Document& doc = DocumentOf(WebBrowserEx);
  const auto start = PointerAt(doc, *form, Adjacency::AfterBegin);
  const auto end = PointerAt(doc, *form, Adjacency::BeforeEnd);
  // The pointer is clamped to the form's content: one before it goes to its start, one behind it
  // to its end, and one already inside stays.
  if (Pointer.Compare(*start) < 0) {
    Pointer.MoveToPointer(*start);
  } else if (Pointer.Compare(*end) > 0) {
    Pointer.MoveToPointer(*end);
  }
}

void MoveInsideFormTagIfBetweenFormAndBody(TWebBrowserEx& WebBrowserEx, Element* MainForm, MarkupPointer& Pointer) {
  Element* form = MainForm;
  if (form == nullptr) return;
  browser::Document& doc = DocumentOf(WebBrowserEx);
  Element& body = *doc.Body();
  const auto start = PointerAt(doc, *form, Adjacency::AfterBegin);
  const auto end = PointerAt(doc, *form, Adjacency::BeforeEnd);
  if (Pointer.Compare(*start) < 0) {
    const auto bodyStart = PointerAt(doc, body, Adjacency::AfterBegin);
    // One character step from the body's start must reach the form for the pointer to move. If the
    // text "abc" stands before the form, the step ends after "a" and the pointer stays outside.
    bodyStart->MoveUnit(browser::MoveUnitAction::NextChar);
    if (bodyStart->Compare(*PointerAt(doc, *form, Adjacency::BeforeBegin)) >= 0) Pointer.MoveToPointer(*start);
  } else if (Pointer.Compare(*end) > 0) {
    const auto bodyEnd = PointerAt(doc, body, Adjacency::BeforeEnd);
    // The same test from the other side: more than one character step between the form and the
    // body's end leaves the pointer where it is.
    bodyEnd->MoveUnit(browser::MoveUnitAction::PrevChar);
    if (bodyEnd->Compare(*PointerAt(doc, *form, Adjacency::AfterEnd)) <= 0) Pointer.MoveToPointer(*end);
  }
}

void MoveCaretInsideFormTag(TWebBrowserEx& WebBrowserEx, Element* MainForm, bool& Moved) {
  Moved = false;
  browser::Document& doc = DocumentOf(WebBrowserEx);
  const DisplayServices display(doc);
  browser::DisplayCaret caret = display.GetCaret();
  const auto current = display.CreateDisplayPointer();
  caret.MoveDisplayPointerToCaret(*current);
  MarkupPointer place(doc);
  current->PositionMarkupPointer(place);
  // A caret inside any element below the body is left alone, and Moved stays false.
  if (!IsBody(place.CurrentScope())) return;
  MoveInsideFormTagIfBetweenFormAndBody(WebBrowserEx, MainForm, place);
  try {
    const auto target = display.CreateDisplayPointer();
    target->SetDisplayGravity(browser::DisplayGravity::NextLine);
    target->MoveToMarkupPointer(place);
    caret.MoveCaretToPointer(*target, browser::CaretDirection::Same);
    // Moved says that the caret was set, not that its place differs: without a main form it is set
    // again at the same place.
    Moved = true;
  } catch (const Exception&) {
    // The caret stays where it was; the drag goes on.
  }
}

void GetFlowElementInsertionPoint(TWebBrowserEx& WebBrowserEx, MarkupPointer& Pointer) {
  browser::Document& doc = DocumentOf(WebBrowserEx);
  const std::vector<Element*>& selected = doc.SelectedControls();
  const DisplayServices display(doc);
  // The last flow element in display order.
  Element* winner = nullptr;
  std::unique_ptr<browser::DisplayPointer> rightmost;
  for (Element* e : selected) {
    // Absolutely positioned elements are outside the flow, so new flow content cannot be placed by
    // them.
    if (IsAbsoluteElement(e)) continue;
    auto after = display.CreateDisplayPointer();
    after->SetDisplayGravity(browser::DisplayGravity::NextLine);
    after->MoveToMarkupPointer(*PointerAt(doc, *e, Adjacency::AfterEnd));
    // The comparison uses the points behind the elements, so the order in which they were selected
    // does not decide the winner.
    if (rightmost == nullptr || after->IsRightOf(*rightmost)) {
      rightmost = std::move(after);
      winner = e;
    }
  }
  if (winner != nullptr) {
    Pointer.MoveAdjacentToElement(*winner, Adjacency::AfterEnd);
  } else if (!selected.empty()) {
    Element* form = FindMainForm(WebBrowserEx);
    // Reached when the whole selection is absolutely positioned: the content goes to the start of
    // the main form or, without one, of the body.
    Pointer.MoveAdjacentToElement(form != nullptr ? *form : *doc.Body(), Adjacency::AfterBegin);
  } else {
    Pointer.MoveToPointer(doc.Caret());
  }
  auto* options = dynamic_cast<IHTMLDesignerOptions*>(WebBrowserEx.Owner());
  // This comes last so that it corrects the place whichever branch chose it. An owner that does
  // not offer the options leaves the pointer unchanged.
  if (options != nullptr && options->MoveIntoFormTag()) MoveInsideFormTag(WebBrowserEx, Pointer);
}

}  // namespace markdesk
