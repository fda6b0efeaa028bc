// Formatting elements a browser makes again after the element they were
// open in ends, and those of their end tags that close nothing to it.
#include <algorithm>

#include "html/designer/markup/mldombuilder.h"
#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

using builder::EndedByItsOwnStartTag;
using builder::IsFormattingElement;

namespace {

// The start tags a browser takes without first making again the formatting
// elements it holds off its stack of open elements: blocks, lists and their
// items, headings, forms, tables, rules, text areas and what belongs in the
// head. Any other start tag, and any text, makes them again.
bool LeavesFormattingUncopied(StringView Name) {
  static constexpr std::u16string_view kNames[] = {
      u"address", u"article", u"aside",   u"blockquote", u"center",     u"details", u"dialog", u"dir",
      u"div",     u"dl",      u"dd",      u"dt",         u"fieldset",   u"figcaption", u"figure", u"footer",
      u"header",  u"hgroup",  u"main",    u"menu",       u"nav",        u"ol",      u"ul",     u"li",
      u"section", u"summary", u"h1",      u"h2",         u"h3",         u"h4",      u"h5",     u"h6",
      u"pre",     u"listing", u"form",    u"p",          u"table",      u"hr",      u"textarea", u"base",
      u"link",    u"meta",    u"script",  u"style",      u"title"};
  return builder::IsNameIn(Name, kNames);
}

// The elements at whose end a browser lets go of the formatting elements it
// holds inside them.
bool EndsItsFormatting(StringView Name) {
  static constexpr std::u16string_view kNames[] = {u"applet", u"caption", u"marquee", u"object",
                                                   u"table",  u"td",      u"th",      u"template"};
  return builder::IsNameIn(Name, kNames);
}

}  // namespace

void TMLDOMBuilder::LeaveOpenElement(IDOMNode* Element) {
  std::vector<IDOMNode*>& open = openElements_[Element->Get_Hash()];
  if (!open.empty()) open.pop_back();
  // svg's and math's elements of such names are none of the browser's
  // formatting elements.
  if (KeepsWhatTheBrowserLoses() && !Element->Get_Closed() && IsFormattingElement(Element->Get_Name()) &&
      ForeignPlace(Element).language == lnHtml) {
    if (EndedByItsOwnStartTag(Element->Get_Name())) heldLeftOpen_.insert(Element->Get_Hash());
    leftOpenUncopied_.insert(Element);
  }
  if (EndsItsFormatting(Element->Get_Name())) {
    leftOpenUncopied_.clear();
    copiedLast_ = nullptr;
  }
  // Boundaries are asked for from the open elements alone: an answer kept
  // for every element of the page would outgrow its nodes, where one for the
  // open ones is as deep as the page. One asked again is worked out again.
  const auto at = static_cast<std::size_t>(Element->Get_Level());
  for (auto& levels : boundaryLevels_) {
    if (at < levels.size() && levels[at].Element == Element) levels[at] = {};
  }
}

void TMLDOMBuilder::NoteFormattingMadeAgain(TTagType Kind, IDOMNode* Before) {
  if (leftOpenUncopied_.empty()) return;
  // Comments and end tags make nothing again. A construct of another kind
  // counts as one that does: an end tag then goes as before, hidden from the
  // browser.
  if (Kind == ttComment || Kind == ttCloseTag || Kind == ttAttribute) return;
  if ((Kind == ttOpenTag || Kind == ttSingleTag) && tag_ && LeavesFormattingUncopied(tagName_)) return;
  // The browser makes them again one inside another, in the page's order, in
  // the element then current, and the construct goes into the last: that
  // copy is the browser's current element while Before is the builder's,
  // where the construct ended nothing there.
  copiedLast_ = nullptr;
  const ComPtr<IDOMNode> opened = Kind != ttText ? currentNode_->Get_Parent() : nullptr;
  if (currentNode_.get() == Before || opened.get() == Before) {
    copiedLast_ = *std::max_element(leftOpenUncopied_.begin(), leftOpenUncopied_.end(),
                                    [](IDOMNode* a, IDOMNode* b) { return a->Get_OffsetStart() < b->Get_OffsetStart(); });
    copiedIn_ = Before;
  }
  leftOpenUncopied_.clear();
}

