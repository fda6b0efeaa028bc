// The mending of a page's parse: end tags put behind unknown elements written
// empty, and unknown end tags the parser applied to another element than the
// standard does, mended in the page and parsed again; the open elements at an
// end tag are kept on a stack of their own.
#include "platform/browser/parse_mend.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/browser/dom.h"
#include "platform/browser/parse_scan.h"

namespace browser {

namespace {

bool IsUnknownHtml(const GumboElement& E) {
  return E.tag == GUMBO_TAG_UNKNOWN && E.tag_namespace == GUMBO_NAMESPACE_HTML;
}

std::string AsciiLower(std::string_view Text) {
  std::string out(Text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The name an end tag's text "</name …>" gives.
std::string EndTagName(std::string_view Tag) {
  std::size_t end = 2;
  while (end < Tag.size() && Tag[end] != '>' && Tag[end] != '/' && Tag[end] != ' ' && Tag[end] != '\t' &&
         Tag[end] != '\n' && Tag[end] != '\f' && Tag[end] != '\r') {
    ++end;
  }
  return AsciiLower(Tag.substr(2, end - 2));
}

// The element's name as the HTML parser compares it.
std::string ParserName(const GumboElement& E) {
  return E.tag == GUMBO_TAG_UNKNOWN ? AsciiLower(SpelledName(E)) : std::string(gumbo_normalized_tagname(E.tag));
}

// Elements an end tag of another name does not pass on its way up.
bool IsSpecial(const GumboElement& E) {
  if (E.tag_namespace == GUMBO_NAMESPACE_MATHML) {
    return E.tag == GUMBO_TAG_MI || E.tag == GUMBO_TAG_MO || E.tag == GUMBO_TAG_MN || E.tag == GUMBO_TAG_MS ||
           E.tag == GUMBO_TAG_MTEXT || E.tag == GUMBO_TAG_ANNOTATION_XML;
  }
  if (E.tag_namespace == GUMBO_NAMESPACE_SVG) {
    return E.tag == GUMBO_TAG_FOREIGNOBJECT || E.tag == GUMBO_TAG_DESC || E.tag == GUMBO_TAG_TITLE;
  }
  static constexpr GumboTag kSpecial[] = {
      GUMBO_TAG_ADDRESS,  GUMBO_TAG_APPLET,    GUMBO_TAG_AREA,     GUMBO_TAG_ARTICLE,    GUMBO_TAG_ASIDE,
      GUMBO_TAG_BASE,     GUMBO_TAG_BASEFONT,  GUMBO_TAG_BGSOUND,  GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_BODY,
      GUMBO_TAG_BR,       GUMBO_TAG_BUTTON,    GUMBO_TAG_CAPTION,  GUMBO_TAG_CENTER,     GUMBO_TAG_COL,
      GUMBO_TAG_COLGROUP, GUMBO_TAG_DD,        GUMBO_TAG_DETAILS,  GUMBO_TAG_DIR,        GUMBO_TAG_DIV,
      GUMBO_TAG_DL,       GUMBO_TAG_DT,        GUMBO_TAG_EMBED,    GUMBO_TAG_FIELDSET,   GUMBO_TAG_FIGCAPTION,
      GUMBO_TAG_FIGURE,   GUMBO_TAG_FOOTER,    GUMBO_TAG_FORM,     GUMBO_TAG_FRAME,      GUMBO_TAG_FRAMESET,
      GUMBO_TAG_H1,       GUMBO_TAG_H2,        GUMBO_TAG_H3,       GUMBO_TAG_H4,         GUMBO_TAG_H5,
      GUMBO_TAG_H6,       GUMBO_TAG_HEAD,      GUMBO_TAG_HEADER,   GUMBO_TAG_HGROUP,     GUMBO_TAG_HR,
      GUMBO_TAG_HTML,     GUMBO_TAG_IFRAME,    GUMBO_TAG_IMG,      GUMBO_TAG_INPUT,      GUMBO_TAG_ISINDEX,
      GUMBO_TAG_LI,       GUMBO_TAG_LINK,      GUMBO_TAG_LISTING,  GUMBO_TAG_MAIN,       GUMBO_TAG_MARQUEE,
      GUMBO_TAG_MENU,     GUMBO_TAG_MENUITEM,  GUMBO_TAG_META,     GUMBO_TAG_NAV,        GUMBO_TAG_NOEMBED,
      GUMBO_TAG_NOFRAMES, GUMBO_TAG_NOSCRIPT,  GUMBO_TAG_OBJECT,   GUMBO_TAG_OL,         GUMBO_TAG_P,
      GUMBO_TAG_PARAM,    GUMBO_TAG_PLAINTEXT, GUMBO_TAG_PRE,      GUMBO_TAG_SCRIPT,     GUMBO_TAG_SECTION,
      GUMBO_TAG_SELECT,   GUMBO_TAG_SOURCE,    GUMBO_TAG_STYLE,    GUMBO_TAG_SUMMARY,    GUMBO_TAG_TABLE,
      GUMBO_TAG_TBODY,    GUMBO_TAG_TD,        GUMBO_TAG_TEMPLATE, GUMBO_TAG_TEXTAREA,   GUMBO_TAG_TFOOT,
      GUMBO_TAG_TH,       GUMBO_TAG_THEAD,     GUMBO_TAG_TITLE,    GUMBO_TAG_TR,         GUMBO_TAG_TRACK,
      GUMBO_TAG_UL,       GUMBO_TAG_WBR,       GUMBO_TAG_XMP};
  return std::find(std::begin(kSpecial), std::end(kSpecial), E.tag) != std::end(kSpecial);
}

// The elements open at an end tag, innermost last, with those of each name
// and the special and unknown ones apart, so that an end tag finds what it
// closes without walking up the tree. An element an earlier end tag closed
// (where the parser kept it open) stays on the stack until the walk leaves
// it, but no end tag finds it any more.
class OpenElements {
 public:
  static constexpr std::ptrdiff_t kNone = -1;

  void Push(const GumboElement& E) {
    const auto at = static_cast<std::ptrdiff_t>(open_.size());
    open_.push_back({ParserName(E), E.tag_namespace == GUMBO_NAMESPACE_HTML, true});
    const std::string& name = open_.back().name;
    all_[name].push_back(at);
    if (open_.back().html) html_[name].push_back(at);
    if (IsSpecial(E)) special_.push_back(at);
    if (IsUnknownHtml(E)) unknown_.push_back(at);
    live_.push_back(at);
  }
  void Pop() {
    if (open_.back().live) Close();
    open_.pop_back();
  }
  // The elements from At inward are closed.
  void CloseFrom(std::ptrdiff_t At) {
    while (!live_.empty() && live_.back() >= At) Close();
  }
  const std::string& Name(std::ptrdiff_t At) const { return open_[static_cast<std::size_t>(At)].name; }
  // The innermost open element of the name, among all or the HTML ones.
  std::ptrdiff_t Innermost(const std::string& Name, bool Html) const {
    const auto& byName = Html ? html_ : all_;
    const auto it = byName.find(Name);
    return it == byName.end() || it->second.empty() ? kNone : it->second.back();
  }
  std::ptrdiff_t InnermostSpecial() const { return special_.empty() ? kNone : special_.back(); }
  const std::vector<std::ptrdiff_t>& Unknown() const { return unknown_; }

 private:
  struct Open {
    std::string name;
    bool html;
    bool live;
  };
  // Closes the innermost element still open.
  void Close() {
    const std::ptrdiff_t at = live_.back();
    Open& top = open_[static_cast<std::size_t>(at)];
    all_[top.name].pop_back();
    if (top.html) html_[top.name].pop_back();
    if (!special_.empty() && special_.back() == at) special_.pop_back();
    if (!unknown_.empty() && unknown_.back() == at) unknown_.pop_back();
    top.live = false;
    live_.pop_back();
  }

  std::vector<Open> open_;
  std::vector<std::ptrdiff_t> live_;
  std::unordered_map<std::string, std::vector<std::ptrdiff_t>> all_;
  std::unordered_map<std::string, std::vector<std::ptrdiff_t>> html_;
  std::vector<std::ptrdiff_t> special_;
  std::vector<std::ptrdiff_t> unknown_;
};

// The parser closes the innermost unknown element at the end tag of any
// unknown name, where the HTML standard closes the element of that name (or
// nothing, when an element like <div> comes first). Such an end tag gets the
// end tags of the unknown elements it passes put in front, or, when it closes
// nothing, is made something the parser ignores as well. Open holds the
// elements open at the end tag, E the innermost.
void MendEndTag(const GumboElement& E, OpenElements& Open, const ParseSource& Source, std::size_t BodyEnd,
                std::vector<ParseSource::Edit>& Edits) {
  const std::string name = EndTagName(PieceView(E.original_end_tag));
  // The end tag of a known element that closed it ("<div><h3><x></div>")
  // took the rules of its own name, which the parser keeps.
  if (gumbo_tagn_enum(name.data(), static_cast<unsigned>(name.size())) != GUMBO_TAG_UNKNOWN) return;
  // The end tag passes the elements up to the first special one.
  const std::ptrdiff_t special = Open.InnermostSpecial();
  const std::ptrdiff_t named = Open.Innermost(name, true);
  const auto at = static_cast<std::size_t>(E.original_end_tag.data - Source.Utf8().data());
  const auto& unknown = Open.Unknown();
  if (named != OpenElements::kNone && named > special) {
    // Known elements on the way close with the unknown ones, as the
    // standard has it; an end tag of their own would do more.
    std::string closing;
    for (auto u = unknown.rbegin(); u != unknown.rend() && *u > named; ++u) closing += "</" + Open.Name(*u) + ">";
    if (!closing.empty()) Edits.push_back({at, 0, std::move(closing)});
    Open.CloseFrom(named);
    return;
  }
  // Closes nothing; the parser would close the innermost unknown element.
  if (unknown.empty() || unknown.back() < special) return;
  // A comment goes in without a walk over the open elements, which would make
  // deep nesting quadratic; but behind the body's end tag an end tag takes the
  // parser back into the body, and a comment would not.
  std::string inert = at < BodyEnd ? Source.InertComment() : std::string();
  if (inert.empty()) {
    // An end tag of a plain element that is not open there.
    for (const char* ignored : {"span", "abbr", "cite", "dfn", "kbd", "samp", "var"}) {
      if (Open.Innermost(ignored, false) <= special) {
        inert = "</" + std::string(ignored) + ">";
        break;
      }
    }
  }
  if (!inert.empty()) Edits.push_back({at, E.original_end_tag.length, std::move(inert)});
}

// Visit on each element of the parse, in no particular order; a stack of
// its own, so that no depth of nesting exhausts the call stack.
template <typename F>
void ForEachElement(const GumboParse& Parse, F Visit) {
  const GumboVector& top = Parse.TopNodes();
  std::vector<const GumboNode*> pending;
  for (unsigned i = 0; i < top.length; ++i) pending.push_back(static_cast<const GumboNode*>(top.data[i]));
  while (!pending.empty()) {
    const GumboNode* n = pending.back();
    pending.pop_back();
    if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) continue;
    Visit(n->v.element);
    for (unsigned i = 0; i < n->v.element.children.length; ++i)
      pending.push_back(static_cast<const GumboNode*>(n->v.element.children.data[i]));
  }
}

// What the parse of a page needs mended, and how many of the end tags put
// behind unknown elements written "<x/>" closed them.
struct ParseCheck {
  std::size_t endTagsHeld = 0;
  bool emptyWithContent = false;
  bool strayEndTags = false;
};

// EndTagsPut: offsets in Utf8 of the end tags put behind "<x/>", in order.
// Held: told of each tag that made an element.
ParseCheck Check(const GumboParse& Parse, const ParseSource& Source, const std::vector<std::size_t>& EndTagsPut,
                 HeldAttributes* Held = nullptr) {
  const std::string& utf8 = Source.Utf8();
  ParseCheck check;
  ForEachElement(Parse, [&](const GumboElement& e) {
    if (Held != nullptr && e.original_tag.length > 0) Held->Claim(e.start_pos.offset);
    if (!IsUnknownHtml(e)) return;
    if (e.children.length > 0 && WrittenSelfClosing(e)) check.emptyWithContent = true;
    if (e.original_end_tag.length > 2) {
      const auto at = static_cast<std::size_t>(e.original_end_tag.data - utf8.data());
      if (e.original_tag.data + e.original_tag.length == e.original_end_tag.data &&
          std::binary_search(EndTagsPut.begin(), EndTagsPut.end(), at)) {
        ++check.endTagsHeld;
      } else if (EndTagName(PieceView(e.original_end_tag)) != ParserName(e)) {
        check.strayEndTags = true;
      }
    }
  });
  return check;
}

// Unknown elements written "<x/>" that took content: an end tag right behind
// each start tag. True when the page was changed.
bool CloseEmptyUnknownElements(ParseSource& Source, const GumboParse& Parse) {
  std::vector<ParseSource::Edit> edits;
  ForEachElement(Parse, [&](const GumboElement& e) {
    if (!IsUnknownHtml(e) || e.children.length == 0 || !WrittenSelfClosing(e)) return;
    const std::size_t end =
        static_cast<std::size_t>(e.original_tag.data + e.original_tag.length - Source.Utf8().data());
    edits.push_back({end, 0, "</" + std::string(SpelledName(e)) + ">"});
  });
  if (edits.empty()) return false;
  Source.Apply(std::move(edits));
  return true;
}

// Unknown end tags the parser applied to another element than the standard
// does, mended in the page (see MendEndTag), visited in the order of the
// page. True when the page was changed.
bool MendStrayEndTags(ParseSource& Source, const GumboParse& Parse) {
  std::vector<ParseSource::Edit> edits;
  const GumboVector& top = Parse.TopNodes();
  OpenElements open;
  if (top.length > 0) {
    // A fragment's nodes are read inside elements of its context.
    std::vector<const GumboElement*> context;
    for (const GumboNode* n = static_cast<const GumboNode*>(top.data[0])->parent;
         n != nullptr && (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE); n = n->parent) {
      context.push_back(&n->v.element);
    }
    for (auto c = context.rbegin(); c != context.rend(); ++c) open.Push(**c);
  }
  const std::string& utf8 = Source.Utf8();
  const std::size_t bodyEnd =
      std::min(FindNoCase(utf8, "</body", 0, utf8.size()), FindNoCase(utf8, "</html", 0, utf8.size()));
  // Each element is left, its end tag taken, after its content.
  struct Visit {
    const GumboNode* node;
    bool leave;
  };
  std::vector<Visit> pending;
  auto push = [&](const GumboVector& Nodes) {
    for (unsigned i = Nodes.length; i-- > 0;) pending.push_back({static_cast<const GumboNode*>(Nodes.data[i]), false});
  };
  push(top);
  while (!pending.empty()) {
    const auto [n, leave] = pending.back();
    pending.pop_back();
    if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) continue;
    const GumboElement& e = n->v.element;
    if (leave) {
      if (IsUnknownHtml(e) && e.original_end_tag.length > 2) MendEndTag(e, open, Source, bodyEnd, edits);
      open.Pop();
      continue;
    }
    open.Push(e);
    pending.push_back({n, true});
    push(e.children);
  }
  if (edits.empty()) return false;
  Source.Apply(std::move(edits));
  return true;
}

}  // namespace

std::unique_ptr<GumboParse> ParseMended(ParseSource& Source, const Element* Context,
                                        std::vector<ParseSource::Edit> EndTags, HeldAttributes* Held) {
  std::vector<ParseSource::Edit> put = std::move(EndTags);
  std::vector<std::size_t> putAt;
  std::vector<ParseSource::Edit> takeBack;
  std::size_t shift = 0;
  for (const ParseSource::Edit& e : put) {
    putAt.push_back(e.Offset + shift);
    takeBack.push_back({e.Offset + shift, e.Text.size(), {}});
    shift += e.Text.size();
  }
  if (!put.empty()) {
    // The source is edited first, while the cuts held still tell where
    // they were.
    Source.Apply(put);
    if (Held != nullptr) Held->Move(put);
  }
  auto parse = std::make_unique<GumboParse>(Source.Utf8(), Context);
  auto reparse = [&] {
    parse.reset();
    parse = std::make_unique<GumboParse>(Source.Utf8(), Context);
  };
  ParseCheck check = Check(*parse, Source, putAt, Held);
  if (Held != nullptr) {
    if (check.endTagsHeld == putAt.size() && !check.emptyWithContent && !check.strayEndTags && Held->AllClaimed())
      return parse;
    // The page as written, mended as any other.
    parse.reset();
    if (!putAt.empty()) {
      Source.Apply(takeBack);
      Held->Move(takeBack);
    }
    Held->PutBack(Source);
    const bool foreign = Context != nullptr && Context->Namespace() != ElementNamespace::HTML;
    return ParseMended(Source, Context, ReadPageTags(Source.Utf8(), foreign).endTags);
  }
  if (check.endTagsHeld != putAt.size()) {
    // The quick reading took for a tag what the parser did not.
    Source.Apply(std::move(takeBack));
    reparse();
    check = Check(*parse, Source, {});
  }
  if (check.emptyWithContent && CloseEmptyUnknownElements(Source, *parse)) {
    reparse();
    check = Check(*parse, Source, {});
  }
  if (check.strayEndTags && MendStrayEndTags(Source, *parse)) reparse();
  return parse;
}

}  // namespace browser
