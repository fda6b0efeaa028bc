// What the designer frame answers its editing units: the drop target of
// the Design view, the palette's drops and executed snippets, the insertion
// of new markup and paste, with the frame's grid snapping and z-order.
#pragma once

#include <memory>

#include "html/designer/htmldragdrop.h"
#include "html/designer/htmlinsertcontrol.h"
#include "html/designer/htmlpalettedrop.h"
#include "platform/browser/edithost.h"

namespace markdesk {

class THTMLFrameDropAccess : public IHTMLEditorDropAccess,
                             public IHTMLInsertControlAccess,
                             public IHTMLEditorPaletteDropAccess {
 public:
  // EditHost: the grid the frame snaps to; none: nothing snaps.
  explicit THTMLFrameDropAccess(TWebBrowserEx& AWebBrowserEx, browser::THTMLEditHost* AEditHost = nullptr);
  virtual ~THTMLFrameDropAccess();

  TWebBrowserEx* GetWebBrowserEx1() override { return &FWebBrowserEx; }
  // A palette snippet goes in through InsertControlAt; other items are not
  // handled (and may go where the element takes dropped content).
  bool InsertCustomItem(bool DoIt, const ComPtr<IHTMLEditorDropCustomItem>& Item, Element* AElement, Integer X,
                        Integer Y, bool& NotHandled) override;
  void ToolSelected() override;
  void DisplayFocusRect(Element* AElement) override { FFocusRectElement = AElement; }
  void HideFocusRect() override { FFocusRectElement = nullptr; }
  void HideEditFocusRect() override;
  bool IsDropContainer(Element* HTMLElement, bool& SupportsGridLayout) override {
    return IsHtmlDropContainer(HTMLElement, SupportsGridLayout);
  }
  bool ElementSupportsAbsolutePosition(Element*) override { return true; }
  Integer SnapLeft(Integer X) override;
  Integer SnapTop(Integer Y) override;
  bool AllowDropAtPoint(TPoint) override { return true; }
  Integer NextZIndex() override;

  // The drop target the browser control is given, around its own.
  ComPtr<win::IDropTarget> GetDropTarget(const ComPtr<win::IDropTarget>& BrowserDropTarget);
  // A palette item executed: a snippet goes where new flow content goes.
  void ExecutePaletteItem(const ComPtr<hostkit::IWJEPaletteItem>& PaletteItem);
  // The paste command of the Design view.
  void PasteFromClipboard();

  THTMLInsertControl& InsertControl() { return FInsertControl; }
  THTMLEditorPaletteDropTarget& PaletteDropTarget() { return FPaletteDropTarget; }
  // The container the focus rectangle is shown around; null when hidden.
  Element* FocusRectElement() const { return FFocusRectElement; }

 private:
  TWebBrowserEx& FWebBrowserEx;
  browser::THTMLEditHost* FEditHost;
  THTMLInsertControl FInsertControl{*this};
  THTMLEditorPaletteDropTarget FPaletteDropTarget{*this};
  Element* FFocusRectElement = nullptr;
  Integer FLastZIndex = 0;
};

}  // namespace markdesk
