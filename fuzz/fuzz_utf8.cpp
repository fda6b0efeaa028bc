// Feeds arbitrary bytes to the run-time library's UTF-8 unit. Its fast ways
// must find what the ways a character at a time find, and those what ICU
// finds: the conversions both ways, reading past the text or not, the
// comparisons with UTF-16 text and of short texts, the check of well-formed text, and scans
// under rules that the first two bytes pick.
#include <unicode/ustring.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/utf8.h"
#include "platform/rtl/utf8readpast.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::u16string IcuDecoded(std::string_view bytes, UChar32 substitute, bool& wellFormed) {
  std::u16string out(bytes.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, bytes.data(),
                       static_cast<int32_t>(bytes.size()), substitute, nullptr, &status);
  wellFormed = U_SUCCESS(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string IcuEncoded(std::u16string_view text) {
  std::string out(3 * text.size() + 1, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  Check(U_SUCCESS(status));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

void CheckDecoding(std::string_view bytes) {
  bool decoded = false;
  const std::u16string expected = IcuDecoded(bytes, 0xFFFD, decoded);
  Check(decoded);
  Check(rtl::Utf8ToString(bytes) == expected);
  Check(rtl::Utf8ToStringByCharacter(bytes) == expected);
  // Inside a buffer whose bytes after the text would change it if taken.
  std::string buffer(bytes);
  buffer += "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\n\r\n\r";
  std::u16string read;
  const bool lineBreaks = rtl::AppendUtf8ReadPast(read, std::string_view(buffer).substr(0, bytes.size()));
  Check(read == expected);
  Check(lineBreaks == (bytes.find_first_of("\r\n") != std::string_view::npos));
  bool wellFormed = false;
  IcuDecoded(bytes, U_SENTINEL, wellFormed);
  Check(rtl::IsUtf8(bytes) == wellFormed);
  // Compared without converting, up to the first NUL.
  const std::string terminated(bytes.substr(0, bytes.find('\0')));
  const std::u16string converted = rtl::Utf8ToString(terminated);
  Check(rtl::Utf8EqualsString(terminated.c_str(), converted));
  Check(!rtl::Utf8EqualsString(terminated.c_str(), converted + u"\uFFFD"));
  // Compared with its length known, as the bytes stand and made ASCII, with
  // their conversion and with that changed in one unit.
  std::string ascii(bytes);
  for (char& byte : ascii) byte = static_cast<char>(byte & 0x7F);
  for (const std::string_view text : {bytes, std::string_view(ascii)}) {
    const std::u16string units = rtl::Utf8ToString(text);
    Check(rtl::Utf8Equals(text, units));
    if (units.empty()) continue;
    std::u16string changed = units;
    changed[changed.size() / 2] ^= 1;
    Check(!rtl::Utf8Equals(text, changed));
  }
  // A start of the terminated text, of fewer than sixteen bytes, compared
  // with the whole in one step; the bytes after the NUL would change it if
  // taken.
  const std::string padded = terminated + '\0' + std::string(rtl::kUtf8ReadPast, 'z');
  char block[16] = {};
  const std::size_t length = std::min<std::size_t>(terminated.size(), bytes.empty() ? 0 : bytes[0] & 15);
  terminated.copy(block, length);
  Check(rtl::EqualsShortReadPast(padded.c_str(), block, length) == (length == terminated.size()));
}

void CheckEncoding(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  const std::string expected = IcuEncoded(text);
  Check(rtl::StringToUtf8(text) == expected);
  Check(rtl::StringToUtf8ByCharacter(text) == expected);
}

struct TScanned {
  std::size_t End = 0;
  std::vector<std::size_t> Marks;
};

// Rules picked by Pick and Mark: which ASCII characters stop the scan,
// whether U+FFFE and U+FFFF do, and a mark with the bytes it needs after it,
// or none.
rtl::TUtf8Scan PickedScan(unsigned char pick, unsigned char mark) {
  static constexpr rtl::TAsciiSet kStops[] = {
      rtl::TAsciiSet{},
      rtl::TAsciiSet::Where([](char32_t c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }),
      rtl::TAsciiSet::Where([](char32_t c) { return c >= '0' && c <= '9'; }),
      rtl::TAsciiSet::Where([](char32_t c) { return (c & 1) != 0; }),
  };
  const rtl::TAsciiSet& stops = kStops[pick & 3];
  const bool noFFFE = (pick & 4) != 0;
  if ((pick & 8) == 0) return rtl::TUtf8Scan(stops, noFFFE);
  return rtl::TUtf8Scan(stops, noFFFE, static_cast<char>(mark & 0x7F), 1 + (pick >> 4));
}

void CheckScan(const rtl::TUtf8Scan& scan, std::string_view text, std::size_t from) {
  TScanned inBlocks;
  TScanned byCharacter;
  auto blockMark = [&inBlocks](std::string_view, std::size_t at) { inBlocks.Marks.push_back(at); };
  auto characterMark = [&byCharacter](std::string_view, std::size_t at) { byCharacter.Marks.push_back(at); };
  inBlocks.End = scan.End(text, from, blockMark);
  byCharacter.End = scan.EndByCharacter(text, from, characterMark);
  Check(inBlocks.End == byCharacter.End);
  Check(inBlocks.Marks == byCharacter.Marks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckDecoding(bytes);
  CheckEncoding(bytes);
  if (size >= 2) {
    const std::string_view text = bytes.substr(2);
    const rtl::TUtf8Scan scan = PickedScan(data[0], data[1]);
    CheckScan(scan, text, 0);
    CheckScan(scan, text, data[1] % (text.size() + 1));
  }
  return 0;
}
