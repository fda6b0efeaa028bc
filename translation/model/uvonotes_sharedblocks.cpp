/*
 * Carves rooms from a shared block by moving an offset forward, and frees the block through one
 * atomic count. Take writes the block's address before each room, so Release needs only the room's
 * pointer. Retire settles the count when a block is full or its owner goes, and whichever Drop
 * reaches zero frees it.
 */
#include "translation/model/uvonotes_sharedblocks.h"

#include <cstring>
#include <new>

namespace uvobase {

namespace {

// Each room starts with the address of its block, which letting it go
// finds there; a block's header takes as much room.
constexpr std::size_t kRoomHeader = TUVOSharedBlocks::kAlign;

constexpr std::size_t Rounded(std::size_t Bytes) {
  return (Bytes + TUVOSharedBlocks::kAlign - 1) / TUVOSharedBlocks::kAlign * TUVOSharedBlocks::kAlign;
}

}  // namespace

TUVOSharedBlocks::TBlock* TUVOSharedBlocks::NewBlock(std::size_t Size, std::size_t Holders) {
  static_assert(sizeof(TBlock) <= kRoomHeader && sizeof(TBlock*) <= kRoomHeader);
  return new (::operator new(Size)) TBlock{Holders};
}

void TUVOSharedBlocks::Drop(TBlock* Block, std::size_t Count) {
  // Acquire-release order makes writes other threads did before their release visible to the
  // thread that frees the block.
  if (Block->Holders.fetch_sub(Count, std::memory_order_acq_rel) != Count) return;
  Block->~TBlock();
  ::operator delete(Block);
}

void TUVOSharedBlocks::Retire() {
  if (!FBlock) return;
  // With 3 rooms given and 1 released, the count is kUnclaimed - 1; dropping kUnclaimed - 3 leaves
  // 2, the rooms still held.
  Drop(FBlock, kUnclaimed - FGiven);
  FBlock = nullptr;
}

void* TUVOSharedBlocks::Placed(TBlock* Block, std::size_t At) {
  std::byte* const Room = reinterpret_cast<std::byte*>(Block) + At;
  std::memcpy(Room, &Block, sizeof Block);
  return Room + kRoomHeader;
}

void* TUVOSharedBlocks::TakeAlone(std::size_t Bytes) {
  // One header is the block's, the other the room's; the single holder is the room, so its Release
  // frees the block.
  return Placed(NewBlock(kRoomHeader + kRoomHeader + Rounded(Bytes), 1), kRoomHeader);
}

void* TUVOSharedBlocks::Take(std::size_t Bytes) {
  const std::size_t Need = kRoomHeader + Rounded(Bytes);
  if (Need > FBlockSize / 4) return TakeAlone(Bytes);
  // FUsed never exceeds FBlockSize, so the subtraction cannot wrap.
  if (!FBlock || FBlockSize - FUsed < Need) {
    Retire();
    FBlock = NewBlock(FBlockSize, kUnclaimed);
    FUsed = kRoomHeader;
    FGiven = 0;
  }
  void* const Room = Placed(FBlock, FUsed);
  FUsed += Need;
  ++FGiven;
  return Room;
}

void TUVOSharedBlocks::Release(void* Room) {
  TBlock* Block = nullptr;
  std::memcpy(&Block, static_cast<const std::byte*>(Room) - kRoomHeader, sizeof Block);
  Drop(Block, 1);
}

}  // namespace uvobase
