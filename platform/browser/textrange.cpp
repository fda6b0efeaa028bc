/*
 * Holds a stretch of a document as two markup pointers, set from an element's content, the current
 * selection or the caret. Collapsing moves one pointer onto the other, and selecting hands both to
 * the document's selection services. Reading the text walks the tree from start to end with a
 * third pointer, so the range itself stays put.
 */
#include "platform/browser/textrange.h"

#include "platform/browser/selection.h"

namespace browser {

HTMLTxtRange::HTMLTxtRange(Document& Doc) : doc_(Doc), start_(Doc), end_(Doc) {
  // Text inserted exactly at the end pushes a right-gravity pointer along, so the range grows to
  // take it in.
  end_.SetGravity(Gravity::Right);
}

std::unique_ptr<HTMLTxtRange> HTMLTxtRange::Create(Element& Body) {
  if (!Body.IsTag(u"body") || Body.Parent() == nullptr) throw EMarkupError(u"Only the body makes text ranges");
  std::unique_ptr<HTMLTxtRange> range(new HTMLTxtRange(*Body.OwnerDocument()));
  range->moveToElementText(Body);
  return range;
}

std::unique_ptr<HTMLTxtRange> HTMLTxtRange::FromSelection(Document& Doc) {
  SelectionServices& selection = Doc.Selection();
  if (selection.GetSelectionType() == SelectionType::Control) return nullptr;
  std::unique_ptr<HTMLTxtRange> range(new HTMLTxtRange(Doc));
  if (selection.SegmentCount() > 0) {
    selection.GetSegment(0, range->start_, range->end_);
  } else {
    range->start_.MoveToPointer(Doc.Caret());
    range->end_.MoveToPointer(Doc.Caret());
  }
  return range;
}

void HTMLTxtRange::moveToElementText(Element& E) {
  start_.MoveAdjacentToElement(E, Adjacency::AfterBegin);
  end_.MoveAdjacentToElement(E, Adjacency::BeforeEnd);
}

void HTMLTxtRange::collapse(bool Start) {
  if (Start) {
    end_.MoveToPointer(start_);
  } else {
    start_.MoveToPointer(end_);
  }
}

void HTMLTxtRange::select() {
  SelectionServices& selection = doc_.Selection();
  selection.SetSelectionType(IsEmpty() ? SelectionType::Caret : SelectionType::Text, nullptr);
  selection.AddSegment(start_, end_);
}

String HTMLTxtRange::text() const {
  String out;
  MarkupPointer at(doc_);
  at.MoveToPointer(start_);
  // A start inside a text node has no child slots to walk, so its tail is cut out first: offsets 2
  // and 5 in one node give the 3 units from 2.
  if (at.Container()->Kind() == NodeKind::Text) {
    auto& t = static_cast<CharacterNode&>(*at.Container());
    const bool ends = end_.Container() == &t;
    out += StringView(t.Data()).substr(at.Offset(), (ends ? end_.Offset() : t.Data().size()) - at.Offset());
    if (ends) return out;
    at.MoveTo(*t.Parent(), t.IndexInParent() + 1);
  }
  while (at.Compare(end_) < 0) {
    Node& c = *at.Container();
    const std::size_t o = at.Offset();
    // Past the last child, the walk climbs to the slot after this container in its parent.
    if (o == c.ChildCount()) {
      at.MoveTo(*c.Parent(), c.IndexInParent() + 1);
      continue;
    }
    Node& child = *c.Child(o);
    if (child.Kind() == NodeKind::Text) {
      auto& t = static_cast<CharacterNode&>(child);
      // The end lies inside this node, so only the units before its offset belong to the range.
      if (end_.Container() == &t) return out += StringView(t.Data()).substr(0, end_.Offset());
      out += t.Data();
    } else if (Element* e = child.AsElement()) {
      if (e->IsTag(u"br")) out += u"\r\n";
      at.MoveTo(*e, 0);
      continue;
    }
    at.MoveTo(c, o + 1);
  }
  return out;
}

}  // namespace browser
