// The check of a document's text before it is parsed: UTF-8 that holds only
// characters XML allows, and whether it names the attribute that keeps white
// space. Runs of plain ASCII are skipped sixteen or thirty-two bytes at a
// time, and on processors with AVX2 text of any characters is checked in
// blocks of thirty-two.
#include <unicode/utf8.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KVW_XML_AVX2 1
#endif

#include <algorithm>
#include <cstdint>

#include "platform/rtl/cpu.h"
#include "platform/rtl/sysutils.h"
#include "platform/xml/xmldom_internal.h"

namespace xml::detail {

namespace {

bool IsXmlChar(UChar32 c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether an ASCII byte needs no check: printable, tab, line feed or
// carriage return.
bool IsPlainAscii(unsigned char c) {
  return (c >= 0x20 && c < 0x80) || c == '\t' || c == '\n' || c == '\r';
}

#ifdef KVW_XML_AVX2
// PlainAsciiEnd thirty-two bytes at a time, on processors that have AVX2:
// the check of a large document is bound by these steps, not by memory.
// Answers where it stopped, at a byte to look at or before the last
// thirty-two bytes.
__attribute__((target("avx2"))) std::size_t PlainAsciiEndWide(std::string_view text, std::size_t i) {
  for (; i + 32 <= text.size(); i += 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + i));
    // Compared as signed bytes, those from 0x80 on are below 0x20 too.
    const __m256i printable = _mm256_cmpgt_epi8(block, _mm256_set1_epi8(0x1F));
    const __m256i spaces = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(block, _mm256_set1_epi8('\t')),
                                                           _mm256_cmpeq_epi8(block, _mm256_set1_epi8('\n'))),
                                           _mm256_cmpeq_epi8(block, _mm256_set1_epi8('\r')));
    const __m256i colons = _mm256_cmpeq_epi8(block, _mm256_set1_epi8(':'));
    const __m256i plain = _mm256_andnot_si256(colons, _mm256_or_si256(printable, spaces));
    const unsigned found = ~static_cast<unsigned>(_mm256_movemask_epi8(plain));
    if (found != 0) return i + static_cast<std::size_t>(__builtin_ctz(found));
  }
  return i;
}

#endif

// The end of the run of plain ASCII from From on, where nothing needs
// checking; a colon ends it too, where kSpaceAttribute may be. Documents are
// mostly such runs, so they are scanned sixteen bytes (or more) at a time.
std::size_t PlainAsciiEnd(std::string_view text, std::size_t from) {
  std::size_t i = from;
#ifdef KVW_XML_AVX2
  if (rtl::HasAvx2()) {
    i = PlainAsciiEndWide(text, i);
    if (i + 32 <= text.size()) return i;
  }
#endif
#ifdef __SSE2__
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    // Compared as signed bytes, those from 0x80 on are below 0x20 too.
    const __m128i printable = _mm_cmpgt_epi8(block, _mm_set1_epi8(0x1F));
    const __m128i spaces = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
    const __m128i colons = _mm_cmpeq_epi8(block, _mm_set1_epi8(':'));
    const __m128i plain = _mm_andnot_si128(colons, _mm_or_si128(printable, spaces));
    const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(plain)) ^ 0xFFFFu;
    if (found != 0) return i + static_cast<std::size_t>(__builtin_ctz(found));
  }
