// HTMLInsertControl: new markup put into the page of the Design view, at the
// flow insertion point of the selection (a palette snippet executed) or at a
// point inside an element (a palette item dropped), absolutely on the grid
// where the container lays its content out so, else in the flow; one undo
// unit per insertion, the new element selected.
#pragma once

#include "html/designer/htmlutil.h"

namespace markdesk {

// What the insertion needs of the designer frame.
class IHTMLInsertControlAccess {
 public:
  virtual TWebBrowserEx* GetWebBrowserEx1() = 0;
  // One above the highest z-index in use; every call takes a new one.
  virtual Integer NextZIndex() = 0;
  virtual bool IsDropContainer(Element* HTMLElement, bool& SupportsGridLayout) = 0;
  virtual bool ElementSupportsAbsolutePosition(Element* AElement) = 0;
  // The frame's grid snapping (unchanged while snapping is off).
  virtual Integer SnapLeft(Integer X) = 0;
  virtual Integer SnapTop(Integer Y) = 0;

 protected:
  ~IHTMLInsertControlAccess() = default;
};

class THTMLInsertControl {
 public:
  explicit THTMLInsertControl(IHTMLInsertControlAccess& AHTMLInsertControlAccess)
      : FHTMLInsertControlAccess(AHTMLInsertControlAccess) {}
  virtual ~THTMLInsertControl() = default;

  // Inserts HTML where new flow content goes; nothing where the page takes
  // none. Always true; with DoIt false nothing happens.
  virtual bool InsertControl(bool DoIt, const String& HTML);
  // Inserts html at (OffsetX, OffsetY), content coordinates of AElement.
  // With DoIt false only answers whether AElement takes dropped content.
  // False when nothing was inserted (an element that takes no content,
  // markup that holds nothing), so that the palette keeps its selection.
  virtual bool InsertControlAt(bool DoIt, const String& html, Element* AElement, Integer OffsetX, Integer OffsetY);
  // Inserts HTML where new flow content goes, selecting nothing.
  void InsertHtml(const String& HTML);
  // Selected drop containers become relatively positioned, without top and
  // left.
  void ConvertSelectedContainersToRelative();

  bool ElementSupportsAbsolutePosition(Element* AElement) {
    return FHTMLInsertControlAccess.ElementSupportsAbsolutePosition(AElement);
  }
  bool IsDropContainer(Element* HTMLElement, bool& SupportsGridLayout) {
    return FHTMLInsertControlAccess.IsDropContainer(HTMLElement, SupportsGridLayout);
  }

 private:
  TWebBrowserEx& Browser();
  TIsDropContainerProc IsDropContainerProc();

  IHTMLInsertControlAccess& FHTMLInsertControlAccess;
};

}  // namespace markdesk
