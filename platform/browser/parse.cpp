// Reading HTML text into the document through the HTML5 parser of libgumbo.
// Where its tree differs from what the page's author wrote, or from the HTML
// standard, the tree is mended from the source positions it reports.
#include <gumbo.h>

#include <algorithm>
#include <unordered_map>

#include "platform/browser/dom.h"
#include "platform/browser/markup.h"
#include "platform/browser/parse_arena.h"
#include "platform/browser/parse_scan.h"
#include "platform/browser/parse_source.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace browser {

namespace {

// The parser's output for a page, or for the content of an element when a
// context is given; freed with it.
class GumboParse {
 public:
  GumboParse(const std::string& Utf8, const Element* Context) : options_(Options(arena_)) {
    // The parser copies the whole stack of open elements into every error it
    // records, which makes deep nesting quadratic; nobody reads the errors.
    options_.max_errors = 0;
    if (Context != nullptr) {
      const std::string name = rtl::StringToUtf8(rtl::LowerCase(Context->TagName()));
      options_.fragment_context = gumbo_tagn_enum(name.data(), static_cast<unsigned>(name.size()));
      if (options_.fragment_context == GUMBO_TAG_UNKNOWN) options_.fragment_context = GUMBO_TAG_DIV;
      options_.fragment_namespace = Context->Namespace() == ElementNamespace::SVG      ? GUMBO_NAMESPACE_SVG
                                    : Context->Namespace() == ElementNamespace::MathML ? GUMBO_NAMESPACE_MATHML
                                                                                       : GUMBO_NAMESPACE_HTML;
    }
    output_ = gumbo_parse_with_options(&options_, Utf8.data(), Utf8.size());
  }
  // A single start tag, read as content of an element of its namespace, with
  // its errors recorded: only then does the parser clear the name of a
  // repeated attribute, which it otherwise puts in front of the next name
  // ("<x a a b>" would give "ab") or drops with it.
  GumboParse(const std::string& Tag, GumboNamespaceEnum Namespace) : options_(Options(arena_)) {
    options_.fragment_namespace = Namespace;
    options_.fragment_context = Namespace == GUMBO_NAMESPACE_SVG      ? GUMBO_TAG_SVG
                                : Namespace == GUMBO_NAMESPACE_MATHML ? GUMBO_TAG_MATH
                                                                      : GUMBO_TAG_DIV;
    output_ = gumbo_parse_with_options(&options_, Tag.data(), Tag.size());
  }
  // The output lies in the arena, all of it.
  ~GumboParse() = default;
  GumboParse(const GumboParse&) = delete;
  GumboParse& operator=(const GumboParse&) = delete;

  const GumboOutput& Output() const { return *output_; }
  // The arena, to take the nodes apart as they are read (ReleaseNode): what
  // a node held goes back to the heap while the document's nodes are made.
  ParseArena& TakeApart() {
    arena_.GiveBackEmptyRegions();
    return arena_;
  }
  // The nodes read: the document's children, or the fragment's.
  const GumboVector& TopNodes() const {
    return options_.fragment_context != GUMBO_TAG_LAST ? output_->root->v.element.children
                                                       : output_->document->v.document.children;
  }

 private:
  static GumboOptions Options(ParseArena& Arena) {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &ParseArena::Allocate;
    options.deallocator = &ParseArena::Deallocate;
    options.userdata = &Arena;
    return options;
  }