#endif
  while (i < text.size() && text[i] != ':' && IsPlainAscii(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// Whether kSpaceAttribute is written where its colon is at At.
bool IsSpaceAttributeAt(std::string_view text, std::size_t at) {
  constexpr std::size_t prefix = kSpaceAttribute.find(':');
  return at >= prefix && text.substr(at - prefix, kSpaceAttribute.size()) == kSpaceAttribute;
}

// The length of the sequence at At when it is a well-formed character of
// two to four bytes that XML allows, which CJK text is made of; 0 for any
// other, which is looked at closely.
std::size_t AllowedSequenceLength(std::string_view text, std::size_t at) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  // U+1000 to U+CFFF, where the CJK ideographs lie, need no more than well-
  // formed continuation bytes.
  if (in[at] >= 0xE1 && in[at] <= 0xEC && at + 2 < text.size() && (in[at + 1] & 0xC0) == 0x80 &&
      (in[at + 2] & 0xC0) == 0x80)
    return 3;
  const TUtf8Char c = DecodeUtf8(in + at, in + text.size());
  // Well-formed, such a character is allowed but for U+FFFE and U+FFFF.
  return c.Length > 1 && c.Code != 0xFFFE && c.Code != 0xFFFF ? c.Length : 0;
}

// What kSpaceAttribute needs from its colon on to be told.
constexpr std::size_t kColonToEnd = kSpaceAttribute.size() - kSpaceAttribute.find(':');

#ifdef KVW_XML_AVX2
// The ways a byte can be wrong after the one before it in UTF-8, a bit
// each. Three lookups of sixteen tell them: by the high and the low half of
// the byte before and by the high half of the byte itself; the pair is
// wrong where all three have a bit.
constexpr std::uint8_t kTooShort = 0x01;   // After a lead byte, no continuation byte.
constexpr std::uint8_t kTooLong = 0x02;    // After ASCII, a continuation byte.
constexpr std::uint8_t kOverlong2 = 0x04;  // C0 or C1: ASCII in two bytes.
constexpr std::uint8_t kOverlong3 = 0x08;  // E0, then 80..9F: what two bytes hold, in three.
constexpr std::uint8_t kSurrogate = 0x10;  // ED, then A0..BF.
// F0, then 80..8F: what three bytes hold, in four; or F5..FF, then 80..8F:
// beyond U+10FFFF.
constexpr std::uint8_t kOverlong4 = 0x20;
constexpr std::uint8_t kTooLarge = 0x40;  // F4..FF, then 90..BF: beyond U+10FFFF.
// Two continuation bytes: right only where the second is the third or the
// fourth byte of its character, which the bytes two and three back tell.
constexpr std::uint8_t kTwoConts = 0x80;

constexpr std::uint8_t kAnyAfter = kTooShort | kTooLong | kTwoConts;
// By the high half of the first byte: ASCII (0..7), continuation bytes
// (8..B), then the lead bytes C0..CF, D0..DF, E0..EF and F0..FF.
// clang-format off
constexpr std::uint8_t kByFirstHigh[16] = {
    kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
    kTwoConts, kTwoConts, kTwoConts, kTwoConts,
    kTooShort | kOverlong2,
    kTooShort,
    kTooShort | kOverlong3 | kSurrogate,
    kTooShort | kOverlong4 | kTooLarge,
};
// By the low half of the first byte, which tells C0, C1, E0, ED, F0, F4 and
// F5..FF apart among the lead bytes.
constexpr std::uint8_t kByFirstLow[16] = {
    kAnyAfter | kOverlong2 | kOverlong3 | kOverlong4,
    kAnyAfter | kOverlong2,
    kAnyAfter,
    kAnyAfter,
    kAnyAfter | kTooLarge,
    kAnyAfter | kOverlong4 | kTooLarge, kAnyAfter | kOverlong4 | kTooLarge,
    kAnyAfter | kOverlong4 | kTooLarge, kAnyAfter | kOverlong4 | kTooLarge,
    kAnyAfter | kOverlong4 | kTooLarge, kAnyAfter | kOverlong4 | kTooLarge,
    kAnyAfter | kOverlong4 | kTooLarge, kAnyAfter | kOverlong4 | kTooLarge,
    kAnyAfter | kOverlong4 | kTooLarge | kSurrogate,
    kAnyAfter | kOverlong4 | kTooLarge, kAnyAfter | kOverlong4 | kTooLarge,
};
// By the high half of the second byte: ASCII, 80..8F, 90..9F, A0..BF, then
// lead bytes.
constexpr std::uint8_t kBySecondHigh[16] = {
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
    kTooLong | kTwoConts | kOverlong2 | kOverlong3 | kOverlong4,
    kTooLong | kTwoConts | kOverlong2 | kOverlong3 | kTooLarge,
    kTooLong | kTwoConts | kOverlong2 | kSurrogate | kTooLarge,
    kTooLong | kTwoConts | kOverlong2 | kSurrogate | kTooLarge,
    kTooShort, kTooShort, kTooShort, kTooShort,
};
// clang-format on
// Tab, line feed and carriage return where ASCII bytes have their low half.
constexpr std::uint8_t kSpaceByLow[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xFF, '\t', '\n', 0xFF, 0xFF, '\r', 0xFF, 0xFF};

// A table of sixteen in each half of a register, as byte shuffles look up.
__attribute__((target("avx2"))) __m256i Lookup(const std::uint8_t (&table)[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

// The start of the character that the bytes from At on belong to, where
// those from From up to At are well-formed but for a sequence that may go on
// past At: the lead byte of such a sequence, else At.
std::size_t CharacterStartAt(std::string_view text, std::size_t from, std::size_t at) {
  for (std::size_t back = 1; back <= 3 && back <= at - from; ++back) {
    const auto byte = static_cast<unsigned char>(text[at - back]);
    if (byte < 0x80) break;
    if (byte >= 0xC0) {
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      return length > back ? at - back : at;
    }
  }
  return at;
}

// The blocks CheckedBlocksEnd looks at together: first each for anything but
// printable ASCII, tab and line breaks, then the blocks that have any in
// full, in order. Text such as a translation file's alternates markup with
// short runs of CJK text every few blocks, and a loop that took the one kind
// of block or the other as it came would guess the next block's kind wrong
// at nearly every change; each pass here runs straight through.
constexpr std::size_t kWindowBlocks = 64;

// The first pass over the Count blocks from Window on: in Found, a bit for
// each byte of a block that is not printable ASCII, tab or a line break, or
// is a colon; answers a bit for each block that has any.
__attribute__((target("avx2"))) std::uint64_t MarkBlocks(const char* window, std::size_t count,
                                                         std::uint32_t (&found)[kWindowBlocks]) {
  const __m256i spaceByLow = Lookup(kSpaceByLow);
  std::size_t k = 0;
  for (; k < count; ++k) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 32 * k));
    // Compared as signed bytes, those from 0x80 on are below 0x20 too.
    const __m256i below = _mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), block);
    const __m256i spaces = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(spaceByLow, block), block);
    const __m256i colons = _mm256_cmpeq_epi8(block, _mm256_set1_epi8(':'));
    found[k] =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(_mm256_andnot_si256(spaces, below), colons)));
  }
  for (; k % 8 != 0; ++k) found[k] = 0;
  std::uint64_t marks = 0;
  for (std::size_t group = 0; group < count; group += 8) {
    const __m256i eight = _mm256_load_si256(reinterpret_cast<const __m256i*>(found + group));
    const __m256i none = _mm256_cmpeq_epi32(eight, _mm256_setzero_si256());
    const auto plain = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(none)));
    marks |= static_cast<std::uint64_t>(~plain & 0xFFu) << group;
  }
  return marks;
}

