// Markup parsed apart from the page, and content moved between places.
#include <charconv>
#include <optional>

#include "platform/browser/markup.h"
#include "platform/rtl/utf8.h"

namespace browser {

Element* Document::ParseIntoContainer(const Element& Context, StringView Html) {
  const std::vector<Node*> nodes = ParseFragment(Context, Html);
  Element* container = CreateElement(Context.TagName());
  for (Node* n : nodes) {
    auto it = detached_.find(n);
    std::unique_ptr<Node> owned = std::move(it->second);
    detached_.erase(it);
    owned->parent_ = container;
    owned->index_ = container->children_.size();
    container->children_.push_back(std::move(owned));
  }
  return container;
}

void Document::SplitTextAt(CharacterNode& TextNode, std::size_t Offset) {
  if (TextNode.parent_ == nullptr) throw EMarkupError(u"The text is not in a container");
  UndoUnitScope scope(*this, String());
  if (Offset > 0 && Offset < TextNode.data_.size()) SplitText(TextNode, Offset);
  Node& parent = *TextNode.parent_;
  const std::size_t index = TextNode.IndexInParent() + (Offset > 0 ? 1 : 0);
  for (MarkupPointer* p : pointers_) {
    if (p->container_ == &TextNode && p->offset_ == Offset) {
      p->container_ = &parent;
      p->offset_ = index;
    }
  }
}

Element& MarkupServices::ParseString(StringView Html, MarkupPointer& Start, MarkupPointer& Finish) {
  const Element context(&doc_, u"body");
  Element& container = *doc_.ParseIntoContainer(context, Html);
  Start.MoveTo(container, 0);
  Finish.MoveTo(container, container.ChildCount());
  return container;
}

namespace {

// The value of a header line "Name:digits" of an "HTML Format" block.
std::optional<std::size_t> HeaderOffset(std::string_view Header, std::string_view Name) {
  std::size_t at = 0;
  while (at < Header.size()) {
    std::size_t end = Header.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = Header.size();
    const std::string_view line = Header.substr(at, end - at);
    if (line.size() > Name.size() && line.starts_with(Name) && line[Name.size()] == ':') {
      const std::string_view digits = line.substr(Name.size() + 1);
      std::size_t value = 0;
      const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (ec == std::errc() && ptr == digits.data() + digits.size()) return value;
      return std::nullopt;
    }
    at = end + 1;
  }
  return std::nullopt;
}

// The part of the block the header names by two offsets, when both lie in it
// in order.
std::optional<std::string_view> HeaderPart(std::string_view Block, std::string_view Header, std::string_view From,
                                           std::string_view To) {
  const auto from = HeaderOffset(Header, From);
  const auto to = HeaderOffset(Header, To);
  if (!from || !to || *from > *to || *to > Block.size()) return std::nullopt;
  return Block.substr(*from, *to - *from);
}

std::string_view ClipboardHtml(std::string_view Block) {
  Block = Block.substr(0, Block.find('\0'));
  if (!Block.starts_with("Version:")) return Block;
  const std::string_view header = Block.substr(0, Block.find('<'));
  if (auto fragment = HeaderPart(Block, header, "StartFragment", "EndFragment")) return *fragment;
  if (auto html = HeaderPart(Block, header, "StartHTML", "EndHTML")) return *html;
  return Block.substr(header.size());
}

}  // namespace

Element& MarkupServices::ParseGlobal(std::string_view Block, MarkupPointer& Start, MarkupPointer& Finish) {
  return ParseString(rtl::Utf8ToString(ClipboardHtml(Block)), Start, Finish);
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
  bool inside = Target.Container() == &from && moving(Target.Offset()) && Target.Offset() > Start.Offset();
  for (Node* n = Target.Container(); n->Parent() != nullptr && !inside; n = n->Parent()) {
    inside = n->Parent() == &from && moving(n->IndexInParent());
  }
  if (inside) throw EMarkupError(u"Content cannot be moved into itself");
  std::vector<Node*> nodes;
  for (std::size_t i = Start.Offset(); i < Finish.Offset(); ++i) nodes.push_back(from.Child(i));
  SplitAt(Target);
  // A pointer of right gravity stays behind each node moved in, so they
  // arrive in order.
  MarkupPointer at(doc_);
  at.MoveToPointer(Target);
  at.SetGravity(Gravity::Right);
  for (Node* n : nodes) doc_.MoveNode(*n, *at.Container(), at.Offset());
}

}  // namespace browser
