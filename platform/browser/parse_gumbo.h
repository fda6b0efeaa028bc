// One run of the HTML5 parser of libgumbo, and what the readings of its tree
// share: the tags as the page wrote them, and a search of the page's text.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/browser/block_arena.h"

namespace browser {

class Element;

// The parser's output for a page, or for the content of an element when a
// context is given; freed with it.
class GumboParse {
 public:
  GumboParse(const std::string& Utf8, const Element* Context);
  // A single start tag, read as content of an element of its namespace, with
  // its errors recorded: only then does the parser clear the name of a
  // repeated attribute, which it otherwise puts in front of the next name
  // ("<x a a b>" would give "ab") or drops with it.
  GumboParse(const std::string& Tag, GumboNamespaceEnum Namespace);
  // The output lies in the arena, all of it.
  ~GumboParse() = default;
  GumboParse(const GumboParse&) = delete;
  GumboParse& operator=(const GumboParse&) = delete;

  const GumboOutput& Output() const { return *output_; }
  // The arena, to take the nodes apart as they are read (ReleaseNode): what
  // a node held goes to Heir, the arena the document's nodes are made in,
  // while they are made.
  BlockArena& TakeApart(BlockArena& Heir) {
    arena_.GiveBackEmptyRegions(&Heir);
    return arena_;
  }
  // The nodes read: the document's children, or the fragment's.
  const GumboVector& TopNodes() const {
    return options_.fragment_context != GUMBO_TAG_LAST ? output_->root->v.element.children
                                                       : output_->document->v.document.children;
  }

 private:
  static GumboOptions Options(BlockArena& Arena);

  BlockArena arena_;
  GumboOptions options_;
  GumboOutput* output_;
};

inline std::string_view PieceView(const GumboStringPiece& Piece) {
  return {Piece.data, Piece.length};
}

// The tag name as the start tag spells it.
std::string_view SpelledName(const GumboElement& E);

// "<x … />", where the slash is not the end of an unquoted value.
bool WrittenSelfClosing(const GumboElement& E);

// Byte offset of Text (lower case) in Source from From, ignoring case.
std::size_t FindNoCase(std::string_view Source, std::string_view Text, std::size_t From, std::size_t To);

}  // namespace browser
