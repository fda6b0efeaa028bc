// Scans of UTF-16 text eight units at a time, for checks that look at every
// unit of every text written and find nothing in nearly all of them.
#pragma once

#include <cstddef>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace rtl {

// The first unit of Text from From on that lies outside Low..High (both
// included); the size of Text when there is none. Inline: it stands in the
// hot loop of its callers.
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
  for (; i < text.size(); ++i)
    if (static_cast<char16_t>(text[i] - low) > static_cast<char16_t>(high - low)) return i;
  return text.size();
}

}  // namespace rtl