  ParseArena arena_;
  GumboOptions options_;
  GumboOutput* output_;
};

// What the parser allocated for N alone, its children's list included but
// not the children, given back once N is read.
void ReleaseNode(ParseArena& Arena, const GumboNode& N) {
  switch (N.type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
      for (unsigned i = 0; i < N.v.element.attributes.length; ++i) {
        auto* a = static_cast<GumboAttribute*>(N.v.element.attributes.data[i]);
        Arena.Deallocate(const_cast<char*>(a->name));
        Arena.Deallocate(const_cast<char*>(a->value));
        Arena.Deallocate(a);
      }
      Arena.Deallocate(N.v.element.attributes.data);
      Arena.Deallocate(N.v.element.children.data);
      break;
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    case GUMBO_NODE_COMMENT:
    case GUMBO_NODE_WHITESPACE:
      Arena.Deallocate(const_cast<char*>(N.v.text.text));
      break;
    case GUMBO_NODE_DOCUMENT:
      return;
  }
  Arena.Deallocate(const_cast<GumboNode*>(&N));
}

std::string_view PieceView(const GumboStringPiece& Piece) {
  return {Piece.data, Piece.length};
}

// The tag name as the start tag spells it.
std::string_view SpelledName(const GumboElement& E) {
  GumboStringPiece piece = E.original_tag;
  // The parser counts an end tag without a name ("</>", which it ignores)
  // into the start tag that follows.
  while (piece.length > 3 && std::string_view(piece.data, 3) == "</>") {
    piece.data += 3;
    piece.length -= 3;
  }
  gumbo_tag_from_original_text(&piece);
  return PieceView(piece);
}

// "<x … />", where the slash is not the end of an unquoted value.
bool WrittenSelfClosing(const GumboElement& E) {
  const std::string_view tag = PieceView(E.original_tag);
  if (tag.size() < 3 || !tag.ends_with("/>")) return false;
  const char* slash = tag.data() + tag.size() - 2;
  for (unsigned i = 0; i < E.attributes.length; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(E.attributes.data[i]);
    if (a->original_name.data + a->original_name.length > slash) return false;
    if (a->original_value.data != nullptr && a->original_value.data + a->original_value.length > slash) return false;
  }
  return true;
}

// True when the parser may have misread the attributes of the start tag (see
// the single start tag's parse above): a name it reports spans a separator, or
// a name lies between the attributes it reports.
bool AttributesMayBeMisread(const GumboElement& E) {
  auto separator = [](char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\f' || C == '\r' || C == '/'; };
  const std::string_view name = SpelledName(E);
  const char* from = name.data() + name.size();
  const char* end = E.original_tag.data + E.original_tag.length;
  for (unsigned i = 0; i < E.attributes.length; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(E.attributes.data[i]);
    const std::string_view written = PieceView(a->original_name);
    if (written.empty()) continue;
    // Attributes of a later <html> or <body> tag, merged: none of this tag's.
    if (written.data() < from || written.data() >= end) return false;
    if (std::any_of(written.begin(), written.end(), separator)) return true;
    if (!std::all_of(from, written.data(), separator)) return true;
    from = std::max(written.data() + written.size(),
                    a->original_value.data != nullptr ? a->original_value.data + a->original_value.length : from);
  }
  return from < end && !std::all_of(from, end, [&](char C) { return separator(C) || C == '>'; });
}

// The name of a known element, as the document reports it.
const String& KnownName(GumboTag Tag) {
  static const std::vector<String> kNames = [] {
    std::vector<String> names;
    for (int tag = 0; tag < GUMBO_TAG_LAST; ++tag) {
      names.push_back(rtl::Utf8ToString(gumbo_normalized_tagname(static_cast<GumboTag>(tag))));
    }
    return names;
  }();
  return kNames[Tag];
}

bool IsUnknownHtml(const GumboElement& E) {
  return E.tag == GUMBO_TAG_UNKNOWN && E.tag_namespace == GUMBO_NAMESPACE_HTML;
}

// Byte offset of Text (lower case) in Source from From, ignoring case.
std::size_t FindNoCase(std::string_view Source, std::string_view Text, std::size_t From, std::size_t To) {
  if (To > Source.size()) To = Source.size();
  for (std::size_t i = From; i + Text.size() <= To; ++i) {
    std::size_t k = 0;
    while (k < Text.size()) {
      char c = Source[i + k];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != Text[k]) break;
      ++k;
    }
    if (k == Text.size()) return i;
  }
  return std::string_view::npos;
}

bool StartsWithNoCase(std::string_view Source, std::size_t At, std::string_view Text) {
  return FindNoCase(Source, Text, At, At + Text.size()) == At;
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

// What the parse of a page needs mended, and how many of the end tags put
// behind unknown elements written "<x/>" closed them.
struct ParseCheck {
  std::size_t endTagsHeld = 0;
  bool emptyWithContent = false;
  bool strayEndTags = false;
};

// EndTagsPut: offsets in Utf8 of the end tags put behind "<x/>", in order.
ParseCheck Check(const GumboParse& Parse, const std::string& Utf8, const std::vector<std::size_t>& EndTagsPut) {
  ParseCheck check;
  const GumboVector& top = Parse.TopNodes();
  std::vector<const GumboNode*> pending;
  for (unsigned i = 0; i < top.length; ++i) pending.push_back(static_cast<const GumboNode*>(top.data[i]));
  while (!pending.empty()) {
    const GumboNode* n = pending.back();
    pending.pop_back();
    if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) continue;
    const GumboElement& e = n->v.element;
    if (IsUnknownHtml(e)) {
      if (e.children.length > 0 && WrittenSelfClosing(e)) check.emptyWithContent = true;
      if (e.original_end_tag.length > 2) {
        const auto at = static_cast<std::size_t>(e.original_end_tag.data - Utf8.data());
        if (e.original_tag.data + e.original_tag.length == e.original_end_tag.data &&
            std::binary_search(EndTagsPut.begin(), EndTagsPut.end(), at)) {
          ++check.endTagsHeld;
        } else if (EndTagName(PieceView(e.original_end_tag)) != ParserName(e)) {
          check.strayEndTags = true;
        }
      }
    }
    for (unsigned i = 0; i < e.children.length; ++i)
      pending.push_back(static_cast<const GumboNode*>(e.children.data[i]));
  }
  return check;
}

// Unknown elements written "<x/>" that took content: an end tag right behind
// each start tag. True when the page was changed.
bool CloseEmptyUnknownElements(ParseSource& Source, const GumboParse& Parse) {
  std::vector<ParseSource::Edit> edits;
  const GumboVector& top = Parse.TopNodes();
  std::vector<const GumboNode*> pending;
  for (unsigned i = 0; i < top.length; ++i) pending.push_back(static_cast<const GumboNode*>(top.data[i]));
  while (!pending.empty()) {
    const GumboNode* n = pending.back();
    pending.pop_back();
    if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) continue;
    const GumboElement& e = n->v.element;
    if (IsUnknownHtml(e) && e.children.length > 0 && WrittenSelfClosing(e)) {
      const std::size_t end =
          static_cast<std::size_t>(e.original_tag.data + e.original_tag.length - Source.Utf8().data());
      edits.push_back({end, 0, "</" + std::string(SpelledName(e)) + ">"});
    }
    for (unsigned i = 0; i < e.children.length; ++i)
      pending.push_back(static_cast<const GumboNode*>(e.children.data[i]));
  }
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

// The parse of the page, mended. Unknown elements written "<x/>" take what
// follows as content for an HTML5 parser; an end tag put right behind each
// start tag keeps them empty, as their author meant. The quick reading finds
// them before the parse, so that a page pays for a second parse only where
// it misread, or where end tags need mending.
std::unique_ptr<GumboParse> ParseMended(ParseSource& Source, const Element* Context) {
  std::vector<ParseSource::Edit> put = EndTagsForEmptyUnknownElements(
      Source.Utf8(), Context != nullptr && Context->Namespace() != ElementNamespace::HTML);
  std::vector<std::size_t> putAt;
  std::vector<ParseSource::Edit> takeBack;
  std::size_t shift = 0;
  for (const ParseSource::Edit& e : put) {
    putAt.push_back(e.Offset + shift);
    takeBack.push_back({e.Offset + shift, e.Text.size(), {}});
    shift += e.Text.size();
  }
  if (!put.empty()) Source.Apply(std::move(put));
  auto parse = std::make_unique<GumboParse>(Source.Utf8(), Context);
  auto reparse = [&] {
    parse.reset();
    parse = std::make_unique<GumboParse>(Source.Utf8(), Context);
  };
  ParseCheck check = Check(*parse, Source.Utf8(), putAt);
  if (check.endTagsHeld != putAt.size()) {
    // The quick reading took for a tag what the parser did not.
    Source.Apply(std::move(takeBack));
    reparse();
    check = Check(*parse, Source.Utf8(), {});
  }
  if (check.emptyWithContent && CloseEmptyUnknownElements(Source, *parse)) {
    reparse();
    check = Check(*parse, Source.Utf8(), {});
  }
  if (check.strayEndTags && MendStrayEndTags(Source, *parse)) reparse();
  return parse;
}

}  // namespace

