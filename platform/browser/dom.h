// The editable HTML document: a tree of nodes that only the document itself
// changes, so that every change is recorded for undo and every live markup
// pointer follows it. Nodes are never freed while their document lives: a
// removed node stays with the undo history, so references the editors hold
// stay valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/browser/attribute.h"
#include "platform/browser/block_arena.h"
#include "platform/browser/dom_children.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace browser {

using rtl::String;
using rtl::StringView;

class Document;
class Element;
class MarkupPointer;
class ParseSource;
class SelectionServices;
struct RuntimeStyleData;
struct LayoutState;

// A markup call that cannot be carried out (a node in the wrong place, a
// pointer that is not positioned, an unknown tag).
using rtl::Exception;
RTL_DECLARE_EXCEPTION(EMarkupError, Exception);

enum class NodeKind : std::uint8_t { Document, Element, Text, Comment, Doctype };

// The namespace an element was read in: inside <svg> and <math> names keep
// their spelling and text is never taken raw.
enum class ElementNamespace : std::uint8_t { HTML, SVG, MathML };

// Elements of HTML that can hold no content.
bool IsVoidElement(StringView TagName);

// Text as it is shown in lines: Line for each line (empty ones too) and
// Break between two; a line ends at "\r\n", "\r" or "\n".
void SplitLines(StringView Text, const std::function<void(StringView)>& Line, const std::function<void()>& Break);

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  // Frees the subtree without recursion, so any depth of nesting is safe.
  ~Node();
  // A node deleted through any pointer to it is destroyed as what its kind
  // says it is: a page holds as many nodes as tags and texts, and a table of
  // virtual functions would cost each of them a pointer.
  // A node of a page comes from its document's arena (the document itself
  // from the heap): no heap header nor the heap's rounding on each of them.
  void operator delete(Node* N, std::destroying_delete_t);
  static void* operator new(std::size_t Size, Document& Owner);
  // For a constructor that throws.
  static void operator delete(void* Block, Document& Owner);

  NodeKind Kind() const { return kind_; }
  Document* OwnerDocument() const { return owner_; }
  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t Index) const { return children_[Index]; }
  // Position among the parent's children; 0 without parent.
  std::size_t IndexInParent() const { return parent_ != nullptr ? parent_->children_.IndexOfPlace(index_) : 0; }
  Node* PreviousSibling() const;
  Node* NextSibling() const;
  // Where the node started in the text it was read from (UTF-16 index); -1
  // for nodes made or changed since, and for those the parser implied.
  std::ptrdiff_t SourceOffset() const { return sourceOffset_; }
  // This node or one of its ancestors is Other.
  bool IsWithin(const Node* Other) const;

  Element* AsElement();
  const Element* AsElement() const;

 protected:
  Node(NodeKind Kind, Document* Owner) : owner_(Owner), kind_(Kind) {}

 private:
  friend class Document;
  friend class TreeReader;
  friend class ChildList;
  // A page holds as many nodes as it has tags and texts: the small fields
  // come last, where an element's or a text's own small fields follow them.
  Document* owner_;
  Node* parent_ = nullptr;
  ChildList children_;
  // The place in the parent's child list, which the list keeps.
  std::uint32_t index_ = 0;
  // A page's text is far shorter than 2^31 characters.
  std::int32_t sourceOffset_ = -1;
  NodeKind kind_;
};

// The node at the top of N's tree: the document for nodes in the page, else
// the outermost node of a detached subtree.
const Node* RootOf(const Node& N);

// Text, comment and doctype nodes hold one string each.
class CharacterNode : public Node {
 public:
  CharacterNode(NodeKind Kind, Document* Owner, StringView Data);
  ~CharacterNode();
  StringView Data() const {
    if (chars_ == nullptr) return StringView();
    std::uint32_t size = 0;
    std::memcpy(&size, reinterpret_cast<const char*>(chars_) - sizeof size, sizeof size);
    return StringView(chars_, size);
  }

 private:
  friend class Document;
  friend class TreeReader;
  void SetData(StringView Data);

  // A page holds about as many texts as elements, most of them a few words
  // or a line break: the characters lie in a block of the document's arena
  // of their exact size, behind their count; none for an empty text.
  char16_t* chars_ = nullptr;
};

