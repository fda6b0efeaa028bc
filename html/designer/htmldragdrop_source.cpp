// What a drag out of the page carries: the HTML snippet the palette or the
// page drags, the data object around it, the dragged elements as a list of
// nodes, and the drag of the page's selected elements itself.
#include <algorithm>
#include <unordered_set>

#include "html/designer/htmldragdrop.h"
#include "html/designer/htmlplacement.h"
#include "platform/browser/dragsource.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"

namespace markdesk {

using browser::HTMLStyle;

namespace {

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

namespace {

// The HTML of the dragged elements, each put in the bag: taken from copies
// in a document of its own, without the page's layout markers, so that the
// page keeps every character of its markup and its undo history.
// Positioned elements are dragged as flow ones (a container keeps its
// layout as a relative one); Relative: the first one was relative.
String DraggedMarkup(browser::HTMLControlRange& Range, IHTMLEditorDropAccess& DropAccess,
                     IHTMLEditorExternalStateBag* Bag, bool& Relative) {
  String text;
  browser::Document scratch;
  for (Integer i = 0; i < Range.length(); ++i) {
    Element* e = Range.item(i);
    if (Bag) Bag->AddElement(e);
    const String position = HTMLStyle(*e).position();
    if (i == 0 && rtl::SameText(position, u"relative")) Relative = true;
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
  return text;
}

// What the drag does to the page, the live moves included, is one step for
// Undo; a drag given up leaves no step, and the page as it was.
void DragAsOneUndoStep(browser::Document& Doc, win::IDataObject& Data, win::IDropSource& Source) {
  win::DWORD effect = win::DROPEFFECT_NONE;
  Doc.BeginUndoUnit(u"DragMove");
  try {
    win::DoDragDrop(&Data, &Source, win::DROPEFFECT_COPY | win::DROPEFFECT_MOVE, effect);
  } catch (...) {
    Doc.EndUndoUnit();
    throw;
  }
  if (effect == win::DROPEFFECT_NONE) {
    Doc.RevertUndoUnit();
  } else {
    Doc.EndUndoUnit();
  }
}

}  // namespace

void BeginOleDrag(TWebBrowserEx& WebBrowserEx, Integer ScreenX, Integer ScreenY, IHTMLEditorDropAccess& DropAccess) {
  const ComPtr<IHTMLEditorExternalStateBag> bag = DropAccess.CreateExternalStateBag();
  browser::Document* doc = WebBrowserEx.GetActiveDocument();
  if (doc == nullptr) return;
  TDomNodeList nodes(WebBrowserEx);
  nodes.Populate(doc->Selection().GetSelectionType() == browser::SelectionType::Control ? doc->SelectedControls()
                                                                                        : std::vector<Element*>());
  browser::HTMLControlRange* range = nodes.GetControlRange(rngTopLevel);
  if (range == nullptr || range->length() == 0) return;
  bool relative = false;
  const String text = DraggedMarkup(*range, DropAccess, bag.get(), relative);
  const ComPtr<hostkit::IWJEPaletteOleDragItem> item(new htmloledroptarget::TSnippletItem(text));
  const ComPtr<win::IDataObject> data(
      new TPaletteControlDataObject(item, &WebBrowserEx, ScreenX, ScreenY, relative, bag));
  const ComPtr<win::IDropSource> source(new hostkit::TDropSource(pantil::crDrag, pantil::crNoDrop, crDragCopy));
  DragAsOneUndoStep(*doc, *data, *source);
}

}  // namespace markdesk
