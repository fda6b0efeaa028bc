// HTMLUtil: the toolbox every editing operation of the Design view uses on
// the live page of the browser control: questions about elements, points
// between screen, client and element coordinates, containers grown around
// their absolutely positioned children, where new flow content goes, the drop
// containers of the page for hit tests while dragging, and link and image
// addresses made relative to the page.
#pragma once

#include <memory>
#include <vector>

#include "platform/browser/display.h"
#include "platform/browser/elements.h"
#include "platform/browser/layout.h"
#include "platform/browser/webbrowser.h"
#include "platform/rtl/events.h"

namespace markdesk {

using namespace rtl;
using browser::Element;
using browser::HTMLControlRange;
using browser::MarkupPointer;
using browser::TPoint;
using browser::TRect;
using browser::TWebBrowserEx;

// Whether an element accepts dropped or pasted children and, when it does,
// whether it can hold absolutely positioned ones.
using TIsDropContainerProc = TEvent<bool(Element* HTMLElement, bool& SupportsGridLayout)>;
using TElementSupportsAbsolutePositionProc = TEvent<bool(Element* AElement)>;
using TSnapLeftProc = TEvent<Integer(Integer)>;
using TSnapTopProc = TEvent<Integer(Integer)>;
using TFixAbsoluteUrlPathsFilterProc = TEvent<bool(Element* AELement)>;

// Offered by the browser control's owner (the designer frame): whether new
// flow content is kept inside the page's main form.
class IHTMLDesignerOptions {
 public:
  virtual bool MoveIntoFormTag() = 0;

 protected:
  ~IHTMLDesignerOptions() = default;
};

// Element predicates.
bool EqualElements(const Element* A, const Element* B);
bool IsBody(const Element* E);
bool IsDiv(const Element* E);
bool IsValidDropTarget(TWebBrowserEx& WebBrowserEx, Element* E);
bool HasLayout(Element* E);
bool IsSelectableControl(Element* E);
bool IsHtmlDropContainer(Element* E, bool& SupportsGridLayout);
bool IsHtmlDropContainerSupportingGridLayout(Element* E);
bool IsAbsoluteElement(Element* E);
bool IsMainForm(Element* E);
// An element that only a table holds: a row, a cell, a section, a caption
// or a column. It cannot leave its table, which drops it when read again.
bool IsTablePart(const Element* E);
bool HasGridPositioning(Element* E);
bool IsASPMarkupFileExt(const String& Ext);

// The designer's layout markers (see IsMarkerName): the elements and
// attributes the load gives the page so that it is written back as the user
// wrote it. Markup that leaves its place (pasted, dragged) carries none.
void RemoveMarkerAttributes(Element& E);
// The markers off Root and all it holds: a marker element gives way to its
// content.
void RemoveLayoutMarkers(browser::Document& Doc, Element& Root);

// Geometry, in pixels.
void CalcElementRect(Element* E, TRect& Rect);
void CalcElementClientRect(TWebBrowserEx& WebBrowserEx, Element* E, TRect& Rect);
void CalcElementAbsoluteOffset(Element* E, Element* Container, Integer& X, Integer& Y);
void OffsetFromScreenPos(TWebBrowserEx& WebBrowserEx, Element* E, Integer ScreenX, Integer ScreenY, Integer& X,
                         Integer& Y);
void OffsetFromClientPos(TWebBrowserEx& WebBrowserEx, Element* E, TPoint Point, Integer& X, Integer& Y);
// A point on the screen in the browser control's client coordinates.
TPoint BrowserScreenToClient(TWebBrowserEx& WebBrowserEx, TPoint ScreenPoint);

// Containers grown so that their absolutely positioned children stay inside.
void GrowContainerToFitElement(Element* Container, Element* AElement, bool Recurse,
                               const TIsDropContainerProc& IsDropContainer);
void GrowContainerToFitRange(Element* Container, HTMLControlRange& ControlRange, bool Recurse,
                             const TIsDropContainerProc& IsDropContainer);
void GrowContainerToFitSelected(TWebBrowserEx& WebBrowserEx, Element* Container,
                                const TIsDropContainerProc& IsDropContainer);
void GrowContainerAfterResize(Element* Container, const TIsDropContainerProc& IsDropContainer);
// Fires "onresize" on E. A page in edit mode runs none of its scripts, so
// no handler of the page answers it.
void FireResizeEvent(Element* E);

// Links between elements, kept on their runtime style.
void SetDropContainerElementsParent(Element* E, Element* Parent);
Element* GetDropContainerElementsParent(Element* E);
void SetDropContainerElementOwner(Element* E, Element* Owner);
Element* GetDropContainerElementOwner(Element* E);

// Containers and navigation.
Element* GetParentDropContainer(Element* E, bool& SupportsGridLayout, const TIsDropContainerProc& IsDropContainer);
Element* FindParentControl(TWebBrowserEx& WebBrowserEx, Element* E);
bool NavigateToParent(TWebBrowserEx& WebBrowserEx, Element* E);
bool NavigateToParent(TWebBrowserEx& WebBrowserEx);

// The main form, and where new content goes.
Element* FindMainForm(TWebBrowserEx& WebBrowserEx);
void MoveInsideFormTag(TWebBrowserEx& WebBrowserEx, MarkupPointer& Pointer);
// MainForm is FindMainForm's answer, which a caller asking again and again
// while the page keeps its forms (a drag over it) finds once.
void MoveInsideFormTagIfBetweenFormAndBody(TWebBrowserEx& WebBrowserEx, Element* MainForm, MarkupPointer& Pointer);
void MoveCaretInsideFormTag(TWebBrowserEx& WebBrowserEx, Element* MainForm, bool& Moved);
void GetFlowElementInsertionPoint(TWebBrowserEx& WebBrowserEx, MarkupPointer& Pointer);

// One drop-container candidate.
class TContainerRect {
 public:
  Element* HTMLElement = nullptr;
  TRect Rect;  // browser client coordinates; filled only for targets
  Integer ZIndex = 0;
  bool IsTarget = false;
  void Assign(const TContainerRect& ContainerRect) { *this = ContainerRect; }
};

// The drop-container rectangles of one page, inner containers before outer
// ones and higher z-index before lower, for hit tests while dragging.
class TContainerRects {
 public:
  explicit TContainerRects(TWebBrowserEx& AWebBrowserEx) : WebBrowserEx(AWebBrowserEx) {}
  virtual ~TContainerRects() = default;

