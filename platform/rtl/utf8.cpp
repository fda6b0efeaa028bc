// The conversions between UTF-8 and UTF-16. Text is mostly ASCII, in runs:
// both conversions move such runs sixteen characters at a time and decode or
// encode only what lies between them, runs of three-byte characters (CJK
// text) several at a time too.
#include "platform/rtl/utf8.h"

#include "platform/rtl/cpu.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef RTL_X86
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstddef>

namespace rtl {

namespace {

using Char = char16_t;

// The conversions write into room made once, as the longest result can
// take, and cut it to what they wrote.

// How many of the Count bytes at In are ASCII, widened into Out as they go.
std::size_t WidenAscii(const unsigned char* in, std::size_t count, Char* out) {
  std::size_t i = 0;
#ifdef __SSE2__
  for (; i + 16 <= count; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    if (_mm_movemask_epi8(block) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(block, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(block, _mm_setzero_si128()));
  }
  // Most texts are short: their last eight bytes or more are moved at once
  // too.
  if (i + 8 <= count) {
    const __m128i block = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
    if ((_mm_movemask_epi8(block) & 0xFF) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(block, _mm_setzero_si128()));
      i += 8;
    }
  }
#endif
  for (; i < count && in[i] < 0x80; ++i) out[i] = in[i];
  return i;
}

// How many of the Count units at In are ASCII, narrowed into Out as they go.
std::size_t NarrowAscii(const Char* in, std::size_t count, char* out) {
  std::size_t i = 0;
#ifdef __SSE2__
  for (; i + 16 <= count; i += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
    // Units from 0x80 on have a bit set above the lowest seven.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(-0x80)),
                                          _mm_setzero_si128())) != 0xFFFF)
      break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < count && in[i] < 0x80; ++i) out[i] = static_cast<char>(in[i]);
  return i;
}

Char* PutUtf16(Char* out, char32_t cp) {
  if (cp < 0x10000) {
    *out++ = static_cast<Char>(cp);
    return out;
  }
  cp -= 0x10000;
  *out++ = static_cast<Char>(0xD800 + (cp >> 10));
  *out++ = static_cast<Char>(0xDC00 + (cp & 0x3FF));
  return out;
}

#ifdef RTL_X86
// Runs of three-byte characters, which the ideographs of Chinese, Japanese
// and Korean text are, five at a time (fifteen of sixteen bytes loaded) on
// processors that shuffle bytes (SSSE3): answers where the run stopped, at
// a byte the other decoding takes, and moves Out past what it wrote. Out has
// room for a unit per byte of In and eight more, and writes up to eight
// units a step. With ReadPast, In may be read kUtf8ReadPast bytes past End,
// and the run goes on to End; without, it stops sixteen bytes before.
template <bool ReadPast>
__attribute__((target("ssse3"))) const unsigned char* DecodeThreeByteRuns(const unsigned char* in,
                                                                          const unsigned char* end, Char*& out) {
  constexpr char Z = static_cast<char>(0x80);  // a shuffle index that gives 0
  // Lead bytes 1110xxxx at 0, 3, 6, 9 and 12, continuation bytes 10xxxxxx
  // after each; the sixteenth byte is not looked at.
  const __m128i formMask =
      _mm_setr_epi8(static_cast<char>(0xF0), static_cast<char>(0xC0), static_cast<char>(0xC0), static_cast<char>(0xF0),
                    static_cast<char>(0xC0), static_cast<char>(0xC0), static_cast<char>(0xF0), static_cast<char>(0xC0),
                    static_cast<char>(0xC0), static_cast<char>(0xF0), static_cast<char>(0xC0), static_cast<char>(0xC0),
                    static_cast<char>(0xF0), static_cast<char>(0xC0), static_cast<char>(0xC0), 0);
  const __m128i form =
      _mm_setr_epi8(static_cast<char>(0xE0), Z, Z, static_cast<char>(0xE0), Z, Z, static_cast<char>(0xE0), Z, Z,
                    static_cast<char>(0xE0), Z, Z, static_cast<char>(0xE0), Z, Z, 0);
  // Per character a 16-bit lane holding lead << 8 | second byte, and one
  // holding the third byte.
  const __m128i leadAndSecond = _mm_setr_epi8(1, 0, 4, 3, 7, 6, 10, 9, 13, 12, Z, Z, Z, Z, Z, Z);
  const __m128i third = _mm_setr_epi8(2, Z, 5, Z, 8, Z, 11, Z, 14, Z, Z, Z, Z, Z, Z, Z);
  while (ReadPast ? end - in >= 3 : end - in >= 16) {
    // The characters of this step: five, or those that end before End.
    int chars = ReadPast ? static_cast<int>(std::min<std::ptrdiff_t>(5, (end - in) / 3)) : 5;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_shuffle_epi8(bytes, leadAndSecond);
    const __m128i low = _mm_shuffle_epi8(bytes, third);
    const __m128i code = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(high, _mm_set1_epi16(0x0F00)), 4),
                                                   _mm_slli_epi16(_mm_and_si128(high, _mm_set1_epi16(0x003F)), 6)),
                                      _mm_and_si128(low, _mm_set1_epi16(0x003F)));
    // Neither overlong (below U+0800) nor a surrogate.
    const __m128i top = _mm_and_si128(code, _mm_set1_epi16(static_cast<short>(0xF800)));
    const __m128i bad = _mm_or_si128(_mm_cmpeq_epi16(top, _mm_setzero_si128()),
                                     _mm_cmpeq_epi16(top, _mm_set1_epi16(static_cast<short>(0xD800))));
    // The step takes the characters up to the first that is not such a
    // character of three bytes: a run that ends within it is taken too.
    const unsigned formed =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, formMask), form)));
    const unsigned wrong = (~formed & 0xFFFFu) | (static_cast<unsigned>(_mm_movemask_epi8(bad)) & 0x3FFu) << 16;
    if (wrong != 0) {
      const auto firstWrongByte = static_cast<int>(__builtin_ctz(wrong & 0xFFFFu ? wrong & 0xFFFFu : 0x10000u));
      const int firstBadLane = (wrong >> 16) != 0 ? static_cast<int>(__builtin_ctz(wrong >> 16)) / 2 : 5;
      chars = std::min({chars, firstWrongByte / 3, firstBadLane});
      if (chars == 0) break;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), code);
    in += 3 * chars;
    out += chars;
    if (wrong != 0) break;
  }
  return in;
}

