/*
 * Stores a node's text in a few bytes, in place when short and behind a pointer when long, with a
 * tag byte telling the forms apart. TNodeValue tags its last byte and can also hold a converted
 * String; TWordNodeValue tags the lowest bit of its first byte. View and Free both branch on that
 * tag, so each writer must leave tag and payload in agreement. The assigning methods build the new
 * content before Free drops the old, and a view lasts only until the value next changes.
 */
#include "html/designer/markup/mlnodevalue.h"

#include <cstring>
#include <limits>
#include <utility>

#include "html/designer/markup/mlnodearena.h"
#include "platform/rtl/exceptions.h"

namespace markdesk {

namespace {

using rtl::String;

constexpr std::size_t kPointerSize = sizeof(char*);

// The room an arena gives a value of Size bytes.
constexpr std::size_t ArenaRoom(std::size_t Size) {
  return (Size + TNodeArena::kAlign - 1) / TNodeArena::kAlign * TNodeArena::kAlign;
}

}  // namespace

std::string_view TNodeValue::View() const {
  // Tested first because OnHeap is false for this mark: the code below would take 0xFD as a size
  // in place and view 253 bytes.
  if (bytes_[kInPlace] == kConverted) return {};
  if (!OnHeap()) return {reinterpret_cast<const char*>(bytes_), FillsThePlace() ? sizeof bytes_ : bytes_[kInPlace]};
  const char* data = nullptr;
  std::uint32_t size = 0;
  std::memcpy(&data, bytes_, kPointerSize);
  std::memcpy(&size, bytes_ + kPointerSize, sizeof size);
  return {data, size};
}

void TNodeValue::Assign(std::string_view Text, bool InArena) {
  // Text may be a view of this value itself: it is copied before the old
  // value goes.
  const bool filling = Text.size() == sizeof bytes_ && static_cast<unsigned char>(Text.back()) > kInPlace &&
                       static_cast<unsigned char>(Text.back()) < kConverted;
  // Sixteen bytes ending in "a" (0x61) fit in place, but sixteen ending in a line feed (0x0A) go
  // to an allocation, since that last byte would read back as a size of 10.
  if (Text.size() <= kInPlace || filling) {
    unsigned char copy[sizeof bytes_];
    if (!Text.empty()) std::memcpy(copy, Text.data(), Text.size());
    Free();
    if (!Text.empty()) std::memcpy(bytes_, copy, Text.size());
    if (!filling) bytes_[kInPlace] = static_cast<std::uint8_t>(Text.size());
    return;
  }
  // Thrown before Free, so the old value survives, as it does when an allocation throws.
  if (Text.size() > std::numeric_limits<std::uint32_t>::max()) throw rtl::Exception(String(u"A value is too long"));
  const bool fromArena = InArena && ArenaRoom(Text.size()) <= TNodeArena::kLargest;
  char* data = fromArena ? static_cast<char*>(TNodeArena::Of(this).Allocate(ArenaRoom(Text.size())))
                         : new char[Text.size()];
  std::memcpy(data, Text.data(), Text.size());
  const auto size = static_cast<std::uint32_t>(Text.size());
  Free();
  std::memcpy(bytes_, &data, kPointerSize);
  std::memcpy(bytes_ + kPointerSize, &size, sizeof size);
  // The mark records which allocator gave the block, as a value too large for the arena falls back
  // to the heap even when InArena is set.
  bytes_[kInPlace] = fromArena ? kInArena : kOnHeap;
}

void TNodeValue::KeepConverted(String Text) {
  auto* kept = new String(std::move(Text));
  Free();
  std::memcpy(bytes_, &kept, kPointerSize);
  bytes_[kInPlace] = kConverted;
}

const String* TNodeValue::Converted() const {
  if (bytes_[kInPlace] != kConverted) return nullptr;
  const String* kept = nullptr;
  std::memcpy(&kept, bytes_, kPointerSize);
  return kept;
}

void TNodeValue::Free() {
  if (const String* kept = Converted()) {
    delete kept;
    bytes_[kInPlace] = 0;
    return;
  }
  if (!OnHeap()) return;
  char* data = nullptr;
  std::memcpy(&data, bytes_, kPointerSize);
  if (bytes_[kInPlace] == kInArena) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes_ + kPointerSize, sizeof size);
    // The room is worked out again from the stored size, so it must round exactly as Assign did.
    TNodeArena::Free(data, ArenaRoom(size));
  } else {
    delete[] data;
  }
  bytes_[kInPlace] = 0;
}

std::string_view TWordNodeValue::View() const {
  if (InPlace()) return {reinterpret_cast<const char*>(bytes_ + 1), static_cast<std::size_t>(bytes_[0] >> 1)};
  const char* block = nullptr;
  std::memcpy(&block, bytes_, kPointerSize);
  if (!block) return {};
  std::uint32_t size = 0;
  std::memcpy(&size, block, sizeof size);
  return {block + sizeof size, size};
}

void TWordNodeValue::Assign(std::string_view Text) {
  // Text may be a view of this value itself: it is copied before the old
  // value goes.
  unsigned char made[kInPlace + 1] = {};
  if (Text.size() <= kInPlace && !Text.empty()) {
    // Three bytes give 3 * 2 + 1 = 7, which View shifts back to 3; the largest, seven, gives 15.
    made[0] = static_cast<unsigned char>(Text.size() << 1 | 1);
    std::memcpy(made + 1, Text.data(), Text.size());
  } else if (!Text.empty()) {
    if (Text.size() > std::numeric_limits<std::uint32_t>::max()) throw rtl::Exception(String(u"A value is too long"));
    const auto size = static_cast<std::uint32_t>(Text.size());
    char* block = new char[sizeof size + Text.size()];
    std::memcpy(block, &size, sizeof size);
    std::memcpy(block + sizeof size, Text.data(), Text.size());
    std::memcpy(made, &block, kPointerSize);
  }
  Free();
  // For an empty Text all eight bytes are zero, which reads as a null pointer and so as no value.
  std::memcpy(bytes_, made, sizeof bytes_);
}

void TWordNodeValue::Free() {
  if (InPlace()) return;
  char* block = nullptr;
  std::memcpy(&block, bytes_, kPointerSize);
  delete[] block;
  std::memset(bytes_, 0, sizeof bytes_);
}

}  // namespace markdesk
