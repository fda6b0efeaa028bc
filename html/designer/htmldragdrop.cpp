#include "html/designer/htmldragdrop.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "html/designer/htmlplacement.h"
#include "platform/browser/dragsource.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"

namespace markdesk {

using browser::HTMLStyle;

namespace {

TPoint PointOf(win::POINTL Point) {
  return {Point.x, Point.y};
}

win::POINTL PointLOf(TPoint Point) {
  return {Point.X, Point.Y};
}

win::CLIPFORMAT HTMLFormat() {
  return pantil::RegisterClipboardFormat(pantil::sHTMLFormatName);
}

// The cursor the host shows while its designers drag a copy.
constexpr pantil::TCursor crDragCopy = -23;

}  // namespace

namespace htmloledroptarget {

TSnippletItem::TSnippletItem(const String& Text) : FSnippletText(Text) {
  HTMLFormat();
}

win::FORMATETC TSnippletItem::GetFormatEtc() {
  win::FORMATETC format;
  format.cfFormat = HTMLFormat();
  format.tymed = win::TYMED_ISTREAM;
  return format;
}

bool TSnippletItem::IsFormatSupported(const win::FORMATETC& Format) {
  return Format.cfFormat == HTMLFormat() || Format.cfFormat == pantil::CF_UNICODETEXT ||
         Format.cfFormat == pantil::CF_TEXT;
}

bool TSnippletItem::GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) {
  if (Format.tymed != win::TYMED_HGLOBAL || !IsFormatSupported(Format)) return false;
  Medium.tymed = win::TYMED_HGLOBAL;
  if (Format.cfFormat == HTMLFormat()) {
    Medium.hGlobal = win::GlobalBlockOfBytes(pantil::MakeHTMLFormat(rtl::StringToUtf8(FSnippletText)));
  } else if (Format.cfFormat == pantil::CF_UNICODETEXT) {
    Medium.hGlobal = win::GlobalBlockOfText(FSnippletText);
  } else {
    Medium.hGlobal = win::GlobalBlockOfBytes(win::StringToAnsi(FSnippletText));
  }
  return true;
}

}  // namespace htmloledroptarget

TPaletteControlDataObject::TPaletteControlDataObject(const ComPtr<hostkit::IWJEPaletteOleDragItem>& OleDragItem,
                                                     rtl::TObject* ASourceControl, Integer AScreenX, Integer AScreenY,
                                                     bool ADraggingRelative,
                                                     const ComPtr<IHTMLEditorExternalStateBag>& AExternalStateBag)
    : rtl::TImplements<hostkit::TControlDataObject, IHTMLEditorDragMove>(ASourceControl),
      FOleDragItem(OleDragItem),
      FScreenX(AScreenX),
      FScreenY(AScreenY),
      FDraggingRelative(ADraggingRelative),
      FExternalStateBag(AExternalStateBag) {
  AddFormat(FOleDragItem->GetFormatEtc());
}

HResult TPaletteControlDataObject::QueryGetData(const win::FORMATETC& Format) {
  if (FOleDragItem->IsFormatSupported(Format)) return rtl::S_OK;
  return TControlDataObject::QueryGetData(Format);
}

HResult TPaletteControlDataObject::GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) {
  if (FOleDragItem->GetData(Format, Medium)) return rtl::S_OK;
  return TControlDataObject::GetData(Format, Medium);
}

TDomNodeItem::TDomNodeItem(Element* ANode) : FNode(ANode), FParent(ANode->Parent()) {}

void TDomNodeItem::MakeOrphan(bool AOrphan) {
  if (FParentInList || AOrphan == FOrphaned) return;
  browser::Document& doc = *FNode->OwnerDocument();
  if (AOrphan) {
    FIndex = FNode->IndexInParent();
    doc.RemoveNode(*FNode);
  } else {
    doc.InsertNode(*FParent, std::min(FIndex, FParent->ChildCount()), *FNode);
  }
  FOrphaned = AOrphan;
}