// Builds the document's nodes from one parse, with a stack of its own so that
// no depth of nesting can exhaust the call stack.
class TreeReader {
 public:
  TreeReader(Document& Doc, const ParseSource& Source, bool KeepOffsets)
      : doc_(Doc), source_(Source), keepOffsets_(KeepOffsets) {}

  // Reads the nodes into Parent, taking each apart once read (with a
  // parse's TakeApart): no node of theirs may be looked at afterwards.
  void Read(const GumboVector& Nodes, Node& Parent, ParseArena& Parse);
  std::vector<Node*>& Read() { return read_; }

 private:
  std::unique_ptr<Node> Make(const GumboNode& Source, Node& Parent, const GumboVector*& Children);
  std::unique_ptr<Element> MakeElement(const GumboElement& E);
  void SetOffset(Node& N, std::size_t Utf8Offset);
  // A name as the page spells it.
  String Spelled(std::string_view Utf8) const;
  // The text the parser moved behind a form when it closed it: put back in.
  bool MoveTextBackIntoForm(const GumboText& T, Element& Form, CharacterNode& Text);
  static void Append(Node& Parent, std::unique_ptr<Node> Child);

  Document& doc_;
  const ParseSource& source_;
  bool keepOffsets_;
  std::vector<Node*> read_;
};

