// The designer frame's focus: the browser taking and losing it, the
// designer's commands taken when the frame's window becomes active, the
// selection timer it drives, the edit focus rectangle, and the namespaced
// tags the browser's page may hold.
#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmldesignerupdater.h"
#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmltageditor.h"
#include "html/designer/htmlutil.h"
#include "platform/browser/editable.h"

namespace markdesk {

namespace {

browser::Element* ParentOf(const browser::Element& E) {
  return E.Parent() ? E.Parent()->AsElement() : nullptr;
}

}  // namespace

void THTMLBaseFrameWindow::WebBrowserEx1Enter(rtl::TObject*) {
  ComPtr<hostkit::IWQEToolPaletteServices> palette;
  if (rtl::Supports(hostkit::QuorvanIDEServices, &palette)) palette->AddToolPaletteContext(sHTMLDesignerActiveContext);
  if (IHTMLCommandForm* form = HTMLCommandForm()) form->UpdateHTMLPalette();
}

void THTMLBaseFrameWindow::TakeDesignerCommands() {
  if (IHTMLCommandForm* form = HTMLCommandForm()) form->SetElementBehaviorFactory(ElementBehaviorFactory);
  if (WebBrowserEx1->ReadyState() != 1 && !FLoading) ActivateDesigner();
}

void THTMLBaseFrameWindow::WebBrowserEx1Exit(rtl::TObject*) {
  if (IHTMLCommandForm* form = HTMLCommandForm(); form && DesignerBoundBrowser() == WebBrowserEx1)
    form->StopSelectionTimer();
}

bool THTMLBaseFrameWindow::WebBrowserEx1ControlSelect(rtl::TObject*) {
  IHTMLCommandForm* form = HTMLCommandForm();
  if (!form) return true;
  form->StopSelectionTimer();
  if (!FTagEditorPanel->TagEditor()->Focused()) form->StartSelectionTimer();
  return true;
}

// The inspector and the tag editor follow a selection that has settled;
// the tag editor's own edits move the selection while its text has the
// focus.
void THTMLBaseFrameWindow::WebBrowserEx1SelectionChange(rtl::TObject*) {
  // The cached state belonged to the old selection, view frame or not.
  FHaveAbsolutePositionEnabled = false;
  IHTMLCommandForm* form = HTMLCommandForm();
  if (!ViewFrame() || !form) return;
  if (WebBrowserEx1->Focused()) form->StopSelectionTimer();
  if (!FTagEditorPanel->TagEditor()->Focused() && DesignerBoundBrowser() == WebBrowserEx1) form->StartSelectionTimer();
  HideEditFocusRect();
  const browser::TCurrentElementType kind = WebBrowserEx1->CurrentElementType();
  if (kind != browser::cetControl && kind != browser::cetControls) return;
  // The box being edited is the nearest one the browser lays out, the body's
  // own excepted.
  for (browser::Element* e = WebBrowserEx1->CurrentElement(); e && !IsBody(e); e = ParentOf(*e)) {
    if (!HasLayout(e)) continue;
    if (browser::GetIsEditableElement(*e, {browser::efAcceptsContent})) DisplayEditFocusRect(*e);
    return;
  }
}

void THTMLBaseFrameWindow::DisplayEditFocusRect(browser::Element& Element) {
  if (IHTMLCommandForm* form = HTMLCommandForm()) form->DisplayEditFocusRect(Element);
}

void THTMLBaseFrameWindow::HideEditFocusRect() {
  if (IHTMLCommandForm* form = HTMLCommandForm()) form->HideEditFocusRect();
}

void THTMLBaseFrameWindow::ElementBehaviorFactoryResolve(rtl::TObject*, StringView Namespace, StringView TagName,
                                                         browser::TNamespaceObject& NamespaceObject,
                                                         StringView Attributes) {
  ResolveNamespaceTag(Namespace, TagName, NamespaceObject, Attributes);
}

void THTMLBaseFrameWindow::ResolveNamespaceTag(StringView, StringView TagName,
                                               browser::TNamespaceObject& NamespaceObject, StringView) {
  NamespaceObject.AddTag(TagName, 0);
}

}  // namespace markdesk
