/*
 * Keeps places in the document tree and carries out the edits made between them. A place is a
 * container node with an offset, and a pointer enters itself in its document's list so that
 * changes to the tree can adjust it. Moves go through one checked setter, and comparison turns
 * places into index paths from the root. The editing services cut or split text until their places
 * stand between nodes where that is needed, then hand the work to the document's own operations,
 * with edits of several steps held in one undo scope.
 */
#include "platform/browser/markup.h"

#include <gumbo.h>

#include <algorithm>

#include "platform/rtl/utf8.h"

namespace browser {

namespace {

// The highest offset a place in N may have: characters for a text node, children for other nodes.
std::size_t ContentSize(const Node& N) {
  if (N.Kind() == NodeKind::Text) return static_cast<const CharacterNode&>(N).Data().size();
  return N.ChildCount();
}

// The child indices from the document down to N.
std::vector<std::size_t> PathOf(const Node* N) {
  std::vector<std::size_t> path;
  // The walk goes upward, so the indices come innermost first: the second child of the root's
  // first child gives {1, 0}, turned round to {0, 1}.
  for (; N->Parent() != nullptr; N = N->Parent()) path.push_back(N->IndexInParent());
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

MarkupPointer::MarkupPointer(Document& Doc) : doc_(&Doc) {
  Doc.pointers_.push_back(this);
}

MarkupPointer::~MarkupPointer() {
  // The list holds bare addresses, so a pointer must leave it before it dies. With doc_ null there
  // is no list to leave.
  if (doc_ != nullptr) std::erase(doc_->pointers_, this);
}

void MarkupPointer::RequirePositioned() const {
  if (container_ == nullptr || doc_ == nullptr) throw EMarkupError(u"The markup pointer is not positioned");
}

void MarkupPointer::MoveTo(Node& Container, std::size_t Offset) {
  // An offset equal to the size is valid, the place after the last content: a text of 3 characters
  // takes 0 to 3. Comments and document types cannot hold a place.
  if (doc_ == nullptr || Container.OwnerDocument() != doc_ || Offset > ContentSize(Container) ||
      (Container.Kind() != NodeKind::Text && Container.Kind() != NodeKind::Element &&
       Container.Kind() != NodeKind::Document)) {
    throw EMarkupError(u"The markup pointer cannot be placed there");
  }
  // Compared before the fields are overwritten, so that the caret reports a selection change only
  // when its place really differs.
  const bool moved = container_ != &Container || offset_ != Offset;
  container_ = &Container;
  offset_ = Offset;
  if (moved && this == doc_->caret_.get()) doc_->SelectionChanged();
}

void MarkupPointer::MoveToPointer(const MarkupPointer& Other) {
  Other.RequirePositioned();
  // Going through MoveTo refuses a place in another document. Gravity is not copied.
  MoveTo(*Other.container_, Other.offset_);
}

void MarkupPointer::MoveAdjacentToElement(Element& E, Adjacency Where) {
  switch (Where) {
    case Adjacency::AfterBegin:
      MoveTo(E, 0);
      return;
    case Adjacency::BeforeEnd:
      MoveTo(E, E.ChildCount());
      return;
    case Adjacency::BeforeBegin:
    case Adjacency::AfterEnd:
      if (E.Parent() == nullptr) throw EMarkupError(u"The element is not in the document");
      // For an element at index 2 of its parent, BeforeBegin gives offset 2 and AfterEnd gives 3.
      MoveTo(*E.Parent(), E.IndexInParent() + (Where == Adjacency::AfterEnd ? 1 : 0));
      return;
  }
}

bool MarkupPointer::MoveUnit(MoveUnitAction Action) {
  RequirePositioned();
  const bool forward = Action == MoveUnitAction::NextChar;
  // The search runs on copies, so the pointer itself stays put when no character is found.
  Node* c = container_;
  std::size_t o = offset_;
  for (;;) {
    if (c->Kind() == NodeKind::Text) {
      if (forward ? o < ContentSize(*c) : o > 0) {
        MoveTo(*c, forward ? o + 1 : o - 1);
        return true;
      }
    } else if (forward ? o < c->ChildCount() : o > 0) {
      Node* child = c->Child(forward ? o : o - 1);
      if (child->Kind() == NodeKind::Text || child->Kind() == NodeKind::Element) {
        c = child;
        // A child is entered at its near end: offset 0 going forward, its full size going back.
        o = forward ? 0 : ContentSize(*child);
      } else {
        // Comments and other nodes without page text are stepped over, not entered.
        o = forward ? o + 1 : o - 1;
      }
      continue;
    }
    if (c->Parent() == nullptr) return false;
    // Leaves the container on the far side. The offset must be taken before c becomes the parent.
    // From after "a" in <p>a</p><p>b</p>, one forward call climbs out of the first p, enters the
    // second and stops after "b".
    o = c->IndexInParent() + (forward ? 1 : 0);
    c = c->Parent();
  }
}

// Gravity and the entry in the document's list stay, so the pointer can be placed again.
void MarkupPointer::Unposition() {
  container_ = nullptr;
  offset_ = 0;
}

Element* MarkupPointer::CurrentScope() const {
  for (Node* n = container_; n != nullptr; n = n->Parent()) {
    if (Element* e = n->AsElement()) return e;
  }
  return nullptr;
}

namespace {

PointerContext Beside(Node* C, std::size_t O, bool Right) {
  // A place at the edge of a text node is the place beside it.
  if (C->Kind() == NodeKind::Text && C->Parent() != nullptr && (O == 0 || O == ContentSize(*C))) {
    // For a text of 3 characters at index 2, offset 0 becomes place 2 of the parent and offset 3
    // becomes place 3. An empty text node counts as the place before it.
    O = C->IndexInParent() + (O == 0 ? 0 : 1);
    C = C->Parent();
  }
  if (C->Kind() == NodeKind::Text) return {MarkupContext::Text, nullptr};
  if (Right ? O < C->ChildCount() : O > 0) {
    Node* n = C->Child(Right ? O : O - 1);
    if (n->Kind() == NodeKind::Text) return {MarkupContext::Text, nullptr};
    Element* e = n->AsElement();
    if (e == nullptr) return {MarkupContext::NoScope, nullptr};
    return {e->IsVoid() ? MarkupContext::NoScope : MarkupContext::EnterScope, e};
  }
  // No sibling on that side, so the next tag is the container's own; the document has none and
  // gives None.
  Element* e = C->AsElement();
  return e != nullptr ? PointerContext{MarkupContext::ExitScope, e} : PointerContext{MarkupContext::None, nullptr};
}

}  // namespace

PointerContext MarkupPointer::Left() const {
  RequirePositioned();
  return Beside(container_, offset_, false);
}

PointerContext MarkupPointer::Right() const {
  RequirePositioned();
  return Beside(container_, offset_, true);
}

int MarkupPointer::Compare(const MarkupPointer& Other) const {
  RequirePositioned();
  Other.RequirePositioned();
  std::vector<std::size_t> a = PathOf(container_);
  std::vector<std::size_t> b = PathOf(Other.container_);
  a.push_back(offset_);
  b.push_back(Other.offset_);
  // Paths compare index by index, and a path that is the start of another comes first: {0, 1}
  // stands before child 1 and so before {0, 1, 0} inside it. The root is not part of the path, so
  // the result has meaning only within one tree.
  return a < b ? -1 : (b < a ? 1 : 0);
}

TagId MarkupServices::GetTagIDForName(StringView Name) const {
  const std::string name = rtl::StringToUtf8(Name);
  const GumboTag tag = gumbo_tagn_enum(name.data(), static_cast<unsigned>(name.size()));
  if (tag == GUMBO_TAG_UNKNOWN) throw EMarkupError(u"Unknown tag: " + String(Name));
  return static_cast<TagId>(tag);
}

Element* MarkupServices::CreateElement(TagId Tag, StringView AttributesText) {
  // Checked before the cast, because gumbo looks the name up by this number.
  if (Tag < 0 || Tag >= static_cast<TagId>(GUMBO_TAG_UNKNOWN)) throw EMarkupError(u"Unknown tag identifier");
  Element* e = doc_.CreateElement(rtl::Utf8ToString(gumbo_normalized_tagname(static_cast<GumboTag>(Tag))));
  doc_.SetAttributesFromText(*e, AttributesText);
  return e;
}

std::unique_ptr<MarkupPointer> MarkupServices::CreateMarkupPointer() {
  return std::make_unique<MarkupPointer>(doc_);
}

// Start and Finish are read again by callers afterwards, since a split changes both container and
// offset of a place in text.
void MarkupServices::SplitAt(MarkupPointer& Where) {
  Where.RequirePositioned();
  if (Where.Container()->Kind() == NodeKind::Text) {
    doc_.SplitTextAt(static_cast<CharacterNode&>(*Where.Container()), Where.Offset());
  }
}

void MarkupServices::InsertElement(Element& E, MarkupPointer& Start, MarkupPointer& Finish) {
  // Opened before the splits so that they are undone together with the insertion.
  UndoUnitScope scope(doc_, String());
  SplitAt(Start);
  SplitAt(Finish);
  if (Start.Container() != Finish.Container() || Start.Offset() > Finish.Offset()) {
    throw EMarkupError(u"The element cannot enclose that content");
  }
  Node& parent = *Start.Container();
  const std::size_t at = Start.Offset();
  const std::size_t count = Finish.Offset() - at;
  doc_.InsertNode(parent, at, E);
  // E now stands at index at, so the next node to enclose is at + 1 each time, as every move
  // closes the gap. With at 1 and count 2, index 2 is taken twice.
  for (std::size_t i = 0; i < count; ++i) doc_.MoveNode(*parent.Child(at + 1), E, E.ChildCount());
}

void MarkupServices::RemoveElement(Element& E) {
  if (E.Parent() == nullptr) throw EMarkupError(u"The element is not in the document");
  UndoUnitScope scope(doc_, String());
  Node& parent = *E.Parent();
  const std::size_t index = E.IndexInParent();
  // The children go in right behind E and close up when E leaves: with E at 2 and three children,
  // they land at 3 to 5 and end at 2 to 4.
  doc_.MoveNodes(E, 0, E.ChildCount(), parent, index + 1);
  doc_.RemoveNode(E);
}

void MarkupServices::Remove(MarkupPointer& Start, MarkupPointer& Finish) {
  Start.RequirePositioned();
  Finish.RequirePositioned();
  if (RootOf(*Start.Container()) != RootOf(*Finish.Container())) {
    throw EMarkupError(u"The places are not in one tree");
  }
  // Working copies in document order, so the caller may give the two places either way round.
  MarkupPointer from(doc_);
  MarkupPointer to(doc_);
  const bool ordered = Start.Compare(Finish) <= 0;
  from.MoveToPointer(ordered ? Start : Finish);
  to.MoveToPointer(ordered ? Finish : Start);
  to.SetGravity(Gravity::Right);
  UndoUnitScope scope(doc_, String());
  if (from.Container() == to.Container() && from.Container()->Kind() == NodeKind::Text) {
    doc_.SpliceText(static_cast<CharacterNode&>(*from.Container()), from.Offset(), to.Offset() - from.Offset(),
                    String());
    return;
  }
  // Cuts the part of the far text before the place, then steps out in front of what remains. With
  // the near text handled likewise below, "abcd" from 1 and "wxyz" up to 3 leave "a" and "z", and
  // only whole nodes are left between.
  if (to.Container()->Kind() == NodeKind::Text) {
    auto& text = static_cast<CharacterNode&>(*to.Container());
    doc_.SpliceText(text, 0, to.Offset(), String());
    to.MoveTo(*text.Parent(), text.IndexInParent());
  }
  if (from.Container()->Kind() == NodeKind::Text) {
    auto& text = static_cast<CharacterNode&>(*from.Container());
    doc_.SpliceText(text, from.Offset(), text.Data().size() - from.Offset(), String());
    from.MoveTo(*text.Parent(), text.IndexInParent() + 1);
  }
  // Walk from one place to the other, taking out every node that lies wholly
  // between them and entering those that hold the far end.
  MarkupPointer after(doc_);
  while (from.Compare(to) < 0) {
    Node& c = *from.Container();
    const std::size_t o = from.Offset();
    if (o < c.ChildCount()) {
      Node& child = *c.Child(o);
      after.MoveTo(c, o + 1);
      // The child lies wholly inside when the place behind it is not past the end. Removing it
      // brings the next sibling to the same offset, so from need not advance; to follows the
      // removal as a registered pointer. A child reaching past the end holds it and is entered,
      // which keeps its tags.
      if (after.Compare(to) <= 0) {
        doc_.RemoveNode(child);
      } else {
        from.MoveTo(child, 0);
      }
    } else {
      // This container is used up; go on behind it in the parent, leaving the element itself in
      // place.
      from.MoveTo(*c.Parent(), c.IndexInParent() + 1);
    }
  }
}

void MarkupServices::InsertText(StringView Text, MarkupPointer& Where) {
  Where.RequirePositioned();
  // Tested after the position check, so an unpositioned pointer throws even for empty text.
  if (Text.empty()) return;
  Node& c = *Where.Container();
  if (c.Kind() == NodeKind::Text) {
    doc_.SpliceText(static_cast<CharacterNode&>(c), Where.Offset(), 0, Text);
  } else {
    // Between nodes the text becomes a node of its own, even beside another text node.
    doc_.InsertNode(c, Where.Offset(), *doc_.CreateTextNode(Text));
  }
}

}  // namespace browser
