#include "html/designer/markup/htmlformatter.h"

#include <algorithm>
#include <vector>

#include "html/designer/markup/htmlformatter_browserreading.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

// No indentation is wider than the wrap margin, nor than this many columns
// when the margin is wider or none is set: a page nested deeper keeps its
// indents at that width, so that its output grows with the page, not with
// the page times its depth.
constexpr Integer kWidestIndent = 256;

constexpr std::initializer_list<StringView> kInlineGroups = {u"inline", u"phrase"};
constexpr std::initializer_list<StringView> kBlockGroups = {u"block", u"flow"};

Integer Utf8Width(std::string_view Text) {
  return static_cast<Integer>(std::count_if(
      Text.begin(), Text.end(), [](char c) { return !rtl::IsUtf8Continuation(static_cast<unsigned char>(c)); }));
}

// The generator stamp an earlier browser editor left in a page is left
// out: the layout is that of the page without it, which is what the
// formatted page holds, so that formatting it again changes nothing.
bool IsStamp(IDOMNode* Node) {
  return THTMLWriter::IsMSHTMLMetaTag(Node);
}

ComPtr<IDOMNode> PreviousSibling(IDOMNode* Node) {
  ComPtr<IDOMNode> before = TMLDOM::PreviousSibling(Node);
  while (IsStamp(before.get())) before = TMLDOM::PreviousSibling(before.get());
  return before;
}

ComPtr<IDOMNode> NextSibling(IDOMNode* Node) {
  ComPtr<IDOMNode> next = TMLDOM::NextSibling(Node);
  while (IsStamp(next.get())) next = TMLDOM::NextSibling(next.get());
  return next;
}

ComPtr<IDOMNode> LastChild(IDOMNode* Node) {
  ComPtr<IDOMNode> last = Node->ChildCount() > 0 ? Node->Get_Children()->Last() : ComPtr<IDOMNode>();
  return IsStamp(last.get()) ? PreviousSibling(last.get()) : last;
}

bool HoldsTextOnly(IDOMNode* Node) {
  const TNodeList* children = Node ? Node->Get_Children() : nullptr;
  return !children || std::all_of(children->begin(), children->end(), [](const ComPtr<IDOMNode>& child) {
    return child->Get_TagType() == ttText || IsStamp(child.get());
  });
}

// Whether Node is a text that joins the text before it, or after it: the
// stamp alone stands between them. A page formatted again holds them as one
// text, which is written so here.
bool JoinsTextBefore(IDOMNode* Node) {
  if (Node->Get_TagType() != ttText || !IsStamp(TMLDOM::PreviousSibling(Node).get())) return false;
  const ComPtr<IDOMNode> before = PreviousSibling(Node);
  return before && before->Get_TagType() == ttText;
}
bool JoinsTextAfter(IDOMNode* Node) {
  if (Node->Get_TagType() != ttText || !IsStamp(TMLDOM::NextSibling(Node).get())) return false;
  const ComPtr<IDOMNode> next = NextSibling(Node);
  return next && next->Get_TagType() == ttText;
}

// Node's text with the texts that join it after, converted for the moment
// it is written, each as its node would convert it: the nodes keep their
// bytes, not a conversion of each text (browserreading::ContentOf).
String JoinedText(IDOMNode* Node) {
  std::string scratch;
  String text = rtl::Utf8ToString(browserreading::ContentOf(Node, scratch));
  for (ComPtr<IDOMNode> at(Node); JoinsTextAfter(at.get());) {
    at = NextSibling(at.get());
    rtl::AppendUtf8(text, browserreading::ContentOf(at.get(), scratch));
  }
  return text;
}

bool JoinedHoldsMarkupStart(IDOMNode* Node) {
  for (ComPtr<IDOMNode> at(Node);; at = NextSibling(at.get())) {
    if (browserreading::HoldsMarkupStart(at.get())) return true;
    if (!JoinsTextAfter(at.get())) return false;
  }
}

bool HasTextChild(IDOMNode* Node) {
  if (const TNodeList* children = Node->Get_Children()) {
    for (const ComPtr<IDOMNode>& child : *children) {
      if (child->Get_TagType() == ttText) return true;
    }
  }
  return false;
}

// Elements whose content is written as it stands: a line break or indent in
// it would be its content.
bool IsVerbatimElement(StringView Name) {
  return THTMLWriter::IsPreformattedTag(Name) || browserreading::IsTextElement(Name);
}

// A "#" tag is server syntax, which a browser reads as text where the
// server leaves it.
bool IsHashTag(IDOMNode* Node) {
  return Node && Node->Get_Name().starts_with(u"#");
}

