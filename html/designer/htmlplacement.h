// Where dropped and pasted elements end up: positioned absolutely at a drop
// point (each next one 24 pixels further right and down), a pasted group
// moved so that its top-left corner lands on a point, turned back into flow
// content, or moved into another container while keeping its place on the
// screen. Each works on the elements selected as objects (those just dropped
// or pasted) and changes styles in an undo unit of its own.
#pragma once

#include <vector>

#include "html/designer/htmlutil.h"

namespace markdesk {

// How far each next element of a drop or paste lands from the one before.
inline constexpr Integer kCascadeOffset = 24;

void AbsolutePositionDroppedItems(TWebBrowserEx& WebBrowserEx, Element* Container, TPoint ScreenPoint,
                                  const TIsDropContainerProc& IsDropContainer,
                                  const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition,
                                  const TSnapLeftProc& SnapLeft, const TSnapTopProc& SnapTop);
// Point in the content coordinates of the container.
void AbsolutePositionPastedItems(TWebBrowserEx& WebBrowserEx, TPoint Point, const TIsDropContainerProc& IsDropContainer,
                                 const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition,
                                 const TSnapLeftProc& SnapLeft, const TSnapTopProc& SnapTop);
void FlowDroppedItems(TWebBrowserEx& WebBrowserEx, bool ClearPosition,
                      const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition,
                      const TIsDropContainerProc& IsDropContainer);
void FlowPastedItems(TWebBrowserEx& WebBrowserEx, const TIsDropContainerProc& IsDropContainer,
                     const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition);
// A cell, a row or another part of a table is left where it is.
void ReparentSelectedItem(TWebBrowserEx& WebBrowserEx, Element* AElement, Element* NewParent,
                          const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition);

// The element E lies in; null for none.
Element* ParentElementOf(const Element* E);

// The elements that lie inside none of the others, in their order; each
// element's ancestors are looked up among the others, never compared with
// every one of them.
std::vector<Element*> TopLevelElements(const std::vector<Element*>& Elements);

}  // namespace markdesk
