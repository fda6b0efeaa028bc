// Memory handed out in blocks of size classes from regions of the arena's
// own: no block carries a header or is rounded up by the heap's step, and
// each is aligned for what the document and the parser put there (8 bytes,
// 16 for blocks whose size is a multiple of 16). Two kinds of holder use it.
// The HTML parser makes and drops a great many small blocks, which an arena
// hands out faster than the heap, and its output is freed without a walk
// over its tree; what the parser drops while it reads (the buffers of each
// token, the old storage of every list it grows) is taken again for blocks
// of the same size, so that the arena holds about what the parse holds, not
// all the parser ever asked for; its output is given back batch by batch
// while it is taken apart. The document keeps its nodes and their texts in
// one, as many as a page has tags and texts.
#pragma once

#include <array>
#include <cstddef>

namespace browser {

class BlockArena {
 public:
  BlockArena() = default;
  ~BlockArena();
  BlockArena(const BlockArena&) = delete;
  BlockArena& operator=(const BlockArena&) = delete;

  void* Allocate(std::size_t Size);
  void Deallocate(void* Block);
  // From now on a region is given back as soon as the last of its blocks is,
  // and no block given back is handed out again: for a parse taken apart
  // node by node while the document is made from it, so that the two are
  // never held whole at once and the document takes the memory the parse
  // gives up. A batch whose regions are all given back goes to Heir, which
  // cuts its next regions from it, when there is one (the document's arena:
  // the heap would not hand an emptied batch out again for a batch, as each
  // asks for more than its size to be aligned), else to the heap.
  void GiveBackEmptyRegions(BlockArena* Heir = nullptr);
  // The batches an arena gave it that it has not used go back to the heap.
  void ReleaseSpares();
  // Every block has been given back: all the memory goes back to the heap.
  void Reset();
  // Bytes the arena holds from the heap.
  std::size_t HeldBytes() const { return heldBytes_; }

  // In the shape the parser's options take them.
  static void* Allocate(void* Arena, std::size_t Size) { return static_cast<BlockArena*>(Arena)->Allocate(Size); }
  static void Deallocate(void* Arena, void* Block) { static_cast<BlockArena*>(Arena)->Deallocate(Block); }

  // Blocks up to this size come from regions shared by blocks of their size
  // class; larger ones have a batch each, freed when they are.
  static constexpr std::size_t kLargest = std::size_t(16) << 10;

 private:
  struct Region;
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr std::size_t kClasses = 44;  // up to kLargest

  // A batch of Bytes, a spare one when there is one of the size, else from
  // the heap; its first region of Class.
  Region* NewBatch(std::size_t Bytes, std::size_t Class);
  // Batches linked by their next, to the heap.
  static void FreeBatches(Region* First);
  Region* NewRegion(std::size_t Class);
  // R is empty: its batch goes back to the heap with its last region.
  void Free(Region* R);
  // Blocks of R's size class are still being cut from the rest of R.
  bool Filling(const Region* R) const;

  Region* batches_ = nullptr;
  // Batches another arena gave up, linked by their next.
  Region* spares_ = nullptr;
  BlockArena* heir_ = nullptr;
  // The batch regions are cut from, and where the next one starts.
  Region* cutting_ = nullptr;
  std::byte* cut_ = nullptr;
  std::size_t heldBytes_ = 0;
  bool givingBack_ = false;
  std::array<FreeBlock*, kClasses> free_{};
  // The rest of the last region of each class, not handed out yet.
  std::array<std::byte*, kClasses> next_{};
  std::array<std::byte*, kClasses> end_{};
};

}  // namespace browser
