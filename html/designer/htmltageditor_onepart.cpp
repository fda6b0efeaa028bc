// A key typed in the body's text that stays inside one of its top-level
// elements: only that element's text is built, checked and parsed, so that
// a key costs what the element costs rather than what the page does.
#include <algorithm>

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

}  // namespace

void TTagEditorPanel::KeepOutline(browser::Document& Document) {
  outlineDocument_ = nullptr;
  // A part built alone reads as it does in the whole text only where the
  // whole text reads cleanly and places each of its warnings.
  const bool clean = checked_ && checkedStatus_ == markup::msParsed && (postEditDOM_.Errors() & kRefusingErrors) == 0 &&
                     AllPlaced(checkedErrors_);
  if (!clean || !outline_.Make(*postEditDOM_.DOM().Root(), checkedIDs_, *Document.Body())) {
    outline_.Clear();
    return;
  }
  outlineDocument_ = &Document;
  outlineChanges_ = Document.ChangeCount();
  outlinePrefixes_ = postEditDOM_.TagPrefixes();
}

std::optional<String> TTagEditorPanel::BuiltOnePart(std::size_t Size, const std::vector<TCheckedError>& Errors) {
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
  if (open->Get_TagType() != ttOpenTag || open->Get_OffsetStart() != 0 || close->Get_TagType() != ttCloseTag ||
      close->Get_OpeningNode().get() != open || close->Get_OffsetEnd() != static_cast<Integer>(Size))
    return std::nullopt;
  return open->Get_Name();
}

bool TTagEditorPanel::ApplyInsideOnePart(browser::Document& Document) {
  if (outline_.Empty() || !checked_ || outlineDocument_ != &Document || outlineChanges_ != Document.ChangeCount())
    return false;
  // Where the text now differs from the one the outline describes.
  const std::string& now = Text();
  const std::string& was = checkedText_;
  const std::size_t shorter = std::min(now.size(), was.size());
  const std::size_t from =
      static_cast<std::size_t>(std::mismatch(now.begin(), now.begin() + shorter, was.begin()).first - now.begin());
  std::size_t tail = 0;
  while (tail < shorter - from && now[now.size() - 1 - tail] == was[was.size() - 1 - tail]) ++tail;
  const std::size_t index = outline_.PartAround(static_cast<Integer>(from), static_cast<Integer>(was.size() - tail));
  if (index == TTagEditorOutline::npos) return false;
  const TTagEditorOutline::TPart& part = outline_.Part(index);
  const Integer delta = static_cast<Integer>(now.size()) - static_cast<Integer>(was.size());
  const std::string_view fragment = std::string_view(now).substr(
      static_cast<std::size_t>(part.Start), static_cast<std::size_t>(part.End - part.Start + delta));

  std::vector<TCheckedError> errors;
  std::vector<TFoundID> found;
  if (Build(fragment, errors, found) != markup::msParsed) return false;
  const std::optional<String> name = BuiltOnePart(fragment.size(), errors);
  std::vector<String> ids;
  for (TFoundID& id : found) ids.push_back(std::move(id.Value));
  if (!name || !outline_.IDsStayOwn(index, ids)) return false;
  browser::Element& body = *Document.Body();
  browser::Element* old = ElementChild(body, index);
  if (old == nullptr || !rtl::SameText(old->TagName(), part.Name)) return false;
  // The browser reads the element alone as one element of that name, or
  // the whole text has to go in.
  const browser::Element* container =
      Document.ParseIntoContainer(body, rtl::Utf8ToString(THTMLWriter(&postEditDOM_.DOM()).GetOutputText()));
  browser::Element* fresh = container->ChildCount() == 1 ? container->Child(0)->AsElement() : nullptr;
  if (fresh == nullptr || !rtl::SameText(fresh->TagName(), *name)) return false;

  try {
    browser::UndoUnitScope undo(Document, sTagEditorUndoTitle);
    if (!BeginUpdate()) {
      outline_.Clear();
      return true;
    }
    const rtl::TScopeExit end([&] { EndUpdate(); });
    BeforeReplaceElement();
    const std::size_t at = old->IndexInParent();
    Document.RemoveNode(*old);
    Document.MoveNode(*fresh, body, at);
    AfterReplaceElement();
  } catch (const rtl::Exception& e) {
    // The user goes on typing; the page keeps what it had.
    message_ = e.Message;
    HighlightActiveElement(GetActiveElement(), true, true);
    outline_.Clear();
    return true;
  }

  // The checked text, its warnings and its outline as a build of the whole
  // text would have left them.
  std::vector<TCheckedError> merged;
  merged.reserve(checkedErrors_.size() + errors.size());
  for (const TCheckedError& e : checkedErrors_)
    if (e.Place->first < part.Start) merged.push_back(e);
  for (TCheckedError& e : errors) {
    e.Place->first += part.Start;
    merged.push_back(std::move(e));
  }
  for (const TCheckedError& e : checkedErrors_) {
    if (e.Place->first < part.End) continue;
    merged.push_back(e);
    merged.back().Place->first += delta;
  }
  checkedErrors_ = std::move(merged);
  checkedText_ = now;
  outline_.Replace(index, delta, *name, std::move(ids));
  outlineChanges_ = Document.ChangeCount();
  return true;
}

}  // namespace markdesk
