// Scans of UTF-16 text eight units at a time, for checks that look at every
// unit of every text written and find nothing in nearly all of them; each
// beside its reference a unit at a time.
#pragma once

#include <cstddef>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace rtl {

// The first unit of Text from From on that lies outside Low..High (both
// included); the size of Text when there is none. A unit at a time: the
// reference the scan below is held against.
inline std::size_t FindUnitOutsideByUnit(std::u16string_view text, char16_t low, char16_t high, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (static_cast<char16_t>(text[i] - low) > static_cast<char16_t>(high - low)) return i;
  return text.size();
}

// The same eight units at a time. Inline: it stands in the hot loop of its
// callers.
inline std::size_t FindUnitOutside(std::u16string_view text, char16_t low, char16_t high, std::size_t from = 0) {
  std::size_t i = from;
#ifdef __SSE2__
  // Unit - Low, taken unsigned, is past High - Low exactly for the units
  // outside; the saturating subtraction leaves those, and only those, above
  // zero.
  const __m128i lows = _mm_set1_epi16(static_cast<short>(low));
  const __m128i reach = _mm_set1_epi16(static_cast<short>(high - low));
  for (; i + 8 <= text.size(); i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i past = _mm_subs_epu16(_mm_sub_epi16(units, lows), reach);
    const auto inside = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(past, _mm_setzero_si128())));
    if (inside != 0xFFFFu) return i + static_cast<std::size_t>(__builtin_ctz(~inside)) / 2;
  }
#endif
  return FindUnitOutsideByUnit(text, low, high, i);
}

// The first tab, line feed or carriage return of Text, or blank followed by
// another; the size of Text when there is none. Nearly every text has none,
// so they are looked for eight units, and the unit after each, at a time.
inline std::size_t FindBreakOrTwoBlanksByUnit(std::u16string_view text, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\t' || c == u'\r' || c == u'\n' || (c == u' ' && i + 1 < text.size() && text[i + 1] == u' ')) return i;
  }
  return text.size();
}

inline std::size_t FindBreakOrTwoBlanks(std::u16string_view text) {
  std::size_t i = 0;
#ifdef __SSE2__
  const auto unitsOf = [](char16_t c) { return _mm_set1_epi16(static_cast<short>(c)); };
  const __m128i blank = unitsOf(u' ');
  const __m128i tab = unitsOf(u'\t');
  const __m128i lineFeed = unitsOf(u'\n');
  const __m128i carriageReturn = unitsOf(u'\r');
  // The unit after the eighth is read too: one past the block.
  for (; i + 9 <= text.size(); i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1));
    const __m128i twoBlanks = _mm_and_si128(_mm_cmpeq_epi16(units, blank), _mm_cmpeq_epi16(next, blank));
    const __m128i breaks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, tab), _mm_cmpeq_epi16(units, lineFeed)),
                                        _mm_cmpeq_epi16(units, carriageReturn));
    if (const int found = _mm_movemask_epi8(_mm_or_si128(twoBlanks, breaks)); found != 0)
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(found))) / 2;
  }
#endif
  return FindBreakOrTwoBlanksByUnit(text, i);
}

}  // namespace rtl
