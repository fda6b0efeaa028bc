#include "html/designer/markup/htmlformatter_browserreading.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/rtl/sysutils.h"

namespace markdesk::browserreading {

namespace {

// IsWhiteSpace for a byte of UTF-8: no byte of a character beyond ASCII is
// white space, as no such character is.
bool IsWhiteSpaceByte(char c) {
  return IsWhiteSpace(static_cast<unsigned char>(c));
}

// rtl::SameText for UTF-8 Bytes against an ASCII Name: it folds the case of
// ASCII letters alone, so bytes that convert to the name are the name's
// characters, one byte each.
bool SameAsciiText(std::string_view Bytes, StringView Name) {
  const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
  return Bytes.size() == Name.size() && std::equal(Bytes.begin(), Bytes.end(), Name.begin(), [&](char b, char16_t n) {
           return upper(static_cast<unsigned char>(b)) == upper(n);
         });
}

// Whether a browser keeps Node, standing in a table outside a cell, in the
// table: other elements it moves out before the table.
bool IsKeptInTables(IDOMNode* Node) {
  return IsNamed(Node, {u"caption", u"colgroup", u"col", u"tbody", u"thead", u"tfoot", u"tr", u"td", u"th", u"script",
                        u"style", u"template", u"form", u"input"});
}

// Whether Node is what a browser reads as text, other than white space
// only: a text, a server block, which a browser never sees run, or a tag
// whose name does not begin with a letter (a server's "#" tag too).
bool HoldsText(IDOMNode* Node) {
  switch (Node->Get_TagType()) {
    case ttOpenTag:
    case ttSingleTag:
      return IsNamedAsText(Node) || Node->Get_Name().starts_with(u'#');
    case ttText: {
      std::string scratch;
      const std::string_view text = ContentOf(Node, scratch);
      return !std::all_of(text.begin(), text.end(), IsWhiteSpaceByte);
    }
    case ttServerScript:
    case ttServerComment:
    case ttDirective:
      return true;
    default:
      return false;
  }
}

// Whether Node is a table, row group or row whose content a browser reads
// as the table's, or a column group, which it ends at content other than
// white space or a column, and reads that content in the table.
bool IsTableStructure(IDOMNode* Node) {
  return Node && Node->Get_TagType() == ttOpenTag &&
         IsNamed(Node, {u"table", u"tbody", u"thead", u"tfoot", u"tr", u"colgroup"});
}

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether Node, standing in a cell, ends the cell to a browser: the start
// tag of a row, row group, cell, caption or column, or the end tag of a row
// or row group the page never opened there.
bool EndsCell(IDOMNode* Node) {
  switch (Node->Get_TagType()) {
    case ttOpenTag:
    case ttSingleTag:
      return IsNamed(Node, {u"tbody", u"thead", u"tfoot", u"tr", u"td", u"th", u"caption", u"colgroup", u"col"});
    case ttCloseTag:
      return !Node->Get_OpeningNode() && IsNamed(Node, {u"tbody", u"thead", u"tfoot", u"tr"});
    default:
      return false;
  }
}

// Adds to Parts the elements the page's tree holds in Cell, at any depth
// outside a table of their own, that hold a tag that ends the cell: what
// stands with it becomes, to a browser, a part of the table around.
void AddRowPartsIn(IDOMNode* Cell, std::vector<IDOMNode*>& Parts) {
  std::vector<IDOMNode*> inside{Cell};
  while (!inside.empty()) {
    IDOMNode* element = inside.back();
    inside.pop_back();
    const TNodeList* children = element->Get_Children();
    if (!children) continue;
    bool endsCell = false;
    for (const ComPtr<IDOMNode>& child : *children) {
      if (EndsCell(child.get())) {
        endsCell = true;
      } else if (IsTag(child.get()) && !IsNamed(child.get(), {u"table"})) {
        inside.push_back(child.get());
      }
    }
    if (endsCell) Parts.push_back(element);
  }
}

// Whether a browser reads Node as a table it keeps open past where the
// page's tree ends it: written self-closed, or left open.
bool IsTableLeftOpen(IDOMNode* Node) {
  return IsNamed(Node, {u"table"}) &&
         (Node->Get_TagType() == ttSingleTag || (Node->Get_TagType() == ttOpenTag && !Node->Get_Closed()));
}

// Whether a browser moves some of Node's content out before it: a table's
// text other than white space and its elements that are no part of a table
// go before the table, where they join what precedes it.
bool FostersContent(IDOMNode* Node, TTreeReading& Reading) {
  if (!IsNamed(Node, {u"table"})) return false;
  // Written self-closed, or left open, or running on past its end tag, it
  // holds to a browser all that follows: the end tags of the elements around
  // it end nothing to it.
  if (IsTableLeftOpen(Node) || Reading.RunsOn(Node)) return true;
  // The table and its row groups, rows and column groups: what stands there
  // outside a cell.
  std::vector<IDOMNode*> parts{Node};
  while (!parts.empty()) {
    IDOMNode* part = parts.back();
    parts.pop_back();
    const TNodeList* children = part->Get_Children();
    if (!children) continue;
    for (const ComPtr<IDOMNode>& child : *children) {
      if (HoldsText(child.get())) return true;
      switch (child->Get_TagType()) {
        case ttOpenTag:
        case ttSingleTag:
          if (!IsKeptInTables(child.get())) return true;
          if (IsTableStructure(child.get())) parts.push_back(child.get());
          if (child->Get_TagType() == ttOpenTag && IsNamed(child.get(), {u"td", u"th"}))
            AddRowPartsIn(child.get(), parts);
          break;
        default:
          break;
      }
    }
  }
  return false;
}

// Whether a browser takes Node, standing before the body's start tag, for
// no content of the page: white space, comments and the like, and with
// HeadElements what belongs in the head.
bool IsNoContent(IDOMNode* Node, bool HeadElements) {
  switch (Node->Get_TagType()) {
    case ttText: {
      std::string scratch;
      const std::string_view text = ContentOf(Node, scratch);
      return std::all_of(text.begin(), text.end(), IsWhiteSpaceByte);
    }
    case ttComment:
    case ttDocType:
    case ttDirective:
    case ttServerComment:
    case ttOther:
    case ttProcessingInstruction:
      return true;
    case ttOpenTag:
    case ttSingleTag:
    case ttCloseTag:
      return HeadElements && Node->Get_NodeType() != ntXML &&
             IsNamed(Node, {u"head", u"title", u"meta", u"link", u"base", u"style", u"script", u"noscript"}) &&
             !IsHeadEndedByContent(Node);
    default:
      return false;
  }
}

}  // namespace

bool IsWhiteSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsTag(IDOMNode* Node) {
  return Node &&
         (Node->Get_TagType() == ttOpenTag || Node->Get_TagType() == ttCloseTag || Node->Get_TagType() == ttSingleTag);
}

std::string_view ContentOf(IDOMNode* Node, std::string& Scratch) {
  return Node->NameAsUtf8(Scratch);
}

bool IsNamed(IDOMNode* Node, std::initializer_list<StringView> Names) {
  // A text, a comment and the like are named by their content.
  if (!IsTag(Node) && Node->Get_TagType() != ttAttribute) {
    std::string scratch;
    const std::string_view content = ContentOf(Node, scratch);
    return std::any_of(Names.begin(), Names.end(), [&](StringView name) { return SameAsciiText(content, name); });
  }
  return std::any_of(Names.begin(), Names.end(),
                     [&](StringView name) { return rtl::SameText(Node->Get_Name(), name); });
}

bool IsNamedAsText(IDOMNode* Node) {
  const String& name = Node->Get_Name();
  return !name.empty() && !IsLetter(name[0]) && name[0] != u'#';
}

namespace {

// How a browser reads markup the builder kept as written (a declaration):
// the comments it reads there, each where the last ended, and whether one
// runs on past the markup's end or a tag stands between them.
struct TKeptMarkupReading {
  bool commentOpen = false;
  bool tag = false;
  // Text outside the comments: the first ended at a ">" in quotes.
  bool text = false;
};

// Read from the UTF-8 bytes the node keeps: every mark read is ASCII, which
// no byte of another character is.
TKeptMarkupReading ReadKeptMarkup(std::string_view Text) {
  TKeptMarkupReading reading;
  std::size_t read = 0;
  for (std::size_t at = Text.find('<'); at != std::string_view::npos; read = at, at = Text.find('<', at)) {
    reading.text = reading.text || at > read;
    const std::string_view rest = Text.substr(at);
    // A "<" before a letter, or a "</" before one, begins a tag.
    if (rest.size() > 1 && (IsLetter(rest[1]) || (rest[1] == '/' && rest.size() > 2 && IsLetter(rest[2])))) {
      reading.tag = true;
      return reading;
    }
    std::size_t end = std::string_view::npos;
    if (rest.starts_with("<!-->")) {
      end = 5;
    } else if (rest.starts_with("<!--->")) {
      end = 6;
    } else if (rest.starts_with("<!--")) {
      const std::size_t dashes = rest.find("-->", 4);
      const std::size_t bang = rest.find("--!>", 4);
      end = std::min(dashes == std::string_view::npos ? dashes : dashes + 3,
                     bang == std::string_view::npos ? bang : bang + 4);
    } else if (rest.starts_with("<!") || rest.starts_with("</") || rest.starts_with("<?")) {
      const std::size_t close = rest.find('>', 2);
      end = close == std::string_view::npos ? close : close + 1;
    } else {
      end = 1;
      reading.text = true;
    }
    if (end == std::string_view::npos) {
      reading.commentOpen = true;
      return reading;
    }
    at += end;
  }
  reading.text = reading.text || read < Text.size();
  return reading;
}

TKeptMarkupReading ReadKeptMarkup(IDOMNode* Node) {
  std::string scratch;
  return ReadKeptMarkup(ContentOf(Node, scratch));
}

// Where a browser ends the document type Node: the characters of its name,
// attribute names and values, in order, up to the first ">", and whether a
// "<" follows that ">" in them.
struct TDocTypeEnd {
  bool endsInside = false;
  bool markupAfter = false;
};

TDocTypeEnd FindDocTypeEnd(IDOMNode* Node) {
  TDocTypeEnd end;
  const auto scan = [&](const auto& Text) {
    for (const auto c : Text) {
      if (c == '>') end.endsInside = true;
      if (c == '<' && end.endsInside) end.markupAfter = true;
    }
  };
  if (!Node || Node->Get_TagType() != ttDocType) return end;
  std::string scratch;
  scan(ContentOf(Node, scratch));
  for (Integer i = 0; i < Node->AttributeCount(); ++i) {
    IDOMNode* attribute = (*Node->Get_Attributes())[i].get();
    scan(attribute->Get_Name());
    scan(attribute->Get_NodeValue());
  }
  return end;
}

}  // namespace

bool EndsDocTypeInside(IDOMNode* Node) {
  return FindDocTypeEnd(Node).endsInside;
}

bool ReadsMarkupInTag(IDOMNode* Node) {
  if (!Node) return false;
  if (Node->Get_TagType() == ttOther) return ReadKeptMarkup(Node).tag;
  if (Node->Get_TagType() == ttServerScript || Node->Get_TagType() == ttServerComment) {
    const TKeptMarkupReading reading = ReadKeptMarkup(Node);
    return reading.tag || reading.commentOpen;
  }
  if (Node->Get_TagType() == ttDocType) return FindDocTypeEnd(Node).markupAfter;
  // A directive is text to a browser from its "<%" on.
  if (Node->Get_TagType() == ttDirective) {
    std::string scratch;
    if (ContentOf(Node, scratch).find('<') != std::string_view::npos) return true;
  } else {
    if (!IsTag(Node) || Node->Get_TagType() == ttCloseTag) return false;
    const String& name = Node->Get_Name();
    if (name.empty() || IsLetter(name[0])) return false;
    if (name.find(u'<', 1) != String::npos) return true;
  }
  for (Integer i = 0; i < Node->AttributeCount(); ++i) {
    IDOMNode* attribute = (*Node->Get_Attributes())[i].get();
    if (attribute->Get_Name().find(u'<') != String::npos || attribute->Get_NodeValue().find('<') != std::string::npos)
      return true;
  }
  return false;
}

void TTagScan::Start() {
  state_ = kTagName;
  markupAfterEnd_ = false;
  textAfterEnd_ = false;
}

void TTagScan::Feed(std::string_view Text) {
  for (const char c : Text) {
    textAfterEnd_ = textAfterEnd_ || state_ == kEnded;
    markupAfterEnd_ = markupAfterEnd_ || (state_ == kEnded && c == '<');
    for (bool again = true; again;) std::tie(state_, again) = After(state_, c);
  }
}

std::pair<TTagScan::TState, bool> TTagScan::After(TState State, char c) {
  const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
  switch (State) {
    case kTagName:
      return {blank ? kBeforeAttributeName : c == '/' ? kSelfClosing : c == '>' ? kEnded : State, false};
    case kBeforeAttributeName:
      if (c == '/' || c == '>') return {kAfterAttributeName, true};
      return {blank ? State : kAttributeName, false};
    case kAttributeName:
      if (blank || c == '/' || c == '>') return {kAfterAttributeName, true};
      return {c == '=' ? kBeforeValue : State, false};
    case kAfterAttributeName:
      if (blank) return {State, false};
      return {c == '/' ? kSelfClosing : c == '=' ? kBeforeValue : c == '>' ? kEnded : kAttributeName, false};
    case kBeforeValue:
      return {c == '"'    ? kDoubleQuotedValue
              : c == '\'' ? kSingleQuotedValue
              : c == '>'  ? kEnded
              : blank     ? State
                          : kUnquotedValue,
              false};
    case kDoubleQuotedValue:
      return {c == '"' ? kAfterQuotedValue : State, false};
    case kSingleQuotedValue:
      return {c == '\'' ? kAfterQuotedValue : State, false};
    case kUnquotedValue:
      return {blank ? kBeforeAttributeName : c == '>' ? kEnded : State, false};
    case kAfterQuotedValue:
      if (blank) return {kBeforeAttributeName, false};
      if (c == '/' || c == '>') return {c == '/' ? kSelfClosing : kEnded, false};
      return {kBeforeAttributeName, true};
    case kSelfClosing:
      return c == '>' ? std::pair{kEnded, false} : std::pair{kBeforeAttributeName, true};
    case kEnded:
      break;
  }
  return {State, false};
}

bool TTagScan::Ended() const {
  return state_ == kEnded;
}

bool TTagScan::BlankSeparates() const {
  return state_ != kEnded && state_ != kDoubleQuotedValue && state_ != kSingleQuotedValue;
}

bool TTagScan::MarkupAfterEnd() const {
  return markupAfterEnd_;
}

bool TTagScan::TextAfterEnd() const {
  return textAfterEnd_;
}

bool IsTextElement(StringView Name) {
  constexpr StringView kNames[] = {u"title", u"textarea", u"xmp", u"iframe", u"noembed", u"noframes", u"plaintext"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&](StringView name) { return rtl::SameText(Name, name); });
}

