// Everything that reads a markup document as a whole walks it depth first
// with one handler per node: the node search, the HTML predicates the writers
// share, the server-control validator and the plain writer, which writes
// every node as markup by fixed rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "html/designer/markup/mldom.h"
#include "platform/rtl/streams.h"

namespace markdesk {

using TTagTypes = rtl::Word;  // bit 1 << kind per element kind
constexpr TTagTypes TagTypes(std::initializer_list<TTagType> Kinds) {
  TTagTypes set = 0;
  for (TTagType kind : Kinds) set = static_cast<TTagTypes>(set | (1u << kind));
  return set;
}

class TMLDOMWalker {
 public:
  explicit TMLDOMWalker(TMLDOM* DOM) : dom_(DOM) {}
  virtual ~TMLDOMWalker() = default;

  virtual void AfterWalk() {}
  virtual void BeforeWalk() {}
  virtual void AfterWalkNode(IDOMNode* /*Node*/) {}
  virtual void HandleNode(IDOMNode* Node, bool& Stop);
  // Walks Node, its attributes (see walksAttributes_) and its children,
  // depth first, without recursion; false when a handler stopped the walk.
  virtual bool WalkNode(IDOMNode* Node);
  virtual void WalkDOM();

  // The first node, depth first from From (or the root), named Text; the
  // kinds are not consulted.
  ComPtr<IDOMNode> FindNode(StringView Text, TTagTypes Kinds, IDOMNode* From);

  TMLDOM* DOM() const { return dom_; }
  ComPtr<IDOMNode> Root() const { return walkFrom_ ? walkFrom_ : dom_->Root(); }
  const ComPtr<IDOMNode>& WalkFrom() const { return walkFrom_; }
  void SetWalkFrom(IDOMNode* Node) { walkFrom_ = ComPtr<IDOMNode>(Node); }
  const ComPtr<IDOMNode>& CurrentNode() const { return currentNode_; }

 protected:
  // The node walked in place of Node.
  virtual ComPtr<IDOMNode> NodeToWalk(IDOMNode* Node) { return ComPtr<IDOMNode>(Node); }

  TMLDOM* dom_;
  // Whether the walk enters an element's attributes as nodes of their own:
  // a writer writes them with their element's tag, and a step each for
  // nothing costs the walk about as much as the tag.
  bool walksAttributes_ = true;
  ComPtr<IDOMNode> walkFrom_;
  ComPtr<IDOMNode> currentNode_;
};

class TMLDOMSearch : public TMLDOMWalker {
 public:
  using TMLDOMWalker::TMLDOMWalker;
  // Every node of a kind in Kinds named Name (letter case ignored).
  std::vector<ComPtr<IDOMNode>> GetNodesByElementName(StringView Name, TTagTypes Kinds);
  void HandleNode(IDOMNode* Node, bool& Stop) override;

 private:
  std::vector<ComPtr<IDOMNode>> list_;
  String nodeName_;
  TTagTypes tagTypes_ = 0;
};

class THTMLDOMWalker : public TMLDOMWalker {
 public:
  using TMLDOMWalker::TMLDOMWalker;

  static bool IsPreformattedTag(StringView Name);
  static bool IsContentModelPCDATA(StringView Name);
  static bool IsContentModelInline(StringView Name);
  static bool IsContentModelFlow(StringView Name);
  static bool ContainsTextOnly(IDOMNode* Node);
  static bool IsASPTextOnlyTag(IDOMNode* Node);
  static bool IsASPTag(IDOMNode* Node);
  static bool IsMSHTMLMetaTag(IDOMNode* Node);
  bool IsEntity(IDOMNode* Node, std::initializer_list<StringView> Groups) const;
};

// Holds server markup valid: every server control written with a start tag
// has its end tag.
class TASPNETValidator : public THTMLDOMWalker {
 public:
  using THTMLDOMWalker::THTMLDOMWalker;
  bool Validate();
  const std::vector<std::pair<String, ComPtr<IDOMNode>>>& GetIDList() const { return idList_; }
  void HandleNode(IDOMNode* Node, bool& Stop) override;

