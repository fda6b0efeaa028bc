// The editable HTML document: a tree of nodes that only the document itself
// changes, so that every change is recorded for undo and every live markup
// pointer follows it. Nodes are never freed while their document lives: a
// removed node stays with the undo history, so references the editors hold
// stay valid.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace browser {

using rtl::String;
using rtl::StringView;

class Document;
class Element;
class MarkupPointer;

// A markup call that cannot be carried out (a node in the wrong place, a
// pointer that is not positioned, an unknown tag).
using rtl::Exception;
RTL_DECLARE_EXCEPTION(EMarkupError, Exception);

enum class NodeKind { Document, Element, Text, Comment, Doctype };

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  // Frees the subtree without recursion, so any depth of nesting is safe.
  virtual ~Node();

  NodeKind Kind() const { return kind_; }
  Document* OwnerDocument() const { return owner_; }
  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t Index) const { return children_[Index].get(); }
  // Position among the parent's children; 0 without parent.
  std::size_t IndexInParent() const;
  // This node or one of its ancestors is Other.
  bool IsWithin(const Node* Other) const;

  Element* AsElement();
  const Element* AsElement() const;

 protected:
  Node(NodeKind Kind, Document* Owner) : kind_(Kind), owner_(Owner) {}

 private:
  friend class Document;
  NodeKind kind_;
  Document* owner_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
};

// Text, comment and doctype nodes hold one string each.
class CharacterNode : public Node {
 public:
  CharacterNode(NodeKind Kind, Document* Owner, String Data) : Node(Kind, Owner), data_(std::move(Data)) {}
  const String& Data() const { return data_; }

 private:
  friend class Document;
  String data_;
};

struct Attribute {
  String Name;  // lower case
  String Value;
};

class Element : public Node {
 public:
  Element(Document* Owner, String TagName) : Node(NodeKind::Element, Owner), tagName_(std::move(TagName)) {}

  // Lower case, as the parser normalises it.
  const String& TagName() const { return tagName_; }
  bool IsTag(StringView Name) const;
  const std::vector<Attribute>& Attributes() const { return attributes_; }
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

 private:
  friend class Document;
  String tagName_;
  std::vector<Attribute> attributes_;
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
  ~Document() override;

  // Replaces the content by the parse of Html (any text; never fails) and
  // forgets the undo history. Pointers and the selection are reset.
  void Load(StringView Html);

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
  // Replaces Count characters at Offset of a text node by Text.
  void SpliceText(CharacterNode& TextNode, std::size_t Offset, std::size_t Count, StringView Text);
  CharacterNode* CreateTextNode(StringView Text);
  // Cuts a text node at Offset (inside it): the rest becomes a new text node
  // right after it, and the pointers past Offset go with the rest.
  CharacterNode& SplitText(CharacterNode& TextNode, std::size_t Offset);
  void SetAttribute(Element& E, StringView Name, std::optional<String> Value);

  // Undo: every change between the outermost BeginUndoUnit and its
  // EndUndoUnit is one step. Undo reverts the last closed unit; false when
  // there is none.
  void BeginUndoUnit(StringView Title);
  // True when it closed the outermost unit and that unit, having recorded
  // changes, is now the last in the history.
  bool EndUndoUnit();
  bool Undo();
  std::size_t UndoCount() const;
  const String& UndoTitle(std::size_t Index) const;

  // The caret is a markup pointer of the document's own; at load it stands
  // at the start of the body.
  MarkupPointer& Caret() const { return *caret_; }

  // The control selection: the elements selected as objects.
  const std::vector<Element*>& SelectedControls() const { return selectedControls_; }
  void SelectControls(std::vector<Element*> Controls);

 private:
  friend class MarkupPointer;
  struct UndoStep;
  struct UndoUnit;

  void Clear();
  void Attach(Node& Parent, std::size_t Index, std::unique_ptr<Node> Child);
  std::unique_ptr<Node> Detach(Node& Child, bool CollapsePointers);
  void Record(UndoStep Step);
  void Revert(UndoStep& Step);

  std::unordered_map<Node*, std::unique_ptr<Node>> detached_;
  std::vector<MarkupPointer*> pointers_;
  std::unique_ptr<MarkupPointer> caret_;
  std::vector<Element*> selectedControls_;
  std::vector<UndoUnit> history_;
  std::unique_ptr<UndoUnit> open_;
  int undoDepth_ = 0;
  bool reverting_ = false;
};

}  // namespace browser