bool HoldsMarkupStart(IDOMNode* Node) {
  std::string scratch;
  return Node && Node->Get_TagType() == ttText && ContentOf(Node, scratch).find('<') != std::string_view::npos;
}

bool LeavesText(IDOMNode* Node) {
  return (Node && Node->Get_TagType() == ttOther && ReadKeptMarkup(Node).text) || EndsDocTypeInside(Node);
}

bool LeavesCommentOpen(IDOMNode* Node) {
  return Node && Node->Get_TagType() == ttOther && ReadKeptMarkup(Node).commentOpen;
}

bool EndsCommentInside(IDOMNode* Node) {
  if (!Node || Node->Get_TagType() != ttComment) return false;
  std::string scratch;
  const std::string_view text = ContentOf(Node, scratch);
  return text.starts_with(">") || text.starts_with("->") || text.find("--!>") != std::string_view::npos;
}

bool FollowsMarkupStart(IDOMNode* Node) {
  if (!Node) return false;
  if (Node->Get_TagType() == ttCloseTag) {
    if (const ComPtr<IDOMNode> opener = Node->Get_OpeningNode())
      return opener->ChildCount() > 0 && HoldsMarkupStart(opener->Get_Children()->Last().get());
  }
  return HoldsMarkupStart(TMLDOM::PreviousSibling(Node).get());
}