#endif

// The character at In, which is not ASCII, into Out; answers where the
// next character starts.
const unsigned char* DecodeNonAscii(const unsigned char* in, const unsigned char* end, Char*& out) {
  const TUtf8Char c = DecodeUtf8Char(in, end);
  out = PutUtf16(out, c.Code);
  return in + c.Length;
}

// Characters from In on, the first not ASCII, into Out; answers where it
// stopped. A run of three-byte characters goes in steps where the processor
// allows (ReadPast as DecodeThreeByteRuns); where the run is too short or
// holds other characters, a few are decoded one by one before a step is
// tried again.
template <bool ReadPast>
const unsigned char* DecodeNonAsciiRun(const unsigned char* in, const unsigned char* end, Char*& out) {
#ifdef RTL_X86
  if ((*in & 0xF0) == 0xE0 && (ReadPast || end - in >= 16) && HasSsse3()) {
    const unsigned char* const stop = DecodeThreeByteRuns<ReadPast>(in, end, out);
    if (stop != in) return stop;
  }
#endif
  for (int k = 0; k < 5 && in != end && *in >= 0x80; ++k) in = DecodeNonAscii(in, end, out);
  return in;
}

}  // namespace

std::u16string Utf8ToString(std::string_view s) {
  std::u16string out;
  AppendUtf8(out, s);
  // The room was a unit per byte: a text that is not all ASCII lets go of
  // what it left, so that a long text kept (a page's text in Chinese) takes
  // its own size and not up to three times it. ASCII text fills its room.
  if (out.size() < s.size()) out.shrink_to_fit();
  return out;
}

void AppendUtf8(std::u16string& out, std::string_view s) {
  const std::size_t start = out.size();
  // No character takes more UTF-16 units than UTF-8 bytes.
  out.resize(start + s.size());
  Char* const first = out.data() + start;
  Char* o = first;
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const end = in + s.size();
  while (in != end) {
    const std::size_t ascii = WidenAscii(in, static_cast<std::size_t>(end - in), o);
    in += ascii;
    o += ascii;
    while (in != end && *in >= 0x80) in = DecodeNonAsciiRun<false>(in, end, o);
  }
  out.resize(start + static_cast<std::size_t>(o - first));
}

bool AppendUtf8ReadPast(std::u16string& out, std::string_view s) {
#ifdef __SSE2__
  const std::size_t start = out.size();
  // Room for a block written past the last unit.
  out.resize(start + s.size() + kUtf8ReadPast);
  Char* o = out.data() + start;
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const end = in + s.size();
  const __m128i zero = _mm_setzero_si128();
  unsigned breaks = 0;
  while (in != end) {
    // Sixteen bytes at a time, those past End left out of account.
    const auto left = static_cast<std::size_t>(end - in);
    const unsigned valid = left >= 16 ? 0xFFFFu : (1u << left) - 1;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    breaks |= static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')),
                                                                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))))) &
              valid;
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block)) & valid;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(block, zero));
    const std::size_t ascii =
        high == 0 ? std::min<std::size_t>(left, 16) : static_cast<std::size_t>(__builtin_ctz(high));
    in += ascii;
    o += ascii;
    // A line feed or carriage return is never part of a sequence decoded
    // here: it ends one that is cut short, and is taken as ASCII.
    if (high != 0) in = DecodeNonAsciiRun<true>(in, end, o);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return breaks != 0;
