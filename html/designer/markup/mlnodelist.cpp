// A node's child or attribute list: its one item in place, or a block whose
// head keeps the number, room and count of changes, its own or shared.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <new>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "html/designer/markup/mldom.h"

namespace markdesk {

namespace {

// Stands before a shared block's head: how many hold the block (its arena's
// table and every list on it), which lists let go on any thread.
struct TSharedHold {
  std::atomic<std::uint32_t> holds;
  std::uint32_t unused;
};

// A node no list changes, which a block can hold for many lists. Asked at
// most additions to a list: the class is final, so its type tells it at the
// cost of a comparison.
bool IsSharedMarker(const ComPtr<IDOMNode>& Node) {
  if (!Node || Node->Get_TagType() != ttAttribute) return false;
  const IDOMNode& node = *Node;
  return typeid(node) == typeid(TSharedMarkerNode);
}

}  // namespace

// The shared blocks of an arena's lists, each found by the block whose items
// it begins with (none for none) and the item it adds: the lists of a page
// hold a few dozen orders of the builder's markers, each for many elements.
class TNodeList::TSharedBlocks final : public TNodeArena::TKept {
 public:
  TSharedBlocks() = default;
  TSharedBlocks(const TSharedBlocks&) = delete;
  TSharedBlocks& operator=(const TSharedBlocks&) = delete;
  ~TSharedBlocks() override {
    for (const auto& [key, head] : next_) Release(head);
  }

  static TSharedBlocks& Of(TNodeArena& Arena) {
    std::unique_ptr<TNodeArena::TKept>& kept = Arena.Kept();
    if (!kept) kept = std::make_unique<TSharedBlocks>();
    return static_cast<TSharedBlocks&>(*kept);
  }

  // The block of From's items followed by Added; none once the table holds
  // as many as it keeps, so that a page whose markers all differ keeps it
  // small.
  THead* Next(const THead* From, const ComPtr<IDOMNode>& Added) {
    const TKey key{From, Added.get()};
    if (const auto found = next_.find(key); found != next_.end()) return found->second;
    constexpr std::size_t kMost = 4096;
    if (next_.size() >= kMost) return nullptr;
    const std::uint32_t count = (From ? From->count : 0) + 1;
    std::uint32_t roomClass = 0;
    while (RoomOf(roomClass) < count) ++roomClass;
    void* block = std::malloc(sizeof(TSharedHold) + (count + 1) * sizeof(ComPtr<IDOMNode>));
    if (!block) throw std::bad_alloc();
    auto* hold = new (block) TSharedHold{{1}, 0};
    // As many changes as items: every list that comes here added them one
    // by one to a fresh list.
    auto* head = new (hold + 1) THead{count, 1U, count, roomClass};
    auto* items = reinterpret_cast<ComPtr<IDOMNode>*>(head + 1);
    if (From) {
      const auto* from = reinterpret_cast<const ComPtr<IDOMNode>*>(From + 1);
      for (std::uint32_t i = 0; i + 1 < count; ++i) new (items + i) ComPtr<IDOMNode>(from[i]);
    }
    new (items + count - 1) ComPtr<IDOMNode>(Added);
    try {
      next_.emplace(key, head);
    } catch (...) {
      Release(head);
      throw;
    }
    return head;
  }

  static void Hold(THead* Head) { Of(Head).holds.fetch_add(1, std::memory_order_relaxed); }

  static void Release(THead* Head) noexcept {
    TSharedHold& hold = Of(Head);
    if (hold.holds.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    auto* items = reinterpret_cast<ComPtr<IDOMNode>*>(Head + 1);
    for (std::uint32_t i = Head->count; i > 0; --i) items[i - 1].~ComPtr();
    hold.~TSharedHold();
    std::free(&hold);
  }

 private:
  using TKey = std::pair<const void*, const void*>;
  struct TKeyHash {
    std::size_t operator()(const TKey& Key) const noexcept {
      const auto from = reinterpret_cast<std::uintptr_t>(Key.first);
      const auto added = reinterpret_cast<std::uintptr_t>(Key.second);
      return std::hash<std::uintptr_t>{}((from * 0x9E3779B97F4A7C15ULL) ^ added);
    }
  };

  static TSharedHold& Of(THead* Head) { return *(reinterpret_cast<TSharedHold*>(Head) - 1); }

  std::unordered_map<TKey, THead*, TKeyHash> next_;
};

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
  if (InShared()) {
    // The block's items are its own: the list lets go of the block, and
    // keeps its count of changes in the word.
    THead* head = Head();
    word_ = kEmpty | kInArena | std::uintptr_t{head->version} << 3;
    TSharedBlocks::Release(head);
    return;
  }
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
  if (InShared()) {
    TSharedBlocks::Release(head);
    return;
  }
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
  if (InShared()) {
    for (std::uint32_t i = 0; i < count; ++i) new (made + i) ComPtr<IDOMNode>(items[i]);
  } else {
    for (std::uint32_t i = 0; i < count; ++i) {
      new (made + i) ComPtr<IDOMNode>(std::move(items[i]));
      items[i].~ComPtr();
    }
  }
  FreeBlock();
  word_ = reinterpret_cast<std::uintptr_t>(head) | kBlock;
}

bool TNodeList::AddShared(const ComPtr<IDOMNode>& Node) {
  // An element carries a few markers: a longer list of them is rarely
  // another's, and sharing the lists on its way would take room in the
  // square of its length.
  constexpr Integer kSharedMost = 16;
  const bool one = HoldsOne();
  if ((!one && !InShared()) || Count() >= kSharedMost || !IsSharedMarker(Node) || (one && !IsSharedMarker(one_)))
    return false;
  TSharedBlocks& blocks = TSharedBlocks::Of(TNodeArena::Of(this));
  const THead* from = one ? blocks.Next(nullptr, one_) : Head();
  THead* to = from ? blocks.Next(from, Node) : nullptr;
  if (!to) return false;
  TSharedBlocks::Hold(to);
  DestroyItems();
  word_ = reinterpret_cast<std::uintptr_t>(to) | kShared;
  return true;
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
  const auto count = static_cast<std::size_t>(Count());
  if (static_cast<std::size_t>(Index) == count && (HoldsOne() || InShared()) && AddShared(Node)) return;
  if (InShared() || Room() == count) Grow(count + 1);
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
  if (InShared()) Grow(static_cast<std::size_t>(Count()));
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
  // taking list after list into one vector would otherwise move it at every
  // list.
  if (Into.size() + count > Into.capacity()) Into.reserve(std::max(Into.size() + count, Into.capacity() * 2));
  ComPtr<IDOMNode>* items = Items();
  // A shared block's items stay with it.
  const bool shared = InShared();
  for (std::size_t i = 0; i < count; ++i) {
    if (shared) {
      Into.push_back(items[i]);
    } else {
      Into.push_back(std::move(items[i]));
    }
  }
  DestroyItems();
  Changed();
}

}  // namespace markdesk
