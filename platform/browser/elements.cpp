#include "platform/browser/elements.h"

#include "platform/rtl/sysutils.h"

namespace browser {

namespace {

bool IsSection(const Element& E) {
  return E.IsTag(u"thead") || E.IsTag(u"tbody") || E.IsTag(u"tfoot");
}

std::vector<Element*> ChildrenTagged(const Node& Parent, StringView Tag1, StringView Tag2) {
  std::vector<Element*> out;
  for (std::size_t i = 0; i < Parent.ChildCount(); ++i) {
    Element* e = Parent.Child(i)->AsElement();
    if (e != nullptr && (e->IsTag(Tag1) || e->IsTag(Tag2))) out.push_back(e);
  }
  return out;
}

void RequireIndex(Integer Index, std::size_t Count) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= Count) throw EMarkupError(u"Index out of range");
}

// Index -1 or Count: the end.
void RequireInsertIndex(Integer Index, std::size_t Count) {
  if (Index < -1 || (Index >= 0 && static_cast<std::size_t>(Index) > Count)) throw EMarkupError(u"Index out of range");
}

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

String HTMLStyle::cssText() const {
  return e_.RawAttribute(u"style").value_or(String());
}
void HTMLStyle::setCssText(StringView Value) {
  if (Value.empty()) {
    e_.removeAttribute(u"style");
  } else {
    e_.setAttribute(u"style", Value);
  }
}

String ElementView::Text(StringView Name) const {
  return e_.RawAttribute(Name).value_or(String());
}
bool ElementView::Flag(StringView Name) const {
  return e_.RawAttribute(Name).has_value();
}
void ElementView::SetFlag(StringView Name, bool Value) {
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
  if (Index >= 0 && static_cast<std::size_t>(Index) < all.size()) {
    Element& before = *all[static_cast<std::size_t>(Index)];
    return &CreateChildBefore(*before.Parent(), before.IndexInParent(), u"tr");
  }
  if (!all.empty()) {
    Element& last = *all.back();
    return &CreateChildBefore(*last.Parent(), last.IndexInParent() + 1, u"tr");
  }
  Element& table = Elem();
  UndoUnitScope scope(*table.OwnerDocument(), String());
  Element& body = CreateChildBefore(table, table.ChildCount(), u"tbody");
  return &CreateChildBefore(body, 0, u"tr");
}

void HTMLTable::deleteRow(Integer Index) {
  const std::vector<Element*> all = rows();
  RequireIndex(Index, all.size());
  Elem().OwnerDocument()->RemoveNode(*all[static_cast<std::size_t>(Index)]);
}

std::optional<HTMLTableRow> HTMLTableRow::From(Element* E) {
  return ViewOf<HTMLTableRow>(E, u"tr", u"tr");
}

std::vector<Element*> HTMLTableRow::cells() const {
  return ChildrenTagged(Elem(), u"td", u"th");
}

Element* HTMLTableRow::insertCell(Integer Index) {
  const std::vector<Element*> all = cells();
  RequireInsertIndex(Index, all.size());
  if (Index >= 0 && static_cast<std::size_t>(Index) < all.size()) {
    return &CreateChildBefore(Elem(), all[static_cast<std::size_t>(Index)]->IndexInParent(), u"td");
  }
  const std::size_t at = all.empty() ? Elem().ChildCount() : all.back()->IndexInParent() + 1;
  return &CreateChildBefore(Elem(), at, u"td");
}

void HTMLTableRow::deleteCell(Integer Index) {
  const std::vector<Element*> all = cells();
  RequireIndex(Index, all.size());
  Elem().OwnerDocument()->RemoveNode(*all[static_cast<std::size_t>(Index)]);
}

std::optional<HTMLTableCell> HTMLTableCell::From(Element* E) {
  return ViewOf<HTMLTableCell>(E, u"td", u"th");
}

std::optional<HTMLInputElement> HTMLInputElement::From(Element* E) {
  return ViewOf<HTMLInputElement>(E, u"input", u"input");
}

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

Integer TabIndex(const Element& E) {
  return rtl::StrToIntDef(E.RawAttribute(u"tabindex").value_or(String()), 0);
}

std::unique_ptr<HTMLControlRange> HTMLControlRange::Create(Element& Body) {
  if (!Body.IsTag(u"body")) throw EMarkupError(u"Only the body makes control ranges");
  return std::unique_ptr<HTMLControlRange>(new HTMLControlRange(*Body.OwnerDocument()));
}

void HTMLControlRange::add(Element& E) {
  if (E.OwnerDocument() != &doc_ || !IsControlElement(E))
    throw EMarkupError(u"The element cannot be selected as an object");
  items_.push_back(&E);
}

void HTMLControlRange::select() {
  doc_.SelectControls(items_);
}

}  // namespace browser
