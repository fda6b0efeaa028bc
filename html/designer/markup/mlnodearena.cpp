#include "html/designer/markup/mlnodearena.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KVW_POISON(Address, Size) ASAN_POISON_MEMORY_REGION(Address, Size)
#define KVW_UNPOISON(Address, Size) ASAN_UNPOISON_MEMORY_REGION(Address, Size)
#else
#define KVW_POISON(Address, Size) ((void)(Address), (void)(Size))
#define KVW_UNPOISON(Address, Size) ((void)(Address), (void)(Size))
#endif

namespace markdesk {

TNodeArena* TNodeArena::Make() {
  return new TNodeArena();
}

TNodeArena::~TNodeArena() {
  kept_.reset();
  for (void* chunk : chunks_) {
    KVW_UNPOISON(chunk, kChunk);
    std::free(chunk);
  }
}

void TNodeArena::NextPage() {
  // The next page of the chunk, or the first of a new one. A chunk is a
  // block of the heap like any other, which the heap can give from the room
  // other blocks left; it begins on a page, so that every page of it is
  // used (a chunk cut at any address would lose a page in sixteen).
  char* page = end_;
  if (chunks_.empty() || page == chunkEnd_) {
    chunks_.reserve(chunks_.size() + 1);
    void* chunk = std::aligned_alloc(kPage, kChunk);
    if (!chunk) throw std::bad_alloc();
    KVW_POISON(chunk, kChunk);
    chunks_.push_back(chunk);
    chunkEnd_ = static_cast<char*>(chunk) + kChunk;
    page = static_cast<char*>(chunk);
  }
  KVW_UNPOISON(page, sizeof(TPageHead));
  new (page) TPageHead{this};
  next_ = page + sizeof(TPageHead);
  end_ = page + kPage;
}

void TNodeArena::Release() noexcept {
  bool last = false;
  {
    const std::lock_guard lock(mutex_);
    last = --holds_ == 0;
  }
  if (last) delete this;
}

void* TNodeArena::Allocate(std::size_t Size) {
  const std::lock_guard lock(mutex_);
  TFreeBlock*& freed = free_[Size / kAlign - 1];
  void* block = nullptr;
  if (freed) {
    block = freed;
    KVW_UNPOISON(block, Size);
    freed = freed->next;
  } else {
    if (static_cast<std::size_t>(end_ - next_) < Size) NextPage();
    block = next_;
    next_ += Size;
    KVW_UNPOISON(block, Size);
  }
  ++holds_;
  return block;
}

void TNodeArena::Free(void* Block, std::size_t Size) noexcept {
  TNodeArena& arena = Of(Block);
  bool last = false;
  {
    const std::lock_guard lock(arena.mutex_);
    TFreeBlock*& freed = arena.free_[Size / kAlign - 1];
    freed = new (Block) TFreeBlock{freed};
    KVW_POISON(Block, Size);
    last = --arena.holds_ == 0;
  }
  if (last) delete &arena;
}

void* TNodeArena::Side(const void* Node) {
  const std::lock_guard lock(mutex_);
  const auto found = sides_.find(Node);
  return found == sides_.end() ? nullptr : found->second;
}

void TNodeArena::SetSide(const void* Node, void* Record) {
  const std::lock_guard lock(mutex_);
  if (Record) {
    sides_[Node] = Record;
  } else {
    sides_.erase(Node);
  }
}

TNodeArena& TNodeArena::Of(const void* Address) {
  const auto page = reinterpret_cast<std::uintptr_t>(Address) & ~(kPage - 1);
  return *reinterpret_cast<const TPageHead*>(page)->arena;
}

}  // namespace markdesk