void TDomNodeItem::Reparent(Element* AParent) {
  if (!FParentInList) {
    browser::Document& doc = *FNode->OwnerDocument();
    if (FOrphaned) {
      doc.InsertNode(*AParent, AParent->ChildCount(), *FNode);
    } else {
      doc.MoveNode(*FNode, *AParent, AParent->ChildCount());
    }
    FParent = AParent;
  }
  FOrphaned = false;
}

void TDomNodeList::Populate(const std::vector<Element*>& ARange) {
  FList.clear();
  FControlRange.reset();
  for (Element* e : ARange) FList.push_back(std::make_unique<TDomNodeItem>(e));
  const std::unordered_set<const browser::Node*> listed(ARange.begin(), ARange.end());
  for (auto& item : FList) item->FParentInList = listed.contains(item->FParent);
}

void TDomNodeList::MakeOrphans(bool AOrphan) {
  if (FOrphaned == AOrphan) return;
  FOrphaned = AOrphan;
  if (AOrphan) {
    FControlRange.reset();
    for (auto& item : FList) item->MakeOrphan(true);
  } else {
    // Back in the opposite order, so that each goes to the place it left.
    for (auto it = FList.rbegin(); it != FList.rend(); ++it) (*it)->MakeOrphan(false);
  }
}

void TDomNodeList::Reparent(Element* AParent) {
  for (auto& item : FList) item->Reparent(AParent);
  FOrphaned = false;
}

browser::HTMLControlRange* TDomNodeList::GetControlRange(TDomNodeControlRange RangeType) {
  if (RangeType != FLastRangeType) {
    FControlRange.reset();
    FLastRangeType = RangeType;
  }
  if (!FControlRange && !FOrphaned && !FList.empty()) {
    browser::Document& doc = *FList.front()->FNode->OwnerDocument();
    FControlRange = browser::HTMLControlRange::Create(*doc.Body());
    for (auto& item : FList) {
      if (RangeType == rngTopLevel && item->FParentInList) continue;
      try {
        FControlRange->add(*item->FNode);
      } catch (const Exception&) {
        // An element the range refuses is not moved with the others.
      }
    }
  }
  return FOrphaned ? nullptr : FControlRange.get();
}

bool TDomNodeList::IsTargetInRange(Element* E) const {
  if (FOrphaned) return false;
  std::unordered_set<const Element*> listed;
  for (const auto& item : FList) listed.insert(item->FNode);
  for (const Element* e = E; e != nullptr; e = ParentElementOf(e)) {
    if (listed.contains(e)) return true;
  }
  return false;
}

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

void THTMLEditorDropTarget::ShowAbsoluteSelectedItems(bool Show) {
  if (FDomNodeList) FDomNodeList->MakeOrphans(!Show);
}

Element* THTMLEditorDropTarget::GetParentDropContainer(Element* E) {
  for (Element* e = ParentElementOf(E); e != nullptr; e = ParentElementOf(e)) {
    bool grid = false;
    if (IsBody(e) || (FDragMoveContainerRects && FDragMoveContainerRects->IsDropContainer(e, grid))) return e;
  }
  return nullptr;
}

bool THTMLEditorDropTarget::IsGridLayoutTarget(Element* E) {
  if (E == nullptr) return false;
  bool answer = HasGridPositioning(E);
  bool supportsGrid = false;
  if (IsDropContainer(E, supportsGrid)) answer = supportsGrid;
  return answer;
}

bool THTMLEditorDropTarget::CanDragAbsolute(Element* E) {
  if (FDraggingRelative) return !IsOriginalContainer(E) && IsGridLayoutTarget(E);
  return IsOriginalContainer(E) || IsGridLayoutTarget(E);
}