bool IsStrayTablePart(IDOMNode* Node) {
  const String& name = Node->Get_Name();
  constexpr StringView kTableParts[] = {u"tr",    u"td",      u"th",  u"tbody",   u"thead",
                                        u"tfoot", u"caption", u"col", u"colgroup"};
  if (std::none_of(std::begin(kTableParts), std::end(kTableParts),
                   [&](StringView part) { return rtl::SameText(name, part); })) {
    return false;
  }
  for (ComPtr<IDOMNode> up = Node->Get_Parent(); up; up = up->Get_Parent()) {
    if (rtl::SameText(up->Get_Name(), u"table")) return false;
  }
  return true;
}

bool IsStrayDocumentTag(IDOMNode* Node) {
  const ComPtr<IDOMNode> element = Node->Get_TagType() == ttCloseTag ? Node->Get_OpeningNode() : ComPtr<IDOMNode>(Node);
  if (!element || element->Get_NodeType() == ntXML || !IsNamed(element.get(), {u"html", u"head", u"body"}))
    return false;
  const bool body = rtl::SameText(element->Get_Name(), u"body");
  // What precedes it, and what precedes the elements it lies in: only the
  // html element, or for the body a head the page left open, may hold it.
  for (ComPtr<IDOMNode> at = element;;) {
    for (ComPtr<IDOMNode> before = TMLDOM::PreviousSibling(at.get()); before;
         before = TMLDOM::PreviousSibling(before.get())) {
      if (!IsNoContent(before.get(), body)) return true;
    }
    const ComPtr<IDOMNode> parent = at->Get_Parent();
    // The top of the page.
    if (!parent || !parent->Get_Parent()) return false;
    if (!IsTag(parent.get()) || !(IsNamed(parent.get(), {u"html"}) || (body && IsNamed(parent.get(), {u"head"}))))
      return true;
    at = parent;
  }
}

