/*
 * Implements the typed views over elements: factories that check the tag, attribute reads with
 * defaults, and the table, row and cell operations. A view holds only a reference to its element,
 * so each query walks the children afresh and a row or cell index holds only until the next
 * change. Operations that take an index first list the matching children, check the index against
 * that list, and only then let the owner document insert or remove a node, so a bad index throws
 * EMarkupError with nothing changed.
 */
#include "platform/browser/elements.h"

#include <algorithm>

#include "platform/browser/editable.h"
#include "platform/rtl/sysutils.h"

namespace browser {

namespace {

bool IsSection(const Element& E) {
  return E.IsTag(u"thead") || E.IsTag(u"tbody") || E.IsTag(u"tfoot");
}

// Looks at direct children only, in document order; text nodes give a null element and are passed
// over. A caller with a single tag passes it twice.
std::vector<Element*> ChildrenTagged(const Node& Parent, StringView Tag1, StringView Tag2) {
  std::vector<Element*> out;
  for (std::size_t i = 0; i < Parent.ChildCount(); ++i) {
    Element* e = Parent.Child(i)->AsElement();
    if (e != nullptr && (e->IsTag(Tag1) || e->IsTag(Tag2))) out.push_back(e);
  }
  return out;
}

// For deletion, where the item must exist: with three rows, 0 to 2 pass while -1 and 3 throw.
void RequireIndex(Integer Index, std::size_t Count) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= Count) throw EMarkupError(u"Index out of range");
}

// Index -1 or Count: the end.
void RequireInsertIndex(Integer Index, std::size_t Count) {
  // The Index >= 0 test must come before the cast, since -1 as a size_t would exceed every count
  // and be refused.
  if (Index < -1 || (Index >= 0 && static_cast<std::size_t>(Index) > Count)) throw EMarkupError(u"Index out of range");
}

// At counts all child nodes of Parent, text included, so callers pass an IndexInParent() or
// ChildCount(), not a row or cell index.
Element& CreateChildBefore(Node& Parent, std::size_t At, StringView Tag) {
  Document& doc = *Parent.OwnerDocument();
  Element* e = doc.CreateElement(Tag);
  doc.InsertNode(Parent, At, *e);
  return *e;
}

template <class View>
std::optional<View> ViewOf(Element* E, StringView Tag1, StringView Tag2) {
  if (E == nullptr || !(E->IsTag(Tag1) || E->IsTag(Tag2))) return std::nullopt;
  return View(*E);
}

}  // namespace

// A missing attribute and an empty one both read as an empty string; Flag() tells them apart.
String ElementView::Text(StringView Name) const {
  return e_.RawAttribute(Name).value_or(String());
}
// Presence alone counts: checked="false" is still true.
bool ElementView::Flag(StringView Name) const {
  return e_.RawAttribute(Name).has_value();
}
void ElementView::SetFlag(StringView Name, bool Value) {
  // A flag already in the wanted state is left alone, so its written value stays and the document
  // sees no change.
  if (Value == Flag(Name)) return;
  if (Value) {
    e_.setAttribute(Name, String());
  } else {
    e_.removeAttribute(Name);
  }
}

std::optional<HTMLImgElement> HTMLImgElement::From(Element* E) {
  return ViewOf<HTMLImgElement>(E, u"img", u"img");
}
// Text that is not a whole number also gives 0: "120" reads as 120, "50%" as 0.
Integer HTMLImgElement::width() const {
  return rtl::StrToIntDef(Text(u"width"), 0);
}
Integer HTMLImgElement::height() const {
  return rtl::StrToIntDef(Text(u"height"), 0);
}
Integer HTMLImgElement::vspace() const {
  return rtl::StrToIntDef(Text(u"vspace"), 0);
}
Integer HTMLImgElement::hspace() const {
  return rtl::StrToIntDef(Text(u"hspace"), 0);
}

std::optional<HTMLTable> HTMLTable::From(Element* E) {
  if (E == nullptr || !E->IsTag(u"table")) return std::nullopt;
  return HTMLTable(*E);
}

// Goes two levels deep, to rows right under the table and rows in its sections. The order is that
// of the document, so a foot written before the body has its rows listed first.
std::vector<Element*> HTMLTable::rows() const {
  std::vector<Element*> out;
  const Element& table = Elem();
  for (std::size_t i = 0; i < table.ChildCount(); ++i) {
    Element* e = table.Child(i)->AsElement();
    if (e == nullptr) continue;
    if (e->IsTag(u"tr")) {
      out.push_back(e);
    } else if (IsSection(*e)) {
      for (Element* row : ChildrenTagged(*e, u"tr", u"tr")) out.push_back(row);
    }
  }
  return out;
}