void THTMLEditorDropTarget::EnterDragState(win::IDataObject* DataObject) {
  FLastptScreen = {std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::max()};
  if (FInDrag) return;
  FHTMLEditorDropAccess.HideEditFocusRect();
  FInDrag = true;
  FMainForm.reset();
  if (IsFileDrop(DataObject)) {
    FInFileDrop = true;
    return;
  }
  FCustomItem = CreateCustomItem(DataObject);
  ComPtr<hostkit::IWJEPaletteDragItem> paletteDrag;
  if (!FCustomItem && rtl::Supports(DataObject, &paletteDrag)) {
    FCustomItem = ComPtr<IHTMLEditorDropCustomItem>(new TSelectedToolCustomItem(paletteDrag->GetDragItem()));
  }
  if (FCustomItem) return;
  ComPtr<IHTMLEditorDragMove> dragMove;
  FForeignDragMove =
      (rtl::Supports(DataObject, &dragMove) && !DraggedFromThisPage(DataObject)) || ForeignBrowserDrag(DataObject);
  if (dragMove && !FForeignDragMove) {
    FInDragMove = true;
    FDraggingRelative = dragMove->GetDraggingRelative();
    FExternalStateBag = dragMove->GetExternalStateBag();
    FDragMoveStart = BrowserScreenToClient(Browser(), dragMove->GetStartPos());
    FMoveDistance = {0, 0};
    FHTMLEditorDropAccess.OnBeginDragMove();
  } else if (Browser().GetActiveDocument() != nullptr &&
             Page().Selection().GetSelectionType() == browser::SelectionType::Text) {
    FDragTextRange = browser::HTMLTxtRange::FromSelection(Page());
  }
}

bool THTMLEditorDropTarget::ForeignBrowserDrag(win::IDataObject* DataObject) {
  const browser::TWebBrowserEx* source = browser::DragSourceBrowser(DataObject);
  return source != nullptr && source != &Browser();
}

bool THTMLEditorDropTarget::DraggedFromThisPage(win::IDataObject* DataObject) {
  const auto* data = dynamic_cast<hostkit::TControlDataObject*>(DataObject);
  return data != nullptr && data->SourceControl() == &Browser();
}

void THTMLEditorDropTarget::LeaveDragState() {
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
  Moved = ScreenPoint.X != FLastptScreen.X || ScreenPoint.Y != FLastptScreen.Y;
  FLastptScreen = ScreenPoint;
  browser::Document& doc = Page();
  if (!FDragMoveContainerRects) {
    FDragMoveContainerRects = std::make_unique<TDragMoveContainerRects>(FHTMLEditorDropAccess);
    const bool controls =
        doc.Selection().GetSelectionType() == browser::SelectionType::Control && !doc.SelectedControls().empty();
    std::unique_ptr<browser::HTMLControlRange> excluded;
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
      FOriginalContainer = GetParentDropContainer(selected.front());
      // Parts of a table move only as positioned elements, in their table.
      FTablePartsDragged = std::any_of(selected.begin(), selected.end(), IsTablePart);
      if (FTablePartsDragged && FInDragMove) FDraggingRelative = false;
    }
  }
  Target = nullptr;
  if (FHTMLEditorDropAccess.AllowDropAtPoint(ScreenPoint)) {
    Target = FDragMoveContainerRects->ElementFromScreenPos(ScreenPoint.X, ScreenPoint.Y);
    if (Target == nullptr) Target = doc.Body();
  }
  if (!EqualElements(Target, FDragMoveLastTarget)) {
    LeaveElement(FDragMoveLastTarget);
    FDragMoveLastTarget = Target;
    EnterElement(Target);
  }
}

Element* THTMLEditorDropTarget::GetDropElement(TPoint ScreenPoint) {
  if (!FHTMLEditorDropAccess.AllowDropAtPoint(ScreenPoint)) return nullptr;
  const TPoint client = BrowserScreenToClient(Browser(), ScreenPoint);
  Element* e = browser::elementFromPoint(Page(), client.X, client.Y);
  return e != nullptr && !e->IsVoid() ? e : nullptr;
}

// A drag moves elements but makes or takes no forms: the page is searched
// once per drag, not on every move of the mouse.
Element* THTMLEditorDropTarget::MainForm() {
  if (!FMainForm) FMainForm = FindMainForm(Browser());
  return *FMainForm;
}