bool IsHeadEndedByContent(IDOMNode* Node) {
  const ComPtr<IDOMNode> head = Node->Get_TagType() == ttCloseTag ? Node->Get_OpeningNode() : ComPtr<IDOMNode>(Node);
  if (!head || head->Get_TagType() != ttOpenTag || head->Get_NodeType() == ntXML || !IsNamed(head.get(), {u"head"}))
    return false;
  const TNodeList* children = head->Get_Children();
  return children && std::any_of(children->begin(), children->end(),
                                 [](const ComPtr<IDOMNode>& child) { return !IsNoContent(child.get(), true); });
}

bool ContentFollows(IDOMNode* Node) {
  for (ComPtr<IDOMNode> at(Node); at; at = at->Get_Parent()) {
    for (ComPtr<IDOMNode> next = TMLDOM::NextSibling(at.get()); next; next = TMLDOM::NextSibling(next.get())) {
      // The end tags of the body and the html element end nothing to it.
      const bool pageEnd = next->Get_TagType() == ttCloseTag && IsNamed(next.get(), {u"html", u"body"});
      if (!pageEnd && !IsNoContent(next.get(), false)) return true;
    }
  }
  return false;
}

bool TTreeReading::RunsOn(IDOMNode* Table) {
  Find(Table);
  return runningOn_.contains(Table);
}