Element* HTMLTable::insertRow(Integer Index) {
  const std::vector<Element*> all = rows();
  RequireInsertIndex(Index, all.size());
  if (!all.empty()) {
    // The new row goes into the section of the row it comes before, or of the last row.
    const bool atEnd = Index < 0 || static_cast<std::size_t>(Index) == all.size();
    // With three rows, -1 and 3 both pick all[2] and insert after it, while 1 picks all[1] and
    // inserts before it.
    Element& neighbour = *all[atEnd ? all.size() - 1 : static_cast<std::size_t>(Index)];
    return &CreateChildBefore(*neighbour.Parent(), neighbour.IndexInParent() + (atEnd ? 1 : 0), u"tr");
  }
  Element& table = Elem();
  // The body and its row are two insertions; the scope joins them into one undo unit. This path
  // also serves a table whose sections are all empty.
  UndoUnitScope scope(*table.OwnerDocument(), String());
  Element& body = CreateChildBefore(table, table.ChildCount(), u"tbody");
  return &CreateChildBefore(body, 0, u"tr");
}

namespace {

Element* FirstChildTagged(const Element& Parent, StringView Tag) {
  std::vector<Element*> found = ChildrenTagged(Parent, Tag, Tag);
  return found.empty() ? nullptr : found.front();
}

// Index of E in Items; -1 when absent.
Integer IndexIn(const std::vector<Element*>& Items, const Element& E) {
  // Compares addresses, so it finds the element itself, not one that looks the same.
  auto it = std::find(Items.begin(), Items.end(), &E);
  return it == Items.end() ? -1 : static_cast<Integer>(it - Items.begin());
}

// A new child before Items[Index], or after the last item for -1 or the count.
Element* InsertAmong(Element& Parent, const std::vector<Element*>& Items, Integer Index, StringView Tag) {
  RequireInsertIndex(Index, Items.size());
  if (Index >= 0 && static_cast<std::size_t>(Index) < Items.size()) {
    return &CreateChildBefore(Parent, Items[static_cast<std::size_t>(Index)]->IndexInParent(), Tag);
  }
  // Goes right after the last item rather than at the parent's end. With children text, td, text,
  // td, text, the last td is child 3, so the new cell becomes child 4, ahead of the trailing text.
  const std::size_t at = Items.empty() ? Parent.ChildCount() : Items.back()->IndexInParent() + 1;
  return &CreateChildBefore(Parent, at, Tag);
}

// Taking null makes the delete methods do nothing when the table lacks that part.
void RemoveIfAny(Element* E) {
  if (E != nullptr) E->OwnerDocument()->RemoveNode(*E);
}

}  // namespace

Element* HTMLTable::caption() const {
  return FirstChildTagged(Elem(), u"caption");
}
Element* HTMLTable::tHead() const {
  return FirstChildTagged(Elem(), u"thead");
}
Element* HTMLTable::tFoot() const {
  return FirstChildTagged(Elem(), u"tfoot");
}
std::vector<Element*> HTMLTable::tBodies() const {
  return ChildrenTagged(Elem(), u"tbody", u"tbody");
}

Element* HTMLTable::createCaption() {
  if (Element* existing = caption()) return existing;
  return &CreateChildBefore(Elem(), 0, u"caption");
}

Element* HTMLTable::createTHead() {
  if (Element* existing = tHead()) return existing;
  std::size_t at = 0;
  const Element& table = Elem();
  // Stops at the first element that is not a caption or column; text on the way is skipped too.
  // For caption, text, tbody it stops at 2, so the head lands right before the body.
  while (at < table.ChildCount()) {
    const Element* e = table.Child(at)->AsElement();
    if (e != nullptr && !e->IsTag(u"caption") && !e->IsTag(u"colgroup") && !e->IsTag(u"col")) break;
    ++at;
  }
  return &CreateChildBefore(Elem(), at, u"thead");
}

Element* HTMLTable::createTFoot() {
  if (Element* existing = tFoot()) return existing;
  return &CreateChildBefore(Elem(), Elem().ChildCount(), u"tfoot");
}

void HTMLTable::deleteCaption() {
  RemoveIfAny(caption());
}
void HTMLTable::deleteTHead() {
  RemoveIfAny(tHead());
}
void HTMLTable::deleteTFoot() {
  RemoveIfAny(tFoot());
}

std::optional<HTMLTableSection> HTMLTableSection::From(Element* E) {
  if (E == nullptr || !IsSection(*E)) return std::nullopt;
  return HTMLTableSection(*E);
}

std::vector<Element*> HTMLTableSection::rows() const {
  return ChildrenTagged(Elem(), u"tr", u"tr");
}

Element* HTMLTableSection::insertRow(Integer Index) {
  return InsertAmong(Elem(), rows(), Index, u"tr");
}

void HTMLTableSection::deleteRow(Integer Index) {
  const std::vector<Element*> all = rows();
  RequireIndex(Index, all.size());
  Elem().OwnerDocument()->RemoveNode(*all[static_cast<std::size_t>(Index)]);
}

// Index runs over the rows of all sections together. Only the row is removed; a section left
// without rows stays.
void HTMLTable::deleteRow(Integer Index) {
  const std::vector<Element*> all = rows();
  RequireIndex(Index, all.size());
  Elem().OwnerDocument()->RemoveNode(*all[static_cast<std::size_t>(Index)]);
}