void THTMLEditorDropTarget::ShowCaret(bool Show) {
  bool moved = false;
  MoveCaretInsideFormTag(Browser(), MainForm(), moved);
  browser::HTMLCaret& caret = Browser().GetCaret();
  if (Show && !caret.IsVisible()) caret.Show(false);
  if (!Show && caret.IsVisible()) caret.Hide();
}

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
  Integer dx = client.X - FDragMoveStart.X - FMoveDistance.X;
  Integer dy = client.Y - FDragMoveStart.Y - FMoveDistance.Y;
  if (dx == 0 && dy == 0) return;
  FMoveDistance.X += dx;
  FMoveDistance.Y += dy;
  // The first element lands on the grid; the others keep their distance to it.
  Element* anchor = range->item(0);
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
  return Target != nullptr && IsValidDropTarget(Browser(), Target) &&
         !(FDomNodeList && FDomNodeList->IsTargetInRange(Target));
}

HResult THTMLEditorDropTarget::DragEnter(win::IDataObject* DataObject, win::DWORD KeyState, win::POINTL Point,
                                         win::DWORD& Effect) {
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
    if (!allowed) Effect = win::DROPEFFECT_NONE;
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
      if (!FDraggingRelative) {
        FHaveDragMoved = true;
        DragMoveSelectedItems(point);
        Effect = win::DROPEFFECT_MOVE;
      }
    } else {
      ShowCaret(true);
    }
  } else {
    FInOleDragControls = Page().Selection().GetSelectionType() == browser::SelectionType::Control;
    UpdateTargetElement(point, moved, target);
    if (FInOleDragControls) ShowCaret(!(IsGridLayoutTarget(target) && !IsOriginalContainer(target)));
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
    UpdateTargetElement(point, moved, target);
    Effect = win::DROPEFFECT_NONE;
    return rtl::S_OK;
  }
  if (FInFileDrop) return TOpenFileDragTarget::DragOver(KeyState, Point, Effect);
  if (FForeignDragMove) Effect &= win::DROPEFFECT_COPY;
  UpdateTargetElement(point, moved, target);
  if (FCustomItem) {
    const win::DWORD allowed = Effect;
    Effect = win::DROPEFFECT_NONE;
    if (Element* drop = GetDropElement(point)) {
      Integer x = 0;
      Integer y = 0;
      OffsetFromScreenPos(Browser(), drop, point.X, point.Y, x, y);
      bool notHandled = false;
      if (FHTMLEditorDropAccess.InsertCustomItem(false, FCustomItem, drop, x, y, notHandled)) {
        Effect = allowed;
        if (FCustomItem->GetHasDataObject()) {
          FDropTarget->DragOver(KeyState, Point, Effect);
        } else {
          Effect = win::DROPEFFECT_COPY;
        }
      }
    }
    if (Effect != win::DROPEFFECT_NONE) {
      if (FCustomItem->GetSupportsAbsolutePosition() && IsGridLayoutTarget(target)) {
        ShowCaret(false);
      } else {
        bool caretMoved = false;
        MoveCaret(point, caretMoved);
        if (moved) ShowCaret(true);
      }
    }
  } else if (FInDragMove) {
    if (!MayDropDragMoveOn(target)) {
      ShowCaret(false);
      Effect = win::DROPEFFECT_NONE;
    } else if (CanDragAbsolute(target)) {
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
      if (AcceptsDraggedElements(GetDropElement(point))) {
        FDropTarget->DragOver(KeyState, Point, Effect);
        ShowCaret(true);
      } else {
        Effect = win::DROPEFFECT_NONE;
      }
    }
  } else if (FInOleDragControls) {
    if (IsGridLayoutTarget(target) && !IsOriginalContainer(target)) {
      FDropTarget->DragOver(KeyState, Point, Effect);
      ShowCaret(false);
    } else if (AcceptsDraggedElements(GetDropElement(point))) {
      ShowCaret(true);
      FDropTarget->DragOver(KeyState, Point, Effect);
    } else {
      Effect = win::DROPEFFECT_NONE;
    }
  } else if (GetDropElement(point) != nullptr) {
    FDropTarget->DragOver(KeyState, Point, Effect);
  } else {
    Effect = win::DROPEFFECT_NONE;
  }
  return rtl::S_OK;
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
    ShowAbsoluteSelectedItems(true);
    UndoDragMoveSelectedItems();
    Effect = win::DROPEFFECT_NONE;
    FDropTarget->Drop(DataObject, KeyState, PointLOf(Point), Effect);
    return;
  }
  browser::Document& doc = Page();
  if (FDraggingRelative && CanDragAbsolute(target)) {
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
  win::DWORD none = win::DROPEFFECT_NONE;
  FDropTarget->Drop(DataObject, KeyState, PointLOf(Point), none);
  if (!FDomNodeList || target == nullptr) return;
  browser::UndoUnitScope unit(doc, u"DragMove");
  ShowAbsoluteSelectedItems(true);
  const bool absolute = CanDragAbsolute(target);
  const bool original = IsOriginalContainer(target);
  if (browser::HTMLControlRange* top = FDomNodeList->GetControlRange(rngTopLevel)) {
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
  if (!FInOleDragControls || target == nullptr ||
      doc.Selection().GetSelectionType() != browser::SelectionType::Control || doc.SelectedControls().empty()) {
    return;
  }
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
  if (FExternalStateBag) FExternalStateBag->EndDrop();
  LeaveDragState();
  return result;
}

void BeginOleDrag(TWebBrowserEx& WebBrowserEx, Integer ScreenX, Integer ScreenY, IHTMLEditorDropAccess& DropAccess) {
  const ComPtr<IHTMLEditorExternalStateBag> bag = DropAccess.CreateExternalStateBag();
  bool relative = false;
  browser::Document* doc = WebBrowserEx.GetActiveDocument();
  if (doc == nullptr) return;
  TDomNodeList nodes(WebBrowserEx);
  nodes.Populate(doc->Selection().GetSelectionType() == browser::SelectionType::Control ? doc->SelectedControls()
                                                                                        : std::vector<Element*>());
  browser::HTMLControlRange* range = nodes.GetControlRange(rngTopLevel);
  if (range == nullptr || range->length() == 0) return;
  String text;
  // The HTML is taken from copies in a document of its own, without the
  // page's layout markers; the page keeps every character of its markup and
  // its undo history. Positioned elements are dragged as flow ones (a
  // container keeps its layout as a relative one).
  browser::Document scratch;
  for (Integer i = 0; i < range->length(); ++i) {
    Element* e = range->item(i);
    if (bag) bag->AddElement(e);
    const String position = HTMLStyle(*e).position();
    if (i == 0 && SameText(position, u"relative")) relative = true;
    // Read where it stands, so that a cell or a row is read as one.
    const Element context(&scratch, ParentElementOf(e)->TagName());
    Element* read = scratch.ParseIntoContainer(context, e->outerHTML());
    RemoveLayoutMarkers(scratch, *read);
    if (read->children().empty()) {
      text += e->outerHTML();
      continue;
    }
    Element* copy = read->children().front();
    if (position.empty()) {
      text += copy->outerHTML();
      continue;
    }
    HTMLStyle style(*copy);
    bool supportsGrid = false;
    if (DropAccess.IsDropContainer(e, supportsGrid)) {
      style.setPosition(u"relative");
      style.setTop(u"");
      style.setLeft(u"");
    } else {
      style.setPosition(u"");
    }
    text += copy->outerHTML();
  }
  const ComPtr<hostkit::IWJEPaletteOleDragItem> item(new htmloledroptarget::TSnippletItem(text));
  const ComPtr<win::IDataObject> data(
      new TPaletteControlDataObject(item, &WebBrowserEx, ScreenX, ScreenY, relative, bag));
  const ComPtr<win::IDropSource> source(new hostkit::TDropSource(pantil::crDrag, pantil::crNoDrop, crDragCopy));
  win::DWORD effect = win::DROPEFFECT_NONE;
  // What the drag does to the page, the live moves included, is one step
  // for Undo; a drag given up leaves no step, and the page as it was.
  doc->BeginUndoUnit(u"DragMove");
  try {
    win::DoDragDrop(data.get(), source.get(), win::DROPEFFECT_COPY | win::DROPEFFECT_MOVE, effect);
  } catch (...) {
    doc->EndUndoUnit();
    throw;
  }
  if (effect == win::DROPEFFECT_NONE) {
    doc->RevertUndoUnit();
  } else {
    doc->EndUndoUnit();
  }
}

}  // namespace markdesk