// Directives and "#" tags are server syntax, which the server reads as
// written either way, and which a browser shows as written where the server
// leaves it: names and values keep their spelling.
bool IsServerSyntax(IDOMNode* Node) {
  return Node && (Node->Get_TagType() == ttDirective || IsHashTag(Node));
}

// An XML declaration's pseudo-attributes are lower case by law: their
// names keep their spelling, as server syntax's do.
bool KeepsSpelling(IDOMNode* Node) {
  return IsServerSyntax(Node) || (Node && Node->Get_NodeType() == ntXML);
}

// Server markup inside a start tag, read as an attribute's name or value:
// the server's code, whose letter case counts, and what the server writes
// there stands in the page as the page has it, so neither case nor quotes
// may change it.
bool HoldsServerMarkup(std::string_view Text) {
  return Text.find("<%") != std::string_view::npos;
}
bool HoldsServerMarkup(StringView Text) {
  return Text.find(u"<%") != StringView::npos;
}

bool IsPrefixed(IDOMNode* Node) {
  return Node && Node->Get_Name().find(u':') != String::npos;
}

// The element whose tag holds Attribute, which is written in the tag of the
// node being written: a marker many elements share names none of them.
ComPtr<IDOMNode> HolderOf(IDOMNode* Attribute, const ComPtr<IDOMNode>& Written) {
  ComPtr<IDOMNode> element = Attribute->Get_Parent();
  return element ? element : Written;
}

// A prefixed element the server runs, which it replaces by what it writes
// out; without runat="server" the server sends it to a browser as written.
bool IsServerControl(IDOMNode* Node) {
  return IsPrefixed(Node) && rtl::SameText(AttributeText(Node, u"runat"), u"server");
}

}  // namespace

THTMLFormatter::THTMLFormatter(TMLDOM* DOM) : THTMLWriter(DOM) {}

void THTMLFormatter::FormatNode(std::string* Out, IDOMNode* Current, IDOMNode* Node) {
  ShareOutput(Out);
  // What the restoring writer wrote before is not known here.
  afterMarkupStart_ = false;
  currentNode_ = ComPtr<IDOMNode>(Current);
  bool stop = false;
  HandleNode(Node, stop);
}

void THTMLFormatter::StartOutput() {
  column_ = 0;
  scanned_ = 0;
  verbatimChain_.clear();
  reading_.Forget();
  inlineTags_.fill({});
}

void THTMLFormatter::HandleNode(IDOMNode* Node, bool& Stop) {
  // The generator stamp is left out, and nothing is known of it: formatted
  // again, the page holds no trace of it.
  if (IsStamp(Node)) {
    Stop = false;
    return;
  }
  // A tag right after a text holding a "<" a browser may read into a
  // comment, and an element left open before a start tag that does not end
  // it a browser keeps open: either way what follows may lie, to it, in an
  // element the page's tree has ended.
  if (browserreading::IsTag(Node) && (afterMarkupStart_ || FollowsElementKeptOpen(Node))) keptOpen_ = true;
  // Where a browser reads markup in a tag it reads as text, what it builds
  // from there on is unknown: it is written as the page spells it.
  if (browserreading::ReadsMarkupInTag(Node)) {
    keptOpen_ = true;
    textToEnd_ = true;
  }
  THTMLWriter::HandleNode(Node, Stop);
  // All that follows such a comment is its text to a browser; what follows
  // a comment it ends early, markup it builds the page's tree knows nothing
  // of.
  if (browserreading::LeavesCommentOpen(Node) || browserreading::EndsCommentInside(Node)) {
    keptOpen_ = true;
    textToEnd_ = true;
  }
  keptOpen_ = keptOpen_ || browserreading::LeavesText(Node);
  if (Node->Get_TagType() != ttAttribute && !JoinsTextBefore(Node)) afterMarkupStart_ = JoinedHoldsMarkupStart(Node);
}

bool THTMLFormatter::AfterMarkupStart(IDOMNode* Node) {
  return afterMarkupStart_ || browserreading::FollowsMarkupStart(Node);
}

void THTMLFormatter::StartPage() {
  StartOutput();
  currentLevel_ = 0;
  previousLevel_ = 0;
  keptOpen_ = false;
  textToEnd_ = false;
  afterMarkupStart_ = false;
}

void THTMLFormatter::Produce() {
  StartPage();
  // A page formatted whole comes out about as long as it went in: room for
  // it and a quarter more for the indentation spares the output the copies,
  // and the memory, of growing step by step.
  const ComPtr<IDOMNode> root = dom_->Root();
  if (!WalkFrom() && root && root->ChildCount() > 0) {
    const auto end = static_cast<std::size_t>(std::max(0, root->Get_Children()->Last()->Get_OffsetEnd()));
    Out().reserve(Out().size() + end + end / 4);
  }
  THTMLWriter::Produce();
}

