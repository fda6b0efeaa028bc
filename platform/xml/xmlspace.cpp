#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/xml/xmldom.h"

namespace xml {

bool NeedsSpaceKept(StringView text) {
  if (text.empty()) return false;
  if (text.front() == u' ' || text.back() == u' ') return true;
  // Every text of a file being saved comes here, and nearly none needs it:
  // eight units, and the unit after each, at a time.
  std::size_t i = 0;
#ifdef __SSE2__
  const auto unitsOf = [](char16_t c) { return _mm_set1_epi16(static_cast<short>(c)); };
  const __m128i blank = unitsOf(u' ');
  const __m128i tab = unitsOf(u'\t');
  const __m128i lineFeed = unitsOf(u'\n');
  const __m128i carriageReturn = unitsOf(u'\r');
  for (; i + 9 <= text.size(); i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1));
    const __m128i twoBlanks = _mm_and_si128(_mm_cmpeq_epi16(units, blank), _mm_cmpeq_epi16(next, blank));
    const __m128i breaks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, tab), _mm_cmpeq_epi16(units, lineFeed)),
                                        _mm_cmpeq_epi16(units, carriageReturn));
    if (_mm_movemask_epi8(_mm_or_si128(twoBlanks, breaks)) != 0) return true;
  }
#endif
  // A blank is never the last, so the unit after one can be read.
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\t' || c == u'\r' || c == u'\n' || (c == u' ' && text[i + 1] == u' ')) return true;
  }
  return false;
}

}  // namespace xml