  virtual bool IsDropContainer(Element* HTMLElement, bool& SupportsGridLayout);
  // Lists the rectangles of every drop container under the body, leaving out
  // the elements of ExcludeRange (may be null) and everything inside them.
  void Populate(const HTMLControlRange* ExcludeRange);
  Element* ElementFromScreenPos(Integer ScreenX, Integer ScreenY);
  Integer Count() const { return static_cast<Integer>(FList.size()); }
  const TContainerRect& GetRect(Integer I);

 private:
  void ListUnder(Element& E, const std::vector<Element*>& Excluded, std::size_t Depth);
  void AdjustRects();

  TWebBrowserEx& WebBrowserEx;
  std::vector<std::unique_ptr<TContainerRect>> FList;
  Integer FBodyScrollLeft = 0;
  Integer FBodyScrollTop = 0;
  bool FDoNotAdjust = false;
  bool FAdjustingRects = false;
};

// Link and image addresses made relative to the page.
class TFixAbsoluteUrlPaths {
 public:
  // Works on the document's body.
  static bool FixAbsoluteUrlPaths(const String& ABaseUrl, browser::Document& ADocument,
                                  const TFixAbsoluteUrlPathsFilterProc& AFilterProc);
  static bool FixAbsoluteUrlPaths(const String& ABaseUrl, Element& ARootElement,
                                  const TFixAbsoluteUrlPathsFilterProc& AFilterProc);
};

// The address Url, taken as the browser takes an address on the page at
// BaseUrl (an empty base is the root of drive C:), made relative to that
// page; empty when it cannot be (another scheme, server or drive) or need
// not be (it is relative already).
String RelativeUrlPath(const String& BaseUrl, const String& Url);

}  // namespace markdesk