void TreeReader::Append(Node& Parent, std::unique_ptr<Node> Child) {
  Child->parent_ = &Parent;
  Parent.children_.Append(std::move(Child));
}

void TreeReader::SetOffset(Node& N, std::size_t Utf8Offset) {
  if (!keepOffsets_) return;
  N.sourceOffset_ = static_cast<std::ptrdiff_t>(source_.PageOffset(Utf8Offset));
  read_.push_back(&N);
}

String TreeReader::Spelled(std::string_view Utf8) const {
  String name = source_.Restore(Utf8);
  // As the parser reads a name: a NUL stands for U+FFFD.
  std::replace(name.begin(), name.end(), u'\0', u'\uFFFD');
  return name;
}

std::unique_ptr<Element> TreeReader::MakeElement(const GumboElement& E) {
  const bool html = E.tag_namespace == GUMBO_NAMESPACE_HTML;
  const bool spelled = !html || E.tag == GUMBO_TAG_UNKNOWN;
  String name = spelled && E.original_tag.length > 0 ? Spelled(SpelledName(E)) : String();
  if (name.empty()) name = KnownName(E.tag);
  const ElementNamespace ns = html                                     ? ElementNamespace::HTML
                              : E.tag_namespace == GUMBO_NAMESPACE_SVG ? ElementNamespace::SVG
                                                                       : ElementNamespace::MathML;
  auto element = std::make_unique<Element>(&doc_, std::move(name), ns);
  const GumboVector* attributes = &E.attributes;
  std::string tag;
  std::unique_ptr<GumboParse> tagParse;
  if (E.original_tag.length > 0 && AttributesMayBeMisread(E)) {
    const std::string_view written = SpelledName(E);
    tag = "<x" + std::string(written.data() + written.size(), E.original_tag.data + E.original_tag.length);
    tagParse = std::make_unique<GumboParse>(tag, E.tag_namespace);
    const GumboVector& read = tagParse->TopNodes();
    if (read.length > 0 && static_cast<const GumboNode*>(read.data[0])->type == GUMBO_NODE_ELEMENT) {
      attributes = &static_cast<const GumboNode*>(read.data[0])->v.element.attributes;
    }
  }
  element->attributes_.reserve(attributes->length);
  for (unsigned i = 0; i < attributes->length; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(attributes->data[i]);
    const std::string_view written = PieceView(a->original_name);
    String attrName = source_.Restore(a->name);
    // The parser drops a name that was a NUL alone, which the standard reads as
    // U+FFFD, and so also misses that it repeats another name read as U+FFFD.
    if (attrName.empty()) attrName = u"\uFFFD";
    if (attrName == u"\uFFFD" && element->RawAttribute(attrName)) continue;
    if (spelled && !written.empty()) {
      // The spelling is kept where it is the name read (a prefix aside).
      String spelling = Spelled(written);
      const String lower = rtl::LowerCase(spelling);
      const String read = rtl::LowerCase(attrName);
      if (lower == read || (a->attr_namespace != GUMBO_ATTR_NAMESPACE_NONE && lower.ends_with(u":" + read))) {
        attrName = std::move(spelling);
      }
    }
    // The parser gives a name written without value its name as written value.
    const bool quoted = a->original_value.length > 0 && a->original_value.data != a->original_name.data;
    // A name written without a value ("checked") is written back so.
    const bool bare = !quoted && a->value[0] == '\0';
    const char16_t quote = bare ? 0 : quoted && a->original_value.data[0] == '\'' ? u'\'' : u'"';
    element->attributes_.push_back({std::move(attrName), source_.Restore(a->value), quote});
  }
  element->selfClosing_ = E.children.length == 0 && WrittenSelfClosing(E) && (spelled || element->IsVoid());
  if (E.original_tag.length > 0 && html &&
      (E.tag == GUMBO_TAG_PRE || E.tag == GUMBO_TAG_TEXTAREA || E.tag == GUMBO_TAG_LISTING)) {
    const char* after = E.original_tag.data + E.original_tag.length;
    element->lineFeedAfterStartTag_ =
        after < source_.Utf8().data() + source_.Utf8().size() && (*after == '\n' || *after == '\r');
  }
  if (E.original_tag.length > 0) SetOffset(*element, static_cast<std::size_t>(E.start_pos.offset));
  return element;
}