// The document type, with the identifiers that choose how a page is rendered.
class DocumentType : public CharacterNode {
 public:
  DocumentType(Document* Owner, StringView Name, String PublicId, String SystemId)
      : CharacterNode(NodeKind::Doctype, Owner, Name), publicId_(std::move(PublicId)), systemId_(std::move(SystemId)) {}
  StringView Name() const { return Data(); }
  const String& PublicId() const { return publicId_; }
  const String& SystemId() const { return systemId_; }
  // A malformed document type put the page in quirks mode, which its name
  // and identifiers alone would not: written back, it must do so again.
  bool ForcesQuirks() const { return forcesQuirks_; }

 private:
  friend class Document;
  String publicId_;
  String systemId_;
  bool forcesQuirks_ = false;
};

class Element : public Node {
 public:
  Element(Document* Owner, String TagName, ElementNamespace Namespace = ElementNamespace::HTML);
  ~Element();

  // Lower case for the elements of HTML; unknown, prefixed and foreign
  // elements keep the spelling they were written with.
  const String& TagName() const;
  ElementNamespace Namespace() const { return namespace_; }
  // An element of HTML that can hold no content.
  bool IsVoid() const;
  // An unknown, foreign or void element written "<x/>": while it stays empty
  // it is written the same way (for unknown ones, so that it reads back empty).
  bool SelfClosing() const { return selfClosing_; }
  // A <pre>, <textarea> or <listing> whose start tag the page followed by a
  // line feed, which the parser drops and writing puts back.
  bool LineFeedAfterStartTag() const { return lineFeedAfterStartTag_; }
  bool IsTag(StringView Name) const;
  const AttributeList& Attributes() const { return attributes_; }
  // The attribute as written; none when absent. Names ignore case.
  std::optional<String> RawAttribute(StringView Name) const;

  // The attribute as the browser reports it: a Boolean attribute that is
  // present gives "true"; a few properties report their default when absent
  // (an input's maxlength, any element's tabindex).
  std::optional<String> getAttribute(StringView Name) const;
  void setAttribute(StringView Name, StringView Value);
  // False when the attribute was not there.
  bool removeAttribute(StringView Name);

  String className() const;
  void setClassName(StringView Value);

  // The text as shown: the text of the content, a line break "\r\n" for
  // each <br>, nothing of scripts, styles and comments.
  String innerText() const;
  // The content replaced by the text (line breaks as <br>), as one change.
  void setInnerText(StringView Text);
  String innerHTML() const;
  void setInnerHTML(StringView Html);
  String outerHTML() const;
  void setOuterHTML(StringView Html);

  // The child elements; every element inside, in document order; those of
  // them with the tag ("*" for all).
  std::vector<Element*> children() const;
  std::vector<Element*> all() const;
  std::vector<Element*> getElementsByTagName(StringView Name) const;

 private:
  friend class Document;
  friend class TreeReader;
  friend class HTMLRuntimeStyle;
  // The runtime style, made on first use; the document keeps it, as few
  // elements of a page ever have one.
  RuntimeStyleData& RuntimeStyle();
  const RuntimeStyleData* RuntimeStyleIfMade() const;

  ElementNamespace namespace_;
  bool selfClosing_ : 1 = false;
  bool lineFeedAfterStartTag_ : 1 = false;
  bool hasRuntimeStyle_ : 1 = false;
  // The name, kept once by the owner for all its elements of the name: its
  // number there takes the room a node leaves behind its own fields.
  std::uint32_t tagName_;
  AttributeList attributes_;
};

// Keeps the changes made while it lives in one undo unit.
class UndoUnitScope {
 public:
  UndoUnitScope(Document& Doc, StringView Title);
  ~UndoUnitScope();
  UndoUnitScope(const UndoUnitScope&) = delete;
  UndoUnitScope& operator=(const UndoUnitScope&) = delete;

 private:
  Document& doc_;
};

// The document: owns the tree, the live markup pointers, the caret, the
// control selection and the undo history.
class Document : public Node {
 public:
  Document();
  ~Document();
  // The document itself comes from the heap.
  static void* operator new(std::size_t Size) { return ::operator new(Size); }

  // Replaces the content by the parse of Html and forgets the undo and redo
  // history. Pointers and the selection are reset. What the page's author
  // wrote is kept: server blocks "<% %>" as they stand, unknown elements
  // written "<x/>" empty, the spelling of unknown and foreign names, the
  // document type's identifiers, control characters. Any text is read but
  // one nesting elements deeper than kMaxNestingDepth, which is refused
  // (EMarkupError) and leaves the document as it was: the parser's time
  // grows faster than the square of the depth.
  void Load(StringView Html);
  // The same, taking the text and letting it go once the parser's copy of
  // it is made: a large page is not held twice over while it is read.
  void TakeAndLoad(String&& Html);
  // The same, calling Release once the parser's copy of Html is made, for
  // the holder of the text to let it go.
  void Load(StringView Html, const std::function<void()>& Release);
  // The same for a page given as UTF-8, which is read as its UTF-16 would be.
  void LoadUtf8(std::string_view Html, const std::function<void()>& Release);
  static constexpr std::size_t kMaxNestingDepth = 20000;

