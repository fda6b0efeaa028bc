// Start and end tags: where each element goes in the tree, which end tag
// closes which element, and the tags a browser could not hold, which go in
// as written.
#include <iterator>
#include <utility>

#include "html/designer/markup/fragmentpage.h"
#include "html/designer/markup/htmlwriter.h"
#include "html/designer/markup/markernames.h"
#include "html/designer/markup/mldombuilder.h"
#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

using builder::EndedByItsOwnStartTag;
using builder::HasAttribute;
using builder::IsFormattingElement;
using builder::IsAsciiNameStart;
using builder::IsTablePart;
using markup::IWQEMLTag;

namespace {

// The start tags before which a browser ends a paragraph they would go in
// (a table only in pages without quirks, which is left to the page): a
// paragraph's own too, in formatting in the paragraph as right in it.
bool EndsParagraph(StringView Name) {
  static constexpr std::u16string_view kNames[] = {
      u"address", u"article", u"aside", u"blockquote", u"center",   u"details",    u"dialog", u"dir",
      u"div",     u"dl",      u"dd",    u"dt",         u"fieldset", u"figcaption", u"figure", u"footer",
      u"header",  u"hgroup",  u"main",  u"menu",       u"nav",      u"ol",         u"ul",     u"li",
      u"section", u"summary", u"h1",    u"h2",         u"h3",       u"h4",         u"h5",     u"h6",
      u"pre",     u"listing", u"form",  u"plaintext",  u"hr",       u"xmp",        u"p"};
  static const builder::TNameSet kSet(kNames);
  return kSet.Contains(Name);
}

// The elements a browser's end tag of another element does not pass when
// that one is neither of them nor a formatting element: "</span>" closes
// nothing while a div is open inside the span.
bool IsSpecialElement(StringView Name) {
  static constexpr std::u16string_view kNames[] = {
      u"address",    u"applet",   u"area",   u"article", u"aside",     u"base",     u"basefont", u"bgsound",
      u"blockquote", u"body",     u"br",     u"button",  u"caption",   u"center",   u"col",      u"colgroup",
      u"dd",         u"details",  u"dir",    u"div",     u"dl",        u"dt",       u"embed",    u"fieldset",
      u"figcaption", u"figure",   u"footer", u"form",    u"frame",     u"frameset", u"h1",       u"h2",
      u"h3",         u"h4",       u"h5",     u"h6",      u"head",      u"header",   u"hgroup",   u"hr",
      u"html",       u"iframe",   u"img",    u"input",   u"keygen",    u"li",       u"link",     u"listing",
      u"main",       u"marquee",  u"menu",   u"meta",    u"nav",       u"noembed",  u"noframes", u"noscript",
      u"object",     u"ol",       u"p",      u"param",   u"plaintext", u"pre",      u"script",   u"section",
      u"select",     u"source",   u"style",  u"summary", u"table",     u"tbody",    u"td",       u"template",
      u"textarea",   u"tfoot",    u"th",     u"thead",   u"title",     u"tr",       u"track",    u"ul",
      u"wbr",        u"xmp"};
  static const builder::TNameSet kSet(kNames);
  return kSet.Contains(Name);
}

// The elements a list item's start tag (or a term's) ends when open around
// it: the nearest of them, unless a block-like element other than an
// address, a div or a paragraph lies between.
constexpr std::u16string_view kItems[] = {u"li"};
constexpr std::u16string_view kTerms[] = {u"dd", u"dt"};

constexpr std::u16string_view kHeadings[] = {u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"};

const builder::TNameHashes<6>& HeadingHashes() {
  static const builder::TNameHashes kHashes(kHeadings);
  return kHashes;
}

bool IsHeading(StringView Name) { return builder::IsNameIn(Name, kHeadings); }

// Name's place in kPageTags; -1 for another name.
int PageTagIndex(StringView Name) {
  for (std::size_t i = 0; i < std::size(builder::kPageTags); ++i)
    if (SameName(Name, builder::kPageTags[i])) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool TMLDOMBuilder::IsASPNETTypeTag(StringView Name) const {
  const std::size_t colon = Name.find(u':');
  if (colon == StringView::npos || colon == 0) return false;
  return userControls_.contains(String(Name)) || tagPrefixes_.contains(String(Name.substr(0, colon)));
}

bool TMLDOMBuilder::IsInlineElement(StringView Name) const {
  const ComPtr<IWQEMLTag> entry = symbolManager_->GetTagFromHashList(Name);
  // Browsers lay out elements they do not know (server controls among them)
  // inline.
  if (!entry) return true;
  for (Integer i = 0; i < entry->GetGroupCount(); ++i) {
    if (SameName(entry->GetGroup(i), u"inline")) return true;
  }
  return false;
}

bool TMLDOMBuilder::IsInlineContent(IDOMNode* Node) const {
  switch (Node->Get_TagType()) {
    case ttText:
    case ttComment:
    case ttOther:
    case ttServerScript:
    case ttServerComment:
      return true;
    case ttOpenTag:
    case ttSingleTag:
    case ttCloseTag:
      return Node->Get_Parent() && IsInlineElement(Node->Get_Name());
    default:
      return false;
  }
}

bool TMLDOMBuilder::BlankShowsBefore(TTagType Kind) const {
  switch (Kind) {
    case ttText:
    case ttComment:
    case ttServerScript:
    case ttServerComment:
      return true;
    case ttOpenTag:
    case ttSingleTag:
      return tag_ && IsInlineElement(tagName_);
    case ttCloseTag:
      // The blank ends the content of the element now open.
      return IsInlineContent(currentNode_.get());
    default:
      return false;
  }
}

bool TMLDOMBuilder::InsideElement(IDOMNode* Node, TInsideKind Kind, bool (*Named)(StringView)) {
  // Worked out once per element from its parent's answer, so that deep pages
  // do not walk their ancestors again for every construct.
  unknownAncestors_.clear();
  bool inside = false;
  for (IDOMNode* up = Node; up;) {
    if (const std::int8_t known = up->Get_Inside(Kind); known >= 0) {
      inside = known > 0;
      break;
    }
    unknownAncestors_.push_back(up);
    const ComPtr<IDOMNode> parent = up->Get_Parent();
    up = parent.get();  // the tree holds it
  }
  for (auto it = unknownAncestors_.rbegin(); it != unknownAncestors_.rend(); ++it) {
    inside = inside || Named((*it)->Get_Name());
    (*it)->Set_Inside(Kind, inside);
  }
  return inside;
}

bool TMLDOMBuilder::InsidePreformatted(IDOMNode* Node) {
  return InsideElement(Node, ikPreformatted, &THTMLDOMWalker::IsPreformattedTag);
}

bool TMLDOMBuilder::BrowserCannotHoldTag(IDOMNode* Parent, Integer Start, Integer End) {
  if (!KeepsWhatTheBrowserLoses() || tagName_.empty()) return false;
  // A head in a page shown inside a body the browser drops, and so a page's
  // start tag written self-closed ("<body/>", which makes no page whole).
  if (fragment_ && (SameName(tagName_, u"head") || SameName(tagName_, u"html") ||
                    SameName(tagName_, u"body") || SameName(tagName_, u"frameset")))
    return true;
  // A browser makes the page's html, head and body elements where they
  // belong, and only lends them the attributes of such a tag inside other
  // content ("<pre><body>").
  if (!PageTagPlacedHere(Parent)) {
    // Nor will the browser place a later one.
    NotePageTag();
    return true;
  }
  if (DroppedFromFrames(Parent)) return true;
  // A browser reads a NUL in a tag as U+FFFD.
  const auto from = std::min(static_cast<std::size_t>(Start), data_.size());
  if (data_.substr(from, static_cast<std::size_t>(std::max(End - Start, 0))).find('\0') != std::string_view::npos)
    return true;
  // "<_x>" is text to a browser; "#" tags are encoded. A "<" in the name
  // may begin a server block to the browser ("<d<%>").
  if (tagName_[0] > u'\x7f' || (!IsAsciiNameStart(static_cast<char>(tagName_[0])) && tagName_[0] != u'#')) return true;
  if (tagName_.find(u'<') != String::npos) return true;
  if (ReadsTagInForeign(Parent)) return false;
  // A browser ignores a form's start tag until a form's end tag: forms do
  // not nest.
  if (formOpen_ && SameName(tagName_, u"form")) return true;
  // Of "<isindex>" a browser makes a form with rules, a label and an input,
  // which would be saved in its place.
  if (SameName(tagName_, u"isindex")) return true;
  // A browser ignores the "/" of "<table/>", "<select/>" or a cell's and
  // reads what follows inside them: text moves before the table, tags in the
  // select drop, the cell takes what the host's parser reads in the table.
  static constexpr std::u16string_view kOpenedSelfClosed[] = {u"table", u"select", u"td", u"th", u"caption"};
  if (tagType_ == ttSingleTag && builder::IsNameIn(tagName_, kOpenedSelfClosed)) return true;
  if (DroppedInSelect(Parent)) return true;
  if (!IsTablePart(tagName_)) {
    // Moved before the table, it would leave the page's order, or drop its
    // end tag there: kept where the page has it. Scripts and styles stay.
    static constexpr std::u16string_view kStayInTable[] = {u"script", u"style", u"template"};
    return MovesOutOfTable(Parent) && !builder::IsNameIn(tagName_, kStayInTable);
  }
  return !InsideElement(Parent, ikTable, [](StringView Name) { return SameName(Name, u"table"); });
}

bool TMLDOMBuilder::PageTagPlacedHere(IDOMNode* Parent) const {
  const int index = PageTagIndex(tagName_);
  if (index < 0) return true;
  if (pageTagsPlaced_ & (1u << index)) return false;
  if (!Parent) return true;
  const bool top = !Parent->Get_Parent();
  // Any start tag or text before it makes a browser begin its page there.
  if (SameName(tagName_, u"html")) return top && contentTaken_ == 1;
  static constexpr std::u16string_view kAboveBody[] = {u"html", u"head"};
  const bool head = SameName(tagName_, u"head");
  if (!top && !(head ? SameName(Parent->Get_Name(), u"html") : builder::IsNameIn(Parent->Get_Name(), kAboveBody)))
    return false;
  // In html, or at the top of a page without one.
  return !(top || SameName(Parent->Get_Name(), u"html")) || !BodyBegunIn(Parent, head);
}

bool TMLDOMBuilder::BodyBegunIn(IDOMNode* Parent, bool OrHead) const {
  // Markers, comments and what goes as written (comments to the browser)
  // begin neither.
  const TNodeList* children = Parent->Get_Children();
  if (!children) return false;
  for (const ComPtr<IDOMNode>& child : *children) {
    const TTagType kind = child->Get_TagType();
    if (kind == ttText) return true;
    if (kind != ttOpenTag && kind != ttSingleTag) continue;
    const String& name = child->Get_Name();
    if (IsMarkerName(name) || SameName(name, u"head")) continue;
    if (OrHead || !IsHeadContent(name)) return true;
  }
  return false;
}

void TMLDOMBuilder::OpenBrowsersHtml(Integer Start, Integer End) {
  const ComPtr<IDOMNode> html = dom_.AppendChild(currentNode_.get(), u"html", false, Start, End, ttOpenTag);
  openElements_[html->Get_Hash()].push_back(html.get());
  currentNode_ = html;
  NotePageTag();
}

bool TMLDOMBuilder::IsBrowsersHtml(IDOMNode* Node) {
  const ComPtr<IDOMNode> parent = Node->Get_Parent();
  return parent && !parent->Get_Parent() && rtl::SameText(Node->Get_Name(), u"html") &&
         !HasAttribute(Node, u"quor_tagcase");
}

bool TMLDOMBuilder::PageTagPlaced(StringView Name) const {
  const int index = PageTagIndex(Name);
  return index >= 0 && (pageTagsPlaced_ & (1u << index)) != 0;
}

void TMLDOMBuilder::NotePageTag() {
  if (const int index = PageTagIndex(tagName_); index >= 0) pageTagsPlaced_ |= 1u << index;
}

bool TMLDOMBuilder::InsideControl(IDOMNode* Node) {
  if (!Node) return false;
  // Each node keeps its answer. The ancestors not yet known, nearest first,
  // are worked out from the top down; a node appended below a known parent
  // takes one step.
  unknownAncestors_.clear();
  bool inside = false;
  for (IDOMNode* up = Node; up;) {
    if (up->Get_InsideControl() >= 0) {
      inside = up->Get_InsideControl() > 0;
      break;
    }
    unknownAncestors_.push_back(up);
    const ComPtr<IDOMNode> parent = up->Get_Parent();
    up = parent.get();
  }
  for (auto it = unknownAncestors_.rbegin(); it != unknownAncestors_.rend(); ++it) {
    const ComPtr<IDOMNode> parent = (*it)->Get_Parent();
    // Below a prefixed element that is not the root.
    if (parent && parent->Get_Parent() && parent->Get_Name().find(u':') != String::npos) inside = true;
    (*it)->Set_InsideControl(inside ? 1 : 0);
  }
  return Node->Get_InsideControl() > 0;
}

bool TMLDOMBuilder::HoldsCurrentTag(const markup::TMLTag& Entry) const {
  return tagEntry_ && markup::TMLSchema::ContainsChild(Entry, *tagEntry_);
}

ComPtr<IDOMNode> TMLDOMBuilder::FindParentNode() {
  ComPtr<IDOMNode> parent = currentNode_;
  // The schema's rules are HTML's.
  if (ForeignPlace(currentNode_.get()).language != lnHtml) return parent;
  markup::TMLTag* entry = symbolManager_->Schema().FindTag(currentNode_->Get_Name());
  if (entry && !HoldsCurrentTag(*entry) && !IsASPNETTypeTag(tagName_)) {
    if (generateWarnings_) IsMissingCloseTag(entry);
    // A same-named element that may not hold itself (p in p, li in li) is
    // closed by the new one, which becomes its sibling. Outside a select a
    // browser nests a group of options in another.
    if (currentNode_->Get_Hash() == markup::Hash(tagName_) && currentNode_->Get_Parent() &&
        !(rtl::SameText(tagName_, u"optgroup") && !ReadingSelect())) {
      parent = currentNode_->Get_Parent();
    }
  }
  return parent;
}

bool TMLDOMBuilder::IsMissingCloseTag(IWQEMLTag* Entry) {
  if (!Entry) return false;
  const String current = currentNode_->Get_Name();
  const bool isControl = IsASPNETTypeTag(current);
  bool missing = true;
  if (!(isControl && Entry->GetEndTagRequired())) {
    if (!Entry->GetEndTagRequired() || isControl || InsideControl(prevNode_.get())) {
      missing = userControls_.contains(current);
    }
  }
  if (missing) {
    const String shown = (tagType_ == ttCloseTag ? u"/" : u"") + tagName_;
    DoError(rtl::Format(u"缺少 </%s> 在 <%s> 前>", {Entry->GetName(), shown}), mlwMissingEndTag, currentNode_.get());
  }
  return missing;
}

void TMLDOMBuilder::ProcessOpenTag(Integer Start, Integer End) {
  if (!tag_) return;
  if (!EndWhatTheStartTagEnds()) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  const ComPtr<IDOMNode> parent = FindParentNode();
  if (BrowserCannotHoldTag(parent.get(), Start, End)) {
    // The page's html tag kept as written goes into an html element of the
    // browser's: before it, the browser would hold it outside the page.
    // After other content it is no longer the page's.
    if (!fragment_ && SameName(tagName_, u"html") && !parent->Get_Parent() && contentTaken_ == 1)
      OpenBrowsersHtml(Start, End);
    KeepTagAsWritten(Start, End);
    return;
  }
  if (KeepTextElementAsWritten(Start, End)) return;
  const ComPtr<IDOMNode> node = dom_.AppendChild(parent.get(), tagName_, false, Start, End, ttOpenTag);
  NotePageTag();
  if (SameName(tagName_, u"form") && ForeignPlaceFromParent(node.get()).language == lnHtml) formOpen_ = true;
  if (SameName(tagName_, u"frameset") && IsFramesHolder(parent.get())) framesPage_ = true;
  if (KeepsWhatTheBrowserLoses() && IsFormattingElement(tagName_) && ForeignPlaceFromParent(node.get()).language == lnHtml) {
    formattingElements_.push_back(node);
    formattingByName_[node->Get_Hash()].push_back(node.get());
  }
  NoteTagPrefix();
  if (generateWarnings_) {
    WarnBadNesting(node.get());
    if (!tagEntry_ && !IsASPNETTypeTag(tagName_) && !InsideControl(node.get())) {
      DoError(rtl::Format(u"活动架构不支持元素 <%s>", {tagName_}), mlwUnknownElement, node.get());
    }
  }
  node->Set_Empty(tag_->GetEmpty() || ReadAsVoid(node.get()));
  if (!node->Get_Empty() && !tagName_.empty() && tagName_[0] != u'@' && !SameName(tagName_, u"quor_whitespace")) {
    // A same-named element the new one closes leaves the open chain.
    if (parent != currentNode_) LeaveOpenElement(currentNode_.get());
    openElements_[node->Get_Hash()].push_back(node.get());
    currentNode_ = node;
  }
  AddAttributes(node.get(), Start, End);
  if (generateWarnings_ && tagEntry_ && tagEntry_->GetAttributeByName(u"runat") && IsASPNETTypeTag(tagName_) &&
      !HasAttribute(node.get(), u"runat")) {
    DoError(rtl::Format(u"缺少 'runat' 服务器属性： %s", {tagName_}), mlwNoRunat, node.get());
  }
  if (DOMEncoding == deEncode) EncodeNode(node.get());
  if (DOMEncoding == deDecode) {
    DecodeNode(node.get());
    NoteClone(node.get());
  }
  if (PreserveFormatting) AddTagMarkers(node.get());
}

void TMLDOMBuilder::ProcessSingleLineTag(Integer Start, Integer End) {
  if (!tag_) return;
  // The directive a load put in the body comes back so; a page's own tag of
  // that name is an element of the page's.
  if (DOMEncoding == deDecode && SameName(tagName_, u"quor_directive")) {
    ProcessDirectiveTag(Start, End);
    return;
  }
  if (DOMEncoding == deDecode && RestoreCarriageReturns()) return;
  // A browser ignores the "/" of a formatting element's start tag: the
  // element goes on in what follows, where the browser makes it again.
  // In svg and math a "/" ends the element.
  const bool html = LanguageOfTag(currentNode_.get()) == lnHtml;
  if (KeepsWhatTheBrowserLoses() && IsFormattingElement(tagName_) && html) {
    ProcessOpenTag(Start, End);
    return;
  }
  if (BrowserCannotHoldTag(currentNode_.get(), Start, End)) {
    KeepTagAsWritten(Start, End);
    return;
  }
  if (KeepTextElementAsWritten(Start, End)) return;
  // Opened as the browser opens it, so that the page's end tag after its
  // content closes it; the "/" is not kept, as for a formatting element.
  if (html && BrowserOpensSelfClosedTag()) {
    ProcessOpenTag(Start, End);
    return;
  }
  // "<col/>" ends a cell as "<col>" does.
  if (!EndWhatTheStartTagEnds()) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  NoteTagPrefix();
  const ComPtr<IDOMNode> node = dom_.AppendChild(currentNode_.get(), tagName_, false, Start, End, ttSingleTag);
  NotePageTag();
  node->Set_Closed(true);
  AddAttributes(node.get(), Start, End);
  if (generateWarnings_) {
    WarnBadNesting(node.get());
    if (IsASPNETTypeTag(tagName_) && !HasAttribute(node.get(), u"runat")) {
      DoError(rtl::Format(u"缺少 'runat' 服务器属性： %s", {tagName_}), mlwNoRunat, node.get());
    }
  }
  // A browser reads "<#x/>" as text.
  if (DOMEncoding == deEncode) EncodeNode(node.get());
  if (DOMEncoding == deDecode) DecodeNode(node.get());
  if (PreserveFormatting) {
    AddTagMarkers(node.get());
    AddMarker(node.get(), u"quor_singleline", u"true");
  }
}

bool TMLDOMBuilder::BrowserOpensSelfClosedTag() const {
  // Server controls written self-closed are the server's to render.
  if (!KeepsWhatTheBrowserLoses() || tagName_.find(u':') != String::npos) return false;
  return tagEntry_ && !tagEntry_->Empty() && !IsTablePart(tagName_) && PageTagIndex(tagName_) < 0;
}

void TMLDOMBuilder::NoteTagPrefix() {
  const std::size_t colon = tagName_.find(u':');
  if (AutoNameSpaceDiscovery && colon != String::npos) tagPrefixes_.insert(tagName_.substr(0, colon));
}

void TMLDOMBuilder::WarnBadNesting(IDOMNode* Node) {
  markup::TMLTag* currentEntry = symbolManager_->Schema().FindTag(currentNode_->Get_Name());
  if (currentEntry && !HoldsCurrentTag(*currentEntry) && tagEntry_ &&
      tagEntry_->EndTagRequired() && !InsideControl(currentNode_.get())) {
    DoError(rtl::Format(u"根据 %s 架构元素应不嵌套在 %s 元素中", {tagName_, currentEntry->GetName()}), mlwBadNesting,
            Node);
  }
}

void TMLDOMBuilder::AddTagMarkers(IDOMNode* Node) {
  // The tag's name as the parser gave it for this construct.
  AddMarker(Node, u"quor_tagcase", EncodeMarkerText(tagName_));
  if (!HasAttribute(Node, u"quor_wsp")) AddMarker(Node, u"quor_wsp", u".");
  if (SameName(tagName_, u"TBODY")) AddMarker(Node, u"quor_preservetbody", u"true");
}

void TMLDOMBuilder::ProcessCloseTag(Integer Start, Integer End) {
  if (!tag_) return;
  const ComPtr<IDOMNode> start = currentNode_;
  // Kept as written, the tag may still have ended an element where the
  // browser ends one.
  const bool kept = KeepsEndTagAsWritten(End);
  const ComPtr<IDOMNode> opening = kept ? nullptr : CloseOpenElement();
  if (opening && SameName(tagName_, u"form") && ForeignPlaceFromParent(opening.get()).language == lnHtml) formOpen_ = false;
  // The end tag of an html element OpenBrowsersHtml opened goes as written
  // as its last content: the browser keeps it in the page.
  if (opening && KeepsWhatTheBrowserLoses() && SameName(tagName_, u"html") &&
      !HasAttribute(opening.get(), u"quor_tagcase")) {
    currentNode_ = opening;
    ProcessKeptAsWritten(Start, End);
    currentNode_ = opening->Get_Parent();
    return;
  }
  if (opening && PreserveFormatting && DOMEncoding == deEncode) RecordEndTagLayout(opening.get(), Start, End);
  if (!opening && !kept) currentNode_ = start;
  const ComPtr<IDOMNode> closer = AppendEndTag(opening.get(), Start, End);
  // After the page's tag kept as written, so that this stays inside the
  // elements the browser's end tag ends, as in the page.
  if (std::exchange(endTagForTheBrowser_, false)) dom_.AppendChild(currentNode_.get(), tagName_, true, -1, -1, ttCloseTag);
  if (!opening) WarnStrayEndTag(start.get(), closer.get());
  // A page without html ends with its body's end tag: what follows goes
  // after the html element opened for the browser (KeepThroughEndTag), as
  // it does where the browser opens its own, and the frame keeps it apart.
  if (opening && KeepsWhatTheBrowserLoses() && rtl::SameText(tagName_, u"body") && !PageTagPlaced(u"html") &&
      IsBrowsersHtml(currentNode_.get()))
    currentNode_ = currentNode_->Get_Parent();
}

bool TMLDOMBuilder::IsFramesHolder(IDOMNode* Node) const {
  if (!KeepsWhatTheBrowserLoses() || fragment_) return false;
  return !Node->Get_Parent() || SameName(Node->Get_Name(), u"html") ||
         (framesPage_ && SameName(Node->Get_Name(), u"frameset"));
}

bool TMLDOMBuilder::DroppedFromFrames(IDOMNode* Parent) const {
  // A browser takes a frame into a frame set alone, and a frame set there
  // or in place of a body not yet begun (by its tag or by content), not
  // after the page's. In a page of frames it takes frame sets, frames and
  // what they show in a browser without frames alone, and drops the rest.
  static constexpr std::u16string_view kFrames[] = {u"frameset", u"frame", u"noframes", u"html"};
  const bool inFrameSet =
      framesPage_ && Parent->Get_Parent() && !SameName(Parent->Get_Name(), u"html") && IsFramesHolder(Parent);
  const bool frameSet = SameName(tagName_, u"frameset");
  if (SameName(tagName_, u"frame") || (frameSet && framesPage_)) return !inFrameSet;
  if (frameSet) return !IsFramesHolder(Parent) || PageTagPlaced(u"body") || BodyBegunIn(Parent, false);
  return framesPage_ && IsFramesHolder(Parent) && !builder::IsNameIn(tagName_, kFrames);
}

ComPtr<IDOMNode> TMLDOMBuilder::CloseOpenElement() {
  const Integer hash = markup::Hash(tagName_);
  // An end tag no open element of its name waits for closes nothing: known
  // without walking up, so that stray end tags on a deep page cost no walk
  // each (and report no element as left open).
  const auto open = openElements_.find(hash);
  const bool waited = open != openElements_.end() && !open->second.empty();
  while (waited && currentNode_ && currentNode_->Get_Parent()) {
    const bool closes = !currentNode_->Get_Closed() && currentNode_->Get_Hash() == hash;
    if (closes) currentNode_->Set_Closed(true);
    LeaveOpenElement(currentNode_.get());
    if (closes) {
      ComPtr<IDOMNode> opening = currentNode_;
      currentNode_ = currentNode_->Get_Parent();
      return opening;
    }
    if (generateWarnings_) IsMissingCloseTag(symbolManager_->GetTagFromHashList(currentNode_->Get_Name()).get());
    currentNode_ = currentNode_->Get_Parent();
  }
  return nullptr;
}

bool TMLDOMBuilder::KeepsEndTagAsWritten(Integer End) {
  if (!KeepsWhatTheBrowserLoses()) return false;
  if (IgnoredInSelect()) return true;
  // A browser takes what follows the body's end tag in the html element,
  // but for white space and comments, into the body, as if the tag were not
  // there. (In a page without html the body's end tag ends the page: what
  // follows is kept as written around the page, as what follows </html>.)
  if (SameName(tagName_, u"body") && PageTagPlaced(u"html") && BodyContentFollows(static_cast<std::size_t>(End)))
    return true;
  if (DropsFormattingLeftOpen()) return true;
  // Right in a table a browser closes nothing outside it: an end tag there
  // other than the table's and its parts' closes nothing, not even the
  // body's or the page's, so that what follows stays in the table.
  if (MovesOutOfTable(currentNode_.get()) && !IsTablePart(tagName_)) return !SameName(tagName_, u"table");
  if (const TForeignEndTag foreign = ReadInForeignContent(); foreign != feAsHtml) return foreign == feIgnored;
  if (IsHeading(tagName_)) return EndsHeadingOfAnotherName();
  const auto open = openElements_.find(markup::Hash(tagName_));
  if (open == openElements_.end() || open->second.empty()) return false;
  const Integer openLevel = open->second.back()->Get_Level();
  // Nor does a part's end tag close a part of a table around the nearest
  // table open: it ends a part of that table, or one the browser made
  // there ("</tr>" after a cell written right in it).
  static constexpr std::u16string_view kTable[] = {u"table"};
  static const builder::TNameHashes kTableHashes(kTable);
  if (IsTablePart(tagName_)) {
    IDOMNode* table = InnermostOpen(kTableHashes);
    if (table && openLevel < table->Get_Level()) return true;
  }
  // From inside a cell, a caption or an object only the table's own end
  // tags close what is open around it.
  if (!IsTablePart(tagName_) && !SameName(tagName_, u"table") &&
      openLevel < BoundaryLevel(currentNode_.get(), bdScope))
    return true;
  // Nor does a list item's end tag reach past a list open in it, or a
  // paragraph's past a button.
  if (SameName(tagName_, u"li")) return openLevel < BoundaryLevel(currentNode_.get(), bdListItem);
  if (SameName(tagName_, u"p")) return openLevel < BoundaryLevel(currentNode_.get(), bdButton);
  // A browser takes a form out of the open elements at its end tag and
  // leaves open what is open inside it.
  if (SameName(tagName_, u"form")) return LeavesOpenInside(open->second.back());
  // The browser reads a noscript as an element of no special kind, whose
  // end tag does not pass a block open in it.
  if (IsSpecialElement(tagName_) && !SameName(tagName_, u"noscript")) return false;
  return openLevel < BoundaryLevel(currentNode_.get(), bdSpecial);
}

bool TMLDOMBuilder::EndsHeadingOfAnotherName() {
  // A browser ends the innermost heading in scope at any heading's end tag,
  // and ignores one with no heading in scope.
  IDOMNode* heading = InnermostOpen(HeadingHashes());
  if (!heading || heading->Get_Level() < BoundaryLevel(currentNode_.get(), bdScope)) return true;
  if (SameName(heading->Get_Name(), tagName_)) return false;
  // The page's tag, as written, would close nothing to the browser.
  EndForTheBrowserOnly(heading);
  return true;
}

TMLDOMBuilder::TForeignEndTag TMLDOMBuilder::ReadInForeignContent() {
  if (!InnermostOpen(builder::ForeignRootHashes()) || IsTablePart(tagName_) || SameName(tagName_, u"table"))
    return feAsHtml;
  const Integer name[] = {markup::Hash(tagName_)};
  IDOMNode* open = IsHeading(tagName_) ? InnermostOpen(HeadingHashes()) : InnermostOpen(name);
  return open ? ReadInForeignContent(open) : feAsHtml;
}

bool TMLDOMBuilder::LeavesOpenInside(IDOMNode* Element) {
  // The elements a browser closes before any end tag of a block.
  static constexpr std::u16string_view kClosedByEndTags[] = {u"dd", u"dt", u"li", u"optgroup", u"option",
                                                             u"p",  u"rb", u"rp", u"rt",       u"rtc"};
  for (ComPtr<IDOMNode> node = currentNode_; node && node.get() != Element; node = node->Get_Parent())
    if (!builder::IsNameIn(node->Get_Name(), kClosedByEndTags)) return true;
  return false;
}

Integer TMLDOMBuilder::BoundaryLevel(IDOMNode* Node, TBoundary Boundary) {
  static constexpr std::u16string_view kScope[] = {u"applet", u"caption", u"html", u"marquee", u"object",
                                                   u"table",  u"td",      u"th",   u"template"};
  static constexpr std::u16string_view kCellOrTable[] = {u"caption", u"table", u"td", u"th", u"template"};
  static constexpr std::u16string_view kLists[] = {u"ol", u"ul"};
  static constexpr std::u16string_view kPassedByItems[] = {u"address", u"div", u"p"};
  const auto isBoundary = [this, Boundary](IDOMNode* Element) {
    const String& Name = Element->Get_Name();
    // The svg and math elements that hold HTML hold it apart, as a cell
    // does, and so does a math annotation of any language. Asked only of
    // the boundaries it is part of: where an element is read costs a walk.
    const auto scope = [&] {
      return builder::IsNameIn(Name, kScope) || HoldsHtml(Element) ||
             (SameName(Name, u"annotation-xml") && ForeignPlace(Element).language == lnMath);
    };
    switch (Boundary) {
      case bdSpecial:
        return IsSpecialElement(Name);
      case bdScope:
        return scope();
      case bdListItem:
        return scope() || builder::IsNameIn(Name, kLists);
      case bdButton:
        return scope() || SameName(Name, u"button");
      case bdItemStart:
        return (IsSpecialElement(Name) && !builder::IsNameIn(Name, kPassedByItems)) || HoldsHtml(Element);
      case bdHtmlInForeign:
        return HoldsHtml(Element);
      default:
        return builder::IsNameIn(Name, kCellOrTable);
    }
  };
  // Worked out once per element from its parent's answer, as InsideElement
  // does. A boundary of svg's or math's asks where an element is read, on
  // top of the ancestors kept here.
  std::vector<TKnownBoundary>& known = boundaryLevels_[Boundary];
  const std::size_t from = unknownAncestors_.size();
  Integer level = -1;
  for (IDOMNode* up = Node; up;) {
    const auto at = static_cast<std::size_t>(up->Get_Level());
    if (at < known.size() && known[at].Element == up) {
      level = known[at].Level;
      break;
    }
    unknownAncestors_.push_back(up);
    const ComPtr<IDOMNode> parent = up->Get_Parent();
    up = parent.get();
  }
  for (std::size_t at = unknownAncestors_.size(); at-- > from;) {
    IDOMNode* element = unknownAncestors_[at];
    if (element->Get_Parent())
      level = Boundary == bdForeignRun ? ForeignRunStep(element, level)
              : isBoundary(element)    ? element->Get_Level()
                                       : level;
    if (element->Get_Level() < 0) continue;
    const auto depth = static_cast<std::size_t>(element->Get_Level());
    if (depth >= known.size()) known.resize(depth + 1);
    known[depth] = {element, level};
  }
  unknownAncestors_.resize(from);
  return level;
}

bool TMLDOMBuilder::EndWhatTheStartTagEnds() {
  // A tag a browser drops in a select ends nothing around it either.
  if (!KeepsWhatTheBrowserLoses() || DroppedInSelect(currentNode_.get())) return true;
  EndForeignBeforeHtml();
  if (ReadsTagInForeign(currentNode_.get())) return true;
  // A block in a paragraph ends it ("<hr/>" too), with what is open inside
  // it, unless a button or a cell lies between: the page's "</p>" after the
  // block then closes nothing and stays as written, and so do the end tags
  // of the other elements ended there.
  static constexpr std::u16string_view kParagraph[] = {u"p"};
  static const builder::TNameHashes kParagraphHashes(kParagraph);
  if (EndsParagraph(tagName_)) {
    IDOMNode* paragraph = InnermostOpen(kParagraphHashes);
    if (paragraph && paragraph->Get_Level() > BoundaryLevel(currentNode_.get(), bdButton)) EndOpenElement(paragraph);
  }
  // Nor does the head hold what belongs in the body: the page's "</head>"
  // after it then closes nothing and stays as written.
  if (SameName(currentNode_->Get_Name(), u"head") && currentNode_->Get_Parent() && !IsHeadContent(tagName_) &&
      PageTagIndex(tagName_) < 0 && !IsMarkerName(tagName_))
    EndOpenElement(currentNode_.get());
  // A heading right in a heading ends it.
  if (IsHeading(tagName_) && IsHeading(currentNode_->Get_Name()) && currentNode_->Get_Parent())
    EndOpenElement(currentNode_.get());
  EndItemBeforeItem();
  EndOptionBeforeOption();
  // A column group holds columns alone: another part of the table ends it,
  // and the page's "</colgroup>" after that part closes nothing.
  if (IsTablePart(tagName_) && !SameName(tagName_, u"col") &&
      SameName(currentNode_->Get_Name(), u"colgroup") && currentNode_->Get_Parent())
    EndOpenElement(currentNode_.get());
  if (IsTablePart(tagName_)) EndCellBeforeTablePart();
  if (EndedByItsOwnStartTag(tagName_)) return EndNestedFormatting();
  // A browser drops a select's start tag in a select: it goes as written.
  return !(EndSelectBeforeControl() && SameName(tagName_, u"select"));
}

void TMLDOMBuilder::EndForTheBrowserOnly(IDOMNode* Element) {
  EndOpenElement(Element);
  const ComPtr<IDOMNode> closer = dom_.AppendChild(currentNode_.get(), Element->Get_Name(), true, -1, -1, ttCloseTag);
  closer->Set_OpeningNode(Element);
}

IDOMNode* TMLDOMBuilder::InnermostOpen(std::span<const Integer> Hashes) const {
  IDOMNode* innermost = nullptr;
  for (const Integer hash : Hashes) {
    const auto open = openElements_.find(hash);
    if (open == openElements_.end() || open->second.empty()) continue;
    if (!innermost || open->second.back()->Get_Level() > innermost->Get_Level()) innermost = open->second.back();
  }
  return innermost;
}

void TMLDOMBuilder::EndItemBeforeItem() {
  const bool item = SameName(tagName_, u"li");
  if (!item && !builder::IsNameIn(tagName_, kTerms)) return;
  static const builder::TNameHashes kItemHashes(kItems);
  static const builder::TNameHashes kTermHashes(kTerms);
  IDOMNode* open = item ? InnermostOpen(kItemHashes) : InnermostOpen(kTermHashes);
  if (open && BoundaryLevel(currentNode_.get(), bdItemStart) <= open->Get_Level()) EndOpenElement(open);
}

void TMLDOMBuilder::EndCellBeforeTablePart() {
  const Integer level = BoundaryLevel(currentNode_.get(), bdCellOrTable);
  if (level < 0) return;
  ComPtr<IDOMNode> boundary = currentNode_;
  while (boundary->Get_Level() > level) boundary = boundary->Get_Parent();
  static constexpr std::u16string_view kEnded[] = {u"td", u"th", u"caption"};
  static constexpr std::u16string_view kCells[] = {u"td", u"th"};
  static constexpr std::u16string_view kRowGroups[] = {u"tbody", u"thead", u"tfoot"};
  if (builder::IsNameIn(boundary->Get_Name(), kEnded)) {
    EndOpenElement(boundary.get());
    // A cell goes into the row.
    if (builder::IsNameIn(tagName_, kCells)) return;
  } else if (!SameName(boundary->Get_Name(), u"table") || builder::IsNameIn(tagName_, kCells) ||
             SameName(tagName_, u"tr")) {
    // Right in a table's row a cell goes into the row, and a row ends it as
    // same-named elements end each other.
    return;
  }
  // A row ends the row it is written in, any other part the row group too,
  // and goes into the table.
  if (SameName(currentNode_->Get_Name(), u"tr")) EndOpenElement(currentNode_.get());
  if (SameName(tagName_, u"tr")) return;
  if (builder::IsNameIn(currentNode_->Get_Name(), kRowGroups)) EndOpenElement(currentNode_.get());
}

void TMLDOMBuilder::EndOpenElement(IDOMNode* Element) {
  const Integer level = Element->Get_Level();
  while (currentNode_->Get_Parent() && currentNode_->Get_Level() >= level) {
    LeaveOpenElement(currentNode_.get());
    currentNode_ = currentNode_->Get_Parent();
  }
}

void TMLDOMBuilder::RecordEndTagLayout(IDOMNode* Opening, Integer Start, Integer End) {
  std::string format = ".";
  TNodeList* children = Opening->Get_Children();
  // A text carries its written form in a comment right after it.
  Integer last = children ? children->Count() - 1 : -1;
  if (last > 0 && (*children)[last]->Get_TagType() == ttComment &&
      (*children)[last]->Get_Name().starts_with(kWrittenTextComment))
    --last;
  const bool endsInText = last >= 0 && (*children)[last]->Get_TagType() == ttText;
  TNodeList* pending = attributeHolder_->Get_Attributes();
  if (!endsInText && pending && !pending->Empty()) format = (*pending)[0]->Get_NodeValue();
  AddMarker(Opening, u"quor_closetagfmt", std::string_view(format));
  // The end tag's name as the page spells it, where the start tag spells
  // it otherwise ("<B>x</b>").
  const std::size_t nameSize = builder::Utf8Size(tagName_);
  const auto nameFrom = static_cast<std::size_t>(Start) + 2;
  const auto startNameFrom = static_cast<std::size_t>(Opening->Get_OffsetStart()) + 1;
  if (Opening->Get_OffsetStart() >= 0 && std::max(nameFrom, startNameFrom) + nameSize <= data_.size() &&
      data_.substr(nameFrom, nameSize) != data_.substr(startNameFrom, nameSize))
    AddMarker(Opening, u"quor_closetagcase", EncodeMarkerText(rtl::Utf8ToString(data_.substr(nameFrom, nameSize))));
  // What stands between the end tag's name and its ">" ("</title\n>",
  // "</a\nname>"): a browser ignores it, the page keeps it.
  const std::size_t nameEnd = nameFrom + nameSize;
  const std::size_t tagEnd = static_cast<std::size_t>(End) - 1;
  if (nameEnd < tagEnd && tagEnd <= data_.size())
    AddMarker(Opening, u"quor_closetagwsp",
              EncodeMarkerText(rtl::Utf8ToString(data_.substr(nameEnd, tagEnd - nameEnd))));
}

ComPtr<IDOMNode> TMLDOMBuilder::AppendEndTag(IDOMNode* Opening, Integer Start, Integer End) {
  if (!Opening && KeepsWhatTheBrowserLoses()) {
    // An end tag that closes nothing the browser would drop, or make an
    // element or a comment of: the end tags a footer include closes its
    // page with. It goes there as written.
    return ProcessKeptAsWritten(Start, End);
  }
  if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
  if (structureOnly_) return nullptr;
  const ComPtr<IDOMNode> closer = dom_.AppendChild(currentNode_.get(), tagName_, true, Start, End, ttCloseTag);
  closer->Set_OpeningNode(Opening);
  if (DOMEncoding == deEncode) EncodeNode(closer.get());
  if (DOMEncoding == deDecode) DecodeNode(closer.get());
  return closer;
}

void TMLDOMBuilder::WarnStrayEndTag(IDOMNode* Start, IDOMNode* Closer) {
  if (generateWarnings_ && !symbolManager_->GetTagFromHashList(Start->Get_Name()) && Closer &&
      !IsASPNETTypeTag(tagName_) && !InsideControl(Closer)) {
    DoError(rtl::Format(u"活动架构不支持元素 <%s>", {u"/" + tagName_}), mlwUnknownElement, Closer);
  }
  if ((generateWarnings_ || DetectOrphanedCloseTags) && !(Closer && InsideControl(Closer))) {
    DoError(rtl::Format(u"意外发现 </%s> 标记", {tagName_}), mlwUnexpectedCloseTag, Closer ? Closer : Start);
  }
}

}  // namespace markdesk
