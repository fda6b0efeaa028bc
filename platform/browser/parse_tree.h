// The reader of one parse's tree into the document's nodes.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/browser/block_arena.h"
#include "platform/browser/dom.h"
#include "platform/browser/parse_held.h"
#include "platform/browser/parse_source.h"

namespace browser {

// Builds the document's nodes from one parse, with a stack of its own so that
// no depth of nesting can exhaust the call stack.
class TreeReader {
 public:
  // Held: attributes held back from the parse, for the elements their tags
  // make.
  TreeReader(Document& Doc, const ParseSource& Source, bool KeepOffsets, const HeldAttributes* Held = nullptr)
      : doc_(Doc), source_(Source), held_(Held), keepOffsets_(KeepOffsets) {}

  // Reads the nodes into Parent, taking each apart once read (with a
  // parse's TakeApart): no node of theirs may be looked at afterwards.
  void Read(const GumboVector& Nodes, Node& Parent, BlockArena& Parse);

 private:
  std::unique_ptr<Node> Make(const GumboNode& Source, Node& Parent, const GumboVector*& Children);
  std::unique_ptr<Element> MakeElement(const GumboElement& E);
  // The attributes held back from E's start tag, and their places among
  // those the parser read.
  HeldAttributes::Range HeldFor(const GumboElement& E) const;
  // The attributes the parser read, as the page spells them where
  // KeepSpelling (an unknown or foreign element), and those held, into E's
  // list.
  void ReadAttributes(Element& E, const GumboVector& Attributes, bool KeepSpelling,
                      const HeldAttributes::Range& Held);
  void AddHeld(Element& E, const HeldAttributes::Range& Held);
  void SetOffset(Node& N, std::size_t Utf8Offset);
  // A name as the page spells it.
  String Spelled(std::string_view Utf8) const;
  // The text the parser moved behind a form when it closed it: put back in.
  bool MoveTextBackIntoForm(const GumboText& T, Element& Form, CharacterNode& Text);
  static void Append(Node& Parent, std::unique_ptr<Node> Child);
  static void AppendText(CharacterNode& Text, StringView More);

  Document& doc_;
  const ParseSource& source_;
  const HeldAttributes* held_;
  bool keepOffsets_;
  // The document's name for each name held, once an attribute has it.
  std::vector<const String*> heldNames_;
  // The attribute lists of the elements read, which later equal ones share.
  AttributeListPool attributeLists_;
};

}  // namespace browser