bool TTreeReading::EndsEarly(IDOMNode* Table) {
  Find(Table);
  return endingEarly_.contains(Table);
}

bool TTreeReading::HoldsAnother(IDOMNode* Element) {
  if (!IsNamed(Element, {u"a", u"nobr"})) return false;
  Find(Element);
  return holdingAnother_.contains(Element);
}

bool TTreeReading::MovedOutOfTable(IDOMNode* Element) {
  Find(Element);
  return movedOut_.contains(Element);
}

bool TTreeReading::StrayDocumentTag(IDOMNode* Node) {
  const ComPtr<IDOMNode> element = Node->Get_TagType() == ttCloseTag ? Node->Get_OpeningNode() : ComPtr<IDOMNode>(Node);
  if (!element || !IsNamed(element.get(), {u"html", u"head", u"body"})) return false;
  const auto [at, added] = strayDocumentTags_.try_emplace(element.get(), false);
  if (added) at->second = IsStrayDocumentTag(element.get());
  return at->second;
}

bool TTreeReading::HeadEndedByContent(IDOMNode* Node) {
  const ComPtr<IDOMNode> head = Node->Get_TagType() == ttCloseTag ? Node->Get_OpeningNode() : ComPtr<IDOMNode>(Node);
  if (!head || !IsNamed(head.get(), {u"head"})) return false;
  const auto [at, added] = headsEndedByContent_.try_emplace(head.get(), false);
  if (added) at->second = IsHeadEndedByContent(head.get());
  return at->second;
}

