// HTMLOleDropTarget: the Design view as a drop target and a drag source.
// Every drag that enters the page is one of four kinds: files (opened in
// the host), a palette item (inserted where it is let go), the page's own
// selected elements (moved: positioned ones follow the mouse live on the
// grid and are moved into the container they are dropped on, flow ones are
// moved as HTML through the browser's own drop; parts of a table stay in
// their table), and anything else, which the browser's own drop target
// takes and the designer positions after. Elements dragged from another
// page's Design view are of the last kind: a copy of them arrives.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "html/designer/htmldropitems.h"
#include "html/designer/htmlutil.h"
#include "platform/browser/textrange.h"
#include "platform/hostkit/core/toolpalette_dragdrop.h"

namespace markdesk {

class THTMLEditorDropTarget;

// Kept by the frame for a drag-move: told of each dragged element and of
// the end of the drop.
struct IHTMLEditorExternalStateBag : rtl::IInterface {
  // The Part gives this interface no GUID; this one is the designer's own.
  static constexpr rtl::TGUID IID = rtl::GUID("{8E2B4F10-5D3C-4A7E-B1F9-0C6A2D4E8B35}");
  using Inherited = rtl::IInterface;
  virtual void AddElement(Element* AElement) = 0;
  virtual void EndDrop() = 0;
  virtual void Reserved() = 0;

 protected:
  ~IHTMLEditorExternalStateBag() = default;
};

// Everything the drop target needs of its frame.
class IHTMLEditorDropAccess {
 public:
  virtual TWebBrowserEx* GetWebBrowserEx1() = 0;
  virtual bool InsertCustomItem(bool DoIt, const ComPtr<IHTMLEditorDropCustomItem>& Item, Element* AElement, Integer X,
                                Integer Y, bool& NotHandled) = 0;
  virtual void ToolSelected() = 0;
  virtual void DisplayFocusRect(Element* AElement) = 0;
  virtual void HideFocusRect() = 0;
  virtual void HideEditFocusRect() = 0;
  virtual bool IsDropContainer(Element* HTMLElement, bool& SupportsGridLayout) = 0;
  virtual bool ElementSupportsAbsolutePosition(Element* AElement) = 0;
  virtual Integer SnapLeft(Integer X) = 0;
  virtual Integer SnapTop(Integer Y) = 0;
  virtual void OnDragEnter() {}
  virtual void OnBeforeDrop(THTMLEditorDropTarget*) {}
  virtual void OnAfterDrop(THTMLEditorDropTarget*) {}
  virtual void OnBeginDragMove() {}
  virtual void OnEndDragMove() {}
  virtual ComPtr<IHTMLEditorExternalStateBag> CreateExternalStateBag() { return nullptr; }
  virtual bool AllowDropAtPoint(TPoint) { return true; }

 protected:
  ~IHTMLEditorDropAccess() = default;
};

// Offered by the data of a drag-move started in a Design view.
struct IHTMLEditorDragMove : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{1C6065A6-667F-4C6A-91B9-249463B4E2B9}");
  using Inherited = rtl::IInterface;
  // The screen point where the drag started.
  virtual TPoint GetStartPos() = 0;
  virtual bool GetDraggingRelative() = 0;
  virtual ComPtr<IHTMLEditorExternalStateBag> GetExternalStateBag() = 0;

 protected:
  ~IHTMLEditorDragMove() = default;
};

// Apart from the palette's snippet item of the same name.
namespace htmloledroptarget {

// The HTML text of a drag-move, as other programs and the browser read it:
// "HTML Format" (UTF-8 behind its header), Unicode text, and text in the
// ANSI code page; each as a global block.
class TSnippletItem : public rtl::TInterfaced<hostkit::IWJEPaletteOleDragItem> {
 public:
  explicit TSnippletItem(const String& Text);
  const String& SnippletText() const { return FSnippletText; }
  win::FORMATETC GetFormatEtc() override;
  bool IsFormatSupported(const win::FORMATETC& Format) override;
  bool GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) override;

 private:
  String FSnippletText;
};

}  // namespace htmloledroptarget

