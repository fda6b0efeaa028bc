// HTMLPaletteDropTarget: the tool palette's selected tool dragged over the
// page of the Design view. Only HTML snippets may be dropped; they are
// inserted through the frame where they are let go.
#pragma once

#include "html/designer/htmldropitems.h"
#include "html/designer/htmlutil.h"
#include "platform/win/ole2.h"

namespace markdesk {

// What the drag-and-drop designer's events tell of the mouse: the element
// under it, the point in that element's content, and the screen point.
struct THTMLDragDropEvent {
  Element* srcElement = nullptr;
  Integer offsetX = 0;
  Integer offsetY = 0;
  Integer screenX = 0;
  Integer screenY = 0;
};

// What the palette drop needs of the designer frame.
class IHTMLEditorPaletteDropAccess {
 public:
  // The palette's selected tool was used: the palette clears its selection.
  virtual void ToolSelected() = 0;
  virtual bool InsertCustomItem(bool DoIt, const rtl::ComPtr<IHTMLEditorDropCustomItem>& Item, Element* AElement,
                                Integer X, Integer Y, bool& NotHandled) = 0;
  virtual bool AllowDropAtPoint(TPoint ScreenPoint) = 0;

 protected:
  ~IHTMLEditorPaletteDropAccess() = default;
};

// The host palette's selected tool; null when none is selected or no host runs.
rtl::ComPtr<hostkit::IWJEPaletteItem> PaletteSelectedTool();
// The item's snippet markup when it is an HTML snippet.
bool IsHTMLSnipplet(const rtl::ComPtr<hostkit::IWJEPaletteItem>& Item, String* Text = nullptr);

class THTMLEditorPaletteDropTarget {
 public:
  explicit THTMLEditorPaletteDropTarget(IHTMLEditorPaletteDropAccess& AHTMLEditorPaletteDropAccess)
      : FHTMLEditorPaletteDropAccess(AHTMLEditorPaletteDropAccess) {}
  virtual ~THTMLEditorPaletteDropTarget() = default;

  virtual bool DragDropPaletteItem(bool DoIt, const rtl::ComPtr<hostkit::IWJEPaletteItem>& Item,
                                   const THTMLDragDropEvent& EventObj, bool& NotHandled);
  virtual bool CanDragDropPaletteItem(const rtl::ComPtr<hostkit::IWJEPaletteItem>& Item, bool& NotHandled);

  void HTMLDragDropDesignerDragEnter(rtl::TObject* Sender, const THTMLDragDropEvent& EventObj, win::DWORD& dwEffect);
  void HTMLDragDropDesignerDragOver(rtl::TObject* Sender, const THTMLDragDropEvent& EventObj, win::DWORD& dwEffect);
  void HTMLDragDropDesignerDragLeave(rtl::TObject* Sender, const THTMLDragDropEvent& EventObj);
  void HTMLDragDropDesignerDragDrop(rtl::TObject* Sender, const THTMLDragDropEvent& EventObj, win::DWORD& dwEffect);
  void HTMLDragDropDesignerSetDragCursor(rtl::TObject* Sender, bool& CursorSet);

  bool HTMLDragDrop() const { return FHTMLDragDrop; }

 private:
  // Copy when the point is allowed and the snippet would go there, else none.
  win::DWORD DropEffect(const rtl::ComPtr<hostkit::IWJEPaletteItem>& Tool, const THTMLDragDropEvent& EventObj);

  IHTMLEditorPaletteDropAccess& FHTMLEditorPaletteDropAccess;
  bool FHTMLDragDrop = false;
};

}  // namespace markdesk
