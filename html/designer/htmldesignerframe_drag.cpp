// Drags over the page: the Design view's drop target, which the browser asks
// for with each page, and the palette's tools, which the command form's
// drag-and-drop designer hands to the active frame's palette drop target.
#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmlframedrop.h"
#include "html/designer/htmlpalettedrop.h"

namespace markdesk {

namespace {

// Passes the browser's drag events on to the palette drop target, turned into that target's own
// event type, and carries the drop effect in and back out. WireDragDropDesigner creates the target
// on first wiring and then installs the handlers, which use it directly, so wiring has to come
// first. The page's own drop target comes from DropAccess(), which the palette target is also
// built on.
THTMLDragDropEvent DragDropEventOf(const browser::THTMLEventObj& E) {
  return {E.srcElement, E.offsetX, E.offsetY, E.screenX, E.screenY};
}

// The target's events take the effect as a DROPEFFECT word.
template <typename Handler>
void WithEffect(Integer& dwEffect, Handler&& Call) {
  // The handler changes a DWORD copy, since an Integer cannot bind to its reference parameter. The
  // copy is written back only after Call returns, so an exception leaves dwEffect as it was.
  auto effect = static_cast<win::DWORD>(dwEffect);
  Call(effect);
  dwEffect = static_cast<Integer>(effect);
}

}  // namespace

void THTMLBaseFrameWindow::WebBrowserEx1GetDropTarget(rtl::TObject*, const ComPtr<win::IDropTarget>& DropTarget,
                                                      ComPtr<win::IDropTarget>& NewDropTarget) {
  NewDropTarget = DropAccess().GetDropTarget(DropTarget);
}

void THTMLBaseFrameWindow::DragDropDesignerDragEnter(rtl::TObject* Sender, const browser::THTMLEventObj& EventObj,
                                                     Integer& dwEffect) {
  WithEffect(dwEffect, [&](win::DWORD& effect) {
    FPaletteDropTarget->HTMLDragDropDesignerDragEnter(Sender, DragDropEventOf(EventObj), effect);
  });
}

void THTMLBaseFrameWindow::DragDropDesignerDragOver(rtl::TObject* Sender, const browser::THTMLEventObj& EventObj,
                                                    Integer& dwEffect) {
  WithEffect(dwEffect, [&](win::DWORD& effect) {
    FPaletteDropTarget->HTMLDragDropDesignerDragOver(Sender, DragDropEventOf(EventObj), effect);
  });
}

void THTMLBaseFrameWindow::DragDropDesignerDragLeave(rtl::TObject* Sender, const browser::THTMLEventObj& EventObj) {
  // Leaving has no effect to negotiate, so nothing is handed back to the designer.
  FPaletteDropTarget->HTMLDragDropDesignerDragLeave(Sender, DragDropEventOf(EventObj));
}

void THTMLBaseFrameWindow::DragDropDesignerDragDrop(rtl::TObject* Sender, const browser::THTMLEventObj& EventObj,
                                                    Integer& dwEffect) {
  WithEffect(dwEffect, [&](win::DWORD& effect) {
    FPaletteDropTarget->HTMLDragDropDesignerDragDrop(Sender, DragDropEventOf(EventObj), effect);
  });
}

void THTMLBaseFrameWindow::DragDropDesignerSetDragCursor(rtl::TObject* Sender, Integer, bool& Handled) {
  FPaletteDropTarget->HTMLDragDropDesignerSetDragCursor(Sender, Handled);
}

void THTMLBaseFrameWindow::WireDragDropDesigner(browser::THTMLDragDropDesigner& Designer, bool Wire) {
  using Designers = browser::THTMLDragDropDesigner;
  const Designers::TDragEvent enter(this, &THTMLBaseFrameWindow::DragDropDesignerDragEnter);
  // Unwiring does nothing unless OnDragEnter still holds this frame's handler. Another frame may
  // have wired the same designer since, and clearing the events would cut that frame off. One
  // event can stand for the set because they are assigned together.
  if (!Wire && !(Designer.OnDragEnter == enter)) return;
  // The target is made once and survives unwiring, so a later wiring reuses it.
  if (Wire && !FPaletteDropTarget) FPaletteDropTarget = std::make_unique<THTMLEditorPaletteDropTarget>(DropAccess());
  Designer.OnDragEnter = Wire ? enter : nullptr;
  Designer.OnDragOver = Wire ? Designers::TDragEvent(this, &THTMLBaseFrameWindow::DragDropDesignerDragOver) : nullptr;
  Designer.OnDragLeave =
      Wire ? Designers::TDragLeaveEvent(this, &THTMLBaseFrameWindow::DragDropDesignerDragLeave) : nullptr;
  Designer.OnDragDrop = Wire ? Designers::TDragEvent(this, &THTMLBaseFrameWindow::DragDropDesignerDragDrop) : nullptr;
  Designer.OnSetDragCursor =
      Wire ? Designers::TSetDragCursorEvent(this, &THTMLBaseFrameWindow::DragDropDesignerSetDragCursor) : nullptr;
}

}  // namespace markdesk
