// Feeds arbitrary bytes to the run-time library's text searches that go a
// block at a time, against their references a byte or a unit at a time: an
// ASCII set found in UTF-8, a byte followed by one of such a set, the length
// and comparison of UTF-8 read past its end, and the scans of UTF-16 text.
// The first byte picks the set, the bytes around it and where the searches
// start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/rtl/utf16scan.h"
#include "platform/rtl/utf8.h"
#include "platform/rtl/utf8readpast.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Sets of each kind: the characters a writer escapes, sparse ones, every
// ASCII character, and one picked bit by bit from Pick.
rtl::TAsciiSet PickedSet(unsigned char pick) {
  switch (pick & 3) {
    case 0:
      return rtl::TAsciiSet::Where([](char32_t c) { return c < 0x20 || c == '&' || c == '<' || c == '>'; });
    case 1:
      return rtl::TAsciiSet::Where([](char32_t c) { return c == 0 || c == 0x7F; });
    case 2:
      return rtl::TAsciiSet::Where([](char32_t) { return true; });
    default:
      return rtl::TAsciiSet::Where([pick](char32_t c) { return (c * 37 + pick) % 11 == 0; });
  }
}

void CheckUtf8(std::string_view text, unsigned char pick) {
  const rtl::TAsciiSet set = PickedSet(pick);
  const std::size_t from = pick % (text.size() + 1);
  Check(rtl::FindAscii(text, set, from) == rtl::FindAsciiByByte(text, set, from));
  const rtl::TAsciiAfter after{static_cast<char>(pick & 0x7F), static_cast<char>('/' + (pick & 1)), set};
  Check(rtl::FindAsciiAfter(text, after, from) == rtl::FindAsciiAfterByByte(text, after, from));

  // Up to the first NUL, inside a buffer whose bytes after it would change
  // the answers if taken.
  const std::string terminated(text.substr(0, text.find('\0')));
  const std::string padded = terminated + '\0' + std::string(rtl::kUtf8ReadPast, 'a');
  Check(rtl::Utf8LengthReadPast(padded.c_str()) == terminated.size());
  std::u16string units = rtl::Utf8ToString(terminated);
  Check(rtl::Utf8EqualsStringReadPast(padded.c_str(), units));
  for (const std::u16string& other : {units + u"a", units.substr(0, units.size() / 2)})
    Check(rtl::Utf8EqualsStringReadPast(padded.c_str(), other) == rtl::Utf8EqualsString(padded.c_str(), other));
  if (!units.empty()) {
    units[pick % units.size()] ^= static_cast<char16_t>(1u << (pick % 16));
    Check(rtl::Utf8EqualsStringReadPast(padded.c_str(), units) == rtl::Utf8EqualsString(padded.c_str(), units));
  }
}

void CheckUtf16(std::string_view bytes, unsigned char pick) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  Check(rtl::FindBreakOrTwoBlanks(text) == rtl::FindBreakOrTwoBlanksByUnit(text));
  const auto low = static_cast<char16_t>(pick);
  const auto high = static_cast<char16_t>(0xD7FF - pick);
  const std::size_t from = pick % (text.size() + 1);
  Check(rtl::FindUnitOutside(text, low, high, from) == rtl::FindUnitOutsideByUnit(text, low, high, from));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  CheckUtf8(bytes, data[0]);
  CheckUtf16(bytes, data[0]);
  return 0;
}
