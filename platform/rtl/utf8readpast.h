// UTF-8 held in a buffer that can be read kUtf8ReadPast bytes past any of its
// bytes, a terminating NUL included, as a document's loaded text can: the
// length of a NUL-terminated text and its comparison with UTF-16, a block at
// a time. Inline: readers take them at nearly every step. The references
// they are held against are std::char_traits<char>::length and
// Utf8EqualsString.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/rtl/utf8.h"

namespace rtl {

// The length of Utf8 up to its terminating NUL, sixteen bytes at a time.
inline std::size_t Utf8LengthReadPast(const char* utf8) {
#ifdef __SSE2__
  for (std::size_t i = 0;; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(utf8 + i));
    const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
    if (zeros != 0) return i + static_cast<std::size_t>(__builtin_ctz(zeros));
  }
#else
  return std::char_traits<char>::length(utf8);
#endif
}

// Whether Utf8, up to its terminating NUL, is the Length bytes (fewer than
// sixteen) at the start of Block, which is zero after them: one step for a
// name or value sought in many nodes. The reference is std::strcmp.
inline bool EqualsShortReadPast(const char* utf8, const char (&block)[16], std::size_t length) {
#ifdef __SSE2__
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(utf8));
  const __m128i expected = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  // The bytes up to and with the NUL.
  const unsigned mask = (2u << length) - 1;
  return (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, expected))) & mask) == mask;
#else
  return std::char_traits<char>::compare(utf8, block, length + 1) == 0;
#endif
}

// Utf8EqualsString for a Text of eight units or more, eight units at a time:
// ASCII compared in blocks, the rest from the first byte that is not ASCII
// on by Utf8EqualsString.
inline bool Utf8EqualsStringReadPast(const char* utf8, std::u16string_view text) {
#ifdef __SSE2__
  if (text.size() < 8) return Utf8EqualsString(utf8, text);
  const __m128i zero = _mm_setzero_si128();
  for (std::size_t i = 0;;) {
    // The last eight units are taken where they end, over units already
    // found equal.
    const std::size_t at = std::min(i, text.size() - 8);
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(utf8 + at));
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i equal = _mm_cmpeq_epi16(_mm_unpacklo_epi8(bytes, zero), units);
    // The end of Utf8 and bytes that are not ASCII are looked at one by one.
    const unsigned odd = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, zero))));
    const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(equal, zero)));
    const unsigned stop = (odd | ~same) & 0xFFu;
    if (stop == 0) {
      if (at + 8 == text.size()) return utf8[text.size()] == '\0';
      i = at + 8;
      continue;
    }
    const std::size_t first = at + static_cast<std::size_t>(__builtin_ctz(stop));
    return static_cast<unsigned char>(utf8[first]) >= 0x80 && Utf8EqualsString(utf8 + first, text.substr(first));
  }
#else
  return Utf8EqualsString(utf8, text);
#endif
}

}  // namespace rtl