#else
  AppendUtf8(out, s);
  return s.find_first_of("\r\n") != std::string_view::npos;
#endif
}

std::string StringToUtf8(std::u16string_view s) {
  // Sized exactly before it is written, so that a long text held as UTF-8
  // takes its own size and not the three bytes a unit may need. A unit takes
  // one byte below 0x80, two below 0x800 and three from there on (a lone
  // surrogate becomes U+FFFD); a high surrogate with a low one after it makes
  // one four-byte character of the two. The units are counted branch-free in
  // blocks that narrow counters cannot overflow, which the compiler
  // vectorises far better than counts of the full width; pairs are looked for
  // only where a high surrogate is.
  std::size_t size = s.size();
  std::size_t highs = 0;
  for (std::size_t from = 0; from < s.size(); from += 0x4000) {
    std::uint16_t extra = 0;
    std::uint16_t high = 0;
    for (const Char unit : s.substr(from, 0x4000)) {
      extra = static_cast<std::uint16_t>(extra + (unit >= 0x80) + (unit >= 0x800));
      high = static_cast<std::uint16_t>(high + ((unit & 0xFC00) == 0xD800));
    }
    size += extra;
    highs += high;
  }
  for (std::size_t i = 1; highs != 0 && i < s.size(); ++i)
    size -= 2 * static_cast<std::size_t>((s[i - 1] & 0xFC00) == 0xD800 && (s[i] & 0xFC00) == 0xDC00);
  std::string out(size, '\0');
  char* o = out.data();
  const Char* in = s.data();
  const Char* const end = in + s.size();
  while (in != end) {
    const std::size_t ascii = NarrowAscii(in, static_cast<std::size_t>(end - in), o);
    in += ascii;
    o += ascii;
    while (in != end && *in >= 0x80) o = EncodeUtf8Char(o, NextCode(in, end));
  }
  return out;
}

bool Utf8EqualsString(const char* utf8, std::u16string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(utf8);
  Char units[2];
  while (*in != 0) {
    // The terminating NUL ends any sequence before the decoding reads past
    // it.
    const TUtf8Char c = DecodeUtf8Char(in, in + 4);
    in += c.Length;
    const auto count = static_cast<std::size_t>(PutUtf16(units, c.Code) - units);
    if (text.size() < count || text[0] != units[0] || (count == 2 && text[1] != units[1])) return false;
    text.remove_prefix(count);
  }
  return text.empty();
}

bool Utf8Equals(std::string_view utf8, std::u16string_view text) {
  // No character takes fewer bytes than units, and one that is not ASCII
  // takes more unless it is ill-formed: texts of the same size are the same
  // when they are the same ASCII, and only one that holds another byte is
  // converted to tell.
  if (utf8.size() != text.size()) return utf8.size() > text.size() && Utf8ToString(utf8) == text;
  const auto* const in = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t i = 0;
#ifdef __SSE2__
  // The last eight are taken where they end, over bytes already compared.
  for (; text.size() >= 8 && i < text.size(); i += 8) {
    const std::size_t at = std::min(i, text.size() - 8);
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + at));
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i equal = _mm_cmpeq_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), units);
    if ((_mm_movemask_epi8(bytes) & 0xFF) != 0) return Utf8ToString(utf8) == text;
    if ((_mm_movemask_epi8(_mm_packs_epi16(equal, _mm_setzero_si128())) & 0xFF) != 0xFF) return false;
    i = at;
  }
#endif
  for (; i < text.size(); ++i) {
    if (in[i] >= 0x80) return Utf8ToString(utf8) == text;
    if (in[i] != text[i]) return false;
  }
  return true;
}

std::u16string Utf8ToStringByCharacter(std::string_view s) {
  std::u16string out(s.size(), u'\0');
  Char* o = out.data();
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const end = in + s.size();
  while (in != end) {
    const TUtf8Char c = DecodeUtf8Char(in, end);
    o = PutUtf16(o, c.Code);
    in += c.Length;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::string StringToUtf8ByCharacter(std::u16string_view s) {
  std::string out(3 * s.size(), '\0');
  char* o = out.data();
  for (const Char* in = s.data(), * const end = in + s.size(); in != end;) o = EncodeUtf8Char(o, NextCode(in, end));
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

}  // namespace rtl