 private:
  std::vector<std::pair<String, ComPtr<IDOMNode>>> idList_;
  bool isValidASPMarkup_ = false;
};

enum TNameCase : rtl::Byte { ncKeep = 0, ncLower = 1, ncUpper = 2 };

// The designer's markers the writers ask an element for.
enum TMarker : rtl::Byte {
  mkSingleLine,
  mkWsp,
  mkTagCase,
  mkAttrInfo,
  mkCloseTagFmt,
  mkCloseTagCase,
  mkCloseTagWsp,
  mkLineBreak,
  mkClone,
  mkPreserveTBody,
  mkNoWrap,
  mkReplaceAttr,
  mkWrittenText,
  mkMarkerCount
};

// An element's markers, found in one pass over its attributes: the writers
// ask each element for a dozen of them, several times, among many
// attributes, and ask an element again at its end tag. The elements asked
// last are kept, each in a slot its address picks, until another takes the
// slot or their attributes change (Forget, Removed).
class TMarkersFound {
 public:
  // The first attribute of Node that is the marker Kind; none without.
  IDOMNode* Find(IDOMNode* Node, TMarker Kind) {
    TEntry& entry = EntryFor(Node);
    if (entry.node != Node) Read(entry, Node);
    return entry.found[Kind];
  }
  bool OnlyMarkers(IDOMNode* Node) {
    TEntry& entry = EntryFor(Node);
    if (entry.node != Node) Read(entry, Node);
    return entry.onlyMarkers;
  }
  void Forget();
  // Node's first marker Kind was taken off it.
  void Removed(IDOMNode* Node, TMarker Kind);

 private:
  struct TEntry {
    IDOMNode* node = nullptr;
    std::uint32_t repeated = 0;  // by kind: the element has more than one
    bool onlyMarkers = true;     // every attribute is a marker
    IDOMNode* found[mkMarkerCount] = {};
  };
  static constexpr std::size_t kSlots = 64;

  TEntry& EntryFor(IDOMNode* Node) {
    const auto at = reinterpret_cast<std::uintptr_t>(Node);
    return entries_[((at >> 4) ^ (at >> 10)) & (kSlots - 1)];
  }
  static void Read(TEntry& Entry, IDOMNode* Node);

  TEntry entries_[kSlots];
};

class THTMLWriter : public THTMLDOMWalker {
 public:
  explicit THTMLWriter(TMLDOM* DOM) : THTMLDOMWalker(DOM) { walksAttributes_ = false; }

  // Writes the document; the stream, at position 0, stays the writer's
  // until the next call.
  rtl::TStream* GetOutput();
  // One output as UTF-8.
  std::string GetOutputText();
  // Room for the next output's Bytes at once, where its length is known
  // about beforehand: grown by doubling, a long output holds its old room
  // and its new one together, up to three times its length.
  void ReserveOutput(std::size_t Bytes) { own_.reserve(Bytes); }
  // Lets go of the nodes the writing held: a node held keeps its whole
  // document after the document's owner let it go. GetOutputText does so
  // once written.
  void LetGoOfNodes();

  TNameCase AttrCase = ncLower;
  TNameCase TagCase = ncLower;
  bool QuoteAttrValues = true;

  void HandleNode(IDOMNode* Node, bool& Stop) override;
  // The first attribute of Node named Name (letter case ignored), none
  // without: the writers ask every element for their markers, and this
  // compares names inline.
  static IDOMNode* AttributeNamed(IDOMNode* Node, StringView Name);
  // The first attribute of Node that is the marker Kind, none without (or
  // without Node).
  IDOMNode* Marker(IDOMNode* Node, TMarker Kind) { return Node ? markers_.Find(Node, Kind) : nullptr; }
  // Whether every attribute of Node is a marker (or it has none).
  bool HoldsOnlyMarkers(IDOMNode* Node) { return markers_.OnlyMarkers(Node); }