void TTreeReading::Forget() {
  found_ = false;
  runningOn_.clear();
  endingEarly_.clear();
  holdingAnother_.clear();
  movedOut_.clear();
  strayDocumentTags_.clear();
  headsEndedByContent_.clear();
}

void TTreeReading::Find(IDOMNode* Node) {
  if (found_) return;
  ComPtr<IDOMNode> root(Node);
  while (const ComPtr<IDOMNode> parent = root->Get_Parent()) root = parent;
  FindIn(root.get());
  found_ = true;
}

void TTreeReading::FindIn(IDOMNode* Root) {
  // The tables around the node, innermost last, with the nearest a and nobr
  // around it.
  struct TStep {
    IDOMNode* node;
    std::size_t tables;
    bool inCell;
    IDOMNode* a;
    IDOMNode* nobr;
  };
  // An element whose children are being walked, and what holds for each of
  // them: one for each level of the walk, so that a page of many siblings
  // takes no list of them all.
  struct TLevel {
    const TNodeList* children;
    Integer next;
    TStep each;
  };
  std::vector<TTableAround> around;
  std::vector<TLevel> levels;
  const auto visit = [&](const TStep& step) {
    around.resize(step.tables);
    if (!around.empty()) around.back().inCell = step.inCell;
    const bool opens = step.node->Get_TagType() == ttOpenTag || step.node->Get_TagType() == ttSingleTag;
    const bool table = opens && IsNamed(step.node, {u"table"});
    MarkTablesAround(step.node, table, around);
    IDOMNode* a = step.a;
    IDOMNode* nobr = step.nobr;
    if (opens && IsNamed(step.node, {u"a"})) {
      if (a) holdingAnother_.insert(a);
      a = step.node;
    } else if (opens && IsNamed(step.node, {u"nobr"})) {
      if (nobr) holdingAnother_.insert(nobr);
      nobr = step.node;
    }
    const TNodeList* children = step.node->Get_Children();
    if (!children || children->Count() == 0) return;
    bool inCell = around.empty() || around.back().inCell;
    if (table) {
      around.push_back({step.node, false});
      inCell = false;
    } else if (!inCell) {
      // What a browser moves out of a table it reads in the table's context
      // still: a table's start tag there ends the table.
      inCell = IsNamed(step.node, {u"td", u"th", u"caption"});
    }
    if (!around.empty()) MarkMovedOut(*children, IsTableStructure(step.node), inCell);
    levels.push_back({children, 0, {nullptr, around.size(), inCell, a, nobr}});
  };
  visit({Root, 0, false, nullptr, nullptr});
  while (!levels.empty()) {
    TLevel& level = levels.back();
    if (level.next == level.children->Count()) {
      levels.pop_back();
      continue;
    }
    TStep step = level.each;
    step.node = (*level.children)[level.next++].get();
    visit(step);
  }
}

