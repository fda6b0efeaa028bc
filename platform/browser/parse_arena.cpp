#include "platform/browser/parse_arena.h"

#include <algorithm>

namespace browser {

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
// Small enough for the heap to hand out memory it already holds; the system's
// fresh pages would cost more than the heap saves.
constexpr std::size_t kBlock = std::size_t(64) << 10;

}  // namespace

void* ParseArena::Allocate(std::size_t Size) {
  Size = (std::max<std::size_t>(Size, 1) + kAlignment - 1) & ~(kAlignment - 1);
  if (Size > kBlock / 4) {
    // Large blocks (long texts, wide vectors) apart, not to waste the rest.
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(Size));
    return blocks_.back().get();
  }
  if (Size > left_) {
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlock));
    next_ = blocks_.back().get();
    left_ = kBlock;
  }
  void* block = next_;
  next_ += Size;
  left_ -= Size;
  return block;
}

}  // namespace browser
