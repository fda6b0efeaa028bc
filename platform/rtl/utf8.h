// UTF-8, the one place it is decoded, encoded and checked: a character at a
// time, whole texts to and from UTF-16, and scans of text for well-formed
// UTF-8 and the characters a format looks for.
//
// Ill-formed input decodes one way everywhere, as ICU decodes it: each
// maximal ill-formed subpart becomes one U+FFFD. That is the bytes that
// start a well-formed sequence but stop before its end (E0 A0 then ASCII:
// one U+FFFD, then the ASCII), or else a single byte that starts none (C0,
// C1, F5 to FF, a stray continuation byte, or a lead byte whose next byte is
// outside the range it allows: E0 80 80 and the surrogate ED A0 80 are three
// U+FFFD each). Lone surrogates in UTF-16 become U+FFFD.
//
// Long texts go sixteen or thirty-two bytes at a time where the processor
// allows; DecodeUtf8Char and the conversions and scans "by character" built
// on it are the reference those ways are held against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// A character decoded from UTF-8: its code and the number of its bytes, at
// least one. An ill-formed sequence has the code kReplacementCharacter and
// the length of the maximal ill-formed subpart.
struct TUtf8Char {
  char32_t Code = 0;
  std::size_t Length = 0;
  bool WellFormed = false;
};

// The character at In, which is before End. Bytes are read only as long as
// they may continue the sequence: a NUL ends any, so text that ends in one
// may be given an End up to four bytes on. Inline: text is decoded a
// character at a time wherever it is read.
inline TUtf8Char DecodeUtf8Char(const unsigned char* in, const unsigned char* end) {
  const unsigned lead = in[0];
  if (lead < 0x80) return {lead, 1, true};
  // How many bytes follow the lead byte, and the range of the first of
  // them: narrower after E0, ED, F0 and F4, which leaves out overlong forms,
  // surrogates and what lies past U+10FFFF.
  std::size_t follow = 0;
  char32_t code = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xE0 && lead <= 0xEF) {
    follow = 2, code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    follow = 1, code = lead & 0x1F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    follow = 3, code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kReplacementCharacter, 1, false};
  }
  const auto left = static_cast<std::size_t>(end - in);
  for (std::size_t k = 1; k <= follow; ++k) {
    if (k >= left || in[k] < low || in[k] > high) return {kReplacementCharacter, k, false};
    code = code << 6 | (in[k] & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  return {code, follow + 1, true};
}

// Whether Byte continues a character rather than starting one.
constexpr bool IsUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The character at In, which is before End, as a code: a lone surrogate
// becomes U+FFFD. Moves In past it.
inline char32_t NextCode(const char16_t*& in, const char16_t* end) {
  const char32_t unit = *in++;
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (unit <= 0xDBFF && in != end && *in >= 0xDC00 && *in <= 0xDFFF)
    return 0x10000 + ((unit - 0xD800) << 10) + (*in++ - 0xDC00);
  return kReplacementCharacter;
}

// Code, a Unicode scalar value, as UTF-8 at Out, which has room for four
// bytes; answers the end of what it wrote.
inline char* EncodeUtf8Char(char* out, char32_t code) {
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | code >> 6);
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<char>(0xE0 | code >> 12);
    *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | code >> 18);
    *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
    *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// Conversions at the operating system's edge, which never throw.
std::u16string Utf8ToString(std::string_view s);
std::string StringToUtf8(std::u16string_view s);
// Utf8ToString(S) appended to Out, without a string of its own in between.
void AppendUtf8(std::u16string& out, std::string_view s);
// How far past the end of its text AppendUtf8ReadPast may read.
constexpr std::size_t kUtf8ReadPast = 16;
// AppendUtf8 for text that can be read kUtf8ReadPast bytes past its end, as
// text inside a larger buffer can: converted sixteen bytes at a time to its
// very end. Answers whether the text holds a line feed or a carriage
// return, learnt on the way, which readers of texts kept with other line
// breaks than XML's ask.
bool AppendUtf8ReadPast(std::u16string& out, std::string_view s);
// The same conversions a character at a time.
std::u16string Utf8ToStringByCharacter(std::string_view s);
std::string StringToUtf8ByCharacter(std::u16string_view s);

// Whether Utf8, up to its terminating NUL, converts to Text; compared
// without converting it.
bool Utf8EqualsString(const char* utf8, std::u16string_view text);

// Whether Utf8 converts to Text, told without converting where a text of
// ASCII can tell: eight bytes at a time. The reference is
// Utf8ToString(Utf8) == Text.
bool Utf8Equals(std::string_view utf8, std::u16string_view text);

// Whether Text is well-formed UTF-8 throughout.
bool IsUtf8(std::string_view text);