void TTreeReading::MarkTablesAround(IDOMNode* Node, bool Table, const std::vector<TTableAround>& Around) {
  // Each set is marked outwards and stops at a table marked before: the
  // tables around that one are marked already.
  if (Table && !Around.empty() && !Around.back().inCell) {
    for (auto outer = Around.rbegin(); outer != Around.rend(); ++outer) {
      if (!endingEarly_.insert(outer->table).second) break;
    }
  }
  if (IsTableLeftOpen(Node)) {
    // The tables around, out to one it does not stand in a cell of.
    for (auto outer = Around.rbegin(); outer != Around.rend() && outer->inCell; ++outer) {
      if (!runningOn_.insert(outer->table).second) break;
    }
  }
}

void TTreeReading::MarkMovedOut(const TNodeList& Children, bool InStructure, bool InCell) {
  // In a cell, what follows a tag that ends it.
  bool outsideCells = InStructure;
  for (const ComPtr<IDOMNode>& child : Children) {
    outsideCells = outsideCells || (InCell && EndsCell(child.get()));
    const bool opens = child->Get_TagType() == ttOpenTag || child->Get_TagType() == ttSingleTag;
    if (outsideCells && opens && !IsNamedAsText(child.get()) && !IsKeptInTables(child.get()))
      movedOut_.insert(child.get());
  }
}

bool StartsWithFosteredContent(IDOMNode* Node, TTreeReading& Reading) {
  for (IDOMNode* at = Node; at; at = at->ChildCount() > 0 ? (*at->Get_Children())[0].get() : nullptr) {
    if (FostersContent(at, Reading)) return true;
    if (!IsTag(at) || !(IsStrayTablePart(at) || Reading.StrayDocumentTag(at))) return false;
  }
  return false;
}

bool FollowsFosteredText(IDOMNode* Node) {
  const auto lastChild = [](IDOMNode* Element) {
    return Element->ChildCount() > 0 ? Element->Get_Children()->Last() : ComPtr<IDOMNode>();
  };
  // What comes right before the tag: a row or row group the page left open
  // ends with its last content.
  const ComPtr<IDOMNode> opener = Node->Get_TagType() == ttCloseTag ? Node->Get_OpeningNode() : nullptr;
  ComPtr<IDOMNode> before = opener ? lastChild(opener.get()) : TMLDOM::PreviousSibling(Node);
  while (IsTableStructure(before.get()) && !before->Get_Closed()) before = lastChild(before.get());
  if (before && HoldsText(before.get()) && IsTableStructure(before->Get_Parent().get())) return true;
  // A tag a browser reads as text begins such a text itself.
  return !opener && HoldsText(Node) && IsTableStructure(Node->Get_Parent().get());
}

bool IsHeading(IDOMNode* Node) {
  return Node->Get_NodeType() != ntXML && IsNamed(Node, {u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"});
}

bool EndsHeadingAround(IDOMNode* Node) {
  const ComPtr<IDOMNode> parent = Node->Get_Parent();
  return IsHeading(Node) && parent && parent->Get_TagType() == ttOpenTag && IsHeading(parent.get());
}

bool IsFormattingElement(IDOMNode* Node) {
  return Node && Node->Get_TagType() == ttOpenTag && Node->Get_NodeType() != ntXML &&
         IsNamed(Node, {u"a", u"b", u"big", u"code", u"em", u"font", u"i", u"nobr", u"s", u"small", u"strike",
                        u"strong", u"tt", u"u"});
}

bool IsFormattingLeftOpen(IDOMNode* Node) {
  return IsFormattingElement(Node) && !Node->Get_Closed();
}

}  // namespace markdesk::browserreading