std::optional<HTMLTableRow> HTMLTableRow::From(Element* E) {
  return ViewOf<HTMLTableRow>(E, u"tr", u"tr");
}

Integer HTMLTableRow::rowIndex() const {
  Node* parent = Elem().Parent();
  Element* section = parent != nullptr ? parent->AsElement() : nullptr;
  // A row may stand right in the table or in a section of it. For a section, its parent is only a
  // candidate, hence the tag check that follows.
  Element* table = section == nullptr                                    ? nullptr
                   : section->IsTag(u"table")                            ? section
                   : IsSection(*section) && section->Parent() != nullptr ? section->Parent()->AsElement()
                                                                         : nullptr;
  if (table == nullptr || !table->IsTag(u"table")) return -1;
  // Counts across sections: after a head of one row, the second row of the body has index 2.
  return IndexIn(HTMLTable(*table).rows(), Elem());
}

// The parent's tag is not checked, so a row right under the table is counted among the table's
// direct rows.
Integer HTMLTableRow::sectionRowIndex() const {
  Node* parent = Elem().Parent();
  Element* section = parent != nullptr ? parent->AsElement() : nullptr;
  if (section == nullptr) return -1;
  return IndexIn(ChildrenTagged(*section, u"tr", u"tr"), Elem());
}

// Counts elements, not columns: a cell with a colspan still takes one index.
std::vector<Element*> HTMLTableRow::cells() const {
  return ChildrenTagged(Elem(), u"td", u"th");
}

// The new cell is a td, even among th cells.
Element* HTMLTableRow::insertCell(Integer Index) {
  return InsertAmong(Elem(), cells(), Index, u"td");
}

void HTMLTableRow::deleteCell(Integer Index) {
  const std::vector<Element*> all = cells();
  RequireIndex(Index, all.size());
  Elem().OwnerDocument()->RemoveNode(*all[static_cast<std::size_t>(Index)]);
}

std::optional<HTMLTableCell> HTMLTableCell::From(Element* E) {
  return ViewOf<HTMLTableCell>(E, u"td", u"th");
}

Integer HTMLTableCell::cellIndex() const {
  Node* parent = Elem().Parent();
  Element* row = parent != nullptr ? parent->AsElement() : nullptr;
  if (row == nullptr || !row->IsTag(u"tr")) return -1;
  return IndexIn(HTMLTableRow(*row).cells(), Elem());
}

std::optional<HTMLCommentElement> HTMLCommentElement::From(browser::Node* N) {
  if (N == nullptr || N->Kind() != NodeKind::Comment) return std::nullopt;
  // The cast relies on the kind check above.
  return HTMLCommentElement(static_cast<CharacterNode&>(*N));
}

String HTMLCommentElement::text() const {
  return u"<!--" + String(n_.Data()) + u"-->";
}

void HTMLCommentElement::setText(StringView Value) {
  StringView data = Value;
  // Each mark is optional and removed on its own: "<!--a-->", "a-->" and "a" all store "a".
  if (data.starts_with(u"<!--")) data.remove_prefix(4);
  if (data.ends_with(u"-->")) data.remove_suffix(3);
  // Replaces the whole content in one splice, from 0 to the old length.
  n_.OwnerDocument()->SpliceText(n_, 0, n_.Data().size(), data);
}

std::optional<HTMLInputElement> HTMLInputElement::From(Element* E) {
  return ViewOf<HTMLInputElement>(E, u"input", u"input");
}

// An empty attribute also gives "text"; an unknown type is returned as written, in lower case.
String HTMLInputElement::type() const {
  const String t = rtl::LowerCase(Text(u"type"));
  return t.empty() ? String(u"text") : t;
}

void HTMLInputElement::setAlign(StringView Value) {
  Elem().setAttribute(u"align", Value);
}

bool IsControlElement(const Element& E) {
  for (const char16_t* tag : {u"input", u"img", u"table", u"button", u"select", u"textarea", u"object", u"iframe",
                              u"hr", u"embed", u"marquee", u"applet"}) {
    if (E.IsTag(tag)) return true;
  }
  return false;
}

// A value that is not a number gives 0 too, so 0 does not show whether the attribute is there.
Integer TabIndex(const Element& E) {
  return rtl::StrToIntDef(E.RawAttribute(u"tabindex").value_or(String()), 0);
}

std::unique_ptr<HTMLControlRange> HTMLControlRange::Create(Element& Body) {
  if (!Body.IsTag(u"body")) throw EMarkupError(u"Only the body makes control ranges");
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<HTMLControlRange>(new HTMLControlRange(*Body.OwnerDocument()));
}

// Besides the controls, every element inside the body that lays out its own
// box (an absolutely positioned div, a table cell) can be selected as an object.
void HTMLControlRange::add(Element& E) {
  if (E.OwnerDocument() != &doc_ || !GetIsEditableElement(E, {efSelectableControl}))
    throw EMarkupError(u"The element cannot be selected as an object");
  // The range does not own the elements, and one added twice is listed twice.
  items_.push_back(&E);
}

void HTMLControlRange::select() {
  doc_.SelectControls(items_);
}

}  // namespace browser
