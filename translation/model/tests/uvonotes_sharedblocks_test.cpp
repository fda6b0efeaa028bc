// Memory that the items of a read share goes as soon as nothing needs it: a
// block with the last room in it, and the room of an item's UTF-8 texts
// once they are read or changed. The address sanitizer tells memory given
// back from memory in use, so these run in its build alone.
#if defined(__SANITIZE_ADDRESS__)
#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <functional>
#include <optional>
#include <vector>

#include "translation/model/uvonotes.h"

namespace uvobase {
namespace {

class UvonotesSharedBlocksTest : public ::testing::Test {
 protected:
  // Whether the memory at Room was given back.
  static bool Freed(const void* Room) { return __asan_address_is_poisoned(Room) != 0; }
};

TEST_F(UvonotesSharedBlocksTest, ABlockGoesWithItsLastRoomOnceNoLongerFilled) {
  // Five rooms of 40 bytes fill a block of 256 (each has its block's
  // address in front); a room over a quarter of a block has one of its own.
  std::optional<TUVOSharedBlocks> Blocks(std::in_place, 256);
  std::vector<void*> First;
  for (int k = 0; k < 5; ++k) First.push_back(Blocks->Take(40));
  void* const Next = Blocks->Take(40);
  for (int k = 0; k < 4; ++k) TUVOSharedBlocks::Release(First[k]);
  EXPECT_FALSE(Freed(First[0]));
  TUVOSharedBlocks::Release(First[4]);
  EXPECT_TRUE(Freed(First[0]));

  TUVOSharedBlocks::Release(Next);
  EXPECT_FALSE(Freed(Next)) << "the block is still filled";
  void* const Large = Blocks->Take(100);
  Blocks.reset();
  EXPECT_TRUE(Freed(Next));
  EXPECT_FALSE(Freed(Large));
  TUVOSharedBlocks::Release(Large);
  EXPECT_TRUE(Freed(Large));
}

// Two items take the room of their texts from a block; a probe in that
// block tells when it goes, which is when neither item needs its UTF-8 any
// longer, however each came to let it go.
TEST_F(UvonotesSharedBlocksTest, ItemsLetTheRoomOfTheirTextsGoOnceReadChangedOrGone) {
  const struct {
    const char* what;
    std::function<void(ComPtr<IUVONotesItem>&)> letGo;
  } Ways[] = {
      {"source read", [](ComPtr<IUVONotesItem>& Item) { Item->GetOrigText(); }},
      {"history counted", [](ComPtr<IUVONotesItem>& Item) { Item->GetPrevCount(); }},
      {"translation set", [](ComPtr<IUVONotesItem>& Item) { Item->SetXlatText(u"x"); }},
      {"entry added", [](ComPtr<IUVONotesItem>& Item) { Item->AddPrev(u"o", u"x", u"t"); }},
      {"item gone", [](ComPtr<IUVONotesItem>& Item) { Item = nullptr; }},
  };
  for (const auto& Way : Ways) {
    SCOPED_TRACE(Way.what);
    std::optional<TUVOSharedBlocks> Blocks(std::in_place, 4096);
    const TUVOUtf8Entry Older[] = {{"old", "alt", "v1", 0}};
    ComPtr<IUVONotesItem> Items[2];
    for (ComPtr<IUVONotesItem>& Item : Items) {
      Item = MakeInterfaced<TUVONotesItem>(0, 0);
      TUVONotesItemBase::Of(*Item)->SetTextsUtf8({"Id", {}, "Open", "打开"}, true, 0, Older, *Blocks);
    }
    void* const Probe = Blocks->Take(8);
    TUVOSharedBlocks::Release(Probe);
    Blocks.reset();
    Way.letGo(Items[0]);
    EXPECT_FALSE(Freed(Probe));
    Way.letGo(Items[1]);
    EXPECT_TRUE(Freed(Probe));
  }
}

// Items made while a TUVOItemMemory lives lie in its blocks, which go with
// the last of them; an item made without one has a block of its own.
TEST_F(UvonotesSharedBlocksTest, ItemsMadeWhileItemMemoryLivesShareItsBlocks) {
  std::optional<TUVOSharedBlocks> Blocks(std::in_place, 4096);
  ComPtr<IUVONotesItem> Shared;
  {
    const TUVOItemMemory Memory(*Blocks);
    Shared = MakeInterfaced<TUVONotesItem>(0, 0);
  }
  ComPtr<IUVONotesItem> Alone = MakeInterfaced<TUVONotesItem>(0, 0);
  void* const Probe = Blocks->Take(8);
  TUVOSharedBlocks::Release(Probe);
  Blocks.reset();
  EXPECT_FALSE(Freed(Probe));
  Alone = nullptr;
  EXPECT_FALSE(Freed(Probe));
  Shared = nullptr;
  EXPECT_TRUE(Freed(Probe));
}

}  // namespace
}  // namespace uvobase
#endif