// The data object of a drag-move: the dragged HTML, where the drag started,
// whether it moves flow elements, and the frame's state bag.
class TPaletteControlDataObject : public rtl::TImplements<hostkit::TControlDataObject, IHTMLEditorDragMove> {
 public:
  TPaletteControlDataObject(const ComPtr<hostkit::IWJEPaletteOleDragItem>& OleDragItem, rtl::TObject* ASourceControl,
                            Integer AScreenX, Integer AScreenY, bool ADraggingRelative,
                            const ComPtr<IHTMLEditorExternalStateBag>& AExternalStateBag);
  HResult QueryGetData(const win::FORMATETC& Format) override;
  HResult GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) override;
  TPoint GetStartPos() override { return {FScreenX, FScreenY}; }
  bool GetDraggingRelative() override { return FDraggingRelative; }
  ComPtr<IHTMLEditorExternalStateBag> GetExternalStateBag() override { return FExternalStateBag; }

 private:
  ComPtr<hostkit::IWJEPaletteOleDragItem> FOleDragItem;
  Integer FScreenX;
  Integer FScreenY;
  bool FDraggingRelative;
  ComPtr<IHTMLEditorExternalStateBag> FExternalStateBag;
};

// One dragged element, detached from the page while the mouse is over a
// flow target and put back where it was.
class TDomNodeItem {
 public:
  explicit TDomNodeItem(Element* ANode);
  // True detaches the node, false puts it back; nothing for a node whose
  // parent is dragged too (it goes with its parent).
  void MakeOrphan(bool AOrphan);
  void Reparent(Element* AParent);

  Element* FNode;
  browser::Node* FParent;
  // Its place among its parent's children when it was detached.
  std::size_t FIndex = 0;
  bool FParentInList = false;
  bool FOrphaned = false;
};

enum TDomNodeControlRange { rngAll, rngTopLevel };

// The dragged elements.
class TDomNodeList {
 public:
  explicit TDomNodeList(TWebBrowserEx& AWebBrowserEx) : FWebBrowserEx(AWebBrowserEx) {}
  // One item per element, in order; whether each one's parent is listed too
  // is looked up, not compared with every element.
  void Populate(const std::vector<Element*>& ARange);
  void MakeOrphans(bool AOrphan);
  void Reparent(Element* AParent);
  // The elements as a control range (for rngTopLevel those whose parent is
  // not listed); null while they are detached.
  browser::HTMLControlRange* GetControlRange(TDomNodeControlRange RangeType);
  // E is one of the elements or inside one.
  bool IsTargetInRange(Element* E) const;

  Integer Count() const { return static_cast<Integer>(FList.size()); }
  TDomNodeItem& Item(Integer Index) { return *FList[static_cast<std::size_t>(Index)]; }
  bool Orphaned() const { return FOrphaned; }

 private:
  TWebBrowserEx& FWebBrowserEx;
  std::vector<std::unique_ptr<TDomNodeItem>> FList;
  bool FOrphaned = false;
  std::unique_ptr<browser::HTMLControlRange> FControlRange;
  TDomNodeControlRange FLastRangeType = rngAll;
};

// The drop containers of the page while dragging, as the frame sees them.
class TDragMoveContainerRects : public TContainerRects {
 public:
  explicit TDragMoveContainerRects(IHTMLEditorDropAccess& AHTMLEditorDropAccess);
  bool IsDropContainer(Element* HTMLElement, bool& SupportsGridLayout) override {
    return FHTMLEditorDropAccess.IsDropContainer(HTMLElement, SupportsGridLayout);
  }

 private:
  IHTMLEditorDropAccess& FHTMLEditorDropAccess;
};

class THTMLEditorDropTarget : public hostkit::TOpenFileDragTarget {
 public:
  // ADropTarget: the browser control's own drop target, which most calls
  // reach.
  THTMLEditorDropTarget(IHTMLEditorDropAccess& AHTMLEditorDropAccess, const ComPtr<win::IDropTarget>& ADropTarget);
  ~THTMLEditorDropTarget() override;

  HResult DragEnter(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) override;
  HResult DragOver(win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) override;
  HResult DragLeave() override;
  HResult Drop(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) override;

  browser::HTMLControlRange* DragControlRange() {
    return FDomNodeList ? FDomNodeList->GetControlRange(rngAll) : nullptr;
  }
  browser::HTMLTxtRange* DragTextRange() const { return FDragTextRange.get(); }

 protected:
  virtual bool HandleDragEnter(win::IDataObject*, win::DWORD, win::POINTL, win::DWORD&) { return false; }
  virtual void LeaveDragState();
  virtual void EnterDragState(win::IDataObject* DataObject);
  virtual ComPtr<IHTMLEditorDropCustomItem> CreateCustomItem(win::IDataObject*) { return nullptr; }

