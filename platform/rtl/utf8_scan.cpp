// The scan of UTF-8 text for what a format looks at (TUtf8Scan), and the
// check of well-formed UTF-8 built on it. Runs of ASCII that need no look
// are skipped sixteen or thirty-two bytes at a time, and on processors with
// AVX2 text of any characters is checked in blocks of thirty-two.
#include "platform/rtl/cpu.h"
#include "platform/rtl/utf8.h"

#ifdef RTL_X86
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>

namespace rtl {

namespace {

// Whether C is U+FFFE or U+FFFF, which a scan may stop at.
bool IsFFFEOrFFFF(const TUtf8Char& c) {
  return c.Code == 0xFFFE || c.Code == 0xFFFF;
}

// The length of the sequence at At when it is a well-formed character of
// two to four bytes that Scan lets pass, which CJK text is made of; 0 for
// any other, which is looked at closely.
std::size_t PassingLength(const TUtf8Scan& scan, std::string_view text, std::size_t at) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  // U+1000 to U+CFFF, where the CJK ideographs lie, need no more than
  // continuation bytes.
  if (in[at] >= 0xE1 && in[at] <= 0xEC && at + 2 < text.size() && IsUtf8Continuation(in[at + 1]) &&
      IsUtf8Continuation(in[at + 2]))
    return 3;
  const TUtf8Char c = DecodeUtf8Char(in + at, in + text.size());
  return c.WellFormed && c.Length > 1 && !(scan.StopsAtFFFEAndFFFF() && IsFFFEOrFFFF(c)) ? c.Length : 0;
}

#ifdef RTL_X86
// Sets looked up in registers: the byte for the low half of each byte has a
// bit for each high half; this one picks that bit, and none for bytes that
// are not ASCII.
alignas(16) constexpr std::uint8_t kBitOfHigh[16] = {1, 2, 4, 8, 16, 32, 64, 128, 0, 0, 0, 0, 0, 0, 0, 0};

// A bit for each of the 32 bytes of Block that is in the set whose ByLow is
// in both halves of ByLow, and with NonAscii for each that is not ASCII.
// The byte itself indexes ByLow: a shuffle gives zero for a byte with its
// top bit set, which is in no set, so its low half needs no mask. Those
// not in the set and ASCII are the bytes left clear.
template <bool kNonAscii>
__attribute__((target("avx2"))) inline std::uint32_t LookedAt(__m256i block, __m256i byLow) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i bitOfHigh = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kBitOfHigh)));
  const __m256i bits =
      _mm256_and_si256(_mm256_shuffle_epi8(byLow, block),
                       _mm256_shuffle_epi8(bitOfHigh, _mm256_and_si256(_mm256_srli_epi16(block, 4), nibble)));
  const __m256i notInSet = _mm256_cmpeq_epi8(bits, _mm256_setzero_si256());
  const __m256i clear = kNonAscii ? _mm256_andnot_si256(block, notInSet) : notInSet;
  return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(clear));
}

// LookedAt for sixteen bytes.
template <bool kNonAscii>
__attribute__((target("ssse3"))) inline unsigned LookedAt(__m128i block, __m128i byLow) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i bitOfHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(kBitOfHigh));
  const __m128i bits = _mm_and_si128(_mm_shuffle_epi8(byLow, block),
                                     _mm_shuffle_epi8(bitOfHigh, _mm_and_si128(_mm_srli_epi16(block, 4), nibble)));
  const __m128i notInSet = _mm_cmpeq_epi8(bits, _mm_setzero_si128());
  const __m128i clear = kNonAscii ? _mm_andnot_si128(block, notInSet) : notInSet;
  return static_cast<unsigned>(_mm_movemask_epi8(clear)) ^ 0xFFFFu;
}

__attribute__((target("ssse3"))) inline __m128i SetRegister(const TAsciiSet& set) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(set.ByLow()));
}

// The first byte from I on that LookedAt marks, thirty-two bytes at a time,
// on processors that have AVX2: the scan of a large text is bound by these
// steps, not by memory. Answers where it stopped, at a marked byte or before
// the last thirty-two.
template <bool kNonAscii>
__attribute__((target("avx2"))) std::size_t FirstLookedAtWide(const TAsciiSet& set, std::string_view text,
                                                              std::size_t i) {
  const __m256i byLow = _mm256_broadcastsi128_si256(SetRegister(set));
  for (; i + 32 <= text.size(); i += 32) {
    const std::uint32_t found =
        LookedAt<kNonAscii>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + i)), byLow);
    if (found != 0) return i + static_cast<std::size_t>(__builtin_ctz(found));
  }
  return i;
}

