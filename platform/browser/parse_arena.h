// Memory for one run of the HTML parser, given back all at once: the parser
// makes and drops a great many small blocks, which an arena hands out faster
// than the heap, and the parse is freed without a walk over its tree.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace browser {

class ParseArena {
 public:
  ParseArena() = default;
  ParseArena(const ParseArena&) = delete;
  ParseArena& operator=(const ParseArena&) = delete;

  void* Allocate(std::size_t Size);

  // In the shape the parser's options take them; freeing waits for the arena.
  static void* Allocate(void* Arena, std::size_t Size) { return static_cast<ParseArena*>(Arena)->Allocate(Size); }
  static void Deallocate(void*, void*) {}

 private:
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace browser
