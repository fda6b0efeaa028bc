// Basic types of the run-time library: the integer and text types every unit
// is written in and Pascal-style sets. The UTF-8 edge of UTF-16 strings is
// utf8.h, which every unit sees through this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/utf8.h"

namespace rtl {

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using LongBool = std::int32_t;
using Char = char16_t;
using AnsiChar = char;
using HResult = std::int32_t;
using Pointer = void*;

// UTF-16 text, as the system's strings are.
using String = std::u16string;
using StringView = std::u16string_view;
// 8-bit text whose meaning is a code page chosen by the caller.
using AnsiString = std::string;
using RawByteString = std::string;

// Days since 1899-12-30, the time of day as the fraction.
using TDateTime = double;

// ASCII or UTF-8 literal to String, for messages built from C strings.
inline String ToString(std::string_view s) {
  return Utf8ToString(s);
}

// A set of enumeration values numbered from 0 to Count-1, stored as the
// smallest unsigned integer with Count bits (one byte for up to eight values),
// with bit n for value n, as sets are stored in files and records.
template <typename E, int Count = 8>
class Set {
  static_assert(Count > 0 && Count <= 64, "sets hold at most 64 values");

 public:
  using Storage =
      std::conditional_t<(Count <= 8), std::uint8_t,
                         std::conditional_t<(Count <= 16), std::uint16_t,
                                            std::conditional_t<(Count <= 32), std::uint32_t, std::uint64_t>>>;

  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }
  static constexpr Set FromBits(Storage bits) {
    Set s;
    s.bits_ = bits;
    return s;
  }
  // Every value from Low to High inclusive, as a Pascal range [Low..High].
  static constexpr Set Range(E low, E high) {
    Set s;
    for (int i = static_cast<int>(low); i <= static_cast<int>(high); ++i) s.Include(static_cast<E>(i));
    return s;
  }

  constexpr Storage Bits() const { return bits_; }
  constexpr bool Contains(E v) const { return (bits_ & Bit(v)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr Set& Include(E v) {
    bits_ = static_cast<Storage>(bits_ | Bit(v));
    return *this;
  }
  constexpr Set& Exclude(E v) {
    bits_ = static_cast<Storage>(bits_ & ~Bit(v));
    return *this;
  }

  friend constexpr Set operator+(Set a, Set b) { return FromBits(static_cast<Storage>(a.bits_ | b.bits_)); }
  friend constexpr Set operator-(Set a, Set b) { return FromBits(static_cast<Storage>(a.bits_ & ~b.bits_)); }
  friend constexpr Set operator*(Set a, Set b) { return FromBits(static_cast<Storage>(a.bits_ & b.bits_)); }
  friend constexpr bool operator==(Set a, Set b) = default;
  // Subset test, as Pascal's <= on sets.
  constexpr bool SubsetOf(Set other) const { return (bits_ & ~other.bits_) == 0; }

 private:
  static constexpr Storage Bit(E v) { return static_cast<Storage>(Storage{1} << static_cast<unsigned>(v)); }
  Storage bits_ = 0;
};

}  // namespace rtl
