#include "platform/browser/parse_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace browser {

// Each region begins at a multiple of kRegion with this header, so that a
// block's region, and with it the block's size class, is found from its
// address alone.
struct ParseArena::Region {
  Region* previous;
  Region* next;
  std::size_t sizeClass;  // kClasses for a region holding one large block
  std::size_t live;       // blocks handed out and not given back
  std::size_t bytes;      // the whole region, header included
  std::size_t unused;     // keeps the blocks after the header aligned
};

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
// Regions small enough for the heap to hand out memory it already holds.
constexpr std::size_t kRegion = std::size_t(64) << 10;

// Size classes of 16 bytes up to 128, then four to each doubling, so that a
// larger block is rounded up by less than a quarter.
constexpr std::size_t ClassSize(std::size_t Class) {
  if (Class < 8) return (Class + 1) * 16;
  const std::size_t doubling = std::size_t(128) << ((Class - 8) / 4);
  return doubling + doubling / 4 * ((Class - 8) % 4 + 1);
}

constexpr std::size_t ClassOf(std::size_t Size) {
  if (Size <= 128) return (Size + 15) / 16 - 1;
  const int width = std::bit_width(Size - 1);  // 2^(width-1) < Size <= 2^width
  const std::size_t doubling = std::size_t(1) << (width - 1);
  const std::size_t step = doubling / 4;
  return 8 + 4 * static_cast<std::size_t>(width - 8) + (Size - doubling + step - 1) / step - 1;
}

static_assert(ClassSize(ClassOf(129)) == 160 && ClassSize(ClassOf(256)) == 256 && ClassSize(ClassOf(257)) == 320);
static_assert(ClassSize(ClassOf(ParseArena::kLargest)) == ParseArena::kLargest);

std::byte* RegionBase(void* Block) {
  return reinterpret_cast<std::byte*>(reinterpret_cast<std::uintptr_t>(Block) & ~(kRegion - 1));
}

}  // namespace

ParseArena::~ParseArena() {
  while (regions_ != nullptr) {
    Region* next = regions_->next;
    std::free(regions_);
    regions_ = next;
  }
}

ParseArena::Region* ParseArena::NewRegion(std::size_t Size, std::size_t Class) {
  static_assert(sizeof(Region) % kAlignment == 0);
  const std::size_t bytes = (Size + kRegion - 1) & ~(kRegion - 1);
  void* memory = std::aligned_alloc(kRegion, bytes);
  if (memory == nullptr) throw std::bad_alloc();
  auto* region = new (memory) Region{nullptr, regions_, Class, 0, bytes, 0};
  if (regions_ != nullptr) regions_->previous = region;
  regions_ = region;
  return region;
}

void ParseArena::Unlink(Region* R) {
  (R->previous != nullptr ? R->previous->next : regions_) = R->next;
  if (R->next != nullptr) R->next->previous = R->previous;
}

void ParseArena::Free(Region* R) {
  Unlink(R);
  // Taken apart, the heap would hand a region given back out again for the
  // document made from the parse, but only after the untouched memory beside
  // it (each aligned region leaves a gap of its alignment in the heap): its
  // pages go back to the system first, to be taken again as they are needed.
  if (givingBack_) madvise(R, R->bytes, MADV_DONTNEED);
  std::free(R);
}

bool ParseArena::Filling(const Region* R) const {
  return end_[R->sizeClass] != nullptr && RegionBase(end_[R->sizeClass] - 1) == reinterpret_cast<const std::byte*>(R);
}

void ParseArena::GiveBackEmptyRegions() {
  givingBack_ = true;
  // The blocks on the free lists and the rest of the last regions are not
  // handed out any more, so that a region's count of live blocks reaching
  // zero means it is empty for good.
  free_.fill(nullptr);
  next_.fill(nullptr);
  end_.fill(nullptr);
  for (Region* region = regions_; region != nullptr;) {
    Region* next = region->next;
    if (region->live == 0) Free(region);
    region = next;
  }
}

void* ParseArena::Allocate(std::size_t Size) {
  Size = std::max<std::size_t>(Size, 1);
  if (Size > kLargest) {
    Region* region = NewRegion(sizeof(Region) + Size, kClasses);
    region->live = 1;
    return reinterpret_cast<std::byte*>(region) + sizeof(Region);
  }
  const std::size_t c = ClassOf(Size);
  void* block = free_[c];
  if (block != nullptr) {
    free_[c] = free_[c]->next;
  } else {
    const std::size_t size = ClassSize(c);
    if (next_[c] == nullptr || static_cast<std::size_t>(end_[c] - next_[c]) < size) {
      std::byte* base = reinterpret_cast<std::byte*>(NewRegion(kRegion, c));
      next_[c] = base + sizeof(Region);
      end_[c] = base + kRegion;
    }
    block = next_[c];
    next_[c] += size;
  }
  ++reinterpret_cast<Region*>(RegionBase(block))->live;
  return block;
}

void ParseArena::Deallocate(void* Block) {
  if (Block == nullptr) return;
  auto* region = reinterpret_cast<Region*>(RegionBase(Block));
  --region->live;
  if (region->sizeClass == kClasses || (givingBack_ && region->live == 0 && !Filling(region))) {
    Free(region);
    return;
  }
  if (!givingBack_) free_[region->sizeClass] = new (Block) FreeBlock{free_[region->sizeClass]};
}

}  // namespace browser