// The same sixteen bytes at a time, on processors that shuffle bytes.
template <bool kNonAscii>
__attribute__((target("ssse3"))) std::size_t FirstLookedAtNarrow(const TAsciiSet& set, std::string_view text,
                                                                 std::size_t i) {
  const __m128i byLow = SetRegister(set);
  for (; i + 16 <= text.size(); i += 16) {
    const unsigned found =
        LookedAt<kNonAscii>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i)), byLow);
    if (found != 0) return i + static_cast<std::size_t>(__builtin_ctz(found));
  }
  return i;
}

// Which of the 64 bytes in Low and High are Byte, a bit each.
__attribute__((target("avx2"))) inline std::uint64_t Equal64(__m256i low, __m256i high, __m256i byte) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, byte))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, byte))))
             << 32;
}

// The first place from I on where TAsciiAfter's bytes lie, sixty-four bytes
// at a time, each byte read once: a place is told in the block where its
// last byte lies, one of Next, from the leads (and the bytes between) of
// the block and the two bytes before it. Those last bytes are rare in
// markup, where leads ("<") are dense: a block without one is passed over
// on that alone. Answers, with Found, the place; without, the first place
// not told yet, where fewer than sixty-four bytes are left.
__attribute__((target("avx2"))) std::size_t FindAsciiAfterWide(const TAsciiAfter& what, std::string_view text,
                                                               std::size_t i, bool& found) {
  const __m256i byLow = _mm256_broadcastsi128_si256(SetRegister(what.Next));
  const __m256i lead = _mm256_set1_epi8(what.Lead);
  const __m256i between = _mm256_set1_epi8(what.Between);
  const std::size_t from = i;
  for (; i + 64 <= text.size(); i += 64) {
    const char* const at = text.data() + i;
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    const std::uint64_t nextHigh = LookedAt<false>(high, byLow);
    const std::uint64_t next = LookedAt<false>(low, byLow) | nextHigh << 32;
    if (next == 0) continue;
    const std::uint64_t leads = Equal64(low, high, lead);
    const std::uint64_t betweens = Equal64(low, high, between);
    // The leads of the two bytes before the block that the search covers,
    // as the bits before bit 0: bit 1 for the byte just before.
    const std::uint64_t leadsBefore =
        (i > from && at[-1] == what.Lead ? 2u : 0u) | (i >= from + 2 && at[-2] == what.Lead ? 1u : 0u);
    // A bit for each last byte of a place: right after its lead, or after
    // its lead and the byte between.
    const std::uint64_t afterLead = (leads << 1 | leadsBefore >> 1) & next;
    const std::uint64_t afterBetween =
        (leads << 2 | leadsBefore) & (betweens << 1 | (i > from && at[-1] == what.Between ? 1u : 0u)) & next;
    if ((afterLead | afterBetween) != 0) {
      found = true;
      const std::size_t first =
          afterLead != 0 ? i + static_cast<std::size_t>(__builtin_ctzll(afterLead)) - 1 : SIZE_MAX;
      return std::min(first,
                      afterBetween != 0 ? i + static_cast<std::size_t>(__builtin_ctzll(afterBetween)) - 2 : SIZE_MAX);
    }
  }
  found = false;
  // The last two places of the last block have bytes past it.
  return std::max(from, i - std::min<std::size_t>(i, 2));
}

// The same sixteen places at a time, where fewer than eighteen bytes are
// left.
__attribute__((target("ssse3"))) std::size_t FindAsciiAfterNarrow(const TAsciiAfter& what, std::string_view text,
                                                                  std::size_t i) {
  const __m128i byLow = SetRegister(what.Next);
  const __m128i lead = _mm_set1_epi8(what.Lead);
  const __m128i between = _mm_set1_epi8(what.Between);
  for (; i + 18 <= text.size(); i += 16) {
    const char* const at = text.data() + i;
    const auto leads = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), lead)));
    if (leads == 0) continue;
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const auto betweens = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(second, between)));
    const unsigned found =
        leads & (LookedAt<false>(second, byLow) |
                 (betweens & LookedAt<false>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2)), byLow)));
    if (found != 0) return i + static_cast<std::size_t>(__builtin_ctz(found));
  }
  return i;
}
#endif

// Whether TAsciiAfter's bytes lie at I, all of them in Text.
bool IsAsciiAfter(const TAsciiAfter& what, std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  if (text[i] != what.Lead || i + 1 >= text.size()) return false;
  return what.Next.Contains(at(i + 1)) ||
         (text[i + 1] == what.Between && i + 2 < text.size() && what.Next.Contains(at(i + 2)));
}

