// A node's child or attribute list: its one item in place, or a block whose
// head keeps the number, room and count of changes.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>

#include "html/designer/markup/mldom.h"

namespace markdesk {

TNodeList::~TNodeList() {
  DestroyItems();
  FreeBlock();
}

Integer TNodeList::Count() const {
  if (InBlock()) return static_cast<Integer>(Head()->count);
  return HoldsOne() ? 1 : 0;
}

std::uint32_t TNodeList::Version() const {
  if (InBlock()) return Head()->version;
  if (HoldsOne()) return 1;
  return (word_ & kEmpty) != 0 ? static_cast<std::uint32_t>(word_ >> 3) : 0;
}

bool TNodeList::InArena() const {
  if (InBlock()) return Head()->inArena != 0;
  return HoldsOne() || (word_ & kInArena) != 0;
}

const ComPtr<IDOMNode>* TNodeList::Items() const {
  return InBlock() ? reinterpret_cast<const ComPtr<IDOMNode>*>(Head() + 1) : &one_;
}

ComPtr<IDOMNode>* TNodeList::Items() {
  return InBlock() ? reinterpret_cast<ComPtr<IDOMNode>*>(Head() + 1) : &one_;
}

std::size_t TNodeList::Room() const {
  if (InBlock()) return RoomOf(Head()->roomClass);
  return HoldsOne() ? 1 : 0;
}

std::size_t TNodeList::RoomOf(std::uint32_t RoomClass) {
  // A block with its head is 2, 3, 4, 6, 8, 12, 16 ... words: growing by a
  // half or a third, so that the lists of two and three items most
  // elements hold take three and four words.
  const std::size_t half = RoomClass / 2;
  return ((RoomClass % 2 == 0 ? std::size_t{2} : std::size_t{3}) << half) - 1;
}

void TNodeList::DestroyItems() noexcept {
  if (HoldsOne()) {
    // The word says the list is empty before the item's release runs.
    ComPtr<IDOMNode> gone = std::move(one_);
    one_.~ComPtr();
    word_ = kEmpty | kInArena | std::uintptr_t{1} << 3;
    return;
  }
  if (!InBlock()) return;
  THead* head = Head();
  ComPtr<IDOMNode>* items = Items();
  for (; head->count > 0; --head->count) items[head->count - 1].~ComPtr();
}

bool TNodeList::BlockInArena(bool InArena, std::size_t Bytes) {
  return InArena && Bytes <= TNodeArena::kLargest;
}

void TNodeList::FreeBlock() noexcept {
  if (!InBlock()) return;
  THead* head = Head();
  const std::size_t bytes = (RoomOf(head->roomClass) + 1) * sizeof(ComPtr<IDOMNode>);
  if (BlockInArena(head->inArena != 0, bytes)) {
    TNodeArena::Free(head, bytes);
  } else {
    std::free(head);
  }
}

void TNodeList::Grow(std::size_t Wanted) {
  // The count's bits bound the list.
  constexpr std::size_t kMost = std::size_t{1} << 29;
  if (Wanted > kMost) throw std::length_error("A node list is too long");
  static_assert(sizeof(THead) == sizeof(ComPtr<IDOMNode>), "the head takes one item's room");
  std::uint32_t roomClass = 0;
  while (RoomOf(roomClass) < Wanted) ++roomClass;
  const std::size_t bytes = (RoomOf(roomClass) + 1) * sizeof(ComPtr<IDOMNode>);
  const bool inArena = InArena();
  void* block = BlockInArena(inArena, bytes) ? TNodeArena::Of(this).Allocate(bytes) : std::malloc(bytes);
  if (!block) throw std::bad_alloc();
  const auto count = static_cast<std::uint32_t>(Count());
  auto* head = new (block) THead{count, inArena ? 1U : 0U, Version(), roomClass};
  auto* made = reinterpret_cast<ComPtr<IDOMNode>*>(head + 1);
  ComPtr<IDOMNode>* items = Items();
  for (std::uint32_t i = 0; i < count; ++i) {
    new (made + i) ComPtr<IDOMNode>(std::move(items[i]));
    items[i].~ComPtr();
  }
  FreeBlock();
  word_ = reinterpret_cast<std::uintptr_t>(head) | kBlock;
}

void TNodeList::Changed() {
  if (InBlock()) {
    Head()->version = After(Head()->version);
  } else if (!HoldsOne()) {
    word_ = kEmpty | (word_ & kInArena) | std::uintptr_t{After(Version())} << 3;
  }
}

Integer TNodeList::Add(ComPtr<IDOMNode> Node) {
  Insert(Count(), std::move(Node));
  return Count() - 1;
}

void TNodeList::Insert(Integer Index, ComPtr<IDOMNode> Node) {
  // The first item of a fresh list of an arena's node goes in the word: its
  // count of changes is then 1.
  if (word_ == kInArena && Node) {
    new (&one_) ComPtr<IDOMNode>(std::move(Node));
    return;
  }
  if (const std::size_t room = Room(); static_cast<std::size_t>(Count()) == room) Grow(room + 1);
  THead* head = Head();
  ComPtr<IDOMNode>* items = Items();
  const auto at = static_cast<std::uint32_t>(Index);
  // The items from Index on move one place up, the last into raw room.
  if (at < head->count) {
    new (items + head->count) ComPtr<IDOMNode>(std::move(items[head->count - 1]));
    std::move_backward(items + at, items + head->count - 1, items + head->count);
    items[at] = std::move(Node);
  } else {
    new (items + head->count) ComPtr<IDOMNode>(std::move(Node));
  }
  ++head->count;
  Changed();
}

void TNodeList::Delete(Integer Index) {
  if (HoldsOne()) {
    DestroyItems();
    Changed();
    return;
  }
  THead* head = Head();
  ComPtr<IDOMNode>* items = Items();
  const auto at = static_cast<std::uint32_t>(Index);
  // The item goes last, so that its release (which may free a subtree)
  // finds the list whole.
  ComPtr<IDOMNode> gone = std::move(items[at]);
  std::move(items + at + 1, items + head->count, items + at);
  --head->count;
  items[head->count].~ComPtr();
  Changed();
}

void TNodeList::Clear() {
  DestroyItems();
  Changed();
}

std::vector<ComPtr<IDOMNode>> TNodeList::Take() {
  std::vector<ComPtr<IDOMNode>> items;
  TakeInto(items);
  return items;
}

void TNodeList::TakeInto(std::vector<ComPtr<IDOMNode>>& Into) {
  if (HoldsOne()) {
    // Moved out, the item would leave the word as a fresh list's.
    Into.push_back(std::move(one_));
    word_ = kEmpty | kInArena | std::uintptr_t{After(1)} << 3;
    return;
  }
  const auto count = static_cast<std::size_t>(Count());
  // Room for the whole list at once, growing as push_back would: a caller
  // taking list after list into one vector (FreeNode) would otherwise move
  // it at every list.
  if (Into.size() + count > Into.capacity()) Into.reserve(std::max(Into.size() + count, Into.capacity() * 2));
  ComPtr<IDOMNode>* items = Items();
  for (std::size_t i = 0; i < count; ++i) Into.push_back(std::move(items[i]));
  DestroyItems();
  Changed();
}

}  // namespace markdesk
