// One run of the HTML5 parser of libgumbo, in an arena of its own, and the
// readings of its tags that both the mending of the parse and the tree reader
// use.
#include "platform/browser/parse_gumbo.h"

#include "platform/browser/dom.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace browser {

GumboParse::GumboParse(const std::string& Utf8, const Element* Context) : options_(Options(arena_)) {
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

GumboParse::GumboParse(const std::string& Tag, GumboNamespaceEnum Namespace) : options_(Options(arena_)) {
  options_.fragment_namespace = Namespace;
  options_.fragment_context = Namespace == GUMBO_NAMESPACE_SVG      ? GUMBO_TAG_SVG
                              : Namespace == GUMBO_NAMESPACE_MATHML ? GUMBO_TAG_MATH
                                                                    : GUMBO_TAG_DIV;
  output_ = gumbo_parse_with_options(&options_, Tag.data(), Tag.size());
}

GumboOptions GumboParse::Options(BlockArena& Arena) {
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = &BlockArena::Allocate;
  options.deallocator = &BlockArena::Deallocate;
  options.userdata = &Arena;
  return options;
}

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

}  // namespace browser