Integer THTMLFormatter::CurrentCol() {
  const std::string& out = Out();
  if (out.size() < scanned_) StartOutput();
  for (std::size_t i = scanned_; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == '\r' || c == '\n') {
      column_ = 0;
    } else if (c == '\t') {
      column_ += IndentSize;
    } else if (!rtl::IsUtf8Continuation(c)) {
      ++column_;
    }
  }
  scanned_ = out.size();
  return column_;
}

Integer THTMLFormatter::IndentUnits(Integer Level) const {
  const Integer units = std::max(0, Level - 1 + DefaultLevel);
  const Integer widest = WrapCol > 0 ? std::min(WrapCol, kWidestIndent) : kWidestIndent;
  // A unit of no width (tabs counted as none) is still one character.
  const Integer unitWidth = IndentType == itUserDefined ? static_cast<Integer>(IndentStr.size()) : IndentSize;
  return std::min(units, widest / std::max(1, unitWidth));
}

Integer THTMLFormatter::IndentWidth(Integer Level) const {
  return IndentUnits(Level) * (IndentType == itUserDefined ? static_cast<Integer>(IndentStr.size()) : IndentSize);
}

String THTMLFormatter::IndentString(Integer Level) const {
  const auto units = static_cast<std::size_t>(IndentUnits(Level));
  switch (IndentType) {
    case itTab:
      return String(units, u'\t');
    case itUserDefined: {
      String indent;
      indent.reserve(units * IndentStr.size());
      for (std::size_t i = 0; i < units; ++i) indent += IndentStr;
      return indent;
    }
    default:
      return String(units * static_cast<std::size_t>(std::max(0, IndentSize)), u' ');
  }
}

void THTMLFormatter::WriteIndent(Integer Level) {
  if (!keptOpen_ && CurrentCol() == 0) Write(IndentString(Level));
}

void THTMLFormatter::WriteLineBreak() {
  if (!WriteLineBreaks || keptOpen_) return;
  std::string& out = Out();
  std::size_t end = out.size();
  while (end > 0 && (out[end - 1] == ' ' || out[end - 1] == '\t')) --end;
  if (end == 0 || out[end - 1] == '\n') return;
  out.resize(end);
  out += "\r\n";
  scanned_ = out.size();
  column_ = 0;
}

bool THTMLFormatter::RequiresBreak(IDOMNode* Element) {
  markup::TMLSymbolManager* manager = dom_->MLSymbolManager();
  const ComPtr<markup::IWQEMLTag> entry = manager ? manager->GetTagFromHashList(Element->Get_Name()) : nullptr;
  if (entry && entry->GetGroupCount() > 0) {
    // Inline elements are flow content too, yet they stay on the line.
    return !IsEntity(Element, kInlineGroups) && IsEntity(Element, kBlockGroups);
  }
  if (!entry || IsPrefixed(Element)) return !HasTextChild(Element);
  return false;
}

bool THTMLFormatter::IsInlineLevel(IDOMNode* Node) {
  switch (Node->Get_TagType()) {
    case ttText:
    case ttComment:
    case ttServerScript:
    case ttServerComment:
    case ttDirective:
    // Declarations and processing instructions kept as written are comments
    // to a browser.
    case ttOther:
    case ttProcessingInstruction:
      return true;
    // The text a browser reads after a ">" inside a document type joins
    // what follows.
    case ttDocType:
      return browserreading::EndsDocTypeInside(Node);
    case ttOpenTag:
    case ttSingleTag:
    case ttCloseTag: {
      // A tag is asked about at each of its neighbours and children, and its
      // answer takes the schema and the tag's ancestors: the answers for the
      // tags asked last are kept, in room that does not grow with the page.
      TInlineAnswer& kept = inlineTags_[(reinterpret_cast<std::uintptr_t>(Node) >> 4) % inlineTags_.size()];
      if (kept.tag != Node) kept = {Node, IsInlineTag(Node)};
      return kept.inlineTag;
    }
    default:
      return false;
  }
}

bool THTMLFormatter::IsInlineTag(IDOMNode* Node) {
  if (Node->Get_NodeType() == ntXML) return false;
  // An end tag the page never opened may end nothing to a browser: an
  // element left open before it still holds what follows.
  if (Node->Get_TagType() == ttCloseTag && !Node->Get_OpeningNode()) return true;
  markup::TMLSymbolManager* manager = dom_->MLSymbolManager();
  // Without the schema nothing is known to be a block: no break is safe.
  if (!manager) return true;
  // Elements a browser does not know (server controls among them) are
  // inline to it.
  if (!manager->GetTagFromHashList(Node->Get_Name())) return true;
  return IsEntity(Node, kInlineGroups) || browserreading::IsStrayTablePart(Node) ||
         reading_.StrayDocumentTag(Node) || reading_.HeadEndedByContent(Node);
}

