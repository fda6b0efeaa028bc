// The element interfaces the editors use: views over an element of the
// document, made with From() only for elements of the right tag. Every
// setter is a change of the document (recorded for undo).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/browser/dom.h"

namespace browser {

using rtl::Integer;

// The inline style, as the element's style attribute.
class HTMLStyle {
 public:
  explicit HTMLStyle(Element& E) : e_(E) {}
  String cssText() const;
  void setCssText(StringView Value);

 private:
  Element& e_;
};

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
  // A new row before the row at Index, or at the end for -1 or the row
  // count; a table without sections gets a body section.
  Element* insertRow(Integer Index);
  void deleteRow(Integer Index);
};

class HTMLTableRow : public ElementView {
 public:
  static std::optional<HTMLTableRow> From(Element* E);
  std::vector<Element*> cells() const;
  // A new cell before the cell at Index, or at the end for -1 or the cell count.
  Element* insertCell(Integer Index);
  void deleteCell(Integer Index);
  using ElementView::ElementView;
};

class HTMLTableCell : public ElementView {
 public:
  static std::optional<HTMLTableCell> From(Element* E);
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
