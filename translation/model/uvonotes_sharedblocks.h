// Memory that many items read at once share. A reader of a file's units
// takes the memory of each item, and the room of its texts, from blocks of
// these, instead of asking the system for a block per item and per text
// room and giving each back on its own when the file goes.
#pragma once

#include <atomic>
#include <cstddef>

namespace uvobase {

// Hands out room in blocks of a given size, one block after the other. A
// block goes once the last room in it is let go and it is no longer filled,
// so room kept alive keeps at most one block with it. One thread takes room
// from an object at a time; room is let go from any thread.
class TUVOSharedBlocks {
 public:
  // Where room starts and how far its size is rounded: enough for the
  // objects and records put in it.
  static constexpr std::size_t kAlign = alignof(double);

  // With BlockSize 0 each room takes a block of its own.
  explicit TUVOSharedBlocks(std::size_t BlockSize) : FBlockSize(BlockSize) {}
  // The block being filled goes once its room is let go.
  ~TUVOSharedBlocks() { Retire(); }
  TUVOSharedBlocks(const TUVOSharedBlocks&) = delete;
  TUVOSharedBlocks& operator=(const TUVOSharedBlocks&) = delete;

  // Room for Bytes bytes, aligned to kAlign, until Release. A room larger
  // than a quarter of a block takes a block of its own, so that the block
  // being filled is not left half empty.
  void* Take(std::size_t Bytes);
  // Room for Bytes bytes in a block of its own, as Take gives a large one.
  static void* TakeAlone(std::size_t Bytes);
  // Lets go of Room, which Take gave.
  static void Release(void* Room);

 private:
  struct TBlock {
    // The rooms not let go yet, and while the block is filled kUnclaimed
    // more, less those handed out: taking room then counts nothing shared.
    std::atomic<std::size_t> Holders;
  };
  static constexpr std::size_t kUnclaimed = std::size_t(1) << 40;

  // A new block of Size bytes, its header included, held Holders times.
  static TBlock* NewBlock(std::size_t Size, std::size_t Holders);
  // The room at At of Block, its block's address put in front of it.
  static void* Placed(TBlock* Block, std::size_t At);
  // Block let go Count times; it goes with the last.
  static void Drop(TBlock* Block, std::size_t Count);
  // The block being filled is no longer.
  void Retire();

  const std::size_t FBlockSize;
  TBlock* FBlock = nullptr;
  // Bytes of FBlock used, its header included, and rooms handed out of it.
  std::size_t FUsed = 0;
  std::size_t FGiven = 0;
};

}  // namespace uvobase
