/*
 * Parses markup with a markup services object made for that one insertion and moves the result to
 * where its insert pointer stands. The paths differ in how they set that pointer: from the
 * selection's flow insertion point, or from a drop point, where the container found around the
 * target decides between grid coordinates and a place in the text. Undo units open before the page
 * changes. Afterwards InsertControl and InsertControlAt select the parsed element, if there is
 * one, because the last steps, growing or converting containers, work on the selection.
 */
#include "html/designer/htmlinsertcontrol.h"

#include "html/designer/htmlplacement.h"
#include "platform/browser/markupservices.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"

namespace markdesk {

using browser::TMarkupServices;

TWebBrowserEx& THTMLInsertControl::Browser() {
  TWebBrowserEx* browser = FHTMLInsertControlAccess.GetWebBrowserEx1();
  if (browser == nullptr) throw browser::EWebBrowserNotAssigned(browser::sWebBrowserNotAssigned);
  return *browser;
}

TIsDropContainerProc THTMLInsertControl::IsDropContainerProc() {
  return TIsDropContainerProc(this, &THTMLInsertControl::IsDropContainer);
}

bool THTMLInsertControl::InsertControl(bool DoIt, const String& HTML) {
  if (!DoIt) return true;
  TWebBrowserEx& browser = Browser();
  TMarkupServices services(browser);
  browser::UndoUnitScope unit(*browser.GetActiveDocument(), u"InsertControl");
  GetFlowElementInsertionPoint(browser, services.InsertPointer());
  try {
    // Checked before anything is parsed or moved, so a refused position leaves the page as it was.
    browser::ValidateInsertablePosition(browser, services.InsertPointer());
  } catch (const Exception&) {
    return true;
  }
  services.ParseStringMove(HTML);
  if (services.GetParsedElement() != nullptr) services.SelectLeftElement();
  ConvertSelectedContainersToRelative();
  return true;
}

// Unlike InsertControl, it neither checks the position first nor converts containers afterwards.
void THTMLInsertControl::InsertHtml(const String& HTML) {
  TWebBrowserEx& browser = Browser();
  TMarkupServices services(browser);
  browser::UndoUnitScope unit(*browser.GetActiveDocument(), u"InsertControl");
  GetFlowElementInsertionPoint(browser, services.InsertPointer());
  services.ParseStringMove(HTML);
}

bool THTMLInsertControl::InsertControlAt(bool DoIt, const String& html, Element* AElement, Integer OffsetX,
                                         Integer OffsetY) {
  TWebBrowserEx& browser = Browser();
  if (!DoIt) return IsValidDropTarget(browser, AElement);
  if (AElement == nullptr || !IsValidDropTarget(browser, AElement)) return false;
  TMarkupServices services(browser);
  browser::UndoUnitScope unit(*browser.GetActiveDocument(), u"InsertControlAt");
  // Parsed but not yet moved: whether the first element can be positioned absolutely helps decide
  // where it goes.
  services.ParseStringOnly(html);
  if (services.StartPointer().Compare(services.FinishPointer()) == 0) return false;
  Element* first = services.GetParsedElement();
  // The container that lays out what lands on AElement.
  Element* container = AElement;
  // Set by IsDropContainer for the element the loop stops at. The body ends the loop before that
  // call, so it is tested separately below.
  bool supportsGrid = false;
  while (container != nullptr && !IsBody(container) && !IsDropContainer(container, supportsGrid)) {
    container = ParentElementOf(container);
  }
  const bool grid = container != nullptr && (IsBody(container) || supportsGrid) && HasGridPositioning(container);
  const bool absolute = (first == nullptr || ElementSupportsAbsolutePosition(first)) && grid;
  if (absolute) {
    // In the document the element becomes the last content of AElement; where it shows comes from
    // the snapped coordinates.
    services.InsertPointer().MoveAdjacentToElement(*AElement, browser::Adjacency::BeforeEnd);
    MoveInsideFormTag(browser, services.InsertPointer());
    services.MovePosition(FHTMLInsertControlAccess.SnapLeft(OffsetX), FHTMLInsertControlAccess.SnapTop(OffsetY),
                          FHTMLInsertControlAccess.NextZIndex());
  } else {
    // In the flow there are no coordinates to keep, so the point, unsnapped, is turned into a
    // position in the text.
    browser::DisplayPointer place(*browser.GetActiveDocument());
    place.MoveToPoint({OffsetX, OffsetY}, browser::CoordSystem::Content, AElement, browser::HT_OPT_AllowAfterEOL);
    place.PositionMarkupPointer(services.InsertPointer());
    MoveInsideFormTag(browser, services.InsertPointer());
    services.Move();
  }
  if (first != nullptr) services.SelectLeftElement();
  if (absolute) {
    GrowContainerToFitSelected(browser, container, IsDropContainerProc());
  } else {
    ConvertSelectedContainersToRelative();
  }
  return true;
}

void THTMLInsertControl::ConvertSelectedContainersToRelative() {
  browser::Document* doc = Browser().GetActiveDocument();
  if (doc == nullptr || doc->Selection().GetSelectionType() != browser::SelectionType::Control) return;
  for (Element* e : doc->SelectedControls()) {
    bool grid = false;
    if (!IsDropContainer(e, grid)) continue;
    browser::HTMLStyle style(*e);
    // Top and left would shift a relatively positioned box away from its place in the flow, so
    // they are emptied.
    style.setPosition(u"relative");
    style.setTop(u"");
    style.setLeft(u"");
  }
}

}  // namespace markdesk
