/*
 * Pastes the clipboard into the page: it is parsed into a fragment, the selection is examined, and
 * one of several cases decides where the fragment goes and how it is laid out. PasteFromClipboard
 * wraps everything in one undo unit and runs a TPaste, whose Run calls ParseClipboard, Analyse and
 * ChooseCase before the page is touched. The fields filled on the way steer the case methods,
 * which move the fragment in, select it, and then flow it, position it or leave it as it came.
 * Content without elements or comments goes through the browser's own paste instead, as does a
 * paste no case takes.
 */
#include "html/designer/htmlpaste.h"

#include <unordered_set>

#include "html/designer/htmlplacement.h"
#include "html/designer/markup/markernames.h"
#include "platform/browser/markupservices.h"
#include "platform/browser/selection.h"
#include "platform/browser/serialize.h"
#include "platform/browser/textrange.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/utf8.h"
#include "platform/win/ole2.h"

namespace markdesk {

namespace {

using browser::SelectionType;
using browser::TMarkupServices;

// Hears nothing the paste needs: the text selection it sets only places the
// browser's own paste.
class TSelectionServicesListener : public browser::SelectionServicesListener {
 public:
  void BeginSelectionUndo() override {}
  void EndSelectionUndo() override {}
  void OnSelectedElementExit(const MarkupPointer&, const MarkupPointer&, const MarkupPointer&,
                             const MarkupPointer&) override {}
  void OnChangeType(SelectionType, browser::SelectionServicesListener*) override {}
  String GetTypeDetail() override { return String(); }
};

// The page has one main form: a copy's give up their content. The copy is
// pasted as the user sees it, not in the layout of the place it was copied
// from, whose marker elements it may carry.
bool TakenOutOfPaste(Element& E) {
  return IsMarkerName(E.TagName()) || (E.IsTag(u"form") && IsMainForm(&E));
}

// The markup of what Services parsed with the Taken elements left out, their
// content in their place: one text to parse again, where taking out each in
// turn would move all that follows it every time. What holds no taken
// element is written whole.
String MarkupWithout(const TMarkupServices& Services, const std::vector<Element*>& Taken) {
  // Both pointers are taken to lie in this one container: its children between the two offsets are
  // the top level of what was parsed.
  const browser::Node* container = Services.StartPointer().Container();
  std::unordered_set<const browser::Node*> taken(Taken.begin(), Taken.end());
  std::unordered_set<const browser::Node*> holding;
  for (const Element* e : Taken) {
    // Collects the ancestors of each taken element below the container. The climb stops at the
    // first one already collected, since those above it were collected with it.
    for (const browser::Node* up = e->Parent(); up != nullptr && up != container && holding.insert(up).second;)
      up = up->Parent();
  }
  struct TItem {
    const browser::Node* node;
    bool close;
  };
  // An explicit stack takes the place of recursion, so deep markup cannot exhaust the call stack
  // here. Children are pushed last to first and so come off in document order. For a div holding a
  // taken form around a p, the output is the div's start tag, the whole p, then the div's end tag.
  std::vector<TItem> pending;
  const auto pushChildren = [&](const browser::Node& N, std::size_t From, std::size_t To) {
    for (std::size_t i = To; i-- > From;) pending.push_back({N.Child(i), false});
  };
  pushChildren(*container, Services.StartPointer().Offset(), Services.FinishPointer().Offset());
  String out;
  while (!pending.empty()) {
    const TItem item = pending.back();
    pending.pop_back();
    const browser::Element* e = item.node->AsElement();
    if (item.close) {
      // A plaintext element has no end tag in HTML: one written here would be parsed again as
      // text.
      if (!e->IsTag(u"plaintext")) out += u"</" + e->TagName() + u">";
    } else if (taken.contains(item.node)) {
      // Tested before holding, because a taken element may contain another one: it must lose its
      // own tags even then.
      pushChildren(*item.node, 0, item.node->ChildCount());
    } else if (!holding.contains(item.node)) {
      out += browser::OuterHTML(*item.node);
    } else {
      out += browser::StartTagHTML(*e);
      pending.push_back({item.node, true});
      pushChildren(*item.node, 0, item.node->ChildCount());
    }
  }
  return out;
}

enum class TSelectionKind { Text, Control, Container };
enum class TControlKind { None, Absolute, Flow };
// AfterControlFlow leaves the pasted elements as they came, while AfterControlFlowed passes them
// to FlowPastedItems. None leaves the paste to the browser.
enum class TPasteCase {
  None,
  OverTextAsIs,
  OverTextFlow,
  OverTextAbsolute,
  AfterControlFlow,
  AfterControlFlowed,
  OffsetFromControl,
  OffsetFromZero,
  EndOfContainerFlow
};

// The innermost element around the parents of all the elements.
Element* CommonParentElement(const std::vector<Element*>& Elements, Element* Body) {
  if (Elements.empty()) return Body;
  std::unordered_set<const Element*> around;
  // The ancestors of the first element are the candidates; each further element can only shorten
  // this chain.
  for (Element* e = ParentElementOf(Elements.front()); e != nullptr; e = ParentElementOf(e)) around.insert(e);
  Element* common = ParentElementOf(Elements.front());
  for (Element* other : Elements) {
    // Climbs from the other element's parent to the nearest remaining candidate. If the first
    // element lies in a div inside a td and the second directly in the td, the td is met and the
    // div dropped; a third element in the same div then also ends at the td.
    Element* e = ParentElementOf(other);
    while (e != nullptr && !around.contains(e)) e = ParentElementOf(e);
    // Every ancestor below the one met is no longer common.
    for (Element* below = common; below != nullptr && below != e; below = ParentElementOf(below)) around.erase(below);
    common = e;
  }
  return common != nullptr ? common : Body;
}

// InContainer is false when the target is the body. With a container as target, grid positioning
// leads to the absolute cases and its absence to the flow cases. A flow control on a grid gives no
// position to cascade from, so the paste starts from zero; an absolute control without a grid
// marks no place in the flow, so the paste goes to the container's end.
TPasteCase ChooseCase(bool InContainer, TSelectionKind Kind, bool Grid, TControlKind Control) {
  if (!InContainer) {
    switch (Kind) {
      case TSelectionKind::Text:
        return TPasteCase::OverTextAsIs;
      case TSelectionKind::Control:
        return Grid && Control == TControlKind::Absolute ? TPasteCase::OffsetFromControl : TPasteCase::AfterControlFlow;
      case TSelectionKind::Container:
        return TPasteCase::None;
    }
  }
  switch (Kind) {
    case TSelectionKind::Container:
      return Grid ? TPasteCase::OffsetFromZero : TPasteCase::EndOfContainerFlow;
    case TSelectionKind::Text:
      return Grid ? TPasteCase::OverTextAbsolute : TPasteCase::OverTextFlow;
    case TSelectionKind::Control:
      if (Grid) return Control == TControlKind::Absolute ? TPasteCase::OffsetFromControl : TPasteCase::OffsetFromZero;
      return Control == TControlKind::Absolute ? TPasteCase::EndOfContainerFlow : TPasteCase::AfterControlFlowed;
  }
  return TPasteCase::None;
}

class TPaste {
 public:
  // Needs an active document, which is dereferenced here, and keeps the callbacks by reference, so
  // they must outlive the object.
  TPaste(TWebBrowserEx& WebBrowserEx, const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition,
         const TIsDropContainerProc& IsDropContainer, const TSnapLeftProc& SnapLeft, const TSnapTopProc& SnapTop)
      : browser_(WebBrowserEx),
        doc_(*WebBrowserEx.GetActiveDocument()),
        supportsAbsolute_(ElementSupportsAbsolutePosition),
        isDropContainer_(IsDropContainer),
        snapLeft_(SnapLeft),
        snapTop_(SnapTop) {}