// Whether the 32 bytes at Block end in a lead byte whose character goes on
// past them.
inline bool EndsCutShort(const char* block) {
  const auto* end = reinterpret_cast<const unsigned char*>(block + 32);
  return end[-1] >= 0xC0 || end[-2] >= 0xE0 || end[-3] >= 0xF0;
}

// CheckedUpTo thirty-two bytes at a time, on processors that have AVX2, for
// text of any characters: each block is checked whole, as UTF-8 and for the
// characters XML does not allow, and its colons looked at. Stops at the
// first block that holds anything to look at closely, or where the blocks
// left would hold a colon without the bytes kSpaceAttribute needs after it;
// answers the start of the character there, all before it checked.
__attribute__((target("avx2"))) std::size_t CheckedBlocksEnd(std::string_view text, std::size_t from,
                                                             TTextFacts& facts) {
  constexpr std::size_t span = 32 + kColonToEnd - 1;
  if (text.size() < from + span) return from;
  const std::size_t blocks = (text.size() - from - span) / 32 + 1;
  const char* const start = text.data() + from;
  const auto offset = [&](const char* at) { return static_cast<std::size_t>(at - text.data()); };
  // What comes before From counts as ASCII: From starts a character.
  alignas(32) static constexpr char kNothing[32] = {};
  // Whether the last block of the window before ends in a character cut
  // short, which the next block must go on with.
  bool cut = false;
  for (std::size_t first = 0; first < blocks; first += kWindowBlocks) {
    const std::size_t count = std::min(kWindowBlocks, blocks - first);
    const char* const window = start + 32 * first;
    alignas(32) std::uint32_t found[kWindowBlocks];
    const std::uint64_t marks = MarkBlocks(window, count, found);
    // A block not marked is plain ASCII, which cannot go on with a
    // character.
    if (cut && (marks & 1) == 0) return CharacterStartAt(text, from, offset(window));
    // The blocks followed by plain ASCII in this window.
    const std::uint64_t allButLast = count > 1 ? ~std::uint64_t{0} >> (kWindowBlocks + 1 - count) : 0;
    const std::uint64_t beforePlain = ~(marks >> 1) & allButLast;
    const __m256i byFirstHigh = Lookup(kByFirstHigh);
    const __m256i byFirstLow = Lookup(kByFirstLow);
    const __m256i bySecondHigh = Lookup(kBySecondHigh);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i endsWhole =
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                         -1, -1, -1, -1, -1, static_cast<char>(0xEF), static_cast<char>(0xDF), static_cast<char>(0xBF));
    for (std::uint64_t left = marks; left != 0; left &= left - 1) {
      const auto k = static_cast<std::size_t>(__builtin_ctzll(left));
      const char* const at = window + 32 * k;
      const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
      const __m256i previous = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at == start ? kNothing : at - 32));
      // The three bytes before each, from the previous block at its start.
      const __m256i before = _mm256_permute2x128_si256(previous, block, 0x21);
      const __m256i back1 = _mm256_alignr_epi8(block, before, 15);
      const __m256i back2 = _mm256_alignr_epi8(block, before, 14);
      const __m256i back3 = _mm256_alignr_epi8(block, before, 13);
      const __m256i pairs = _mm256_and_si256(
          _mm256_and_si256(_mm256_shuffle_epi8(byFirstHigh, _mm256_and_si256(_mm256_srli_epi16(back1, 4), nibble)),
                           _mm256_shuffle_epi8(byFirstLow, _mm256_and_si256(back1, nibble))),
          _mm256_shuffle_epi8(bySecondHigh, _mm256_and_si256(_mm256_srli_epi16(block, 4), nibble)));
      // The top bit where a byte must be the third or fourth of its
      // character: two back from a lead byte of three or four, or three
      // back from one of four.
      const __m256i third = _mm256_subs_epu8(back2, _mm256_set1_epi8(0xE0 - 0x80));
      const __m256i fourth = _mm256_subs_epu8(back3, _mm256_set1_epi8(0xF0 - 0x80));
      const __m256i continued =
          _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
      // U+FFFE and U+FFFF: EF BF, then above BD.
      const __m256i nonCharacters =
          _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(back2, _mm256_set1_epi8(static_cast<char>(0xEF))),
                                            _mm256_cmpeq_epi8(back1, _mm256_set1_epi8(static_cast<char>(0xBF)))),
                           _mm256_subs_epu8(block, _mm256_set1_epi8(static_cast<char>(0xBD))));
      const __m256i wrong = _mm256_or_si256(_mm256_xor_si256(pairs, continued), nonCharacters);
      const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(block));
      const auto colons =
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, _mm256_set1_epi8(':'))));
      const auto whole = static_cast<std::uint32_t>(
          _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(block, endsWhole), endsWhole)));
      // What the first pass found that is neither UTF-8 nor a colon:
      // control characters.
      const bool wrongHere = (_mm256_testz_si256(wrong, wrong) == 0) | ((found[k] & ~(high | colons)) != 0);
      const bool cutBeforePlain = (whole != ~0u) & (((beforePlain >> k) & 1) != 0);
      // A block with something wrong is looked at again from its start; one
      // that ends in a character cut short is whole up to it, its colons
      // looked at here, since the closer look starts after them.
      if (wrongHere) return CharacterStartAt(text, from, offset(at));
      for (auto rest = colons; rest != 0; rest &= rest - 1)
        facts.NamesSpaceAttribute |=
            IsSpaceAttributeAt(text, offset(at) + static_cast<std::size_t>(__builtin_ctz(rest)));
      if (cutBeforePlain) return CharacterStartAt(text, from, offset(at) + 32);
    }
    const char* const last = window + 32 * (count - 1);
    cut = ((marks >> (count - 1)) & 1) != 0 && EndsCutShort(last);
  }
  return CharacterStartAt(text, from, from + 32 * blocks);
}
#endif

}  // namespace