// The first byte from From on that is in Set, or with NonAscii is not
// ASCII, found in blocks as far as the processor allows; where the blocks
// end, the bytes left are looked at one by one from where they stopped.
template <bool kNonAscii>
std::size_t FirstLookedAt(const TAsciiSet& set, std::string_view text, std::size_t from) {
  std::size_t i = from;
#ifdef RTL_X86
  if (HasAvx2()) {
    i = FirstLookedAtWide<kNonAscii>(set, text, i);
    if (i + 32 <= text.size()) return i;
  }
  if (HasSsse3()) {
    i = FirstLookedAtNarrow<kNonAscii>(set, text, i);
    if (i + 16 <= text.size()) return i;
  }
#endif
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((kNonAscii && c >= 0x80) || set.Contains(c)) return i;
  }
  return i;
}

// The end of the run of ASCII from From on that needs no look: none of
// Looks. Texts are mostly such runs, so they are scanned sixteen bytes (or
// more) at a time.
std::size_t PlainAsciiEnd(const TUtf8Scan& scan, std::string_view text, std::size_t from) {
  return FirstLookedAt<true>(scan.Looks(), text, from);
}

#ifdef RTL_X86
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

// A table of sixteen in each half of a register, as byte shuffles look up.
__attribute__((target("avx2"))) __m256i Lookup(const std::uint8_t* table) {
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

// The blocks CheckedBlocksEnd looks at together: first each for anything
// but ASCII that needs no look, then the blocks that have any in full, in
// order. Text such as a translation file's alternates markup with short runs
// of CJK text every few blocks, and a loop that took the one kind of block or
// the other as it came would guess the next block's kind wrong at nearly
// every change; each pass here runs straight through.
constexpr std::size_t kWindowBlocks = 64;

// The first pass over the Count blocks from Window on: in Found, a bit for
// each byte of a block that is not ASCII or is one of Looks; answers a bit
// for each block that has any. Most of the text goes through this loop
// alone: a call of its own keeps its lookups in registers, which the second
// pass would take from it, and it is unrolled over the window's blocks.
__attribute__((target("avx2"), noinline)) std::uint64_t MarkBlocks(const TAsciiSet& looks, const char* window,
                                                                   std::size_t count,
                                                                   std::uint32_t (&found)[kWindowBlocks]) {
  const __m256i byLow = Lookup(looks.ByLow());
  std::size_t k = 0;
#pragma GCC unroll 4
  for (; k < count; ++k)
    found[k] = LookedAt<true>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 32 * k)), byLow);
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

// The bytes of Block (Previous the 32 before it) that break UTF-8, and when
// NoFFFE is all ones those that end U+FFFE or U+FFFF: non-zero there.
__attribute__((target("avx2"))) inline __m256i WrongBytes(__m256i block, __m256i previous, __m256i noFFFE) {
  const __m256i byFirstHigh = Lookup(kByFirstHigh);
  const __m256i byFirstLow = Lookup(kByFirstLow);
  const __m256i bySecondHigh = Lookup(kBySecondHigh);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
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
  const __m256i continued = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
  // U+FFFE and U+FFFF: EF BF, then above BD.
  const __m256i ffffOrFffe = _mm256_and_si256(
      _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(back2, _mm256_set1_epi8(static_cast<char>(0xEF))),
                                        _mm256_cmpeq_epi8(back1, _mm256_set1_epi8(static_cast<char>(0xBF)))),
                       _mm256_subs_epu8(block, _mm256_set1_epi8(static_cast<char>(0xBD)))),
      noFFFE);
  return _mm256_or_si256(_mm256_xor_si256(pairs, continued), ffffOrFffe);
}

// All ones unless the block ends in a lead byte whose character goes on past
// it: the bits of those last bytes are clear then.
__attribute__((target("avx2"))) inline std::uint32_t EndsWhole(__m256i block) {
  const __m256i endsWhole =
      _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                       -1, -1, -1, -1, -1, static_cast<char>(0xEF), static_cast<char>(0xDF), static_cast<char>(0xBF));
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(block, endsWhole), endsWhole)));
}

// The 32 bytes before the block At, where what comes before Start counts as
// ASCII: Start begins a character.
__attribute__((target("avx2"))) inline __m256i PreviousBlock(const char* start, const char* at) {
  alignas(32) static constexpr char kNothing[32] = {};
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at == start ? kNothing : at - 32));
}

