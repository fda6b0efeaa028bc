// A key typed in the body's text that stays inside one of its top-level
// elements: only that element's text is built, checked and parsed, so that
// a key costs what the element costs rather than what the page does.
#include <algorithm>
#include <utility>

#include "html/designer/htmltageditor.h"
#include "html/designer/markup/htmlwriter.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

bool AllPlaced(const auto& Errors) {
  return std::all_of(Errors.begin(), Errors.end(), [](const auto& E) { return E.Place.has_value(); });
}

// Where Now differs from Was: the range [From, To) of Was that Now has
// something else in place of, as close together as the texts allow.
std::pair<Integer, Integer> ChangedRange(const std::string& Was, const std::string& Now) {
  const std::size_t shorter = std::min(Now.size(), Was.size());
  const std::size_t from = static_cast<std::size_t>(
      std::mismatch(Was.begin(), Was.begin() + static_cast<std::ptrdiff_t>(shorter), Now.begin()).first - Was.begin());
  std::size_t tail = 0;
  while (tail < shorter - from && Now[Now.size() - 1 - tail] == Was[Was.size() - 1 - tail]) ++tail;
  return {static_cast<Integer>(from), static_cast<Integer>(Was.size() - tail)};
}

// Html as the browser reads it as the body's content and writes it back:
// the tables it completes, the references it spells its own way. Read apart
// from the page, so that nothing of it stays in the page's document.
String BrowserReading(const String& Html) {
  browser::Document scratch;
  const browser::Element body(&scratch, u"body");
  return scratch.ParseIntoContainer(body, Html)->innerHTML();
}

}  // namespace

void TTagEditorPanel::KeepOutline(browser::Document& Document) {
  outlineDocument_ = nullptr;
  // A part built alone reads as it does in the whole text only where the
  // whole text reads cleanly and places each of its warnings.
  const bool clean = checked_ && checkedStatus_ == markup::msParsed && (postEditDOM_.Errors() & kRefusingErrors) == 0 &&
                     AllPlaced(checkedErrors_);
  if (!clean || !outline_.Make(*postEditDOM_.DOM().Root(), checkedText_, checkedIDs_, *Document.Body())) {
    outline_.Clear();
    return;
  }
  outlineDocument_ = &Document;
  outlineChanges_ = Document.ChangeCount();
  outlinePrefixes_ = postEditDOM_.TagPrefixes();
}

void TTagEditorPanel::OutlineShownBody(browser::Document& Document, const String& Loaded) {
  // The body as loaded keeps its elements where the whole text would put in
  // elements of its own: only where the browser writes both the same is
  // either the page the other leaves. The build is the one the first key or
  // the error check would make of the same text.
  String pageText;
  if (PrepareText(Text(), pageText) && (pageText == Loaded || BrowserReading(pageText) == Loaded))
    KeepOutline(Document);
}

std::optional<String> TTagEditorPanel::BuiltOnePart(std::size_t Size, Integer Lead,
                                                    const std::vector<TCheckedError>& Errors) {
  // The tag prefixes a directive registers change how the tags after it
  // read: the part reads alone as in the whole text where both know the
  // same.
  if ((postEditDOM_.Errors() & kRefusingErrors) != 0 || postEditDOM_.TagPrefixes() != outlinePrefixes_ ||
      !AllPlaced(Errors))
    return std::nullopt;
  const TNodeList* nodes = postEditDOM_.DOM().Root()->Get_Children();
  if (nodes == nullptr || nodes->Count() != 2) return std::nullopt;
  IDOMNode* open = (*nodes)[0].get();
  IDOMNode* close = (*nodes)[1].get();
  if (open->Get_TagType() != ttOpenTag || open->Get_OffsetStart() != Lead || close->Get_TagType() != ttCloseTag ||
      close->Get_OpeningNode().get() != open || close->Get_OffsetEnd() != static_cast<Integer>(Size))
    return std::nullopt;
  return open->Get_Name();
}