 protected:
  virtual void Produce();
  virtual std::string GetAttributeString(IDOMNode* Attribute);
  virtual void WriteAttribute(IDOMNode* Attribute);
  virtual void WriteAttributes(IDOMNode* Node);
  virtual void WriteDocTypeAttributes(IDOMNode* Node);
  // Node's tag name as this writer writes it, appended to Out: a tag's name
  // goes straight into the output, with no string of its own.
  virtual void AppendTagName(std::string& Out, IDOMNode* Node);
  // A writer that spells names or values otherwise overrides these and
  // SpellsAttributesItself.
  virtual String FormatAttrName(IDOMNode* Attribute);
  virtual std::string FormatAttrValue(IDOMNode* Attribute);
  // Whether FormatAttrName and FormatAttrValue are this writer's own: else
  // an attribute's name and value are appended to the output by their rules
  // with no string of their own.
  virtual bool SpellsAttributesItself() const { return false; }
  virtual void WriteOpenTag(IDOMNode* Node);
  virtual void WriteCloseTag(IDOMNode* Node);
  virtual void WriteSingleLineTag(IDOMNode* Node);
  virtual void WriteTextTag(IDOMNode* Node);
  virtual void WriteCommentTag(IDOMNode* Node);
  virtual void WriteDirectiveTag(IDOMNode* Node);
  virtual void WriteDocTypeTag(IDOMNode* Node);

  bool IsSingleLineNode(IDOMNode* Node);
  // The name of the marker Kind.
  static StringView MarkerName(TMarker Kind);
  // Removes Node's first marker Kind: true when it had one.
  bool RemoveMarker(IDOMNode* Node, TMarker Kind);
  static bool IsProprietaryAttr(StringView Name);
  // Whether this writer gives back the page rather than the markup the
  // browser is given: the page's own names that travel carried (see
  // CarriedName) are written as the page writes them.
  virtual bool WritesThePage() const { return false; }
  // Node's name (an element's, an end tag's or an attribute's) as this
  // writer writes it, before its letter case.
  String NameWritten(IDOMNode* Node) const;
  // The same as a part of the name Node holds.
  StringView NameWrittenIn(IDOMNode* Node) const;
  // Whether an attribute's name begins with the lead the page wrote before
  // it: a "/" or a blank.
  static bool IsLeadBeforeName(StringView Name);
  void Write(std::string_view Bytes) { out_->append(Bytes); }
  void WriteTagName(IDOMNode* Node) { AppendTagName(*out_, Node); }
  // GetAttributeString's text appended to Out, with no string of its own.
  void AppendAttribute(std::string& Out, IDOMNode* Attribute);
  void Write(StringView Text);
  // Node's name, a text's or a comment's content, as the node keeps it.
  void WriteContent(IDOMNode* Node);
  static void ApplyCase(String& Name, TNameCase Case);
  // Name appended to Out in UTF-8, in the letter case ApplyCase gives it.
  static void AppendInCase(std::string& Out, StringView Name, TNameCase Case);
  // An attribute's value appended to Out as FormatAttrValue gives it.
  void AppendAttrValue(std::string& Out, std::string_view Value) const;
  // Whether an attribute's name is written as held, whatever the letter
  // case asked: a schema's attribute on a prefixed element or below one.
  static bool KeepsNameCase(IDOMNode* Attribute);
  // Writes into Out (another writer's output) from now on.
  void ShareOutput(std::string* Out) { out_ = Out; }
  std::string& Out() { return *out_; }

  ComPtr<IDOMNode> lastWrittenNode_;

 private:
  TMarkersFound markers_;
  bool inGetOutput_ = false;
  std::string own_;
  std::string* out_ = &own_;
  std::unique_ptr<rtl::TStringStream> output_;
};

}  // namespace markdesk