  // Steps 1 to 5; true when a case took the paste.
  bool Run(bool& Handled);

 private:
  void ParseClipboard(TMarkupServices& Services);
  void Analyse();
  void BrowserPaste() { browser_.CommandTarget().Exec(browser::IDM_PASTE); }
  // Moves the fragment to Where (inside the main form) and selects what arrived.
  void MoveFragmentTo(TMarkupServices& Services, const MarkupPointer& Where);
  void OverText(TMarkupServices& Services, TPasteCase Case);
  bool TextAfterControl();
  bool TextAtEnd();
  void AfterControl(TMarkupServices& Services, TPasteCase Case);
  void AtEnd(TMarkupServices& Services, TPasteCase Case);

  TWebBrowserEx& browser_;
  browser::Document& doc_;
  const TElementSupportsAbsolutePositionProc& supportsAbsolute_;
  const TIsDropContainerProc& isDropContainer_;
  const TSnapLeftProc& snapLeft_;
  const TSnapTopProc& snapTop_;
  // True when the fragment has neither elements nor comments; the case methods then leave the
  // insertion to the browser.
  bool plain_ = true;
  TSelectionKind kind_ = TSelectionKind::Text;
  // Set only for the selection kind Control; the cases that paste after a control dereference it.
  Element* control_ = nullptr;
  // The drop container the paste belongs to, or the body when there is none.
  Element* target_ = nullptr;
  bool grid_ = false;
  TControlKind controlKind_ = TControlKind::None;
};

void TPaste::ParseClipboard(TMarkupServices& Services) {
  pantil::TClipboard& clipboard = pantil::Clipboard();
  const pantil::TClipboardFormat html = pantil::RegisterClipboardFormat(pantil::sHTMLFormatName);
  clipboard.Open();
  try {
    if (clipboard.HasFormat(html)) {
      const std::vector<rtl::Byte> block = clipboard.AsBuffer(html);
      Services.ParseGlobalOnly(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
    } else {
      // Without the HTML format the text goes through the same parser, as UTF-8.
      Services.ParseGlobalOnly(rtl::StringToUtf8(clipboard.AsText()));
    }
    std::vector<Element*> taken = Services.ParsedElements();
    std::erase_if(taken, [](Element* E) { return !TakenOutOfPaste(*E); });
    // The fragment is parsed a second time only when something must come out. That replaces its
    // elements, so the marker attributes are removed afterwards, from the elements that will
    // really be pasted.
    if (!taken.empty()) Services.ParseStringOnly(MarkupWithout(Services, taken));
    for (Element* e : Services.ParsedElements()) RemoveMarkerAttributes(*e);
  } catch (...) {
    // The clipboard is closed on failure too, since an open clipboard keeps other programs from
    // using it.
    clipboard.Close();
    throw;
  }
  clipboard.Close();
  plain_ =
      (Services.CalcMarkupContentFlags() & (browser::kMarkupContentElements | browser::kMarkupContentComments)) == 0;
}

void TPaste::Analyse() {
  Element* context = nullptr;
  bool answer = false;
  if (doc_.Selection().GetSelectionType() == SelectionType::Control) {
    const std::vector<Element*>& controls = doc_.SelectedControls();
    // The last of several selected controls decides. If it is a drop container itself, the paste
    // goes into it; otherwise the paste goes after it or is offset from it, and the parent common
    // to all the controls leads to the target.
    Element* last = controls.empty() ? nullptr : controls.back();
    bool grid = false;
    if (last != nullptr && !isDropContainer_(last, grid)) {
      kind_ = TSelectionKind::Control;
      control_ = last;
      context = CommonParentElement(controls, doc_.Body());
    } else {
      kind_ = TSelectionKind::Container;
      context = last != nullptr ? last : CommonParentElement(controls, doc_.Body());
    }
  } else {
    kind_ = TSelectionKind::Text;
    context = doc_.Caret().CurrentScope();
    if (context == nullptr) context = doc_.Body();
  }
  bool supportsGrid = false;
  if (IsBody(context)) {
    target_ = context;
  } else if (isDropContainer_(context, supportsGrid)) {
    target_ = context;
    answer = true;
  } else {
    target_ = GetParentDropContainer(context, supportsGrid, isDropContainer_);
    answer = target_ != nullptr;
    if (target_ == nullptr) target_ = doc_.Body();
  }
  // The grid counts only if a drop container was found, it supports a grid, and it has grid
  // positioning now. When the context is the body itself, answer stays false and so does the grid.
  grid_ = answer && supportsGrid && HasGridPositioning(target_);
  if (control_ != nullptr) controlKind_ = IsAbsoluteElement(control_) ? TControlKind::Absolute : TControlKind::Flow;
}

void TPaste::MoveFragmentTo(TMarkupServices& Services, const MarkupPointer& Where) {
  Services.InsertPointer().MoveToPointer(Where);
  // The insertion point may be moved here, so it must be settled before Move puts the fragment
  // into the page.
  MoveInsideFormTag(browser_, Services.InsertPointer());
  Services.Move();
  // The layout helpers called next are given no list of the new elements, so this selection has to
  // be made before them.
  Services.SelectLeftToRightElements();
}

void TPaste::OverText(TMarkupServices& Services, TPasteCase Case) {
  static constexpr std::pair<TPasteCase, const char16_t*> kTitles[] = {
      {TPasteCase::OverTextAsIs, u"PasteAsIsOverText"},
      {TPasteCase::OverTextFlow, u"PasteAsFlowOverText"},
      {TPasteCase::OverTextAbsolute, u"PasteAsAbsoluteOverText"}};
  const char16_t* title = u"";
  for (const auto& [c, t] : kTitles) {
    if (c == Case) title = t;
  }
  browser::UndoUnitScope unit(doc_, title);
  if (plain_) {
    BrowserPaste();
    return;
  }
  const auto range = browser::HTMLTxtRange::FromSelection(doc_);
  // The browser's paste replaces selected text by itself, but a moved fragment does not, so the
  // selection is deleted first and the caret then marks the place.
  if (range != nullptr && !range->IsEmpty()) browser_.CommandTarget().execCommand(u"delete");
  MoveFragmentTo(Services, doc_.Caret());
  if (Case == TPasteCase::OverTextFlow) {
    FlowPastedItems(browser_, isDropContainer_, supportsAbsolute_);
    return;
  }
  if (Case == TPasteCase::OverTextAbsolute) {
    AbsolutePositionPastedItems(browser_, {0, 0}, isDropContainer_, supportsAbsolute_, snapLeft_, snapTop_);
  }
  // Reached by the as-is and absolute cases. The flow case has returned already, without growing
  // the container.
  GrowContainerToFitSelected(browser_, target_, isDropContainer_);
}

// Returns false, with nothing done, when the fragment is not plain, so that the caller goes on to
// move it in.
bool TPaste::TextAtEnd() {
  if (!plain_) return false;
  browser::UndoUnitScope unit(doc_, u"PasteTextAtEndOfContainer");
  auto range = browser::HTMLTxtRange::Create(*doc_.Body());
  range->moveToElementText(*target_);
  // False collapses the range to its end, which puts the browser's paste behind the target's last
  // content.
  range->collapse(false);
  range->select();
  BrowserPaste();
  return true;
}

bool TPaste::TextAfterControl() {
  if (!plain_) return false;
  // An absolutely positioned control is out of the flow, so text put after it in the markup would
  // not appear beside it; the end of the target is used instead.
  if (controlKind_ == TControlKind::Absolute) return TextAtEnd();
  browser::UndoUnitScope unit(doc_, u"PasteTextAfterControl");
  MarkupPointer after(doc_);
  after.MoveAdjacentToElement(*control_, browser::Adjacency::AfterEnd);
  MoveInsideFormTag(browser_, after);
  // The control selection becomes an empty text selection at the pointer. Otherwise the browser's
  // paste would act on the selected control.
  doc_.Selection().SetSelectionType(SelectionType::Text, std::make_shared<TSelectionServicesListener>());
  doc_.Selection().AddSegment(after, after);
  BrowserPaste();
  return true;
}

void TPaste::AfterControl(TMarkupServices& Services, TPasteCase Case) {
  browser::UndoUnitScope unit(doc_, Case == TPasteCase::AfterControlFlowed ? u"PasteAsAbsoluteOffsetFromZero"
                                                                           : u"PasteAsAbsoluteOffsetFromControl");
  if (TextAfterControl()) return;
  MarkupPointer after(doc_);
  after.MoveAdjacentToElement(*control_, browser::Adjacency::AfterEnd);
  const browser::ElementBox box(*control_);
  // Worked out before the fragment goes in, so that the arriving elements cannot shift the control
  // and change the result. A control at 40, 60 gives 40 and 60, each plus kCascadeOffset. Only
  // OffsetFromControl uses it.
  const TPoint offset{box.offsetLeft() + kCascadeOffset, box.offsetTop() + kCascadeOffset};
  MoveFragmentTo(Services, after);
  if (Case == TPasteCase::AfterControlFlowed) {
    FlowPastedItems(browser_, isDropContainer_, supportsAbsolute_);
    return;
  }
  if (Case == TPasteCase::OffsetFromControl) {
    AbsolutePositionPastedItems(browser_, offset, isDropContainer_, supportsAbsolute_, snapLeft_, snapTop_);
  }
  GrowContainerToFitSelected(browser_, target_, isDropContainer_);
}

void TPaste::AtEnd(TMarkupServices& Services, TPasteCase Case) {
  browser::UndoUnitScope unit(
      doc_, Case == TPasteCase::OffsetFromZero ? u"PasteAsAbsoluteOffsetFromZero" : u"PasteAsFlowAtEndOfContainer");
  if (TextAtEnd()) return;
  MarkupPointer end(doc_);
  end.MoveAdjacentToElement(*target_, browser::Adjacency::BeforeEnd);
  MoveFragmentTo(Services, end);
  if (Case == TPasteCase::EndOfContainerFlow) {
    FlowPastedItems(browser_, isDropContainer_, supportsAbsolute_);
    return;
  }
  // Only OffsetFromZero gets this far, so the case needs no second test.
  AbsolutePositionPastedItems(browser_, {0, 0}, isDropContainer_, supportsAbsolute_, snapLeft_, snapTop_);
  GrowContainerToFitSelected(browser_, target_, isDropContainer_);
}

bool TPaste::Run(bool& Handled) {
  const pantil::TClipboardFormat html = pantil::RegisterClipboardFormat(pantil::sHTMLFormatName);
  // Checked before anything is parsed: with neither format present, Handled stays false and the
  // caller tries the browser's paste.
  if (!pantil::Clipboard().HasFormat(html) && !pantil::Clipboard().HasFormat(pantil::CF_TEXT)) return false;
  TMarkupServices services(browser_);
  ParseClipboard(services);
  Analyse();
  const TPasteCase pasteCase = ChooseCase(!IsBody(target_), kind_, grid_, controlKind_);
  if (pasteCase == TPasteCase::None) return false;
  // Set before the case touches the page, and through the reference, so the caller still sees it
  // when the case throws.
  Handled = true;
  switch (pasteCase) {
    case TPasteCase::OverTextAsIs:
    case TPasteCase::OverTextFlow:
    case TPasteCase::OverTextAbsolute:
      OverText(services, pasteCase);
      break;
    case TPasteCase::AfterControlFlow:
    case TPasteCase::AfterControlFlowed:
    case TPasteCase::OffsetFromControl:
      AfterControl(services, pasteCase);
      break;
    case TPasteCase::OffsetFromZero:
    case TPasteCase::EndOfContainerFlow:
      AtEnd(services, pasteCase);
      break;
    case TPasteCase::None:
      break;
  }
  return true;
}

}  // namespace

void PasteFromClipboard(TWebBrowserEx& WebBrowserEx,
                        const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition,
                        const TIsDropContainerProc& IsDropContainer, const TSnapLeftProc& SnapLeft,
                        const TSnapTopProc& SnapTop) {
  browser::Document* doc = WebBrowserEx.GetActiveDocument();
  if (doc == nullptr || doc->Body() == nullptr) return;
  // This unit encloses the units the cases open and the browser's fallback paste, so one undo
  // takes back the whole paste.
  doc->BeginUndoUnit(u"PasteFromClipboard");
  bool handled = false;
  try {
    TPaste(WebBrowserEx, ElementSupportsAbsolutePosition, IsDropContainer, SnapLeft, SnapTop).Run(handled);
  } catch (const Exception&) {
    if (handled) {
      // The case may have deleted the selected text already: the paste is
      // taken back whole, and the user told.
      if (doc->EndUndoUnit()) doc->Undo();
      pantil::Application->HandleException(nullptr);
      return;
    }
    // Nothing changed yet: the browser's own paste takes over.
  }
  if (!handled) WebBrowserEx.CommandTarget().Exec(browser::IDM_PASTE);
  doc->EndUndoUnit();
}

}  // namespace markdesk
