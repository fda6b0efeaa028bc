// The element interfaces the editors use: views over an element of the
// document, made with From() only for elements of the right tag. Every
// setter is a change of the document (recorded for undo).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/browser/dom.h"
#include "platform/browser/style.h"

namespace browser {

// Views share the element they stand for and the Boolean attribute helpers.
class ElementView {
 public:
  // Views are made by From() of each kind, which checks the tag.
  explicit ElementView(Element& E) : e_(E) {}
  Element& Elem() const { return e_; }

 protected:
  String Text(StringView Name) const;
  bool Flag(StringView Name) const;
  void SetFlag(StringView Name, bool Value);

 private:
  Element& e_;
};

class HTMLImgElement : public ElementView {
 public:
  static std::optional<HTMLImgElement> From(Element* E);
  // Without layout, the sizes are those the attributes give (0 without).
  Integer width() const;
  Integer height() const;
  String border() const { return Text(u"border"); }
  Integer vspace() const;
  Integer hspace() const;
  String align() const { return Text(u"align"); }
  bool isMap() const { return Flag(u"ismap"); }
  void setIsMap(bool Value) { SetFlag(u"ismap", Value); }
  using ElementView::ElementView;
};

class HTMLTableRow;

class HTMLTable : public ElementView {
 public:
  using ElementView::ElementView;
  static std::optional<HTMLTable> From(Element* E);
  String border() const { return Text(u"border"); }
  String cellSpacing() const { return Text(u"cellspacing"); }
  String cellPadding() const { return Text(u"cellpadding"); }
  String width() const { return Text(u"width"); }
  String height() const { return Text(u"height"); }
  String align() const { return Text(u"align"); }
  String summary() const { return Text(u"summary"); }
  // The rows of the table's own sections, in order (not those of nested tables).
  std::vector<Element*> rows() const;
  // The caption, head and foot sections; null when the table has none.
  Element* caption() const;
  Element* tHead() const;
  Element* tFoot() const;
  std::vector<Element*> tBodies() const;
  // The part, made where it belongs when the table has none yet: the caption
  // first, the head after the caption and columns, the foot last.
  Element* createCaption();
  Element* createTHead();
  Element* createTFoot();
  void deleteCaption();
  void deleteTHead();
  void deleteTFoot();
  // A new row before the row at Index, or at the end for -1 or the row
  // count; a table without sections gets a body section.
  Element* insertRow(Integer Index);
  void deleteRow(Integer Index);
};

// A head, body or foot section.
class HTMLTableSection : public ElementView {
 public:
  using ElementView::ElementView;
  static std::optional<HTMLTableSection> From(Element* E);
  std::vector<Element*> rows() const;
  // A new row before the row at Index, or at the end for -1 or the row count.
  Element* insertRow(Integer Index);
  void deleteRow(Integer Index);
};

class HTMLTableRow : public ElementView {
 public:
  static std::optional<HTMLTableRow> From(Element* E);
  // Its place among the rows of its table, and among those of its section;
  // -1 outside them.
  Integer rowIndex() const;
  Integer sectionRowIndex() const;
  std::vector<Element*> cells() const;
  // A new cell before the cell at Index, or at the end for -1 or the cell count.
  Element* insertCell(Integer Index);
  void deleteCell(Integer Index);
  using ElementView::ElementView;
};

class HTMLTableCell : public ElementView {
 public:
  static std::optional<HTMLTableCell> From(Element* E);
  // Its place among the cells of its row; -1 outside a row.
  Integer cellIndex() const;
  bool noWrap() const { return Flag(u"nowrap"); }
  void setNoWrap(bool Value) { SetFlag(u"nowrap", Value); }
  using ElementView::ElementView;
};

class HTMLInputElement : public ElementView {
 public:
  static std::optional<HTMLInputElement> From(Element* E);
  // "text" when the attribute is absent; lower case.
  String type() const;
  bool checked() const { return Flag(u"checked"); }
  void setChecked(bool Value) { SetFlag(u"checked", Value); }
  bool readOnly() const { return Flag(u"readonly"); }
  void setReadOnly(bool Value) { SetFlag(u"readonly", Value); }
  String align() const { return Text(u"align"); }
  void setAlign(StringView Value);
  using ElementView::ElementView;
};

// A comment as the element the designer sees: its text is the whole
// comment, "<!--" and "-->" included.
class HTMLCommentElement {
 public:
  static std::optional<HTMLCommentElement> From(Node* N);
  String text() const;
  // Text without the comment's marks is taken as its content.
  void setText(StringView Value);
  CharacterNode& CommentNode() const { return n_; }

 private:
  explicit HTMLCommentElement(CharacterNode& N) : n_(N) {}
  CharacterNode& n_;
};

// Elements that take part in forms and can be selected as objects.
bool IsControlElement(const Element& E);
// The element's tab index; 0 when it has none.
Integer TabIndex(const Element& E);

// Elements selected as objects; select() makes them the document's selection.
class HTMLControlRange {
 public:
  // The range of a document's body; EMarkupError for any other element.
  static std::unique_ptr<HTMLControlRange> Create(Element& Body);
  void add(Element& E);
  void select();
  Integer length() const { return static_cast<Integer>(items_.size()); }
  Element* item(Integer Index) const { return items_.at(static_cast<std::size_t>(Index)); }

 private:
  explicit HTMLControlRange(Document& Doc) : doc_(Doc) {}
  Document& doc_;
  std::vector<Element*> items_;
};

}  // namespace browser
