/*
 * Takes the palette's selected tool through a drag over the page. The handlers ask the palette for
 * the tool afresh and keep only one flag, FHTMLDragDrop: entering with a snippet sets it, dragging
 * over offers an effect only while it stands, and leaving clears it. The effect shown comes from
 * the same DragDropPaletteItem that does the insertion, called with DoIt false, so the frame's
 * answer decides both.
 */
#include "html/designer/htmlpalettedrop.h"

#include "html/designer/htmlsnipplet.h"
#include "platform/hostkit/core/services.h"
#include "platform/pantil/forms.h"

namespace markdesk {

rtl::ComPtr<hostkit::IWJEPaletteItem> PaletteSelectedTool() {
  ComPtr<hostkit::IWQEToolPaletteServices> palette;
  if (!rtl::Supports(hostkit::QuorvanIDEServices, &palette)) return nullptr;
  return palette->GetSelectedTool();
}

bool IsHTMLSnipplet(const rtl::ComPtr<hostkit::IWJEPaletteItem>& Item, String* Text) {
  ComPtr<ISnippletItem> snipplet;
  if (!rtl::Supports(Item, &snipplet)) return false;
  if (Text != nullptr) *Text = snipplet->GetSnippletText();
  return true;
}

bool THTMLEditorPaletteDropTarget::CanDragDropPaletteItem(const rtl::ComPtr<hostkit::IWJEPaletteItem>& Item,
                                                          bool& NotHandled) {
  const bool snipplet = IsHTMLSnipplet(Item);
  // NotHandled is the opposite of the result: a tool that is no snippet gives false with
  // NotHandled true.
  NotHandled = !snipplet;
  return snipplet;
}

bool THTMLEditorPaletteDropTarget::DragDropPaletteItem(bool DoIt, const rtl::ComPtr<hostkit::IWJEPaletteItem>& Item,
                                                       const THTMLDragDropEvent& EventObj, bool& NotHandled) {
  const ComPtr<IHTMLEditorDropCustomItem> item(new TSelectedToolCustomItem(Item));
  return FHTMLEditorPaletteDropAccess.InsertCustomItem(DoIt, item, EventObj.srcElement, EventObj.offsetX,
                                                       EventObj.offsetY, NotHandled);
}

win::DWORD THTMLEditorPaletteDropTarget::DropEffect(const rtl::ComPtr<hostkit::IWJEPaletteItem>& Tool,
                                                    const THTMLDragDropEvent& EventObj) {
  bool notHandled = false;
  // The screen point is asked about first; the trial insertion runs only where the frame allows a
  // drop.
  if (FHTMLEditorPaletteDropAccess.AllowDropAtPoint({EventObj.screenX, EventObj.screenY}) &&
      DragDropPaletteItem(false, Tool, EventObj, notHandled)) {
    return win::DROPEFFECT_COPY;
  }
  return win::DROPEFFECT_NONE;
}

void THTMLEditorPaletteDropTarget::HTMLDragDropDesignerDragEnter(rtl::TObject*, const THTMLDragDropEvent& EventObj,
                                                                 win::DWORD& dwEffect) {
  const ComPtr<hostkit::IWJEPaletteItem> tool = PaletteSelectedTool();
  if (tool && IsHTMLSnipplet(tool)) {
    FHTMLDragDrop = true;
    dwEffect = DropEffect(tool, EventObj);
  } else {
    dwEffect = win::DROPEFFECT_NONE;
  }
}

void THTMLEditorPaletteDropTarget::HTMLDragDropDesignerDragOver(rtl::TObject*, const THTMLDragDropEvent& EventObj,
                                                                win::DWORD& dwEffect) {
  const ComPtr<hostkit::IWJEPaletteItem> tool = PaletteSelectedTool();
  // The snippet test is not repeated here: the flag set on entry stands for it.
  dwEffect = FHTMLDragDrop && tool ? DropEffect(tool, EventObj) : win::DROPEFFECT_NONE;
}

void THTMLEditorPaletteDropTarget::HTMLDragDropDesignerDragLeave(rtl::TObject*, const THTMLDragDropEvent&) {
  FHTMLDragDrop = false;
}

void THTMLEditorPaletteDropTarget::HTMLDragDropDesignerDragDrop(rtl::TObject*, const THTMLDragDropEvent& EventObj,
                                                                win::DWORD& dwEffect) {
  ComPtr<hostkit::IWJEPaletteItem> tool = PaletteSelectedTool();
  if (tool) {
    try {
      bool notHandled = false;
      if (DragDropPaletteItem(true, tool, EventObj, notHandled)) FHTMLEditorPaletteDropAccess.ToolSelected();
    } catch (...) {
      // A failed insertion uses up the tool as well, and the error is shown here instead of
      // reaching the event's caller.
      FHTMLEditorPaletteDropAccess.ToolSelected();
      pantil::Application->HandleException(nullptr);
    }
  }
  // Asked again because ToolSelected makes the palette clear its selection: with no tool left, the
  // effect is none and the flag falls. A refused insertion leaves the snippet selected, so the
  // answer stays copy.
  tool = PaletteSelectedTool();
  if (tool && IsHTMLSnipplet(tool)) {
    dwEffect = win::DROPEFFECT_COPY;
  } else {
    dwEffect = win::DROPEFFECT_NONE;
    FHTMLDragDrop = false;
  }
}

void THTMLEditorPaletteDropTarget::HTMLDragDropDesignerSetDragCursor(rtl::TObject*, bool& CursorSet) {
  ComPtr<hostkit::IWJEPaletteDragCursor> cursor;
  // CursorSet keeps the caller's value when the tool offers no drag cursor.
  if (rtl::Supports(PaletteSelectedTool(), &cursor)) CursorSet = cursor->SetDragCursor();
}

}  // namespace markdesk