// The marked blocks of a window and what the first pass found in them.
struct TMarkedWindow {
  const char* Start;  // Where the scan started.
  const char* Window;
  const std::uint32_t* Found;
  // A bit for each block followed by plain ASCII.
  std::uint64_t BeforePlain;
  bool NoFFFE;

  const char* Block(std::size_t k) const { return Window + 32 * k; }
  bool IsBeforePlain(std::size_t k) const { return ((BeforePlain >> k) & 1) != 0; }
};

// The first of Blocks (a bit each) that breaks UTF-8, where one does.
__attribute__((target("avx2"), noinline)) std::size_t FirstWrong(const TMarkedWindow& window, std::uint64_t blocks) {
  const __m256i noFFFE = _mm256_set1_epi8(window.NoFFFE ? -1 : 0);
  for (;; blocks &= blocks - 1) {
    const auto k = static_cast<std::size_t>(__builtin_ctzll(blocks));
    const char* const at = window.Block(k);
    const __m256i wrong = WrongBytes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                                     PreviousBlock(window.Start, at), noFFFE);
    if (_mm256_testz_si256(wrong, wrong) == 0) return k;
  }
}

// Blocks (a bit each) checked as UTF-8 in order up to the first that asks
// for more: one with a stop or a mark, or one that ends in a character cut
// short with plain ASCII after it. Answers the blocks from that one on, 0
// when there is none; Wrong tells whether any block checked, that one
// included, breaks UTF-8. Most of a text of other characters than ASCII
// goes through this loop alone: it calls nothing, so its tables stay in
// registers.
__attribute__((target("avx2"), noinline)) std::uint64_t CheckedUpToLook(const TMarkedWindow& window,
                                                                         std::uint64_t blocks, bool& wrong) {
  const __m256i noFFFE = _mm256_set1_epi8(window.NoFFFE ? -1 : 0);
  __m256i wrongBytes = _mm256_setzero_si256();
  for (; blocks != 0; blocks &= blocks - 1) {
    const auto k = static_cast<std::size_t>(__builtin_ctzll(blocks));
    const char* const at = window.Block(k);
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    wrongBytes = _mm256_or_si256(wrongBytes, WrongBytes(block, PreviousBlock(window.Start, at), noFFFE));
    const std::uint32_t ascii = window.Found[k] & ~static_cast<std::uint32_t>(_mm256_movemask_epi8(block));
    if (ascii != 0 || (window.IsBeforePlain(k) && EndsWhole(block) != ~0u)) break;
  }
  wrong = _mm256_testz_si256(wrongBytes, wrongBytes) == 0;
  return blocks;
}

// Whether the 32 bytes at Block end in a lead byte whose character goes on
// past them.
inline bool EndsCutShort(const char* block) {
  const auto* end = reinterpret_cast<const unsigned char*>(block + 32);
  return end[-1] >= 0xC0 || end[-2] >= 0xE0 || end[-3] >= 0xF0;
}

