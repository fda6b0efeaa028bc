#include "platform/browser/block_arena.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace browser {

// Each region begins at a multiple of kRegion with this header, so that a
// block's region, and with it the block's size class, is found from its
// address alone. Regions are cut from batches taken from the heap at once
// (an aligned block leaves a gap of its alignment in the heap, which the heap
// hands out before memory given back beside it): the first region of a
// batch keeps the batch in the arena's list.
struct BlockArena::Region {
  Region* previous;       // batches only
  Region* next;           // batches only
  Region* batch;          // the first region of the batch this one is cut from
  std::size_t sizeClass;  // kClasses for a batch holding one large block
  std::size_t live;       // blocks handed out and not given back
  std::size_t regions;    // batches only: regions cut and not given back
};

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
// Regions small enough for the heap to hand out memory it already holds.
constexpr std::size_t kRegion = std::size_t(64) << 10;
constexpr std::size_t kBatch = 16 * kRegion;

// Size classes in steps of 8 bytes up to 128, then four to each doubling,
// so that a larger block is rounded up by less than a quarter. The small
// blocks are the most numerous (a parse's lists of one pointer, its nodes and
// attributes, the document's nodes and texts), and none of them holds an
// object that needs more alignment than 8: a step of 16 would waste a third
// of a 40-byte node.
constexpr std::size_t ClassSize(std::size_t Class) {
  if (Class < 16) return (Class + 1) * 8;
  const std::size_t doubling = std::size_t(128) << ((Class - 16) / 4);
  return doubling + doubling / 4 * ((Class - 16) % 4 + 1);
}

constexpr std::size_t ClassOf(std::size_t Size) {
  if (Size <= 128) return (Size + 7) / 8 - 1;
  const int width = std::bit_width(Size - 1);  // 2^(width-1) < Size <= 2^width
  const std::size_t doubling = std::size_t(1) << (width - 1);
  const std::size_t step = doubling / 4;
  return 16 + 4 * static_cast<std::size_t>(width - 8) + (Size - doubling + step - 1) / step - 1;
}

static_assert(ClassSize(ClassOf(8)) == 8 && ClassSize(ClassOf(9)) == 16 && ClassSize(ClassOf(41)) == 48 &&
              ClassSize(ClassOf(128)) == 128);
static_assert(ClassSize(ClassOf(129)) == 160 && ClassSize(ClassOf(256)) == 256 && ClassSize(ClassOf(257)) == 320);
static_assert(ClassSize(ClassOf(BlockArena::kLargest)) == BlockArena::kLargest);

std::byte* RegionBase(void* Block) {
  return reinterpret_cast<std::byte*>(reinterpret_cast<std::uintptr_t>(Block) & ~(kRegion - 1));
}

}  // namespace

void BlockArena::FreeBatches(Region* First) {
  while (First != nullptr) std::free(std::exchange(First, First->next));
}

BlockArena::~BlockArena() {
  FreeBatches(batches_);
  FreeBatches(spares_);
}

void BlockArena::Reset() {
  FreeBatches(std::exchange(batches_, nullptr));
  ReleaseSpares();
  cutting_ = nullptr;
  cut_ = nullptr;
  heldBytes_ = 0;
  givingBack_ = false;
  heir_ = nullptr;
  free_.fill(nullptr);
  next_.fill(nullptr);
  end_.fill(nullptr);
}

void BlockArena::ReleaseSpares() {
  for (Region* spare = spares_; spare != nullptr; spare = spare->next) heldBytes_ -= kBatch;
  FreeBatches(std::exchange(spares_, nullptr));
}

BlockArena::Region* BlockArena::NewBatch(std::size_t Bytes, std::size_t Class) {
  static_assert(sizeof(Region) % kAlignment == 0);
  void* memory = nullptr;
  if (Bytes == kBatch && spares_ != nullptr) {
    memory = std::exchange(spares_, spares_->next);
  } else {
    memory = std::aligned_alloc(kRegion, Bytes);
    if (memory == nullptr) throw std::bad_alloc();
    heldBytes_ += Bytes;
  }
  auto* batch = new (memory) Region{nullptr, batches_, nullptr, Class, 0, 1};
  batch->batch = batch;
  if (batches_ != nullptr) batches_->previous = batch;
  batches_ = batch;
  return batch;
}

