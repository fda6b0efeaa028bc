// A node's value as UTF-8 in sixteen bytes: short values (most of a page's:
// the markers' flags, class names, ids, a line of text) in place, up to
// sixteen bytes where the last of sixteen is no control character; longer
// ones at their size on the heap, or in the arena of the node that holds the
// value, which rounds them to a word where the heap would add a word and
// round to two. Every node carries one, whether it has a value or not.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "platform/rtl/system.h"

namespace markdesk {

class TNodeValue {
 public:
  TNodeValue() = default;
  ~TNodeValue() { Free(); }
  TNodeValue(const TNodeValue&) = delete;
  TNodeValue& operator=(const TNodeValue&) = delete;

  // None while the value is kept converted.
  std::string_view View() const;
  // InArena: the value lies in a node of an arena (TNodeArena), which gives
  // the room of a long value.
  void Assign(std::string_view Text, bool InArena = false);
  void Clear() { Assign({}); }
  // The value kept as the system's string instead, for a node whose callers
  // read it so (a text the formatter reads): Text, converted from the
  // UTF-8 value, takes its place until the next Assign.
  void KeepConverted(rtl::String Text);
  // The value so kept; none while it is UTF-8.
  const rtl::String* Converted() const;

 private:
  static constexpr std::size_t kInPlace = 15;
  // Marks a value on the heap or in an arena in the last byte, where a value
  // in place keeps its size.
  static constexpr std::uint8_t kOnHeap = 0xFF;
  static constexpr std::uint8_t kInArena = 0xFE;
  static constexpr std::uint8_t kConverted = 0xFD;

  bool OnHeap() const { return bytes_[kInPlace] >= kInArena; }
  // A value of sixteen bytes in place: its last byte is no size and no mark.
  bool FillsThePlace() const { return bytes_[kInPlace] > kInPlace && bytes_[kInPlace] < kConverted; }
  void Free();

  // In place: the text, then its size in the last byte, or sixteen bytes of
  // text whose last is no size and no mark. On the heap: the pointer, then
  // the size as 32 bits (a page's offsets are 32 bits too). Converted: the
  // system string's pointer.
  unsigned char bytes_[kInPlace + 1] = {};
};

// A value as UTF-8 in one word, for the builder's markers: their values are
// mostly a few bytes (".", a tag's name as written, a line break encoded),
// kept in place up to seven; longer ones on the heap behind their size.
class TWordNodeValue {
 public:
  TWordNodeValue() = default;
  ~TWordNodeValue() { Free(); }
  TWordNodeValue(const TWordNodeValue&) = delete;
  TWordNodeValue& operator=(const TWordNodeValue&) = delete;

  // The longest value kept in place.
  static constexpr std::size_t kInPlace = 7;

  std::string_view View() const;
  void Assign(std::string_view Text);

 private:
  // The first byte of a value in place is its size times two plus one; a
  // heap pointer's lowest byte is even (it is aligned), and a null pointer
  // is no value. So the first byte must be the pointer's lowest.
  static_assert(std::endian::native == std::endian::little);

  bool InPlace() const { return (bytes_[0] & 1) != 0; }
  void Free();

  unsigned char bytes_[kInPlace + 1] = {};
};

}  // namespace markdesk