bool THTMLFormatter::IsBoundary(IDOMNode* Node) {
  return !Node || Node->Get_Level() <= 0 ||
         (!IsInlineLevel(Node) && !LinkOf(Node, ContentAround(Node)).inFormattingCopy);
}

bool THTMLFormatter::MayBreakBefore(IDOMNode* Node) {
  if (IsVerbatim(Node) || AfterMarkupStart(Node) || browserreading::StartsWithFosteredContent(Node, reading_) ||
      browserreading::FollowsFosteredText(Node))
    return false;
  if (Node->Get_TagType() == ttCloseTag) {
    // A line break before </pre> would be the last line of its content.
    if (IsVerbatimElement(Node->Get_Name())) return false;
    // An end tag the page never opened a browser drops: it stands as an
    // inline element would.
    if (const ComPtr<IDOMNode> opener = Node->Get_OpeningNode()) {
      if (EndsLeftOpen(opener.get()) || EndTagIgnored(opener.get()) || BodyRunsOnPast(opener.get())) return false;
      // The end of the element's content.
      if (IsBoundary(opener.get())) return true;
      const ComPtr<IDOMNode> last = LastChild(opener.get());
      return last && IsBoundary(last.get());
    }
  }
  if (const ComPtr<IDOMNode> before = PreviousSibling(Node);
      before && IsLeftOpen(before.get()) && !EndedBy(before.get(), Node))
    return false;
  // White space inside an inline element stays its text even before a block
  // in it, which a browser may move out (an a left open around a block): a
  // block takes a line break there only after another block.
  if (const ComPtr<IDOMNode> parent = Node->Get_Parent(); IsBoundary(Node) && IsBoundary(parent.get())) return true;
  ComPtr<IDOMNode> before = PreviousSibling(Node);
  if (!before) before = Node->Get_Parent();
  return IsBoundary(before.get());
}

bool THTMLFormatter::IsLeftOpen(IDOMNode* Node) {
  if (Node->Get_TagType() != ttOpenTag || Node->Get_Closed() || Node->Get_NodeType() == ntXML) return false;
  // An empty element (img, input) has no end tag to leave out.
  markup::TMLSymbolManager* manager = dom_->MLSymbolManager();
  const ComPtr<markup::IWQEMLTag> entry = manager ? manager->GetTagFromHashList(Node->Get_Name()) : nullptr;
  return !entry || !entry->GetEmpty();
}

bool THTMLFormatter::EndedBy(IDOMNode* Element, IDOMNode* Next) {
  if (Next->Get_TagType() != ttOpenTag && Next->Get_TagType() != ttSingleTag) return false;
  const auto is = [](IDOMNode* Node, std::initializer_list<StringView> Names) {
    return browserreading::IsNamed(Node, Names);
  };
  if (is(Element, {u"p"})) {
    return is(Next, {u"address", u"article", u"aside",    u"blockquote", u"center",  u"details", u"dialog",  u"dir",
                     u"div",     u"dl",      u"fieldset", u"figcaption", u"figure",  u"footer",  u"form",    u"h1",
                     u"h2",      u"h3",      u"h4",       u"h5",         u"h6",      u"header",  u"hgroup",  u"hr",
                     u"main",    u"menu",    u"nav",      u"ol",         u"p",       u"pre",     u"section", u"summary",
                     u"ul",      u"li",      u"dd",       u"dt",         u"listing", u"xmp"});
  }
  if (is(Element, {u"td", u"th"})) return is(Next, {u"td", u"th", u"tr", u"tbody", u"thead", u"tfoot"});
  if (is(Element, {u"tr"})) return is(Next, {u"tr", u"tbody", u"thead", u"tfoot"});
  if (is(Element, {u"tbody", u"thead", u"tfoot"})) return is(Next, {u"tbody", u"thead", u"tfoot"});
  if (is(Element, {u"head"})) return is(Next, {u"body"});
  // A list item or option ends at the next that follows it only when nothing
  // but a p is left open in it. One the next lies in, a browser ends looking
  // through the elements open between: one that stops it there (a button)
  // only costs the layout that follows.
  const ComPtr<IDOMNode> last = LastChild(Element);
  const bool follows = Next->Get_Level() <= Element->Get_Level();
  if (follows && last && IsLeftOpen(last.get()) && !is(last.get(), {u"p"})) return false;
  if (is(Element, {u"li"})) return is(Next, {u"li"});
  if (is(Element, {u"dt", u"dd"})) return is(Next, {u"dt", u"dd"});
  if (is(Element, {u"option"})) return is(Next, {u"option", u"optgroup"});
  return false;
}

