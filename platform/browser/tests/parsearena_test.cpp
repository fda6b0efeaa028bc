// The parser's arena hands out aligned blocks that never overlap while they
// are held, and takes a freed block again for one of its size class; taken
// apart, it gives each region back to the system with its last block.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/browser/parse_arena.h"

namespace browser {
namespace {

TEST(ParseArena, BlocksHeldTogetherKeepTheirContent) {
  ParseArena arena;
  // Sizes at and around the edges of the size classes, and large ones.
  const std::vector<std::size_t> sizes = {1,   15,   16,   17,   128,   129,   160,   161,   255,   256,
                                          257, 1000, 4096, 8193, 16384, 16385, 70000, 20000, 65536, 3};
  struct Held {
    unsigned char* data;
    std::size_t size;
  };
  std::vector<Held> held;
  for (int round = 0; round < 40; ++round) {
    for (std::size_t size : sizes) {
      auto* data = static_cast<unsigned char*>(arena.Allocate(size));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % alignof(std::max_align_t), 0u) << size;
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

TEST(ParseArena, AFreedBlockIsTakenAgainForItsSizeClass) {
  ParseArena arena;
  for (std::size_t size : {24u, 200u, 5000u}) {
    void* first = arena.Allocate(size);
    arena.Deallocate(first);
    EXPECT_EQ(arena.Allocate(size - 1), first) << size;
  }
}

// The memory of the region holding Block (a page in its middle) is held by
// the process.
bool Resident(const void* Block) {
  constexpr std::uintptr_t kRegion = std::uintptr_t(64) << 10;
  const auto middle = (reinterpret_cast<std::uintptr_t>(Block) & ~(kRegion - 1)) + kRegion / 2;
  unsigned char resident = 0;
  return mincore(reinterpret_cast<void*>(middle), 1, &resident) == 0 && (resident & 1) != 0;
}

TEST(ParseArena, TakenApartARegionGoesBackWithItsLastBlock) {
  ParseArena arena;
  // Enough blocks of one class for several regions, each written to, and a
  // block given back before, which stays given back.
  std::vector<void*> blocks;
  for (int i = 0; i < 5000; ++i) blocks.push_back(std::memset(arena.Allocate(48), 1, 48));
  arena.Deallocate(arena.Allocate(48));
  arena.GiveBackEmptyRegions();
  for (std::size_t i = 1; i < blocks.size(); ++i) arena.Deallocate(blocks[i]);
  EXPECT_TRUE(Resident(blocks.front()));
  EXPECT_FALSE(Resident(blocks.back()));
  EXPECT_EQ(*static_cast<unsigned char*>(blocks.front()), 1);
  arena.Deallocate(blocks.front());
  EXPECT_FALSE(Resident(blocks.front()));
  // Blocks asked for afterwards come from regions of their own.
  auto* again = static_cast<unsigned char*>(arena.Allocate(48));
  std::memset(again, 7, 48);
  EXPECT_EQ(again[47], 7);
}

}  // namespace
}  // namespace browser