std::optional<TTagEditorPanel::TOnePartEdit> TTagEditorPanel::ReadOnePart(browser::Document& Document) {
  if (outline_.Empty() || !checked_ || outlineDocument_ != &Document || outlineChanges_ != Document.ChangeCount())
    return std::nullopt;
  const std::string& now = Text();
  const auto [from, to] = ChangedRange(checkedText_, now);
  TOnePartEdit edit;
  edit.Index = outline_.PartAround(from, to);
  if (edit.Index == TTagEditorOutline::npos) return std::nullopt;
  const TTagEditorOutline::TPart& part = outline_.Part(edit.Index);
  edit.Delta = static_cast<Integer>(now.size()) - static_cast<Integer>(checkedText_.size());
  const std::string_view fragment = std::string_view(now).substr(
      static_cast<std::size_t>(part.Lead), static_cast<std::size_t>(part.End - part.Lead + edit.Delta));
  std::vector<TFoundID> found;
  if (Build(fragment, edit.Errors, found) != markup::msParsed) return std::nullopt;
  const std::optional<String> name = BuiltOnePart(fragment.size(), part.Start - part.Lead, edit.Errors);
  for (TFoundID& id : found) edit.IDs.push_back(std::move(id.Value));
  if (!name || !outline_.IDsStayOwn(edit.Index, edit.IDs)) return std::nullopt;
  edit.Name = *name;
  browser::Element& body = *Document.Body();
  edit.Old = ElementChild(body, edit.Index);
  if (edit.Old == nullptr || !rtl::SameText(edit.Old->TagName(), part.Name)) return std::nullopt;
  // The browser reads the element alone as one element of that name, or
  // the whole text has to go in.
  const browser::Element* container =
      Document.ParseIntoContainer(body, rtl::Utf8ToString(THTMLWriter(&postEditDOM_.DOM()).GetOutputText()));
  edit.Fresh = container->ChildCount() == 1 ? container->Child(0)->AsElement() : nullptr;
  if (edit.Fresh == nullptr || !rtl::SameText(edit.Fresh->TagName(), edit.Name)) return std::nullopt;
  return edit;
}

bool TTagEditorPanel::ReplaceOnePart(browser::Document& Document, const TOnePartEdit& Edit) {
  try {
    browser::UndoUnitScope undo(Document, sTagEditorUndoTitle);
    if (!BeginUpdate()) return false;
    const rtl::TScopeExit end([&] { EndUpdate(); });
    BeforeReplaceElement();
    const std::size_t at = Edit.Old->IndexInParent();
    Document.RemoveNode(*Edit.Old);
    Document.MoveNode(*Edit.Fresh, *Document.Body(), at);
    AfterReplaceElement();
  } catch (const rtl::Exception& e) {
    // The user goes on typing; the page keeps what it had.
    message_ = e.Message;
    HighlightActiveElement(GetActiveElement(), true, true);
    return false;
  }
  return true;
}

void TTagEditorPanel::NoteOnePart(TOnePartEdit& Edit) {
  const TTagEditorOutline::TPart& part = outline_.Part(Edit.Index);
  std::vector<TCheckedError> merged;
  merged.reserve(checkedErrors_.size() + Edit.Errors.size());
  for (const TCheckedError& e : checkedErrors_)
    if (e.Place->first < part.Start) merged.push_back(e);
  for (TCheckedError& e : Edit.Errors) {
    e.Place->first += part.Lead;
    merged.push_back(std::move(e));
  }
  for (const TCheckedError& e : checkedErrors_) {
    if (e.Place->first < part.End) continue;
    merged.push_back(e);
    merged.back().Place->first += Edit.Delta;
  }
  checkedErrors_ = std::move(merged);
  checkedText_ = Text();
  outline_.Replace(Edit.Index, Edit.Delta, Edit.Name, std::move(Edit.IDs));
}

bool TTagEditorPanel::ApplyInsideOnePart(browser::Document& Document) {
  std::optional<TOnePartEdit> edit = ReadOnePart(Document);
  if (!edit) return false;
  if (!ReplaceOnePart(Document, *edit)) {
    outline_.Clear();
    return true;
  }
  NoteOnePart(*edit);
  outlineChanges_ = Document.ChangeCount();
  return true;
}

}  // namespace markdesk