  std::vector<Element*> all() const;
  std::vector<Element*> getElementsByTagName(StringView Name) const;

  // Called after each change: when the outermost undo unit that recorded it
  // closes, and after an undo.
  std::function<void()> OnChange;
  // Called when the caret moves or the selection changes (its kind, its
  // segments or elements, or an element of it that leaves the page): at once,
  // or once when the outermost undo unit open then closes, or the undo or
  // redo under way ends.
  std::function<void()> OnSelectionChange;

  // The address the page's relative addresses are taken from, which a load
  // keeps; the addresses the page holds stay as written, and the browser
  // makes absolute against it only an address it is given relative by an
  // editing command (a link made with the hyperlink command). Empty: none,
  // and addresses are kept as given.
  const String& BaseURL() const { return baseURL_; }
  void SetBaseURL(StringView Value) { baseURL_ = String(Value); }

  // Counts every change of the tree, undo included; a load starts it anew.
  std::uint64_t ChangeCount() const { return changes_; }
  // The innermost node read from the text at or before Offset (a UTF-16
  // index into the text loaded); null when there is none. Looks at every
  // node of the page.
  Node* NodeAtSourceOffset(std::size_t Offset) const;

  // The content of E replaced by the parse of Html in E's place, as one
  // change. EMarkupError for elements that cannot take markup this way (an
  // element that holds no content, the table's parts, the page's frame).
  void SetInnerHTML(Element& E, StringView Html);
  // E replaced by the parse of Html in E's parent.
  void SetOuterHTML(Element& E, StringView Html);
  // A new element outside the tree, of Context's tag, holding the parse of
  // Html as Context's content would; the document keeps it alive. Filling
  // it is no change of the page and is not recorded.
  Element* ParseIntoContainer(const Element& Context, StringView Html);

  Element* DocumentElement() const;
  Element* Body() const;
  Element* Head() const;

  // A new element outside the tree; the document keeps it alive.
  Element* CreateElement(StringView TagName);
  // Attributes written as in a start tag ("type=text width=\"3\"").
  void SetAttributesFromText(Element& E, StringView AttributesText);

  // Changes to the tree; each is recorded in the open undo unit, or forms a
  // unit of its own when none is open.
  void InsertNode(Node& Parent, std::size_t Index, Node& NewChild);  // NewChild must be detached
  void RemoveNode(Node& Child);
  // Moves Child to Parent at Index, keeping pointers inside Child where they are.
  void MoveNode(Node& Child, Node& Parent, std::size_t Index);
  // Moves the Count children of From from First on to another Parent at
  // Index, in their order, as one change: time grows with the children of
  // From and Parent, not with their product.
  void MoveNodes(Node& From, std::size_t First, std::size_t Count, Node& Parent, std::size_t Index);
  // Replaces Count characters at Offset of a text node by Text.
  void SpliceText(CharacterNode& TextNode, std::size_t Offset, std::size_t Count, StringView Text);
  CharacterNode* CreateTextNode(StringView Text);
  // Cuts a text node at Offset (inside it): the rest becomes a new text node
  // right after it, and the pointers past Offset go with the rest.
  CharacterNode& SplitText(CharacterNode& TextNode, std::size_t Offset);
  // Turns the place Offset of a text node into a place between nodes: the
  // text is cut there unless it is an edge, and every pointer at that place
  // goes between the nodes, where what is inserted next passes it by its
  // gravity.
  void SplitTextAt(CharacterNode& TextNode, std::size_t Offset);
  void SetAttribute(Element& E, StringView Name, std::optional<String> Value);

  // Undo: every change between the outermost BeginUndoUnit and its
  // EndUndoUnit is one step, titled as the outermost, or when that has no
  // title, as the first unit inside it that has one. Undo reverts the last
  // closed unit; false when there is none. Redo makes again what the last undo reverted, until a new
  // unit is recorded.
  void BeginUndoUnit(StringView Title);
  // True when it closed the outermost unit and that unit, having recorded
  // changes, is now the last in the history.
  bool EndUndoUnit();
  // Ends the outermost unit by taking back what it recorded: the page, its
  // history and its redo list are as they were when the unit began, and no
  // change is reported (nothing changed). Inside another unit it only ends.
  void RevertUndoUnit();
  bool Undo();
  bool Redo();
  std::size_t UndoCount() const;
  const String& UndoTitle(std::size_t Index) const;
  std::size_t RedoCount() const;

