/*
 * Wraps the browser's own drop target and steers one drag from enter to leave or drop.
 * EnterDragState sorts the drag into a file, a custom item, a move of page elements or anything
 * else, and the flags it sets choose the branch in DragOver and Drop. UpdateTargetElement keeps
 * the container under the mouse in FDragMoveLastTarget, which the drop code reads later.
 * Positioned elements are moved live by their styles, while flow drags go through the wrapped
 * target with a caret. DragLeave and Drop finish in LeaveDragState, also when something throws,
 * because a new drag is set up only after that.
 */
#include "html/designer/htmldragdrop.h"

#include <algorithm>
#include <limits>

#include "html/designer/htmlplacement.h"
#include "platform/browser/dragsource.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"

namespace markdesk {

using browser::HTMLStyle;

namespace {

TPoint PointOf(win::POINTL Point) {
  return {Point.x, Point.y};
}

win::POINTL PointLOf(TPoint Point) {
  return {Point.X, Point.Y};
}

}  // namespace

// The browser is dereferenced without a test, so one must be assigned. UpdateTargetElement calls
// Page() before it builds this object, and that throws when there is none.
TDragMoveContainerRects::TDragMoveContainerRects(IHTMLEditorDropAccess& AHTMLEditorDropAccess)
    : TContainerRects(*AHTMLEditorDropAccess.GetWebBrowserEx1()), FHTMLEditorDropAccess(AHTMLEditorDropAccess) {}

THTMLEditorDropTarget::THTMLEditorDropTarget(IHTMLEditorDropAccess& AHTMLEditorDropAccess,
                                             const ComPtr<win::IDropTarget>& ADropTarget)
    : FHTMLEditorDropAccess(AHTMLEditorDropAccess), FDropTarget(ADropTarget) {}

THTMLEditorDropTarget::~THTMLEditorDropTarget() = default;

TWebBrowserEx& THTMLEditorDropTarget::Browser() {
  TWebBrowserEx* browser = FHTMLEditorDropAccess.GetWebBrowserEx1();
  if (browser == nullptr) throw browser::EWebBrowserNotAssigned(browser::sWebBrowserNotAssigned);
  return *browser;
}

browser::Document& THTMLEditorDropTarget::Page() {
  browser::Document* doc = Browser().GetActiveDocument();
  if (doc == nullptr) throw browser::EMarkupError(u"The browser shows no page");
  return *doc;
}

void THTMLEditorDropTarget::EnterElement(Element* E) {
  if (E != nullptr) FHTMLEditorDropAccess.DisplayFocusRect(E);
}

void THTMLEditorDropTarget::LeaveElement(Element*) {
  FHTMLEditorDropAccess.HideFocusRect();
}

// Hiding makes the dragged nodes orphans and showing puts them back, hence the negated argument.
// Before UpdateTargetElement has built the node list this does nothing.
void THTMLEditorDropTarget::ShowAbsoluteSelectedItems(bool Show) {
  if (FDomNodeList) FDomNodeList->MakeOrphans(!Show);
}

// The climb starts at the parent, so an element that is itself a container answers with the one
// around it. The body ends the climb whether or not it is a registered container.
Element* THTMLEditorDropTarget::GetParentDropContainer(Element* E) {
  for (Element* e = ParentElementOf(E); e != nullptr; e = ParentElementOf(e)) {
    bool grid = false;
    if (IsBody(e) || (FDragMoveContainerRects && FDragMoveContainerRects->IsDropContainer(e, grid))) return e;
  }
  return nullptr;
}

bool THTMLEditorDropTarget::IsGridLayoutTarget(Element* E) {
  if (E == nullptr) return false;
  // The element's own grid positioning is only the default: when it is a drop container, the
  // container's supportsGrid replaces that answer, even with false.
  bool answer = HasGridPositioning(E);
  bool supportsGrid = false;
  if (IsDropContainer(E, supportsGrid)) answer = supportsGrid;
  return answer;
}

// For positioned elements the container they came from counts even without a grid, so they can
// still be shifted in place. For elements dragged relative it is excluded, and a drop back into it
// is handled as a flow drop.
bool THTMLEditorDropTarget::CanDragAbsolute(Element* E) {
  if (FDraggingRelative) return !IsOriginalContainer(E) && IsGridLayoutTarget(E);
  return IsOriginalContainer(E) || IsGridLayoutTarget(E);
}

void THTMLEditorDropTarget::EnterDragState(win::IDataObject* DataObject) {
  // No real mouse position equals this one, so the first UpdateTargetElement reports a move. It is
  // set ahead of the FInDrag test, so a repeated enter resets the position but keeps the rest of
  // the drag's state.
  FLastptScreen = {std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::max()};
  if (FInDrag) return;
  FHTMLEditorDropAccess.HideEditFocusRect();
  FInDrag = true;
  FMainForm.reset();
  if (IsFileDrop(DataObject)) {
    FInFileDrop = true;
    return;
  }
  // A custom item made from the data wins over a palette tool, and either one ends the sorting
  // here: FInDragMove and FForeignDragMove then stay false.
  FCustomItem = CreateCustomItem(DataObject);
  ComPtr<hostkit::IWJEPaletteDragItem> paletteDrag;
  if (!FCustomItem && rtl::Supports(DataObject, &paletteDrag)) {
    FCustomItem = ComPtr<IHTMLEditorDropCustomItem>(new TSelectedToolCustomItem(paletteDrag->GetDragItem()));
  }
  if (FCustomItem) return;
  ComPtr<IHTMLEditorDragMove> dragMove;
  // Supports fills dragMove even when the drag comes from another page, which is why the next test
  // needs both the interface and the flag. Elements of another page must not be moved as if they
  // were this page's selection.
  FForeignDragMove =
      (rtl::Supports(DataObject, &dragMove) && !DraggedFromThisPage(DataObject)) || ForeignBrowserDrag(DataObject);
  if (dragMove && !FForeignDragMove) {
    FInDragMove = true;
    FDraggingRelative = dragMove->GetDraggingRelative();
    FExternalStateBag = dragMove->GetExternalStateBag();
    // The start is kept in client coordinates, the same ones DragMoveSelectedItems uses to work
    // out the distance.
    FDragMoveStart = BrowserScreenToClient(Browser(), dragMove->GetStartPos());
    FMoveDistance = {0, 0};
    FHTMLEditorDropAccess.OnBeginDragMove();
  } else if (Browser().GetActiveDocument() != nullptr &&
             Page().Selection().GetSelectionType() == browser::SelectionType::Text) {
    FDragTextRange = browser::HTMLTxtRange::FromSelection(Page());
  }
}

bool THTMLEditorDropTarget::ForeignBrowserDrag(win::IDataObject* DataObject) {
  // Data with no source browser is not foreign by this test; only a known browser other than this
  // one is.
  const browser::TWebBrowserEx* source = browser::DragSourceBrowser(DataObject);
  return source != nullptr && source != &Browser();
}

bool THTMLEditorDropTarget::DraggedFromThisPage(win::IDataObject* DataObject) {
  const auto* data = dynamic_cast<hostkit::TControlDataObject*>(DataObject);
  return data != nullptr && data->SourceControl() == &Browser();
}

void THTMLEditorDropTarget::LeaveDragState() {
  // Balances OnBeginDragMove, so it must run before FInDragMove is cleared below.
  if (FInDragMove) FHTMLEditorDropAccess.OnEndDragMove();
  FInFileDrop = false;
  FInDrag = false;
  FInDragMove = false;
  FInOleDragControls = false;
  FHaveDragMoved = false;
  FDraggingRelative = false;
  FTablePartsDragged = false;
  FForeignDragMove = false;
  FMainForm.reset();
  FCustomItem.Reset();
  FExternalStateBag.Reset();
  FDragTextRange.reset();
  FDomNodeList.reset();
  FDragMoveContainerRects.reset();
  FOriginalContainer = nullptr;
  FDragMoveLastTarget = nullptr;
}

void THTMLEditorDropTarget::UpdateTargetElement(TPoint ScreenPoint, bool& Moved, Element*& Target) {
  // Compared before the position is overwritten; CustomItemDragOver uses the answer to avoid
  // showing the caret again while the mouse rests.
  Moved = ScreenPoint.X != FLastptScreen.X || ScreenPoint.Y != FLastptScreen.Y;
  FLastptScreen = ScreenPoint;
  browser::Document& doc = Page();
  // Built on the first call of a drag and kept until LeaveDragState, so the containers and the
  // selection are read once and not on every mouse move.
  if (!FDragMoveContainerRects) {
    FDragMoveContainerRects = std::make_unique<TDragMoveContainerRects>(FHTMLEditorDropAccess);
    const bool controls =
        doc.Selection().GetSelectionType() == browser::SelectionType::Control && !doc.SelectedControls().empty();
    std::unique_ptr<browser::HTMLControlRange> excluded;
    // Selected elements are what is being dragged, so they are left out of the containers. With a
    // custom item the selection is not part of the drag and nothing is excluded.
    if (controls && !FCustomItem) {
      excluded = browser::HTMLControlRange::Create(*doc.Body());
      for (Element* e : doc.SelectedControls()) {
        try {
          excluded->add(*e);
        } catch (const Exception&) {
          // Not selectable as an object: not left out.
        }
      }
    }
    FDragMoveContainerRects->Populate(excluded.get());
    if (controls && !FCustomItem) {
      const std::vector<Element*> selected = doc.SelectedControls();
      // A bag that came with the drag is kept; one is created and filled from the selection only
      // when there is none.
      if (!FExternalStateBag) {
        try {
          FExternalStateBag = FHTMLEditorDropAccess.CreateExternalStateBag();
          if (FExternalStateBag) {
            for (Element* e : selected) FExternalStateBag->AddElement(e);
          }
        } catch (const Exception&) {
          // The bag is the frame's matter; the drag goes on without it.
        }
      }
      FDomNodeList = std::make_unique<TDomNodeList>(Browser());
      FDomNodeList->Populate(selected);
      // The first selected element alone decides the original container, also when several are
      // dragged.
      FOriginalContainer = GetParentDropContainer(selected.front());
      // Parts of a table move only as positioned elements, in their table.
      FTablePartsDragged = std::any_of(selected.begin(), selected.end(), IsTablePart);
      if (FTablePartsDragged && FInDragMove) FDraggingRelative = false;
    }
  }
  // Where dropping is not allowed the target stays null, and the comparison below then takes away
  // the old focus rectangle. Where it is allowed but no container lies under the point, the body
  // is the target.
  Target = nullptr;
  if (FHTMLEditorDropAccess.AllowDropAtPoint(ScreenPoint)) {
    Target = FDragMoveContainerRects->ElementFromScreenPos(ScreenPoint.X, ScreenPoint.Y);
    if (Target == nullptr) Target = doc.Body();
  }
  if (!EqualElements(Target, FDragMoveLastTarget)) {
    // Leaving must come before entering: LeaveElement hides the focus rectangle whatever element
    // it is given, so the reverse order would hide the new target's.
    LeaveElement(FDragMoveLastTarget);
    FDragMoveLastTarget = Target;
    EnterElement(Target);
  }
}

// Unlike the container lookup in UpdateTargetElement, this is a hit test on the page and returns
// the element directly under the point. Void elements are refused because they cannot hold
// content.
Element* THTMLEditorDropTarget::GetDropElement(TPoint ScreenPoint) {
  if (!FHTMLEditorDropAccess.AllowDropAtPoint(ScreenPoint)) return nullptr;
  const TPoint client = BrowserScreenToClient(Browser(), ScreenPoint);
  Element* e = browser::elementFromPoint(Page(), client.X, client.Y);
  return e != nullptr && !e->IsVoid() ? e : nullptr;
}

// A drag moves elements but makes or takes no forms: the page is searched
// once per drag, not on every move of the mouse.
Element* THTMLEditorDropTarget::MainForm() {
  // An empty FMainForm means not searched yet, while a null inside it means searched and none
  // found, so a page without a form is also searched once.
  if (!FMainForm) FMainForm = FindMainForm(Browser());
  return *FMainForm;
}

void THTMLEditorDropTarget::ShowCaret(bool Show) {
  bool moved = false;
  // The caret is brought inside the form before it is shown, and also when it is hidden. Whether
  // it had to move does not matter here.
  MoveCaretInsideFormTag(Browser(), MainForm(), moved);
  browser::HTMLCaret& caret = Browser().GetCaret();
  if (Show && !caret.IsVisible()) caret.Show(false);
  if (!Show && caret.IsVisible()) caret.Hide();
}

// Moved tells whether the caret had to be pulled into the form, not whether the mouse moved;
// AdjustPtDrop depends on that meaning.
void THTMLEditorDropTarget::MoveCaret(TPoint ScreenPoint, bool& Moved) {
  Moved = false;
  browser::Document& doc = Page();
  browser::DisplayPointer place(doc);
  try {
    place.MoveToPoint(BrowserScreenToClient(Browser(), ScreenPoint), browser::CoordSystem::Global, nullptr,
                      browser::HT_OPT_AllowAfterEOL);
  } catch (const Exception&) {
    return;  // nothing shown there: the caret stays
  }
  browser::DisplayCaret(doc).MoveCaretToPointer(place, browser::CaretDirection::Same);
  MoveCaretInsideFormTag(Browser(), MainForm(), Moved);
}

TPoint THTMLEditorDropTarget::AdjustPtDrop(TPoint ScreenPoint) {
  // Only over the body can the point lie outside the form. If the caret was pulled into the form
  // there, its location replaces the mouse point, so that the browser drops inside the form.
  if (!IsBody(FDragMoveLastTarget)) return ScreenPoint;
  bool moved = false;
  MoveCaret(ScreenPoint, moved);
  if (!moved) return ScreenPoint;
  return Browser().ClientToScreen(browser::DisplayCaret(Page()).GetLocation(true));
}

void THTMLEditorDropTarget::DragMoveSelectedItems(TPoint ScreenPoint) {
  browser::HTMLControlRange* range = FDomNodeList ? FDomNodeList->GetControlRange(rngTopLevel) : nullptr;
  if (range == nullptr || range->length() == 0) return;
  const TPoint client = BrowserScreenToClient(Browser(), ScreenPoint);
  // FMoveDistance is the distance already applied, snapping included, so each call moves by the
  // remainder. With a start at 100, the mouse at 113 and an anchor at left 20, dx is 13 and left
  // 33; if that snaps to 32, dx becomes 12 and so does FMoveDistance. With the mouse at 114, dx is
  // then 2, and rounding errors do not add up.
  Integer dx = client.X - FDragMoveStart.X - FMoveDistance.X;
  Integer dy = client.Y - FDragMoveStart.Y - FMoveDistance.Y;
  if (dx == 0 && dy == 0) return;
  FMoveDistance.X += dx;
  FMoveDistance.Y += dy;
  // The first element lands on the grid; the others keep their distance to it.
  Element* anchor = range->item(0);
  // Without a positionable anchor nothing snaps, and the other elements move by the plain mouse
  // distance.
  if (ElementSupportsAbsolutePosition(anchor)) {
    const HTMLStyle style(*anchor);
    const Integer top = style.pixelTop() + dy;
    const Integer left = style.pixelLeft() + dx;
    const Integer snapY = SnapTop(top) - top;
    const Integer snapX = SnapLeft(left) - left;
    dy += snapY;
    dx += snapX;
    FMoveDistance.Y += snapY;
    FMoveDistance.X += snapX;
  }
  for (Integer i = 0; i < range->length(); ++i) {
    Element* e = range->item(i);
    if (!ElementSupportsAbsolutePosition(e)) continue;
    HTMLStyle style(*e);
    style.setPixelTop(style.pixelTop() + dy);
    style.setPixelLeft(style.pixelLeft() + dx);
  }
}

// Subtracts the whole applied distance in one step and then zeroes it, so a second call shifts
// nothing. Callers first put orphaned elements back with ShowAbsoluteSelectedItems(true).
void THTMLEditorDropTarget::UndoDragMoveSelectedItems() {
  if (!FDomNodeList) return;
  if (browser::HTMLControlRange* range = FDomNodeList->GetControlRange(rngTopLevel)) {
    for (Integer i = 0; i < range->length(); ++i) {
      Element* e = range->item(i);
      if (!ElementSupportsAbsolutePosition(e)) continue;
      HTMLStyle style(*e);
      style.setPosTop(style.posTop() - FMoveDistance.Y);
      style.setPosLeft(style.posLeft() - FMoveDistance.X);
    }
  }
  FMoveDistance = {0, 0};
  if (browser::HTMLControlRange* all = FDomNodeList->GetControlRange(rngAll)) all->select();
}

bool THTMLEditorDropTarget::AcceptsDraggedElements(Element* Target) {
  // Besides being valid, the target must not be in the range of the dragged nodes. Before a node
  // list exists, validity alone decides.
  return Target != nullptr && IsValidDropTarget(Browser(), Target) &&
         !(FDomNodeList && FDomNodeList->IsTargetInRange(Target));
}

HResult THTMLEditorDropTarget::DragEnter(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point,
                                         win::DWORD& Effect) {
  // The state is set up before HandleDragEnter may claim the drag, so DragLeave and Drop find it
  // and clear it in that case too.
  EnterDragState(DataObject);
  if (HandleDragEnter(DataObject, KeyState, Point, Effect)) return rtl::S_OK;
  if (FInFileDrop) return TOpenFileDragTarget::DragEnter(DataObject, KeyState, Point, Effect);
  const TPoint point = PointOf(Point);
  const bool allowed = FHTMLEditorDropAccess.AllowDropAtPoint(point);
  bool moved = false;
  Element* target = nullptr;
  if (FCustomItem) {
    UpdateTargetElement(point, moved, target);
    FDropTarget->DragEnter(DataObject, KeyState, Point, Effect);
    // The wrapped target writes Effect itself, so a refusal has to be set after its call; the same
    // order holds in the branches below.
    if (!allowed) Effect = win::DROPEFFECT_NONE;
    // An item that can only go into the flow clears the selection and shows the caret as its
    // insertion mark. A positionable one needs the caret only off the grid.
    if (!FCustomItem->GetSupportsAbsolutePosition()) {
      Page().Selection().Empty();
      ShowCaret(true);
    } else if (!IsGridLayoutTarget(target)) {
      ShowCaret(true);
    }
  } else if (FInDragMove) {
    UpdateTargetElement(point, moved, target);
    const HResult hr = FDropTarget->DragEnter(DataObject, KeyState, Point, Effect);
    if (!allowed || !MayDropDragMoveOn(target)) Effect = win::DROPEFFECT_NONE;
    if (!MayDropDragMoveOn(target)) {
      ShowCaret(false);
    } else if (CanDragAbsolute(target) && hr == rtl::S_OK) {
      ShowCaret(false);
      // Positioned elements follow the mouse from here on, and FHaveDragMoved tells DragLeave that
      // they must be put back.
      if (!FDraggingRelative) {
        FHaveDragMoved = true;
        DragMoveSelectedItems(point);
        Effect = win::DROPEFFECT_MOVE;
      }
    } else {
      ShowCaret(true);
    }
  } else {
    // What remains is a drag of selected controls or of something else, such as text; the
    // selection type at entry decides which for the whole drag.
    FInOleDragControls = Page().Selection().GetSelectionType() == browser::SelectionType::Control;
    UpdateTargetElement(point, moved, target);
    if (FInOleDragControls) ShowCaret(!(IsGridLayoutTarget(target) && !IsOriginalContainer(target)));
    // Content of another page may only be copied, so that its source is not told to delete it.
    // Copy and move together (1 | 2 = 3) become copy (1); move alone (2) becomes none (0).
    if (FForeignDragMove) Effect &= win::DROPEFFECT_COPY;
    FDropTarget->DragEnter(DataObject, KeyState, Point, Effect);
    if (!allowed) Effect = win::DROPEFFECT_NONE;
  }
  FHTMLEditorDropAccess.OnDragEnter();
  return rtl::S_OK;
}

HResult THTMLEditorDropTarget::DragOver(win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) {
  const TPoint point = PointOf(Point);
  bool moved = false;
  Element* target = nullptr;
  if (!FInFileDrop && !FHTMLEditorDropAccess.AllowDropAtPoint(point)) {
    // Still called where dropping is refused, with a null target as the result, so that the focus
    // rectangle of the last container goes away.
    UpdateTargetElement(point, moved, target);
    Effect = win::DROPEFFECT_NONE;
    return rtl::S_OK;
  }
  if (FInFileDrop) return TOpenFileDragTarget::DragOver(KeyState, Point, Effect);
  // Effect arrives afresh with each call, so the restriction to copying is applied again here and
  // in DropOther.
  if (FForeignDragMove) Effect &= win::DROPEFFECT_COPY;
  UpdateTargetElement(point, moved, target);
  if (FCustomItem)
    CustomItemDragOver(KeyState, Point, moved, target, Effect);
  else if (FInDragMove)
    DragMoveOver(KeyState, Point, target, Effect);
  else if (FInOleDragControls)
    ControlsDragOver(KeyState, Point, target, Effect);
  else if (GetDropElement(point) != nullptr)
    FDropTarget->DragOver(KeyState, Point, Effect);
  else
    Effect = win::DROPEFFECT_NONE;
  return rtl::S_OK;
}

void THTMLEditorDropTarget::CustomItemDragOver(win::DWORD KeyState, win::POINTL Point, bool Moved, Element* Target,
                                               win::DWORD& Effect) {
  const TPoint point = PointOf(Point);
  // On entry Effect holds what the source allows. It is saved, set to none as the default answer,
  // and restored only once the frame accepts the item.
  const win::DWORD allowed = Effect;
  Effect = win::DROPEFFECT_NONE;
  if (Element* drop = GetDropElement(point)) {
    Integer x = 0;
    Integer y = 0;
    OffsetFromScreenPos(Browser(), drop, point.X, point.Y, x, y);
    bool notHandled = false;
    // The leading false only asks whether the item could go here; Drop passes true to insert it.
    if (FHTMLEditorDropAccess.InsertCustomItem(false, FCustomItem, drop, x, y, notHandled)) {
      Effect = allowed;
      if (FCustomItem->GetHasDataObject()) {
        // The wrapped target may still refuse by setting none, which the test below catches before
        // the caret is touched. Items without a data object skip it and count as a copy.
        FDropTarget->DragOver(KeyState, Point, Effect);
      } else {
        Effect = win::DROPEFFECT_COPY;
      }
    }
  }
  if (Effect == win::DROPEFFECT_NONE) return;
  if (FCustomItem->GetSupportsAbsolutePosition() && IsGridLayoutTarget(Target)) {
    ShowCaret(false);
  } else {
    bool caretMoved = false;
    MoveCaret(point, caretMoved);
    if (Moved) ShowCaret(true);
  }
}

void THTMLEditorDropTarget::DragMoveOver(win::DWORD KeyState, win::POINTL Point, Element* Target, win::DWORD& Effect) {
  const TPoint point = PointOf(Point);
  if (!MayDropDragMoveOn(Target)) {
    ShowCaret(false);
    Effect = win::DROPEFFECT_NONE;
  } else if (CanDragAbsolute(Target)) {
    // Elements dragged relative stay where they are until the drop, so the browser gives the
    // feedback. Positioned ones are moved directly, and must be back in the page before their
    // styles change.
    if (FDraggingRelative) {
      FDropTarget->DragOver(KeyState, Point, Effect);
      ShowCaret(false);
    } else {
      FHaveDragMoved = true;
      ShowCaret(false);
      ShowAbsoluteSelectedItems(true);
      DragMoveSelectedItems(point);
      Effect = win::DROPEFFECT_MOVE;
    }
  } else {
    // Out of the way of the flow caret while over a flow target.
    if (FHaveDragMoved) ShowAbsoluteSelectedItems(false);
    // The hit test runs after the moved elements were taken out, so it finds the flow element
    // beneath them.
    if (AcceptsDraggedElements(GetDropElement(point))) {
      FDropTarget->DragOver(KeyState, Point, Effect);
      ShowCaret(true);
    } else {
      Effect = win::DROPEFFECT_NONE;
    }
  }
}

void THTMLEditorDropTarget::ControlsDragOver(win::DWORD KeyState, win::POINTL Point, Element* Target,
                                             win::DWORD& Effect) {
  // Over a foreign grid container the drop will be positioned, so no caret is shown. Elsewhere,
  // the original container included, the element under the point must accept the dragged ones.
  if (IsGridLayoutTarget(Target) && !IsOriginalContainer(Target)) {
    FDropTarget->DragOver(KeyState, Point, Effect);
    ShowCaret(false);
  } else if (AcceptsDraggedElements(GetDropElement(PointOf(Point)))) {
    ShowCaret(true);
    FDropTarget->DragOver(KeyState, Point, Effect);
  } else {
    Effect = win::DROPEFFECT_NONE;
  }
}

HResult THTMLEditorDropTarget::DragLeave() {
  FHTMLEditorDropAccess.HideFocusRect();
  HResult result = rtl::S_OK;
  try {
    if (FInFileDrop) {
      result = TOpenFileDragTarget::DragLeave();
    } else {
      FDropTarget->DragLeave();
      if (FInDragMove && FHaveDragMoved) {
        // The elements may be orphans after passing over a flow target, so they are put back
        // before their positions are restored.
        ShowAbsoluteSelectedItems(true);
        UndoDragMoveSelectedItems();
      }
    }
  } catch (...) {
    LeaveDragState();
    throw;
  }
  LeaveDragState();
  return result;
}

void THTMLEditorDropTarget::DropDragMove(win::IDataObject* DataObject, win::DWORD KeyState, TPoint Point,
                                         win::DWORD& Effect) {
  Element* target = FDragMoveLastTarget;
  if (Effect == win::DROPEFFECT_NONE || !MayDropDragMoveOn(target)) {
    // A refused move restores the elements first and still passes the drop on to the wrapped
    // target, with no effect, so its drag ends too.
    ShowAbsoluteSelectedItems(true);
    UndoDragMoveSelectedItems();
    Effect = win::DROPEFFECT_NONE;
    FDropTarget->Drop(DataObject, KeyState, PointLOf(Point), Effect);
    return;
  }
  browser::Document& doc = Page();
  if (FDraggingRelative && CanDragAbsolute(target)) {
    // Copying in, removing the originals and positioning the copies share one undo unit.
    // OnAfterDrop balances OnBeforeDrop on failure as well.
    browser::UndoUnitScope unit(doc, u"DragMove");
    FHTMLEditorDropAccess.OnBeforeDrop(this);
    HResult dropped = rtl::E_FAIL;
    try {
      dropped = FDropTarget->Drop(DataObject, KeyState, PointLOf(AdjustPtDrop(Point)), Effect);
    } catch (...) {
      FHTMLEditorDropAccess.OnAfterDrop(this);
      throw;
    }
    FHTMLEditorDropAccess.OnAfterDrop(this);
    // The dragged elements leave their place only once their copy arrived:
    // a drop the browser refused leaves them where they were.
    if (dropped != rtl::S_OK || Effect == win::DROPEFFECT_NONE) {
      Effect = win::DROPEFFECT_NONE;
      return;
    }
    if (FDomNodeList) FDomNodeList->MakeOrphans(true);
    FDomNodeList.reset();
    AbsolutePositionDroppedItems(Browser(), target, Point, IsDropContainerProc(), SupportsAbsoluteProc(),
                                 {this, &THTMLEditorDropTarget::SnapLeft}, {this, &THTMLEditorDropTarget::SnapTop});
    GrowContainerToFitSelected(Browser(), target, IsDropContainerProc());
    return;
  }
  // From here the elements themselves are moved, so the browser is given a separate effect of none
  // and inserts no copy, while the caller's Effect stays. Relative drags onto a flow target take
  // this path too.
  win::DWORD none = win::DROPEFFECT_NONE;
  FDropTarget->Drop(DataObject, KeyState, PointLOf(Point), none);
  if (!FDomNodeList || target == nullptr) return;
  browser::UndoUnitScope unit(doc, u"DragMove");
  ShowAbsoluteSelectedItems(true);
  const bool absolute = CanDragAbsolute(target);
  const bool original = IsOriginalContainer(target);
  if (browser::HTMLControlRange* top = FDomNodeList->GetControlRange(rngTopLevel)) {
    // The elements are copied out first, so the loop does not depend on what reparenting does to
    // the range.
    std::vector<Element*> moving;
    for (Integer i = 0; i < top->length(); ++i) moving.push_back(top->item(i));
    for (Element* e : moving) ReparentSelectedItem(Browser(), e, target, SupportsAbsoluteProc());
  }
  browser::HTMLControlRange* all = FDomNodeList->GetControlRange(rngAll);
  if (all == nullptr) return;
  all->select();
  GrowContainerToFitRange(target, *all, true, IsDropContainerProc());
  if (!absolute) FlowDroppedItems(Browser(), !original, SupportsAbsoluteProc(), IsDropContainerProc());
}

void THTMLEditorDropTarget::DropOther(win::IDataObject* DataObject, win::DWORD KeyState, TPoint Point,
                                      win::DWORD& Effect) {
  if (Effect == win::DROPEFFECT_NONE) {
    FDropTarget->Drop(DataObject, KeyState, PointLOf(Point), Effect);
    return;
  }
  Element* target = FDragMoveLastTarget;
  if (FForeignDragMove) Effect &= win::DROPEFFECT_COPY;
  FHTMLEditorDropAccess.OnBeforeDrop(this);
  try {
    FDropTarget->Drop(DataObject, KeyState, PointLOf(AdjustPtDrop(Point)), Effect);
  } catch (...) {
    FHTMLEditorDropAccess.OnAfterDrop(this);
    throw;
  }
  FHTMLEditorDropAccess.OnAfterDrop(this);
  browser::Document& doc = Page();
  // Only dragged controls that the browser left selected after the drop are placed further; text
  // and other content stay where the browser put them.
  if (!FInOleDragControls || target == nullptr ||
      doc.Selection().GetSelectionType() != browser::SelectionType::Control || doc.SelectedControls().empty()) {
    return;
  }
  // Items are positioned at the drop point only if they changed container and the new target has a
  // grid.
  if (GetParentDropContainer(doc.SelectedControls().front()) != FOriginalContainer && IsGridLayoutTarget(target)) {
    AbsolutePositionDroppedItems(Browser(), target, Point, IsDropContainerProc(), SupportsAbsoluteProc(),
                                 {this, &THTMLEditorDropTarget::SnapLeft}, {this, &THTMLEditorDropTarget::SnapTop});
  }
  auto range = browser::HTMLControlRange::Create(*doc.Body());
  for (Element* e : doc.SelectedControls()) {
    try {
      range->add(*e);
    } catch (const Exception&) {
      // Text that arrived (an element without layout) has no box to grow for.
    }
  }
  GrowContainerToFitRange(target, *range, true, IsDropContainerProc());
}

HResult THTMLEditorDropTarget::Drop(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point,
                                    win::DWORD& Effect) {
  FHTMLEditorDropAccess.HideFocusRect();
  HResult result = rtl::S_OK;
  const TPoint point = PointOf(Point);
  try {
    if (FInFileDrop) {
      result = TOpenFileDragTarget::Drop(DataObject, KeyState, Point, Effect);
    } else if (FCustomItem) {
      try {
        // The wrapped target is told the drag is over with no effect, so it inserts nothing;
        // InsertCustomItem below does the insertion.
        win::DWORD none = win::DROPEFFECT_NONE;
        FDropTarget->Drop(DataObject, KeyState, Point, none);
        const bool paletteTool = rtl::Supports<ISelectedToolCustomItem>(FCustomItem);
        if (Effect != win::DROPEFFECT_NONE) {
          if (Element* drop = GetDropElement(point)) {
            Integer x = 0;
            Integer y = 0;
            OffsetFromScreenPos(Browser(), drop, point.X, point.Y, x, y);
            bool notHandled = false;
            const bool inserted = FHTMLEditorDropAccess.InsertCustomItem(true, FCustomItem, drop, x, y, notHandled);
            // A tool that put nothing into the page stays selected.
            if (inserted && paletteTool) FHTMLEditorDropAccess.ToolSelected();
            if (!inserted) Effect = win::DROPEFFECT_NONE;
          }
        } else {
          TOpenFileDragTarget::Drop(DataObject, KeyState, Point, Effect);
          if (paletteTool) FHTMLEditorDropAccess.ToolSelected();
        }
      } catch (const Exception&) {
        // Failures of custom items and element moves become a result code, while those of the
        // other two branches pass through the outer handler, which cleans up and rethrows.
        result = win::E_UNEXPECTED;
      }
    } else if (FInDragMove) {
      try {
        DropDragMove(DataObject, KeyState, point, Effect);
      } catch (const Exception&) {
        result = win::E_UNEXPECTED;
      }
    } else {
      DropOther(DataObject, KeyState, point, Effect);
    }
  } catch (...) {
    if (FExternalStateBag) FExternalStateBag->EndDrop();
    LeaveDragState();
    throw;
  }
  // The bag must hear of the end before LeaveDragState releases it.
  if (FExternalStateBag) FExternalStateBag->EndDrop();
  LeaveDragState();
  return result;
}

}  // namespace markdesk
