// Markup parsed apart from the page, and content moved between places.
#include "platform/browser/markup.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/rtl/utf8.h"

namespace browser {

// ParseFragment leaves its nodes without a parent and owned by detached_; here ownership passes to
// the new container, in order.
Element* Document::ParseIntoContainer(const Element& Context, StringView Html) {
  const std::vector<Node*> nodes = ParseFragment(Context, Html);
  Element* container = CreateElement(Context.TagName());
  for (Node* n : nodes) {
    auto it = detached_.find(n);
    // The owner is moved out before the entry is erased, or erasing would destroy the node.
    std::unique_ptr<Node> owned = std::move(it->second);
    detached_.erase(it);
    owned->parent_ = container;
    container->children_.Append(*this, std::move(owned));
  }
  return container;
}

void Document::SplitTextAt(CharacterNode& TextNode, std::size_t Offset) {
  if (TextNode.parent_ == nullptr) throw EMarkupError(u"The text is not in a container");
  UndoUnitScope scope(*this, String());
  if (Offset > 0 && Offset < TextNode.Data().size()) SplitText(TextNode, Offset);
  Node& parent = *TextNode.parent_;
  // TextNode keeps the front part. With it at index 4, offset 0 gives place 4, and an offset
  // inside or at the end gives 5.
  const std::size_t index = TextNode.IndexInParent() + (Offset > 0 ? 1 : 0);
  for (MarkupPointer* p : pointers_) {
    if (p->container_ == &TextNode && p->offset_ == Offset) {
      p->container_ = &parent;
      p->offset_ = index;
    }
  }
}

Element& MarkupServices::ParseString(StringView Html, MarkupPointer& Start, MarkupPointer& Finish) {
  // Only lends its tag name and namespace to the parser; it never enters a tree.
  const Element context(&doc_, u"body");
  Element& container = *doc_.ParseIntoContainer(context, Html);
  Start.MoveTo(container, 0);
  Finish.MoveTo(container, container.ChildCount());
  return container;
}

Element& MarkupServices::ParseGlobal(std::string_view Block, MarkupPointer& Start, MarkupPointer& Finish) {
  // The fragment is cut out while the block is still UTF-8, because the header's offsets count
  // bytes.
  return ParseString(rtl::Utf8ToString(pantil::HTMLFormatFragment(Block)), Start, Finish);
}

void MarkupServices::Move(MarkupPointer& Start, MarkupPointer& Finish, MarkupPointer& Target) {
  Target.RequirePositioned();
  UndoUnitScope scope(doc_, String());
  SplitAt(Start);
  SplitAt(Finish);
  if (Start.Container() != Finish.Container() || Start.Offset() > Finish.Offset()) {
    throw EMarkupError(u"The content to move must lie in one container");
  }
  Node& from = *Start.Container();
  const auto moving = [&](std::size_t Index) { return Index >= Start.Offset() && Index < Finish.Offset(); };
  // Both ends of the range are allowed targets: for content from 2 to 5, places 3 and 4 are
  // refused, 2 and 5 are not. The loop below climbs from the target to catch one deeper within a
  // moving node.
  bool inside = Target.Container() == &from && moving(Target.Offset()) && Target.Offset() > Start.Offset();
  for (Node* n = Target.Container(); n->Parent() != nullptr && !inside; n = n->Parent()) {
    inside = n->Parent() == &from && moving(n->IndexInParent());
  }
  if (inside) throw EMarkupError(u"Content cannot be moved into itself");
  std::vector<Node*> nodes;
  // Collected before the target is split, as that may add a node to the same container and shift
  // the indices.
  for (std::size_t i = Start.Offset(); i < Finish.Offset(); ++i) nodes.push_back(from.Child(i));
  SplitAt(Target);
  // A pointer of right gravity stays behind each node moved in, so they
  // arrive in order.
  MarkupPointer at(doc_);
  at.MoveToPointer(Target);
  at.SetGravity(Gravity::Right);
  if (at.Container() != &from) {
    doc_.MoveNodes(from, Start.Offset(), nodes.size(), *at.Container(), at.Offset());
    return;
  }
  // Within one container each move shifts the indices, so the nodes go one at a time by address.
  for (Node* n : nodes) doc_.MoveNode(*n, *at.Container(), at.Offset());
}

}  // namespace browser