std::size_t CheckedUpTo(std::string_view text, std::size_t from, TTextFacts& facts, [[maybe_unused]] bool blocks) {
  const std::size_t size = text.size();
  for (std::size_t i = from;;) {
#ifdef KVW_XML_AVX2
    if (blocks && rtl::HasAvx2()) i = CheckedBlocksEnd(text, i, facts);
#endif
    // What the blocks leave: the end of the text, and the place they
    // stopped at, looked at closely here.
    i = PlainAsciiEnd(text, i);
    // Runs of other characters, such as CJK text, one after the other.
    for (std::size_t allowed; i < size && (allowed = AllowedSequenceLength(text, i)) != 0;) i += allowed;
    if (i == size) return i;
    if (text[i] == ':') {
      if (size - i < kColonToEnd) return i;
      facts.NamesSpaceAttribute |= IsSpaceAttributeAt(text, i);
      ++i;
    } else if (!IsPlainAscii(static_cast<unsigned char>(text[i]))) {
      return i;
    }
  }
}

bool CheckText(std::string_view text, TXMLParseError& error, TTextFacts& facts) {
  facts = {};
  return CheckTextFrom(text, 0, error, facts);
}

bool CheckTextFrom(std::string_view text, std::size_t from, TXMLParseError& error, TTextFacts& facts) {
  const auto length = static_cast<int32_t>(text.size());
  for (auto i = static_cast<int32_t>(from); i < length;) {
    i = static_cast<int32_t>(CheckedUpTo(text, static_cast<std::size_t>(i), facts));
    if (i == length) break;
    const auto at = static_cast<std::size_t>(i);
    // A colon too near the end for kSpaceAttribute to follow.
    if (text[at] == ':') {
      ++i;
      continue;
    }
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    if (c < 0) {
      Refuse(error, text, static_cast<std::size_t>(start), u"Invalid UTF-8 byte sequence");
      return false;
    }
    if (!IsXmlChar(c)) {
      Refuse(error, text, static_cast<std::size_t>(start),
             rtl::Format(u"The character U+%.4x is not allowed in a document", {static_cast<Integer>(c)}));
      return false;
    }
  }
  return true;
}

}  // namespace xml::detail
