// Markup services: pointers into the document, and the edits made between
// them (elements inserted and removed, text inserted, ranges removed), each
// undoable like every change of the document.
#pragma once

#include <memory>
#include <string_view>

#include "platform/browser/dom.h"

namespace browser {

// Which side a pointer keeps to when something is inserted exactly where it
// stands: Left stays before the new content, Right ends up after it.
enum class Gravity { Left, Right };
enum class Adjacency { BeforeBegin, AfterBegin, BeforeEnd, AfterEnd };
enum class MoveUnitAction { PrevChar, NextChar };

// What lies next to a place on one side: text, a tag that enters or leaves
// an element's content (NoScope for an element that holds none and for a
// comment), or nothing at the edges of the document.
enum class MarkupContext { None, Text, EnterScope, ExitScope, NoScope };
struct PointerContext {
  MarkupContext Context;
  Element* E;  // the element whose tag it is; null for text, comments and nothing
};

// A place between two pieces of content: a child index of an element (or the
// document), or a character index of a text node. It follows every change of
// the document.
class MarkupPointer {
 public:
  explicit MarkupPointer(Document& Doc);
  ~MarkupPointer();
  MarkupPointer(const MarkupPointer&) = delete;
  MarkupPointer& operator=(const MarkupPointer&) = delete;

  bool IsPositioned() const { return container_ != nullptr; }
  Node* Container() const { return container_; }
  std::size_t Offset() const { return offset_; }
  Gravity GetGravity() const { return gravity_; }
  void SetGravity(Gravity Value) { gravity_ = Value; }

  void MoveTo(Node& Container, std::size_t Offset);
  void MoveToPointer(const MarkupPointer& Other);
  void MoveAdjacentToElement(Element& E, Adjacency Where);
  // Passes one character of text, entering and leaving elements on the way;
  // false (and unmoved) when there is no character left in that direction.
  bool MoveUnit(MoveUnitAction Action);
  void Unposition();

  // The element that holds this place (the text node's parent for a place
  // in text); null when unpositioned or outside every element.
  Element* CurrentScope() const;
  // What lies left or right of this place; the pointer does not move.
  PointerContext Left() const;
  PointerContext Right() const;

  // Negative, zero or positive as this place is before, at or after Other's.
  int Compare(const MarkupPointer& Other) const;
  // EMarkupError when the pointer is not positioned.
  void RequirePositioned() const;

 private:
  friend class Document;

  Document* doc_;
  Node* container_ = nullptr;
  std::size_t offset_ = 0;
  Gravity gravity_ = Gravity::Left;
};

using TagId = int;

class MarkupServices {
 public:
  explicit MarkupServices(Document& Doc) : doc_(Doc) {}

  // The parser's identifier of a known HTML tag; EMarkupError for others.
  TagId GetTagIDForName(StringView Name) const;
  Element* CreateElement(TagId Tag, StringView AttributesText);
  std::unique_ptr<MarkupPointer> CreateMarkupPointer();

  // Puts E where Start stands; the content between Start and Finish becomes
  // its content. Both must stand in the same container.
  void InsertElement(Element& E, MarkupPointer& Start, MarkupPointer& Finish);
  // Takes E out of the document; its content stays in its place.
  void RemoveElement(Element& E);
  // Removes the content between the two places; elements only partly
  // inside keep their tags.  // EMarkupError for places in two trees (the page
  // and markup parsed apart).
  void Remove(MarkupPointer& Start, MarkupPointer& Finish);
  void InsertText(StringView Text, MarkupPointer& Where);

  // Parses Html as a body's content into a container of its own, outside
  // the page (nothing of the page changes); Start and Finish are placed
  // around its content. Answers the container.
  Element& ParseString(StringView Html, MarkupPointer& Start, MarkupPointer& Finish);
  // Moves the content between Start and Finish, which must stand in one
  // container once text is cut at them, to Target (outside that content).
  // Pointers at Target keep to their gravity; Start and Finish meet where
  // the content was.
  void Move(MarkupPointer& Start, MarkupPointer& Finish, MarkupPointer& Target);
  // ParseString of a clipboard block: of a block in "HTML Format" (a
  // header of "Name:value" lines giving byte offsets) the fragment its
  // StartFragment and EndFragment offsets name, else the part StartHTML
  // and EndHTML name; a block without header whole. UTF-8, up to its first
  // NUL.
  Element& ParseGlobal(std::string_view Block, MarkupPointer& Start, MarkupPointer& Finish);

  void BeginUndoUnit(StringView Title) { doc_.BeginUndoUnit(Title); }
  bool EndUndoUnit() { return doc_.EndUndoUnit(); }

 private:
  // A place in text is turned into a place between nodes, splitting the text
  // node when the place is inside it.
  void SplitAt(MarkupPointer& Where);

  Document& doc_;
};

// The caret of a document. It shows once a page is loaded; moving it keeps
// it shown or hidden.
class HTMLCaret {
 public:
  explicit HTMLCaret(Document& Doc) : doc_(Doc) {}
  void MoveMarkupPointerToCaret(MarkupPointer& Pointer) const { Pointer.MoveToPointer(doc_.Caret()); }
  void MoveCaretToMarkupPointer(const MarkupPointer& Pointer) { doc_.Caret().MoveToPointer(Pointer); }
  // Without layout nothing scrolls: Scroll is taken and has no effect.
  void Show(bool Scroll) {
    static_cast<void>(Scroll);
    visible_ = true;
  }
  void Hide() { visible_ = false; }
  bool IsVisible() const { return visible_; }

 private:
  Document& doc_;
  bool visible_ = true;
};

}  // namespace browser