BlockArena::Region* BlockArena::NewRegion(std::size_t Class) {
  if (cut_ == nullptr || cut_ == reinterpret_cast<std::byte*>(cutting_) + kBatch) {
    cutting_ = NewBatch(kBatch, Class);
    cut_ = reinterpret_cast<std::byte*>(cutting_) + kRegion;
    return cutting_;
  }
  auto* region = new (cut_) Region{nullptr, nullptr, cutting_, Class, 0, 0};
  ++cutting_->regions;
  cut_ += kRegion;
  return region;
}

void BlockArena::Free(Region* R) {
  Region* batch = R->batch;
  if (--batch->regions > 0 || batch == cutting_) return;
  (batch->previous != nullptr ? batch->previous->next : batches_) = batch->next;
  if (batch->next != nullptr) batch->next->previous = batch->previous;
  heldBytes_ -= batch->sizeClass == kClasses ? batch->live : kBatch;
  if (heir_ != nullptr && batch->sizeClass != kClasses) {
    batch->next = heir_->spares_;
    heir_->spares_ = batch;
    heir_->heldBytes_ += kBatch;
  } else {
    std::free(batch);
  }
}

bool BlockArena::Filling(const Region* R) const {
  return end_[R->sizeClass] != nullptr && RegionBase(end_[R->sizeClass] - 1) == reinterpret_cast<const std::byte*>(R);
}

void BlockArena::GiveBackEmptyRegions(BlockArena* Heir) {
  givingBack_ = true;
  heir_ = Heir;
  // The blocks on the free lists and the rest of the last regions are not
  // handed out any more, so that a region's count of live blocks reaching
  // zero means it is empty for good; nor are regions cut any more.
  free_.fill(nullptr);
  next_.fill(nullptr);
  end_.fill(nullptr);
  std::vector<Region*> empty;
  for (Region* batch = batches_; batch != nullptr; batch = batch->next) {
    if (batch->sizeClass == kClasses) continue;
    auto* first = reinterpret_cast<std::byte*>(batch);
    const std::byte* end = batch == cutting_ ? cut_ : first + kBatch;
    for (std::byte* at = first; at < end; at += kRegion) {
      if (reinterpret_cast<Region*>(at)->live == 0) empty.push_back(reinterpret_cast<Region*>(at));
    }
  }
  cutting_ = nullptr;
  cut_ = nullptr;
  // A batch whose regions are all empty goes with the last of them.
  for (Region* region : empty) Free(region);
}

void* BlockArena::Allocate(std::size_t Size) {
  static_assert(ClassOf(kLargest) == kClasses - 1);
  Size = std::max<std::size_t>(Size, 1);
  if (Size > kLargest) {
    const std::size_t bytes = (sizeof(Region) + Size + kRegion - 1) & ~(kRegion - 1);
    // Its count of live blocks, always one, holds its size.
    Region* region = NewBatch(bytes, kClasses);
    region->live = bytes;
    return reinterpret_cast<std::byte*>(region) + sizeof(Region);
  }
  const std::size_t c = ClassOf(Size);
  void* block = free_[c];
  if (block != nullptr) {
    free_[c] = free_[c]->next;
  } else {
    const std::size_t size = ClassSize(c);
    if (next_[c] == nullptr || static_cast<std::size_t>(end_[c] - next_[c]) < size) {
      std::byte* base = reinterpret_cast<std::byte*>(NewRegion(c));
      next_[c] = base + sizeof(Region);
      end_[c] = base + kRegion;
    }
    block = next_[c];
    next_[c] += size;
  }
  ++reinterpret_cast<Region*>(RegionBase(block))->live;
  return block;
}

void BlockArena::Deallocate(void* Block) {
  if (Block == nullptr) return;
  auto* region = reinterpret_cast<Region*>(RegionBase(Block));
  if (region->sizeClass == kClasses) {
    Free(region);
    return;
  }
  if (--region->live == 0 && givingBack_ && !Filling(region)) {
    Free(region);
    return;
  }
  if (!givingBack_) free_[region->sizeClass] = new (Block) FreeBlock{free_[region->sizeClass]};
}

}  // namespace browser
