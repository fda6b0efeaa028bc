/*
 * Connects the Design view's drops, palette snippets and paste to the code that inserts markup.
 * Snippets, whether dropped or executed, end up in the one FInsertControl, while paste receives
 * this object's own methods as callbacks for positioning and snapping. The highest z-order number
 * given out is remembered between calls.
 */
#include "html/designer/htmlframedrop.h"

#include <algorithm>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmlpaste.h"
#include "platform/browser/style.h"
#include "platform/hostkit/core/services.h"

namespace markdesk {

THTMLFrameDropAccess::THTMLFrameDropAccess(TWebBrowserEx& AWebBrowserEx, browser::THTMLEditHost* AEditHost)
    : FWebBrowserEx(AWebBrowserEx), FEditHost(AEditHost) {}

THTMLFrameDropAccess::~THTMLFrameDropAccess() = default;

bool THTMLFrameDropAccess::InsertCustomItem(bool DoIt, const ComPtr<IHTMLEditorDropCustomItem>& Item, Element* AElement,
                                            Integer X, Integer Y, bool& NotHandled) {
  ComPtr<ISelectedToolCustomItem> tool;
  String html;
  // Only an item that carries a palette tool, and whose tool is a snippet, is inserted here; the
  // same call fills html with its markup.
  if (rtl::Supports(Item, &tool) && IsHTMLSnipplet(tool->GetSelectedTool(), &html)) {
    NotHandled = false;
    return FInsertControl.InsertControlAt(DoIt, html, AElement, X, Y);
  }
  NotHandled = true;
  // For other items a trial run still answers whether the spot would accept content, using empty
  // markup; a real drop inserts nothing and returns false.
  return DoIt ? false : FInsertControl.InsertControlAt(false, String(), AElement, X, Y);
}

void THTMLFrameDropAccess::ToolSelected() {
  ComPtr<hostkit::IWQEToolPaletteServices> palette;
  if (rtl::Supports(hostkit::QuorvanIDEServices, &palette)) palette->ClearSelectedTool();
}

Integer THTMLFrameDropAccess::SnapLeft(Integer X) {
  return FEditHost != nullptr ? FEditHost->SnapPoint({X, 0}).X : X;
}

Integer THTMLFrameDropAccess::SnapTop(Integer Y) {
  return FEditHost != nullptr ? FEditHost->SnapPoint({0, Y}).Y : Y;
}

Integer THTMLFrameDropAccess::NextZIndex() {
  // Starting from the last number given keeps the results rising even if the topmost element has
  // since gone. With 3 given last and 7 the highest on the page, this returns 8, and the next call
  // at least 9.
  Integer highest = FLastZIndex;
  if (browser::Document* doc = FWebBrowserEx.GetActiveDocument()) {
    for (Element* e : doc->all()) highest = std::max(highest, browser::HTMLStyle(*e).zIndex());
  }
  FLastZIndex = highest + 1;
  return FLastZIndex;
}

ComPtr<win::IDropTarget> THTMLFrameDropAccess::GetDropTarget(const ComPtr<win::IDropTarget>& BrowserDropTarget) {
  return ComPtr<win::IDropTarget>(new THTMLEditorDropTarget(*this, BrowserDropTarget));
}

void THTMLFrameDropAccess::HideEditFocusRect() {
  if (IHTMLCommandForm* form = HTMLCommandForm()) form->HideEditFocusRect();
}

void THTMLFrameDropAccess::ExecutePaletteItem(const ComPtr<hostkit::IWJEPaletteItem>& PaletteItem) {
  String html;
  if (IsHTMLSnipplet(PaletteItem, &html)) FInsertControl.InsertControl(true, html);
}

void THTMLFrameDropAccess::PasteFromClipboard() {
  // The namespace is spelled out because the plain name would find this method instead of the free
  // function.
  markdesk::PasteFromClipboard(FWebBrowserEx, {this, &THTMLFrameDropAccess::ElementSupportsAbsolutePosition},
                               {this, &THTMLFrameDropAccess::IsDropContainer}, {this, &THTMLFrameDropAccess::SnapLeft},
                               {this, &THTMLFrameDropAccess::SnapTop});
}

}  // namespace markdesk