bool TreeReader::MoveTextBackIntoForm(const GumboText& T, Element& Form, CharacterNode& Text) {
  const std::string_view utf8 = source_.Utf8();
  const auto start = static_cast<std::size_t>(T.original_text.data - utf8.data());
  const std::size_t end = start + T.original_text.length;
  // "</form" ending its name ("</formbody>" is another tag).
  auto isFormEndTag = [&](std::size_t At) {
    if (!StartsWithNoCase(utf8, At, "</form")) return false;
    const char after = At + 6 < utf8.size() ? utf8[At + 6] : '>';
    return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\n' || after == '\f' ||
           after == '\r';
  };
  std::size_t cut = FindNoCase(utf8, "</form", start, end);
  while (cut != std::string_view::npos && !isFormEndTag(cut)) cut = FindNoCase(utf8, "</form", cut + 1, end);
  if (cut == std::string_view::npos) {
    if (!isFormEndTag(end)) return false;
    cut = end;
  }
  // What the text's source up to the end tag reads as, alone.
  const std::string prefixSource(utf8.substr(start, cut - start));
  const GumboParse prefixParse(prefixSource, &Form);
  String prefix;
  const GumboVector& nodes = prefixParse.TopNodes();
  for (unsigned i = 0; i < nodes.length; ++i) {
    const auto* n = static_cast<const GumboNode*>(nodes.data[i]);
    if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE) prefix += source_.Restore(n->v.text.text);
  }
  if (prefix.empty() || !Text.data_.starts_with(prefix)) return false;
  Node* last = Form.ChildCount() > 0 ? Form.Child(Form.ChildCount() - 1) : nullptr;
  if (last != nullptr && last->Kind() == NodeKind::Text) {
    static_cast<CharacterNode*>(last)->data_ += prefix;
  } else {
    auto inside = std::make_unique<CharacterNode>(NodeKind::Text, &doc_, prefix);
    SetOffset(*inside, start);
    Append(Form, std::move(inside));
  }
  Text.data_.erase(0, prefix.size());
  const std::size_t after = utf8.find('>', cut);
  if (keepOffsets_ && after != std::string_view::npos) {
    Text.sourceOffset_ = static_cast<std::ptrdiff_t>(source_.PageOffset(after + 1));
  }
  return true;
}