bool THTMLFormatter::EndsLeftOpen(IDOMNode* Element) {
  const bool inlineElement = IsInlineLevel(Element);
  for (ComPtr<IDOMNode> last = LastChild(Element); last && IsLeftOpen(last.get()); last = LastChild(last.get())) {
    if (inlineElement || IsInlineLevel(last.get()) || IsVerbatimElement(last->Get_Name())) return true;
  }
  return false;
}

bool THTMLFormatter::BodyRunsOnPast(IDOMNode* Element) {
  return Element->Get_NodeType() != ntXML && browserreading::IsNamed(Element, {u"html", u"body"}) &&
         !reading_.StrayDocumentTag(Element) && (EndsLeftOpen(Element) || browserreading::ContentFollows(Element));
}

bool THTMLFormatter::EndTagIgnored(IDOMNode* Element) {
  if (!browserreading::IsNamed(Element, {u"li"})) return false;
  for (ComPtr<IDOMNode> last = LastChild(Element); last && IsLeftOpen(last.get()); last = LastChild(last.get())) {
    if (browserreading::IsNamed(last.get(), {u"ul", u"ol"})) return true;
  }
  return false;
}

bool THTMLFormatter::MayBreakAfter(IDOMNode* Node) {
  if (IsVerbatim(Node)) return false;
  // A break after Node is one before what follows it, which knows the
  // elements a browser ends or keeps open there: a block the page's tree
  // holds in an inline element left open ends that element to a browser,
  // the break being the inline element's text; and after the last node in
  // the body, the body's end tag ends nothing to it, the break joining the
  // text that follows.
  if (const ComPtr<IDOMNode> next = NextSibling(Node)) return MayBreakBefore(next.get());
  const ComPtr<IDOMNode> parent = Node->Get_Parent();
  if (!IsBoundary(parent.get())) return false;
  const ComPtr<IDOMNode> follows = NextSibling(parent.get());
  return !follows || MayBreakBefore(follows.get());
}

bool THTMLFormatter::IsVerbatim(IDOMNode* Node) {
  return ContentAround(Node).verbatim;
}

bool THTMLFormatter::IsTextToBrowsers(IDOMNode* Node) {
  return browserreading::IsTag(Node) && (textToEnd_ || browserreading::IsNamedAsText(Node) || ContentAround(Node).text);
}

THTMLFormatter::TVerbatimLink THTMLFormatter::ContentAround(IDOMNode* Node) {
  // The ancestors of Node the chain does not hold yet, nearest first, up to
  // the first it holds: an element's level is its place on the chain.
  std::vector<IDOMNode*> above;
  IDOMNode* element = nullptr;
  const auto onChain = [&](IDOMNode* e) {
    const Integer level = e->Get_Level();
    return level >= 0 && static_cast<std::size_t>(level) < verbatimChain_.size() &&
           verbatimChain_[static_cast<std::size_t>(level)].element == e;
  };
  for (ComPtr<IDOMNode> up = Node->Get_Parent(); up; up = up->Get_Parent()) {
    if (onChain(up.get())) {
      element = up.get();
      break;
    }
    above.push_back(up.get());
  }
  verbatimChain_.resize(element ? static_cast<std::size_t>(element->Get_Level()) + 1 : 0);
  TVerbatimLink content = verbatimChain_.empty() ? TVerbatimLink{} : verbatimChain_.back();
  for (auto e = above.rbegin(); e != above.rend(); ++e) {
    content = LinkOf(*e, content);
    verbatimChain_.push_back(content);
  }
  return content;
}

THTMLFormatter::TVerbatimLink THTMLFormatter::LinkOf(IDOMNode* Element, const TVerbatimLink& Parent) {
  const auto lastOfParent = [&] { return Parent.element && LastChild(Parent.element).get() == Element; };
  const bool inlineElement = browserreading::IsTag(Element) && IsInlineLevel(Element);
  return {Element,
          Parent.verbatim || IsVerbatimElement(Element->Get_Name()),
          Parent.text || browserreading::IsTextElement(Element->Get_Name()),
          IsLeftOpen(Element) && lastOfParent() &&
              (Parent.inFormattingCopy || Parent.formattingInBlock ||
               browserreading::IsFormattingElement(Parent.element)),
          inlineElement ? Parent.block : Element,
          inlineElement && (Parent.formattingInBlock || browserreading::IsFormattingElement(Element)),
          Parent.inHeading || (Element->Get_TagType() == ttOpenTag && browserreading::IsHeading(Element))};
}