bool TMLDOMBuilder::EndNestedFormatting() {
  const Integer hash = markup::Hash(tagName_);
  // svg's and math's elements of the name are none of the browser's
  // formatting elements: the tag ends the innermost of HTML's.
  IDOMNode* outer = nullptr;
  if (const auto open = openElements_.find(hash); open != openElements_.end()) {
    for (auto element = open->second.rbegin(); !outer && element != open->second.rend(); ++element)
      if (ForeignPlace(*element).language == lnHtml) outer = *element;
  }
  if (!outer) {
    // One left open earlier the browser makes again around what follows;
    // this tag ends that copy with what is open inside it.
    if (heldLeftOpen_.erase(hash) != 0) NoteCopiedByTheBrowser();
    return true;
  }
  // Past an svg or math element holding HTML a nobr is out of the
  // browser's reach: the new one opens, the outer one stays. The browser
  // takes an outer link off its open elements there, yet leaves it in the
  // page, and moves a block out of either when one lies between.
  if (BoundaryLevel(currentNode_.get(), bdHtmlInForeign) > outer->Get_Level()) return !rtl::SameText(tagName_, u"a");
  if (BoundaryLevel(currentNode_.get(), bdSpecial) > outer->Get_Level()) return false;
  EndOpenElement(outer);
  // The browser no longer holds the outer one among its formatting
  // elements.
  heldLeftOpen_.erase(hash);
  return true;
}

bool TMLDOMBuilder::DropsFormattingLeftOpen() {
  // "a" and "nobr" left open are the start tag's to end (EndNestedFormatting).
  if (!IsFormattingElement(tagName_) || EndedByItsOwnStartTag(tagName_)) return false;
  const auto held = formattingByName_.find(markup::Hash(tagName_));
  if (held == formattingByName_.end()) return false;
  std::vector<IDOMNode*>& elements = held->second;
  // Those closed by their end tags the browser no longer holds; each is
  // passed once.
  while (!elements.empty() && elements.back()->Get_Closed()) elements.pop_back();
  if (elements.empty()) return false;
  IDOMNode* last = elements.back();
  const std::vector<IDOMNode*>& open = openElements_[last->Get_Hash()];
  if (!open.empty() && open.back() == last) return false;
  // The browser looks no further back than the cell, caption or object
  // open around the tag.
  const Integer scope = BoundaryLevel(currentNode_.get(), bdScope);
  ComPtr<IDOMNode> boundary = currentNode_;
  while (boundary->Get_Parent() && boundary->Get_Level() > scope) boundary = boundary->Get_Parent();
  if (boundary->Get_Parent() && last->Get_OffsetStart() < boundary->Get_OffsetStart()) return false;
  elements.pop_back();
  // Not made again since it ended, the browser holds it nowhere in its tree:
  // the end tag only takes it off its formatting elements. So it does where
  // the copy made of it ended with the element it was made in. Made again as
  // the browser's current element, the end tag ends that copy alone. Either
  // way it goes to the browser too (the page's tag, as written, stays), so
  // that the next one of the name ends what it ends in the page.
  const bool copyIsCurrent = copiedLast_ == last && copiedIn_ == currentNode_.get();
  const auto copiedInOpen = [this] {
    const auto named = openElements_.find(copiedIn_->Get_Hash());
    return named != openElements_.end() &&
           std::find(named->second.begin(), named->second.end(), copiedIn_) != named->second.end();
  };
  const bool copyEnded = copiedLast_ == last && !copyIsCurrent && !copiedInOpen();
  const bool copyHoldsMore = copiedLast_ == last && !copyIsCurrent && !copyEnded && EndCopyWithWhatIsOpenInIt();
  if (leftOpenUncopied_.erase(last) != 0 || copyIsCurrent || copyEnded || copyHoldsMore) endTagForTheBrowser_ = true;
  // The copy of another one the browser still holds among its formatting
  // elements: a later end tag of that name is the one that takes it off.
  if (copiedLast_ == last) copiedLast_ = nullptr;
  return true;
}

bool TMLDOMBuilder::EndCopyWithWhatIsOpenInIt() {
  if (BoundaryLevel(currentNode_.get(), bdSpecial) > copiedIn_->Get_Level()) return false;
  ComPtr<IDOMNode> node = currentNode_, outermostOther;
  for (; node && node.get() != copiedIn_; node = node->Get_Parent()) {
    if (ForeignPlace(node.get()).language != lnHtml) return false;
    if (!IsFormattingElement(node->Get_Name())) outermostOther = node;
  }
  if (!node) return false;
  // What the browser does not make again ends here, and what is open in it
  // is left open; the formatting around it stays open, in pieces.
  for (bool ended = !outermostOther; !ended; currentNode_ = currentNode_->Get_Parent()) {
    ended = currentNode_ == outermostOther;
    LeaveOpenElement(currentNode_.get());
  }
  for (node = currentNode_; node.get() != copiedIn_; node = node->Get_Parent()) copiedByTheBrowser_.insert(node.get());
  return true;
}

void TMLDOMBuilder::NoteCopiedByTheBrowser() {
  // Those outside the nearest cell, caption or object the browser's copy
  // cannot hold. Nodes walked before have their ancestors walked too.
  const Integer boundary = BoundaryLevel(currentNode_.get(), bdScope);
  for (ComPtr<IDOMNode> node = currentNode_; node && node->Get_Level() > boundary && node->Get_Parent();
       node = node->Get_Parent()) {
    if (!copiedByTheBrowser_.insert(node.get()).second) break;
  }
}

}  // namespace markdesk
