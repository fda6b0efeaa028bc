// The arena hands out aligned blocks that never overlap while they
// are held, and takes a freed block again for one of its size class; taken
// apart, it gives its memory back to the heap or to an heir as its blocks
// leave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/browser/block_arena.h"

namespace browser {
namespace {

TEST(BlockArena, BlocksHeldTogetherKeepTheirContent) {
  BlockArena arena;
  // Sizes at and around the edges of the size classes, and large ones.
  const std::vector<std::size_t> sizes = {1,   8,   9,    15,   16,   17,    128,   129,   160,   161,   255,
                                          256, 257, 1000, 4096, 8193, 16384, 16385, 70000, 20000, 65536, 3};
  struct Held {
    unsigned char* data;
    std::size_t size;
  };
  std::vector<Held> held;
  for (int round = 0; round < 40; ++round) {
    for (std::size_t size : sizes) {
      auto* data = static_cast<unsigned char*>(arena.Allocate(size));
      // Aligned for any object of the size that needs no more than 8: the
      // nodes', texts' and parser's blocks.
      const std::size_t alignment = std::min<std::size_t>(8, std::bit_floor(size));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % alignment, 0u) << size;
      std::memset(data, static_cast<int>(held.size() % 251), size);
      held.push_back({data, size});
    }
    // Every other block goes back, to be taken again by the next round.
    for (std::size_t i = held.size() - sizes.size(); i < held.size(); i += 2) {
      arena.Deallocate(held[i].data);
      held[i].data = nullptr;
    }
  }
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (held[i].data == nullptr) continue;
    for (std::size_t k = 0; k < held[i].size; ++k) {
      ASSERT_EQ(held[i].data[k], i % 251) << "block " << i << " of " << held[i].size << " bytes, byte " << k;
    }
  }
  arena.Deallocate(nullptr);
}

TEST(BlockArena, AFreedBlockIsTakenAgainForItsSizeClass) {
  BlockArena arena;
  for (std::size_t size : {24u, 200u, 5000u}) {
    void* first = arena.Allocate(size);
    arena.Deallocate(first);
    EXPECT_EQ(arena.Allocate(size - 1), first) << size;
  }
}

TEST(BlockArena, TakenApartItGivesBackWhatItsBlocksLeave) {
  BlockArena arena;
  // Blocks of one class for several batches of regions, each written to, a
  // block given back before, which stays given back, and a large block.
  std::vector<void*> blocks;
  for (int i = 0; i < 100; ++i) {
    blocks.push_back(std::memset(arena.Allocate(BlockArena::kLargest), 1, BlockArena::kLargest));
  }
  arena.Deallocate(arena.Allocate(48));
  void* large = arena.Allocate(BlockArena::kLargest + 1);
  const std::size_t held = arena.HeldBytes();
  arena.GiveBackEmptyRegions();
  for (std::size_t i = 1; i < blocks.size(); ++i) arena.Deallocate(blocks[i]);
  EXPECT_LT(arena.HeldBytes(), held / 2);
  EXPECT_EQ(*static_cast<unsigned char*>(blocks.front()), 1);
  arena.Deallocate(blocks.front());
  arena.Deallocate(large);
  EXPECT_EQ(arena.HeldBytes(), 0u);
  // Blocks asked for afterwards come from regions of their own.
  auto* again = static_cast<unsigned char*>(arena.Allocate(48));
  std::memset(again, 7, 48);
  EXPECT_EQ(again[47], 7);
}

// The document's arena takes the batches a parse gives up while it is taken
// apart, before it asks the heap for more; a reset gives everything back.
TEST(BlockArena, AnHeirCutsItsRegionsFromTheBatchesGivenUp) {
  BlockArena parse;
  BlockArena heir;
  std::vector<void*> blocks;
  for (int i = 0; i < 100; ++i) blocks.push_back(parse.Allocate(BlockArena::kLargest));
  parse.GiveBackEmptyRegions(&heir);
  for (void* block : blocks) parse.Deallocate(block);
  EXPECT_EQ(parse.HeldBytes(), 0u);
  const std::size_t given = heir.HeldBytes();
  ASSERT_GT(given, 0u);
  auto* taken = static_cast<unsigned char*>(heir.Allocate(48));
  std::memset(taken, 5, 48);
  EXPECT_EQ(heir.HeldBytes(), given);
  heir.ReleaseSpares();
  EXPECT_GT(heir.HeldBytes(), 0u);
  EXPECT_LT(heir.HeldBytes(), given);
  EXPECT_EQ(taken[47], 5);
  heir.Deallocate(taken);
  heir.Reset();
  EXPECT_EQ(heir.HeldBytes(), 0u);
  taken = static_cast<unsigned char*>(heir.Allocate(48));
  std::memset(taken, 6, 48);
  EXPECT_EQ(taken[0], 6);
}

}  // namespace
}  // namespace browser