void THTMLFormatter::PlaceStartTag(IDOMNode* Node) {
  const Integer level = Node->Get_Level();
  currentLevel_ = level;
  const String& name = Node->Get_Name();
  const bool breakFirst = RequiresBreak(Node) || rtl::SameText(name, u"script") || rtl::SameText(name, u"style");
  bool newLine = true;
  if (!breakFirst && level != previousLevel_) {
    // The first child of a block element that is itself a block starts a
    // new line.
    ComPtr<IDOMNode> prev = PreviousSibling(Node);
    if (!prev) prev = Node->Get_Parent();
    // After a text no tag starts a line: it is asked first, as a text asked
    // for its name keeps a converted copy of its content.
    newLine = previousLevel_ < level && prev && prev->Get_TagType() != ttText && !IsEntity(prev.get(), kInlineGroups) &&
              !IsEntity(Node, kInlineGroups);
  }
  if (newLine && MayBreakBefore(Node)) {
    WriteLineBreak();
    WriteIndent(level);
  }
}

void THTMLFormatter::WriteOpenTag(IDOMNode* Node) {
  PlaceStartTag(Node);
  BeginTag(Node);
  THTMLWriter::WriteOpenTag(Node);
  EndTag();
  previousLevel_ = currentLevel_;
  keptOpen_ = keptOpen_ || browserreading::IsFormattingLeftOpen(Node) || EndsBlockAround(Node) ||
              (browserreading::IsNamed(Node, {u"table"}) && (IsLeftOpen(Node) || reading_.EndsEarly(Node))) ||
              reading_.HoldsAnother(Node) || (IsLeftOpen(Node) && reading_.MovedOutOfTable(Node)) ||
              browserreading::EndsHeadingAround(Node);
  // A title or textarea the page left open, and a plaintext element even
  // where it ends, a browser reads to the page's end as its text: all tags
  // after it are text to it.
  if (browserreading::IsTextElement(Node->Get_Name()) &&
      (IsLeftOpen(Node) || browserreading::IsNamed(Node, {u"plaintext"}))) {
    keptOpen_ = true;
    textToEnd_ = true;
  }
}

bool THTMLFormatter::FollowsElementKeptOpen(IDOMNode* Node) {
  if (Node->Get_TagType() == ttCloseTag) return false;
  const ComPtr<IDOMNode> before = PreviousSibling(Node);
  return before && IsLeftOpen(before.get()) && !EndedBy(before.get(), Node);
}

bool THTMLFormatter::EndsBlockAround(IDOMNode* Node) {
  const TVerbatimLink around = ContentAround(Node);
  return around.block && browserreading::IsTag(around.block) && (IsLeftOpen(Node) || around.formattingInBlock) &&
         EndedBy(around.block, Node);
}

void THTMLFormatter::WriteSingleLineTag(IDOMNode* Node) {
  PlaceStartTag(Node);
  BeginTag(Node);
  THTMLWriter::WriteSingleLineTag(Node);
  EndTag();
  previousLevel_ = currentLevel_;
  // A server control written self-closed is the server's to write out; yet
  // where the server leaves it in a table, a browser moves it out before
  // the table and keeps it open there, holding the white space that follows.
  keptOpen_ = keptOpen_ || KeptOpenByBrowsers(Node) || (IsPrefixed(Node) && reading_.MovedOutOfTable(Node));
  // A browser ignores the "/" of a text element, script or style written
  // self-closed and reads what follows as its text, up to an end tag the
  // page's tree takes for a stray one: as with a title left open, every tag
  // after it is written as the page spells it.
  if (browserreading::IsTextElement(Node->Get_Name()) || browserreading::IsNamed(Node, {u"script", u"style"})) {
    keptOpen_ = true;
    textToEnd_ = true;
  }
}

bool THTMLFormatter::KeptOpenByBrowsers(IDOMNode* Node) {
  // Server controls are the server's to write out.
  if (IsServerControl(Node)) return false;
  markup::TMLSymbolManager* manager = dom_->MLSymbolManager();
  const ComPtr<markup::IWQEMLTag> entry = manager ? manager->GetTagFromHashList(Node->Get_Name()) : nullptr;
  return !entry || !entry->GetEmpty();
}