std::unique_ptr<Node> TreeReader::Make(const GumboNode& Source, Node& Parent, const GumboVector*& Children) {
  switch (Source.type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
      Children = &Source.v.element.children;
      return MakeElement(Source.v.element);
    case GUMBO_NODE_COMMENT: {
      if (source_.IsInert(Source.v.text.text)) return nullptr;
      auto comment = std::make_unique<CharacterNode>(NodeKind::Comment, &doc_, source_.Restore(Source.v.text.text));
      SetOffset(*comment, Source.v.text.start_pos.offset);
      return comment;
    }
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    case GUMBO_NODE_WHITESPACE: {
      Node* last = Parent.ChildCount() > 0 ? Parent.Child(Parent.ChildCount() - 1) : nullptr;
      if (last != nullptr && last->Kind() == NodeKind::Text) {
        // The parser leaves text it put in two steps (around a table) in two
        // nodes; a page's tree has one.
        static_cast<CharacterNode*>(last)->data_ += source_.Restore(Source.v.text.text);
        return nullptr;
      }
      auto text = std::make_unique<CharacterNode>(NodeKind::Text, &doc_, source_.Restore(Source.v.text.text));
      SetOffset(*text, Source.v.text.start_pos.offset);
      Element* previous = last != nullptr ? last->AsElement() : nullptr;
      if (previous != nullptr && previous->Namespace() == ElementNamespace::HTML && previous->IsTag(u"form") &&
          MoveTextBackIntoForm(Source.v.text, *previous, *text) && text->data_.empty()) {
        std::erase(read_, text.get());
        return nullptr;
      }
      return text;
    }
    case GUMBO_NODE_DOCUMENT:
      break;
  }
  return nullptr;
}

void TreeReader::Read(const GumboVector& Nodes, Node& Parent, ParseArena& Parse) {
  std::vector<std::pair<const GumboNode*, Node*>> pending;
  for (unsigned i = Nodes.length; i-- > 0;) pending.emplace_back(static_cast<const GumboNode*>(Nodes.data[i]), &Parent);
  while (!pending.empty()) {
    auto [source, parent] = pending.back();
    pending.pop_back();
    const GumboVector* children = nullptr;
    std::unique_ptr<Node> node = Make(*source, *parent, children);
    if (node != nullptr) {
      Node* raw = node.get();
      Append(*parent, std::move(node));
      if (children != nullptr) {
        raw->children_.Reserve(children->length);
        for (unsigned i = children->length; i-- > 0;) {
          pending.emplace_back(static_cast<const GumboNode*>(children->data[i]), raw);
        }
      }
    }
    ReleaseNode(Parse, *source);
  }
}

namespace {

// Where the document type stood among the comments in front of the page:
// the number of those comments before it.
std::size_t DoctypePlace(const std::string& Utf8, const GumboVector& TopNodes) {
  std::size_t from = 0;
  std::size_t place = 0;
  for (; place < TopNodes.length; ++place) {
    const auto* n = static_cast<const GumboNode*>(TopNodes.data[place]);
    if (n->type != GUMBO_NODE_COMMENT) break;
    const GumboStringPiece& text = n->v.text.original_text;
    const auto start = static_cast<std::size_t>(text.data - Utf8.data());
    if (FindNoCase(Utf8, "<!doctype", from, start) != std::string_view::npos) break;
    from = start + text.length;
  }
  return place;
}

}  // namespace