  // The caret is a markup pointer of the document's own; at load it stands
  // at the start of the body.
  MarkupPointer& Caret() const { return *caret_; }

  // The control selection: the elements selected as objects. Selecting
  // them makes the selection a control selection.
  const std::vector<Element*>& SelectedControls() const { return selectedControls_; }
  void SelectControls(std::vector<Element*> Controls);
  // The kind of selection, its text segments and its listener.
  SelectionServices& Selection() const { return *selection_; }

  // What the geometry model keeps while the page is shown (layout.h): the
  // boxes, made anew on first use after a change, and the scroll offsets.
  LayoutState& Layout() const;
  // A runtime style changed: the boxes are made anew on next use.
  void RuntimeStyleChanged();

 private:
  friend class Attribute;
  friend class AttributeList;
  friend class CharacterNode;
  friend class ChildList;
  friend class Element;
  friend class Node;
  friend class MarkupPointer;
  friend class SelectionServices;
  friend class TreeReader;
  struct UndoStep;
  struct UndoUnit;

  void Clear();
  // A block of the document's: from its arena, or from the heap when it is
  // larger than the arena's blocks (which it would round up to a region).
  void* NewBlock(std::size_t Bytes) {
    return Bytes > BlockArena::kLargest ? ::operator new(Bytes) : arena_.Allocate(Bytes);
  }
  void FreeBlock(void* Block, std::size_t Bytes) {
    if (Bytes > BlockArena::kLargest) {
      ::operator delete(Block);
    } else {
      arena_.Deallocate(Block);
    }
  }
  // A node of this document, from its arena.
  template <class T, class... Args>
  std::unique_ptr<T> NewNode(Args&&... Made) {
    return std::unique_ptr<T>(new (*this) T(std::forward<Args>(Made)...));
  }
  // The name kept for the elements and attributes named Name.
  const String& KeptName(String&& Name) { return names_.try_emplace(std::move(Name), kNoTagName).first->first; }
  // The number of the name kept for elements named Name, and the name of a
  // number.
  std::uint32_t TagNameNumber(String&& Name);
  const String& TagNameOf(std::uint32_t Number) const { return *tagNames_[Number]; }
  void Load(ParseSource&& Source);
  void SelectionChanged();
  void Attach(Node& Parent, std::size_t Index, std::unique_ptr<Node> Child);
  std::unique_ptr<Node> Detach(Node& Child, bool CollapsePointers);
  // The children moved by MoveNodes, unrecorded.
  void MoveRange(Node& From, std::size_t First, std::size_t Count, Node& Parent, std::size_t Index);
  void Record(UndoStep Step);
  // Takes back one change and answers the change that takes it back again.
  UndoStep Revert(UndoStep& Step);
  // Reverts the last unit of From and keeps its inverse as the last of To.
  bool Replay(std::vector<UndoUnit>& From, std::vector<UndoUnit>& To);

  // Parses Html as the content of an element Context, into detached nodes.
  std::vector<Node*> ParseFragment(const Element& Context, StringView Html);

  // The nodes, their texts and attributes: it goes after every other
  // member, as they hold nodes.
  BlockArena arena_;
  // The names of the document's elements and attributes, each kept once,
  // with the number of those that name elements; the elements go before them.
  static constexpr std::uint32_t kNoTagName = UINT32_MAX;
  std::unordered_map<String, std::uint32_t> names_;
  std::vector<const String*> tagNames_;
  // The runtime styles of the elements that have one (Element::RuntimeStyle).
  std::unordered_map<const Element*, std::unique_ptr<RuntimeStyleData>> runtimeStyles_;
  String baseURL_;
  std::unordered_map<Node*, std::unique_ptr<Node>> detached_;
  std::vector<MarkupPointer*> pointers_;
  std::unique_ptr<MarkupPointer> caret_;
  std::unique_ptr<SelectionServices> selection_;
  std::vector<Element*> selectedControls_;
  std::vector<UndoUnit> history_;
  std::vector<UndoUnit> redo_;
  std::unique_ptr<UndoUnit> open_;
  int undoDepth_ = 0;
  bool reverting_ = false;
  bool selectionChangePending_ = false;
  std::uint64_t changes_ = 0;
  mutable std::unique_ptr<LayoutState> layout_;
};

inline const String& Element::TagName() const {
  return OwnerDocument()->TagNameOf(tagName_);
}

}  // namespace browser
