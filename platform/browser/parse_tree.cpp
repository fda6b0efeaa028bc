// The document's nodes made from one parse's tree: names and attributes as the
// page spells them, offsets into the page, and text the parser moved behind a
// form put back in. Each node of the parse is given back once read.
#include "platform/browser/parse_tree.h"

#include <algorithm>
#include <string>

#include "platform/browser/parse_gumbo.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace browser {

namespace {

// What the parser allocated for N alone, its children's list included but
// not the children, given back once N is read.
void ReleaseNode(BlockArena& Arena, const GumboNode& N) {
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

// True when the parser may have misread the attributes of the start tag (see
// GumboParse's parse of a single start tag): a name it reports spans a
// separator, or a name lies between the attributes it reports.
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

// A node's offset in the page; none past what a node keeps.
std::int32_t NodeOffset(std::size_t PageOffset) {
  return PageOffset <= INT32_MAX ? static_cast<std::int32_t>(PageOffset) : -1;
}

bool StartsWithNoCase(std::string_view Source, std::size_t At, std::string_view Text) {
  return FindNoCase(Source, Text, At, At + Text.size()) == At;
}

}  // namespace

void TreeReader::Append(Node& Parent, std::unique_ptr<Node> Child) {
  Child->parent_ = &Parent;
  Parent.children_.Append(*Parent.owner_, std::move(Child));
}

void TreeReader::AppendText(CharacterNode& Text, StringView More) {
  String joined(Text.Data());
  joined += More;
  Text.SetData(joined);
}

void TreeReader::SetOffset(Node& N, std::size_t Utf8Offset) {
  if (!keepOffsets_) return;
  N.sourceOffset_ = NodeOffset(source_.PageOffset(Utf8Offset));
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
  auto element = doc_.NewNode<Element>(&doc_, std::move(name), ns);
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
  const HeldAttributes::Range held = HeldFor(E);
  // An element of held attributes alone takes the list of one held alike,
  // with no list made: most elements of a designer's page.
  const std::optional<std::uint64_t> layout = attributes->length == 0 ? held.Layout() : std::nullopt;
  if (!layout || !attributeLists_.KnownShared(*layout, element->attributes_)) {
    ReadAttributes(*element, *attributes, spelled, held);
    if (layout) {
      attributeLists_.Share(doc_, element->attributes_, *layout);
    } else {
      attributeLists_.Share(doc_, element->attributes_);
    }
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

void TreeReader::ReadAttributes(Element& E, const GumboVector& Attributes, bool KeepSpelling,
                                const HeldAttributes::Range& Held) {
  E.attributes_.reserve(doc_, Attributes.length + Held.size());
  for (unsigned i = 0; i < Attributes.length; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(Attributes.data[i]);
    const std::string_view written = PieceView(a->original_name);
    String attrName = source_.Restore(a->name);
    // The parser drops a name that was a NUL alone, which the standard reads as
    // U+FFFD, and so also misses that it repeats another name read as U+FFFD.
    if (attrName.empty()) attrName = u"\uFFFD";
    if (attrName == u"\uFFFD" && E.RawAttribute(attrName)) continue;
    if (KeepSpelling && !written.empty()) {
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
    E.attributes_.emplace_back(doc_, std::move(attrName), source_.Restore(a->value), quote);
  }
  AddHeld(E, Held);
}

HeldAttributes::Range TreeReader::HeldFor(const GumboElement& E) const {
  if (held_ == nullptr || E.original_tag.length == 0) return HeldAttributes::Range::None();
  return held_->Of(E.start_pos.offset);
}

void TreeReader::AddHeld(Element& E, const HeldAttributes::Range& Held) {
  if (Held.size() > 0 && heldNames_.empty()) heldNames_.resize(held_->NameCount());
  for (const HeldAttributes::Attribute& a : Held) {
    const std::size_t place = std::min(a.Place, E.attributes_.size());
    const Attribute* at = E.attributes_.begin() + static_cast<std::ptrdiff_t>(place);
    const String*& kept = heldNames_[a.NameIndex];
    if (kept != nullptr) {
      E.attributes_.emplace(doc_, at, Attribute::KeptName{kept}, a.Value, a.Quote);
    } else {
      E.attributes_.emplace(doc_, at, *a.Name, a.Value, a.Quote);
      kept = &E.attributes_[place].Name();
    }
  }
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
  if (prefix.empty() || !Text.Data().starts_with(prefix)) return false;
  Node* last = Form.ChildCount() > 0 ? Form.Child(Form.ChildCount() - 1) : nullptr;
  if (last != nullptr && last->Kind() == NodeKind::Text) {
    AppendText(*static_cast<CharacterNode*>(last), prefix);
  } else {
    auto inside = doc_.NewNode<CharacterNode>(NodeKind::Text, &doc_, prefix);
    SetOffset(*inside, start);
    Append(Form, std::move(inside));
  }
  Text.SetData(Text.Data().substr(prefix.size()));
  const std::size_t after = utf8.find('>', cut);
  if (keepOffsets_ && after != std::string_view::npos) {
    Text.sourceOffset_ = NodeOffset(source_.PageOffset(after + 1));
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
      auto comment = doc_.NewNode<CharacterNode>(NodeKind::Comment, &doc_, source_.Restore(Source.v.text.text));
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
        AppendText(*static_cast<CharacterNode*>(last), source_.Restore(Source.v.text.text));
        return nullptr;
      }
      auto text = doc_.NewNode<CharacterNode>(NodeKind::Text, &doc_, source_.Restore(Source.v.text.text));
      SetOffset(*text, Source.v.text.start_pos.offset);
      Element* previous = last != nullptr ? last->AsElement() : nullptr;
      if (previous != nullptr && previous->Namespace() == ElementNamespace::HTML && previous->IsTag(u"form") &&
          MoveTextBackIntoForm(Source.v.text, *previous, *text) && text->Data().empty()) {
        return nullptr;
      }
      return text;
    }
    case GUMBO_NODE_DOCUMENT:
      break;
  }
  return nullptr;
}

void TreeReader::Read(const GumboVector& Nodes, Node& Parent, BlockArena& Parse) {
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
        raw->children_.Reserve(doc_, children->length);
        for (unsigned i = children->length; i-- > 0;) {
          pending.emplace_back(static_cast<const GumboNode*>(children->data[i]), raw);
        }
      }
    }
    ReleaseNode(Parse, *source);
  }
}

}  // namespace browser