// A set of ASCII characters, kept as scans look it up sixteen or thirty-two
// bytes at a time: bit H of the byte for L stands for the character 16*H+L.
class TAsciiSet {
 public:
  constexpr TAsciiSet() = default;
  // The ASCII characters for which Test holds.
  template <class TTest>
  static constexpr TAsciiSet Where(TTest test) {
    TAsciiSet set;
    for (unsigned c = 0; c < 0x80; ++c)
      if (test(static_cast<char32_t>(c))) set.Add(static_cast<unsigned char>(c));
    return set;
  }
  constexpr void Add(unsigned char c) { byLow_[c & 15] = static_cast<std::uint8_t>(byLow_[c & 15] | 1u << (c >> 4)); }
  constexpr void Remove(unsigned char c) {
    byLow_[c & 15] = static_cast<std::uint8_t>(byLow_[c & 15] & ~(1u << (c >> 4)));
  }
  constexpr bool Contains(unsigned char c) const { return c < 0x80 && (byLow_[c & 15] >> (c >> 4) & 1) != 0; }
  const std::uint8_t* ByLow() const { return byLow_; }

 private:
  std::uint8_t byLow_[16] = {};
};

// The first byte of Text from From on that is a character of Set (bytes
// that are not ASCII never are); the size of Text when there is none. Texts
// are mostly runs without one, scanned sixteen or thirty-two bytes at a time.
std::size_t FindAscii(std::string_view text, const TAsciiSet& set, std::size_t from = 0);
// The same a byte at a time.
std::size_t FindAsciiByByte(std::string_view text, const TAsciiSet& set, std::size_t from = 0);

// A byte Lead followed by a character of Next, at once or after one byte
// Between: where markup that starts with certain characters may begin, with
// or without a slash before them ("<b" and "</b"). A reader that passes over
// most markup stops only at these, and tells them apart there.
struct TAsciiAfter {
  char Lead = 0;
  char Between = 0;
  TAsciiSet Next;
};
// The first such place from From on whose bytes all lie in Text; the size of
// Text when there is none. Scanned sixteen or sixty-four bytes at a time.
std::size_t FindAsciiAfter(std::string_view text, const TAsciiAfter& what, std::size_t from = 0);
// The same a byte at a time.
std::size_t FindAsciiAfterByByte(std::string_view text, const TAsciiAfter& what, std::size_t from = 0);

// A scan of UTF-8 text up to the first place a format's rules must look at
// closely: an ill-formed sequence or one that the end of the text cuts
// short, a character of Stops, U+FFFE or U+FFFF where it stops at them too,
// or a Mark with fewer than MarkReach bytes from it to the end of the text
// (where text still being read may hold more). Each Mark before that place
// is reported to OnMark once, with the text and its offset: what the format
// learns on the way. The Mark is never one of Stops.
class TUtf8Scan {
 public:
  using TOnMark = void (*)(void* context, std::string_view text, std::size_t at);

  constexpr TUtf8Scan(TAsciiSet stops, bool stopsAtFFFEAndFFFF)
      : stops_(stops), looks_(stops), noFFFE_(stopsAtFFFEAndFFFF) {}
  constexpr TUtf8Scan(TAsciiSet stops, bool stopsAtFFFEAndFFFF, char mark, std::size_t markReach)
      : TUtf8Scan(stops, stopsAtFFFEAndFFFF) {
    stops_.Remove(static_cast<unsigned char>(mark));
    looks_.Add(static_cast<unsigned char>(mark));
    hasMark_ = true;
    mark_ = static_cast<unsigned char>(mark);
    markReach_ = markReach;
  }

  // That place from From on, which starts a character; the size of Text
  // when there is none.
  std::size_t End(std::string_view text, std::size_t from, TOnMark onMark = nullptr, void* context = nullptr) const;
  // The same a character at a time.
  std::size_t EndByCharacter(std::string_view text, std::size_t from, TOnMark onMark = nullptr,
                             void* context = nullptr) const;
  // The same with OnMark any callable taking the text and the offset.
  template <class TMark>
  std::size_t End(std::string_view text, std::size_t from, TMark& onMark) const {
    return End(text, from, &Call<TMark>, &onMark);
  }
  template <class TMark>
  std::size_t EndByCharacter(std::string_view text, std::size_t from, TMark& onMark) const {
    return EndByCharacter(text, from, &Call<TMark>, &onMark);
  }

  const TAsciiSet& Stops() const { return stops_; }
  // Stops and the Mark: what ends a run of ASCII that needs no look.
  const TAsciiSet& Looks() const { return looks_; }
  bool StopsAtFFFEAndFFFF() const { return noFFFE_; }
  bool HasMark() const { return hasMark_; }
  unsigned char Mark() const { return mark_; }
  std::size_t MarkReach() const { return markReach_; }

 private:
  template <class TMark>
  static void Call(void* context, std::string_view text, std::size_t at) {
    (*static_cast<TMark*>(context))(text, at);
  }

  TAsciiSet stops_;
  TAsciiSet looks_;
  bool noFFFE_ = false;
  bool hasMark_ = false;
  unsigned char mark_ = 0;
  std::size_t markReach_ = 1;
};

}  // namespace rtl
