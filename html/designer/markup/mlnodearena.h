// The room a document's nodes and their lists take: blocks cut from large
// chunks, so that no node pays for a heap block of its own, and each block
// freed kept by its size for the next one of that size, so that a long
// editing session stays within what the document held at its largest.
// Every block given holds the arena, as the document that made it does: the
// chunks go when the document and the last of its nodes have let them go,
// on whichever thread lets go last.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "html/designer/markup/mldomlines.h"

namespace markdesk {

class TNodeArena {
 public:
  // The largest block an arena gives: a node, a node's lists, a list's
  // first blocks. Larger ones come from the heap.
  static constexpr std::size_t kLargest = 256;
  static constexpr std::size_t kAlign = 8;

  TNodeArena(const TNodeArena&) = delete;
  TNodeArena& operator=(const TNodeArena&) = delete;

  // A new arena, held by its maker until it calls Release.
  static TNodeArena* Make();
  // The maker lets go.
  void Release() noexcept;

  // Size bytes (a multiple of kAlign, at most kLargest); the block holds the
  // arena until it is freed.
  void* Allocate(std::size_t Size);
  // Gives back Block of Size bytes, which an arena's Allocate gave.
  static void Free(void* Block, std::size_t Size) noexcept;
  // The arena whose Allocate gave the block that holds Address.
  static TNodeArena& Of(const void* Address);

  // Where the lines of the page its nodes were built from start: the nodes
  // work out their lines and columns from it as long as any of them lives.
  // The build marks it; nothing changes it after.
  TLineIndex& Lines() { return lines_; }

  // What the lists of the arena's nodes keep for all of them (the blocks
  // they share), let go with the arena. Only the thread that changes the
  // document reaches it.
  struct TKept {
    virtual ~TKept() = default;
  };
  std::unique_ptr<TKept>& Kept() { return kept_; }

  // The record a node of the arena keeps beside it (what few nodes have),
  // found by the node's address; null for none. A record set to null is
  // forgotten.
  void* Side(const void* Node);
  void SetSide(const void* Node, void* Record);

 private:
  // Blocks are cut from the pages of chunks of the heap, none across the
  // end of a page; each page begins with its arena, so that a block's arena
  // is found from the block's address alone.
  static constexpr std::size_t kPage = 4096;
  static constexpr std::size_t kChunk = 64 * 1024;
  static_assert(kChunk % kPage == 0, "a chunk is whole pages");
  struct TPageHead {
    TNodeArena* arena;
  };
  struct TFreeBlock {
    TFreeBlock* next;
  };

  TNodeArena() = default;
  ~TNodeArena();
  // Under the lock: the next page to give blocks from.
  void NextPage();

  // Nodes are made on the thread that builds a document and let go on any.
  std::mutex mutex_;
  // The maker's hold and one per block given.
  std::size_t holds_ = 1;
  std::vector<void*> chunks_;
  char* chunkEnd_ = nullptr;
  char* next_ = nullptr;  // room not given yet, in the newest page
  char* end_ = nullptr;
  std::array<TFreeBlock*, kLargest / kAlign> free_{};
  TLineIndex lines_;
  std::unique_ptr<TKept> kept_;
  std::unordered_map<const void*, void*> sides_;
};

}  // namespace markdesk