namespace {

void RequireReadableDepth(const ParseSource& Source) {
  const std::size_t depth = NestingDepth(Source.Utf8());
  if (depth > Document::kMaxNestingDepth) {
    throw EMarkupError(u"The page nests elements " + rtl::IntToStr(static_cast<rtl::Int64>(depth)) +
                       u" levels deep; the browser reads pages nested at most " +
                       rtl::IntToStr(static_cast<rtl::Int64>(Document::kMaxNestingDepth)) + u" levels deep");
  }
}

}  // namespace

void Document::Load(StringView Html) {
  Load(ParseSource(Html));
}

void Document::TakeAndLoad(String&& Html) {
  ParseSource source(Html);
  String().swap(Html);
  Load(std::move(source));
}

void Document::Load(ParseSource&& source) {
  RequireReadableDepth(source);
  Clear();
  const std::unique_ptr<GumboParse> parse = ParseMended(source, nullptr);
  const std::size_t doctypePlace = DoctypePlace(source.Utf8(), parse->TopNodes());
  TreeReader reader(*this, source, true);
  reader.Read(parse->TopNodes(), *this, parse->TakeApart());
  const GumboDocument& doc = parse->Output().document->v.document;
  if (doc.has_doctype) {
    auto doctype = std::make_unique<DocumentType>(this, source.Restore(doc.name), source.Restore(doc.public_identifier),
                                                  source.Restore(doc.system_identifier));
    if (doc.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS) {
      const GumboParse plain(rtl::StringToUtf8(DoctypeHTML(*doctype)), nullptr);
      doctype->forcesQuirks_ = plain.Output().document->v.document.doc_type_quirks_mode != GUMBO_DOCTYPE_QUIRKS;
    }
    doctype->parent_ = this;
    children_.Insert(std::min(doctypePlace, children_.size()), std::move(doctype));
  }
  sourceOrder_ = std::move(reader.Read());
  // Read in the order of the page, but for what the parser moved.
  const auto bySource = [](const Node* a, const Node* b) { return a->sourceOffset_ < b->sourceOffset_; };
  if (!std::is_sorted(sourceOrder_.begin(), sourceOrder_.end(), bySource)) {
    std::stable_sort(sourceOrder_.begin(), sourceOrder_.end(), bySource);
  }
  if (Element* body = Body()) caret_->MoveTo(*body, 0);
  changes_ = 0;
}

std::vector<Node*> Document::ParseFragment(const Element& Context, StringView Html) {
  ParseSource source(Html);
  RequireReadableDepth(source);
  const std::unique_ptr<GumboParse> parse = ParseMended(source, &Context);
  Element holder(this, Context.TagName(), Context.Namespace());
  TreeReader reader(*this, source, false);
  reader.Read(parse->TopNodes(), holder, parse->TakeApart());
  std::vector<Node*> nodes;
  std::vector<std::unique_ptr<Node>> read;
  holder.children_.TakeAll(read);
  for (auto& child : read) {
    child->parent_ = nullptr;
    nodes.push_back(child.get());
    detached_.emplace(child.get(), std::move(child));
  }
  return nodes;
}

Node* Document::NodeAtSourceOffset(std::size_t Offset) const {
  auto it = std::upper_bound(sourceOrder_.begin(), sourceOrder_.end(), static_cast<std::ptrdiff_t>(Offset),
                             [](std::ptrdiff_t o, const Node* n) { return o < n->sourceOffset_; });
  while (it != sourceOrder_.begin()) {
    Node* n = *--it;
    if (n->sourceOffset_ >= 0 && n->IsWithin(this)) return n;
  }
  return nullptr;
}

void Document::SetAttributesFromText(Element& E, StringView AttributesText) {
  if (rtl::Trim(AttributesText).empty()) return;
  Document scratch;
  scratch.Load(u"<body><div " + String(AttributesText) + u"></div>");
  Element* body = scratch.Body();
  Element* div = body != nullptr && body->ChildCount() > 0 ? body->Child(0)->AsElement() : nullptr;
  if (div == nullptr) return;
  for (const Attribute& a : div->attributes_) {
    if (!E.RawAttribute(a.Name)) E.attributes_.push_back(a);
  }
}

}  // namespace browser
