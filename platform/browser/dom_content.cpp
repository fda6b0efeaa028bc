// The content of elements as text and markup, and the element collections.
#include <algorithm>

#include "platform/browser/dom.h"
#include "platform/browser/serialize.h"

namespace browser {

namespace {

bool IsOneTagOf(const Element& E, std::initializer_list<const char16_t*> Tags) {
  return std::any_of(Tags.begin(), Tags.end(), [&](const char16_t* t) { return E.IsTag(t); });
}

// Parts of a table take new content only through the table's own calls.
bool IsTablePart(const Element& E) {
  return IsOneTagOf(E, {u"td", u"th", u"tr", u"thead", u"tbody", u"tfoot", u"caption", u"col", u"colgroup"});
}

// Both setInnerText and SetInnerHTML call this before they remove the old children, so a refused
// element keeps its content.
void RequireContentSettable(const Element& E) {
  if (E.IsVoid() || IsTablePart(E)) throw EMarkupError(u"The element does not take new content");
}

// Every element under Root in document order, those that Keep accepts.
template <class Keep>
std::vector<Element*> ElementsUnder(const Node& Root, Keep keep) {
  std::vector<Element*> out;
  std::vector<const Node*> pending;
  // Children go on the stack last to first, so the first is popped first. With children A (holding
  // B) and C, A is popped, B goes on top of C, and the result is A, B, C. Root itself is not put
  // to Keep.
  for (std::size_t i = Root.ChildCount(); i-- > 0;) pending.push_back(Root.Child(i));
  while (!pending.empty()) {
    const Node* n = pending.back();
    pending.pop_back();
    if (n->Kind() != NodeKind::Element) continue;
    auto* e = const_cast<Element*>(n->AsElement());
    // Keep decides only about the element itself: the children of a rejected one are still
    // visited.
    if (keep(*e)) out.push_back(e);
    for (std::size_t i = n->ChildCount(); i-- > 0;) pending.push_back(n->Child(i));
  }
  return out;
}

std::vector<Element*> ElementsTagged(const Node& Root, StringView Name) {
  // Only the exact name "*" means every element; other names go through IsTag.
  if (Name == u"*") return ElementsUnder(Root, [](const Element&) { return true; });
  return ElementsUnder(Root, [&](const Element& e) { return e.IsTag(Name); });
}

}  // namespace

// Line runs once more than Break, with an empty view where nothing stands between breaks.
// "a\r\nb\n" gives a, break, b, break, empty; an empty Text gives one empty line and no break.
void SplitLines(StringView Text, const std::function<void(StringView)>& Line, const std::function<void()>& Break) {
  std::size_t from = 0;
  for (;;) {
    std::size_t end = Text.find_first_of(u"\r\n", from);
    Line(Text.substr(from, end == StringView::npos ? StringView::npos : end - from));
    if (end == StringView::npos) return;
    // CR LF is one break, so end moves on to the LF. LF CR stays two breaks with an empty line
    // between them.
    if (Text[end] == u'\r' && end + 1 < Text.size() && Text[end + 1] == u'\n') ++end;
    Break();
    from = end + 1;
  }
}

String Element::innerText() const {
  String out;
  std::vector<const Node*> pending;
  for (std::size_t i = ChildCount(); i-- > 0;) pending.push_back(Child(i));
  while (!pending.empty()) {
    const Node* n = pending.back();
    pending.pop_back();
    if (n->Kind() == NodeKind::Text) {
      out += static_cast<const CharacterNode*>(n)->Data();
    } else if (const Element* e = n->AsElement()) {
      if (e->IsTag(u"br")) out += u"\r\n";
      // Leaving out the children here keeps script and style source out of the text; the element's
      // own siblings are already on the stack.
      if (IsOneTagOf(*e, {u"script", u"style"})) continue;
      for (std::size_t i = e->ChildCount(); i-- > 0;) pending.push_back(e->Child(i));
    }
  }
  return out;
}

void Element::setInnerText(StringView Text) {
  RequireContentSettable(*this);
  Document& doc = *OwnerDocument();
  UndoUnitScope scope(doc, String());
  while (ChildCount() > 0) doc.RemoveNode(*Child(ChildCount() - 1));
  // Each line break becomes a <br>.
  SplitLines(
      Text,
      [&](StringView Line) {
        // An empty line makes no text node, only its break remains: "a\n\nb" becomes a, br, br, b.
        // An empty Text leaves the element without children.
        if (!Line.empty()) doc.InsertNode(*this, ChildCount(), *doc.CreateTextNode(Line));
      },
      [&] { doc.InsertNode(*this, ChildCount(), *doc.CreateElement(u"br")); });
}

String Element::innerHTML() const {
  return InnerHTML(*this);
}

String Element::outerHTML() const {
  return OuterHTML(*this);
}

void Element::setInnerHTML(StringView Html) {
  OwnerDocument()->SetInnerHTML(*this, Html);
}

void Element::setOuterHTML(StringView Html) {
  OwnerDocument()->SetOuterHTML(*this, Html);
}

// Direct children only, text nodes left out; all() goes to every depth.
std::vector<Element*> Element::children() const {
  std::vector<Element*> out;
  for (std::size_t i = 0; i < ChildCount(); ++i) {
    if (Element* e = Child(i)->AsElement()) out.push_back(e);
  }
  return out;
}

std::vector<Element*> Element::all() const {
  return ElementsTagged(*this, u"*");
}

std::vector<Element*> Element::getElementsByTagName(StringView Name) const {
  return ElementsTagged(*this, Name);
}

std::vector<Element*> Document::all() const {
  return ElementsTagged(*this, u"*");
}

std::vector<Element*> Document::getElementsByTagName(StringView Name) const {
  return ElementsTagged(*this, Name);
}

void Document::SetInnerHTML(Element& E, StringView Html) {
  RequireContentSettable(E);
  // Parsing comes before the first removal, so markup that makes it throw does not cost the
  // element its children.
  const std::vector<Node*> nodes = ParseFragment(E, Html);
  UndoUnitScope scope(*this, String());
  while (E.ChildCount() > 0) RemoveNode(*E.Child(E.ChildCount() - 1));
  for (Node* n : nodes) InsertNode(E, E.ChildCount(), *n);
}

void Document::SetOuterHTML(Element& E, StringView Html) {
  // The parent of the outermost element is not an element, so AsElement gives null and the call is
  // refused.
  Element* parent = E.Parent() != nullptr ? E.Parent()->AsElement() : nullptr;
  if (parent == nullptr || IsTablePart(E) || IsOneTagOf(E, {u"html", u"head", u"body"})) {
    throw EMarkupError(u"The element cannot be replaced by markup");
  }
  UndoUnitScope scope(*this, String());
  // The index must be read while E is still in its parent. With E at 2 and two new nodes, these go
  // to 2 and 3, and the sibling that followed E ends up at 4. Markup without nodes just removes E.
  std::size_t at = E.IndexInParent();
  // The parent is the context for parsing, not E, because the new nodes become the parent's
  // children.
  const std::vector<Node*> nodes = ParseFragment(*parent, Html);
  RemoveNode(E);
  for (Node* n : nodes) InsertNode(*parent, at++, *n);
}

}  // namespace browser