void THTMLFormatter::WriteCloseTag(IDOMNode* Node) {
  const ComPtr<IDOMNode> opener = Node->Get_OpeningNode();
  if (IsSingleLineNode(opener.get())) return;
  const Integer level = Node->Get_Level();
  const String& name = Node->Get_Name();
  enum { kOnTheLine, kNewLine, kNothing } place = kNewLine;
  const bool ownLine = WrapClosingTag && !IsContentModelInline(name) && !IsASPTextOnlyTag(Node) &&
                       !IsPreformattedTag(name) && opener && !HoldsTextOnly(opener.get());
  if (!ownLine && level >= currentLevel_ && opener && (!IsContentModelFlow(name) || HoldsTextOnly(opener.get()))) {
    place = kOnTheLine;
  } else if (rtl::SameText(name, u"td")) {
    place = kOnTheLine;
  } else if (lastWrittenNode_ && lastWrittenNode_->Get_TagType() == ttText && IsPrefixed(Node)) {
    place = kNothing;
  }
  // Before </pre> even an indent would be the last line of its content.
  if (IsVerbatim(Node) || IsVerbatimElement(name)) place = kNothing;
  // An indent at the start of a line is white space too: where no line may
  // break, a browser may read it as content (a pre left open before an end
  // tag it ignores).
  const bool layout = place != kNothing && MayBreakBefore(Node);
  if (place == kNewLine && layout) WriteLineBreak();
  if (layout) WriteIndent(level);
  THTMLWriter::WriteCloseTag(Node);
  currentLevel_ = level;
  previousLevel_ = level - 1;
  // A browser keeps a block the page left open in an inline element open
  // past the element's end tag, a list left open in a list item past the
  // item's, and the body past the body's and the html element's: what
  // follows lies in it.
  keptOpen_ = keptOpen_ || (opener && ((IsInlineLevel(opener.get()) && EndsLeftOpen(opener.get())) ||
                                       EndTagIgnored(opener.get()) || BodyRunsOnPast(opener.get())));
  // A heading's end tag the page never opened ends the heading it stands in
  // to a browser, whose own end tag then ends nothing: what follows lies
  // after the heading.
  keptOpen_ = keptOpen_ || (!opener && browserreading::IsHeading(Node) && ContentAround(Node).inHeading);
  keptOpen_ = keptOpen_ || (!opener && EndsUnknownElementAround(Node));
}

bool THTMLFormatter::EndsUnknownElementAround(IDOMNode* Node) {
  markup::TMLSymbolManager* manager = dom_->MLSymbolManager();
  const auto known = [&](IDOMNode* Element) { return manager->GetTagFromHashList(Element->Get_Name()) != nullptr; };
  if (!manager || Node->Get_NodeType() == ntXML || browserreading::IsNamedAsText(Node) || known(Node)) return false;
  for (ComPtr<IDOMNode> up = Node->Get_Parent(); up && browserreading::IsTag(up.get()); up = up->Get_Parent()) {
    if (!known(up.get())) return true;
    if (!IsInlineLevel(up.get())) return false;
  }
  return false;
}

void THTMLFormatter::WriteTextTag(IDOMNode* Node) {
  // Written with the text before it.
  if (JoinsTextBefore(Node)) return;
  const String text = JoinedText(Node);
  if (keptOpen_ || IsVerbatim(Node) || text.find(u'<') != String::npos) {
    Write(text);
    return;
  }
  const ComPtr<IDOMNode> parent = Node->Get_Parent();
  const Integer level = parent ? parent->Get_Level() : 0;
  Write(WrapText(text, WriteLineBreaks ? WrapCol : 0, CurrentCol(), IndentString(level), IndentWidth(level)));
}

void THTMLFormatter::WriteDirectiveTag(IDOMNode* Node) {
  THTMLWriter::WriteDirectiveTag(Node);
  // Directives end " %>", as server pages spell them.
  std::string& out = Out();
  if (out.size() > 2 && out[out.size() - 3] != ' ') out.insert(out.size() - 2, 1, ' ');
  if (MayBreakAfter(Node)) WriteLineBreak();
}

void THTMLFormatter::WriteDocTypeTag(IDOMNode* Node) {
  WriteLineBreak();
  THTMLWriter::WriteDocTypeTag(Node);
  // What follows places itself: a break written here would join a text that
  // follows, whose own white space comes back as a blank at the next format.
}

void THTMLFormatter::WriteAttributes(IDOMNode* Node) {
  attributesOf_ = Node;
  // A "#" tag the server leaves is text to a browser, whose line breaks
  // show where the white space of text counts.
  attributesMayWrap_ = WrapAttributes && WriteLineBreaks && WrapCol > 0 && !keptOpen_ &&
                       Node->Get_TagType() != ttDirective && Node->Get_TagType() != ttDocType &&
                       Node->Get_NodeType() != ntXML && !IsTextToBrowsers(Node) &&
                       !(IsHashTag(Node) && IsVerbatim(Node));
  attributesToWrite_ = 0;
  attributesWritten_ = 0;
  for (Integer i = 0; i < Node->AttributeCount(); ++i) {
    if (WriteProprietaryAttrs || !IsProprietaryAttr((*Node->Get_Attributes())[i]->Get_Name())) ++attributesToWrite_;
  }
  THTMLWriter::WriteAttributes(Node);
  attributesOf_ = nullptr;
}