// TUtf8Scan::End thirty-two bytes at a time, on processors that have AVX2,
// for text of any characters: each block is checked whole, as UTF-8 and for
// what Scan stops at, and its marks reported. Stops at the first block that
// holds anything to look at closely, or where the blocks left would hold a
// mark without the bytes it needs after it; answers the start of the
// character there, all before it checked.
__attribute__((target("avx2"))) std::size_t CheckedBlocksEnd(const TUtf8Scan& scan, std::string_view text,
                                                             std::size_t from, TUtf8Scan::TOnMark onMark,
                                                             void* context) {
  const std::size_t span = 32 + scan.MarkReach() - 1;
  if (text.size() < from + span) return from;
  const std::size_t blocks = (text.size() - from - span) / 32 + 1;
  const char* const start = text.data() + from;
  const auto offset = [&](const char* at) { return static_cast<std::size_t>(at - text.data()); };
  // Whether the last block of the window before ends in a character cut
  // short, which the next block must go on with.
  bool cut = false;
  for (std::size_t first = 0; first < blocks; first += kWindowBlocks) {
    const std::size_t count = std::min(kWindowBlocks, blocks - first);
    const char* const at = start + 32 * first;
    alignas(32) std::uint32_t found[kWindowBlocks];
    const std::uint64_t marked = MarkBlocks(scan.Looks(), at, count, found);
    // A block not marked is plain ASCII, which cannot go on with a
    // character.
    if (cut && (marked & 1) == 0) return CharacterStartAt(text, from, offset(at));
    const std::uint64_t allButLast = count > 1 ? ~std::uint64_t{0} >> (kWindowBlocks + 1 - count) : 0;
    const TMarkedWindow window{start, at, found, ~(marked >> 1) & allButLast, scan.StopsAtFFFEAndFFFF()};
    for (std::uint64_t left = marked; left != 0;) {
      bool wrong = false;
      const std::uint64_t rest = CheckedUpToLook(window, left, wrong);
      // A block with something wrong is looked at again from its start.
      if (wrong) return CharacterStartAt(text, from, offset(window.Block(FirstWrong(window, left))));
      if (rest == 0) break;
      const auto k = static_cast<std::size_t>(__builtin_ctzll(rest));
      const std::size_t blockAt = offset(window.Block(k));
      const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + blockAt));
      const std::uint32_t ascii = found[k] & ~static_cast<std::uint32_t>(_mm256_movemask_epi8(block));
      const std::uint32_t marks =
          scan.HasMark() ? static_cast<std::uint32_t>(_mm256_movemask_epi8(
                               _mm256_cmpeq_epi8(block, _mm256_set1_epi8(static_cast<char>(scan.Mark())))))
                         : 0;
      // What the first pass found in ASCII that is no mark: Stops.
      if ((ascii & ~marks) != 0) return CharacterStartAt(text, from, blockAt);
      for (auto each = marks; each != 0; each &= each - 1)
        onMark(context, text, blockAt + static_cast<std::size_t>(__builtin_ctz(each)));
      // One that ends in a character cut short is whole up to it, its marks
      // reported here, since the closer look starts after them.
      if (window.IsBeforePlain(k) && EndsWhole(block) != ~0u) return CharacterStartAt(text, from, blockAt + 32);
      left = rest & (rest - 1);
    }
    cut = ((marked >> (count - 1)) & 1) != 0 && EndsCutShort(window.Window + 32 * (count - 1));
  }
  return CharacterStartAt(text, from, from + 32 * blocks);
}
#endif

}  // namespace

std::size_t TUtf8Scan::End(std::string_view text, std::size_t from, TOnMark onMark, void* context) const {
  const std::size_t size = text.size();
  for (std::size_t i = from;;) {
#ifdef RTL_X86
    if (HasAvx2()) i = CheckedBlocksEnd(*this, text, i, onMark, context);
#endif
    // What the blocks leave: the end of the text, and the place they
    // stopped at, looked at closely here.
    i = PlainAsciiEnd(*this, text, i);
    // Runs of other characters, such as CJK text, one after the other.
    for (std::size_t passing; i < size && (passing = PassingLength(*this, text, i)) != 0;) i += passing;
    if (i == size) return i;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (hasMark_ && byte == mark_) {
      if (size - i < markReach_) return i;
      onMark(context, text, i);
      ++i;
    } else if (byte >= 0x80 || stops_.Contains(byte)) {
      return i;
    }
  }
}

std::size_t TUtf8Scan::EndByCharacter(std::string_view text, std::size_t from, TOnMark onMark, void* context) const {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  for (std::size_t i = from; i < size;) {
    const TUtf8Char c = DecodeUtf8Char(in + i, in + size);
    if (!c.WellFormed || (c.Code < 0x80 && stops_.Contains(static_cast<unsigned char>(c.Code))) ||
        (noFFFE_ && IsFFFEOrFFFF(c)))
      return i;
    if (hasMark_ && c.Code == mark_) {
      if (size - i < markReach_) return i;
      onMark(context, text, i);
    }
    i += c.Length;
  }
  return size;
}

bool IsUtf8(std::string_view text) {
  static constexpr TUtf8Scan kWellFormed(TAsciiSet{}, false);
  return kWellFormed.End(text, 0) == text.size();
}

std::size_t FindAscii(std::string_view text, const TAsciiSet& set, std::size_t from) {
  return FirstLookedAt<false>(set, text, from);
}

std::size_t FindAsciiByByte(std::string_view text, const TAsciiSet& set, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (set.Contains(static_cast<unsigned char>(text[i]))) return i;
  return text.size();
}

std::size_t FindAsciiAfter(std::string_view text, const TAsciiAfter& what, std::size_t from) {
  std::size_t i = from;
#ifdef RTL_X86
  if (HasAvx2()) {
    bool found = false;
    i = FindAsciiAfterWide(what, text, i, found);
    if (found) return i;
  }
  if (HasSsse3()) {
    i = FindAsciiAfterNarrow(what, text, i);
    if (i + 18 <= text.size()) return i;
  }
#endif
  return FindAsciiAfterByByte(text, what, i);
}

std::size_t FindAsciiAfterByByte(std::string_view text, const TAsciiAfter& what, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (IsAsciiAfter(what, text, i)) return i;
  return text.size();
}

}  // namespace rtl