 private:
  TWebBrowserEx& Browser();
  browser::Document& Page();
  void EnterElement(Element* E);
  void LeaveElement(Element* E);
  void ShowAbsoluteSelectedItems(bool Show);
  Element* GetParentDropContainer(Element* E);
  bool IsOriginalContainer(const Element* E) const { return EqualElements(E, FOriginalContainer); }
  bool IsGridLayoutTarget(Element* E);
  bool CanDragAbsolute(Element* E);
  void UpdateTargetElement(TPoint ScreenPoint, bool& Moved, Element*& Target);
  Element* GetDropElement(TPoint ScreenPoint);
  Element* MainForm();
  void ShowCaret(bool Show);
  void MoveCaret(TPoint ScreenPoint, bool& Moved);
  TPoint AdjustPtDrop(TPoint ScreenPoint);
  void DragMoveSelectedItems(TPoint ScreenPoint);
  void UndoDragMoveSelectedItems();
  // The dragged elements may go to Target where it takes dropped content
  // and they would not land inside themselves.
  bool AcceptsDraggedElements(Element* Target);
  // The dragged elements may be let go over Target: parts of a table only
  // in the container they came from, where they stay in their table.
  bool MayDropDragMoveOn(Element* Target) const { return !FTablePartsDragged || IsOriginalContainer(Target); }
  // The data of a drag-move was taken from this page.
  bool DraggedFromThisPage(win::IDataObject* DataObject);
  // The data is another page's objects, dragged by that page's browser.
  bool ForeignBrowserDrag(win::IDataObject* DataObject);
  // A drag over the page, by what it carries: a palette or custom item, the
  // page's own elements moved, or controls dragged as OLE data.
  void CustomItemDragOver(win::DWORD KeyState, win::POINTL Point, bool Moved, Element* Target, win::DWORD& Effect);
  void DragMoveOver(win::DWORD KeyState, win::POINTL Point, Element* Target, win::DWORD& Effect);
  void ControlsDragOver(win::DWORD KeyState, win::POINTL Point, Element* Target, win::DWORD& Effect);
  void DropDragMove(win::IDataObject* DataObject, win::DWORD KeyState, TPoint Point, win::DWORD& Effect);
  void DropOther(win::IDataObject* DataObject, win::DWORD KeyState, TPoint Point, win::DWORD& Effect);

  bool ElementSupportsAbsolutePosition(Element* E) { return FHTMLEditorDropAccess.ElementSupportsAbsolutePosition(E); }
  bool IsDropContainer(Element* E, bool& SupportsGridLayout) {
    return FHTMLEditorDropAccess.IsDropContainer(E, SupportsGridLayout);
  }
  Integer SnapLeft(Integer X) { return FHTMLEditorDropAccess.SnapLeft(X); }
  Integer SnapTop(Integer Y) { return FHTMLEditorDropAccess.SnapTop(Y); }
  TIsDropContainerProc IsDropContainerProc() { return {this, &THTMLEditorDropTarget::IsDropContainer}; }
  TElementSupportsAbsolutePositionProc SupportsAbsoluteProc() {
    return {this, &THTMLEditorDropTarget::ElementSupportsAbsolutePosition};
  }

  IHTMLEditorDropAccess& FHTMLEditorDropAccess;
  ComPtr<win::IDropTarget> FDropTarget;
  bool FInFileDrop = false;
  bool FInDrag = false;
  bool FInDragMove = false;
  bool FInOleDragControls = false;
  bool FHaveDragMoved = false;
  TPoint FDragMoveStart;
  TPoint FMoveDistance;
  ComPtr<IHTMLEditorDropCustomItem> FCustomItem;
  std::unique_ptr<TDomNodeList> FDomNodeList;
  std::unique_ptr<TDragMoveContainerRects> FDragMoveContainerRects;
  Element* FOriginalContainer = nullptr;
  Element* FDragMoveLastTarget = nullptr;
  bool FDraggingRelative = false;
  // The drag-move carries a part of a table.
  bool FTablePartsDragged = false;
  // Elements dragged from another page (by its Design view or by its
  // browser): they are copied here, never moved.
  bool FForeignDragMove = false;
  std::optional<Element*> FMainForm;  // found on the drag's first need
  ComPtr<IHTMLEditorExternalStateBag> FExternalStateBag;
  std::unique_ptr<browser::HTMLTxtRange> FDragTextRange;
  TPoint FLastptScreen;
};

// Drags the selected elements of the page from the screen point: runs the
// drag loop and returns when it ends.
void BeginOleDrag(TWebBrowserEx& WebBrowserEx, Integer ScreenX, Integer ScreenY, IHTMLEditorDropAccess& DropAccess);

}  // namespace markdesk