void THTMLFormatter::WriteAttribute(IDOMNode* Attribute) {
  if (!WriteProprietaryAttrs && IsProprietaryAttr(Attribute->Get_Name())) return;
  std::string text = GetAttributeString(Attribute);
  // The first attribute stays beside the tag name: moving it alone gains
  // nothing.
  if (attributesMayWrap_ && (!scanningTag_ || ScanTag().BlankSeparates()) && attributesToWrite_ > 1 &&
      attributesWritten_ > 0 && CurrentCol() + Utf8Width(text) > WrapCol) {
    WriteLineBreak();
    text.erase(0, 1);
    const Integer level = attributesOf_->Get_Level();
    switch (AttrAlignment) {
      case aaIndented:
        Write(IndentString(level + 1));
        break;
      case aaIndentedExtra:
        Write(IndentString(level + 2));
        break;
      case aaAligned:
        if (IndentType == itSpace) {
          // Lined up after "<" and the tag name.
          std::string name;
          AppendTagName(name, attributesOf_);
          Write(IndentString(level) + String(rtl::Utf8ToString(name).size() + 2, u' '));
        } else {
          Write(IndentString(level + 1));
        }
        break;
      default:
        break;
    }
  }
  Write(text);
  ++attributesWritten_;
}

void THTMLFormatter::BeginTag(IDOMNode* Node) {
  // Tags a browser reads as text it reads no attributes of, nor does it
  // those of a processing instruction. One after a text holding a "<" it may
  // read into a comment, or as a tag (a "<" alone is text to it): it is
  // followed as a tag, which at worst keeps more of the page as written.
  scanningTag_ = Node->Get_NodeType() != ntXML && !IsTextToBrowsers(Node);
  tagStart_ = Out().size();
  tagScanned_ = tagStart_ + 1;
  tagScan_.Start();
}

const browserreading::TTagScan& THTMLFormatter::ScanTag() {
  const std::string& out = Out();
  if (tagScanned_ < out.size()) tagScan_.Feed(std::string_view(out).substr(tagScanned_));
  tagScanned_ = std::max(tagScanned_, out.size());
  return tagScan_;
}

bool THTMLFormatter::AttributesReadOtherwise(std::string_view Then) {
  if (!scanningTag_ || !attributesOf_) return false;
  browserreading::TTagScan scan = ScanTag();
  scan.Feed(Then);
  return !scan.BlankSeparates();
}

void THTMLFormatter::EndTag() {
  if (!scanningTag_) return;
  scanningTag_ = false;
  const browserreading::TTagScan& scan = ScanTag();
  if (!scan.Ended() || scan.MarkupAfterEnd()) {
    keptOpen_ = true;
    textToEnd_ = true;
  }
  keptOpen_ = keptOpen_ || scan.TextAfterEnd();
}

void THTMLFormatter::WriteDocTypeAttributes(IDOMNode* Node) {
  for (Integer i = 0; i < Node->AttributeCount(); ++i) {
    IDOMNode* attribute = (*Node->Get_Attributes())[i].get();
    const bool proprietary = IsProprietaryAttr(attribute->Get_Name());
    if (proprietary && !WriteProprietaryAttrs) continue;
    Write(u" ");
    Write(NameWritten(attribute));
    if (proprietary) Write("=" + attribute->Get_NodeValue());
  }
}

void THTMLFormatter::AppendTagName(std::string& Out, IDOMNode* Node) {
  if (KeepsSpelling(Node) || IsTextToBrowsers(Node) || AfterMarkupStart(Node))
    AppendInCase(Out, NameWrittenIn(Node), ncKeep);
  else
    THTMLWriter::AppendTagName(Out, Node);
}

std::string THTMLFormatter::FormatAttrValue(IDOMNode* Attribute) {
  // In a tag a browser reads as text, or into a comment, or ends before the
  // value (at a ">" in server markup in its name), the values are text:
  // quotes added would show; in a value server markup opened, they would
  // end it.
  const ComPtr<IDOMNode> element = HolderOf(Attribute, CurrentNode());
  if (AttributesReadOtherwise(" " + rtl::StringToUtf8(NameWritten(Attribute))) || IsTextToBrowsers(element.get()) ||
      IsServerSyntax(element.get()) || AfterMarkupStart(element.get()) || HoldsServerMarkup(Attribute->Get_NodeValue()))
    return Attribute->Get_NodeValue();
  return THTMLWriter::FormatAttrValue(Attribute);
}

String THTMLFormatter::FormatAttrName(IDOMNode* Attribute) {
  const ComPtr<IDOMNode> element = HolderOf(Attribute, CurrentNode());
  // A server control's attributes are the control's properties: spelled as
  // the page spells them.
  if (AttributesReadOtherwise() || KeepsSpelling(element.get()) || IsTextToBrowsers(element.get()) ||
      IsPrefixed(element.get()) || AfterMarkupStart(element.get()) || HoldsServerMarkup(Attribute->Get_Name()))
    return NameWritten(Attribute);
  return THTMLWriter::FormatAttrName(Attribute);
}

}  // namespace markdesk
