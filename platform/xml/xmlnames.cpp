// Checks, comparisons and conversions of names and texts shared by the DOM's
// operations, and the pseudo-attributes of the XML declaration.
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "platform/xml/xmldom_internal.h"

namespace xml::detail {

namespace {

bool IsNameStartChar(char32_t c) {
  return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The length of the ASCII run that Bytes and Units share from their start,
// compared eight at a time while both hold that many.
std::size_t SameAsciiPrefix(std::string_view bytes, StringView units) {
  const std::size_t length = std::min(bytes.size(), units.size());
  std::size_t i = 0;
#ifdef __SSE2__
  // Whether the eight bytes and units from At on are the same ASCII.
  const auto sameEight = [&](std::size_t at) {
    const __m128i block = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes.data() + at));
    // Bytes from 0x80 on have no unit of their own; widened, the others are
    // their units.
    if ((_mm_movemask_epi8(block) & 0xFF) != 0) return false;
    const __m128i widened = _mm_unpacklo_epi8(block, _mm_setzero_si128());
    const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units.data() + at));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(widened, given)) == 0xFFFF;
  };
  while (i + 8 <= length && sameEight(i)) i += 8;
  // The last few of a longer run, as the eight ending there.
  if (i < length && length >= 8 && i + 8 > length && sameEight(length - 8)) i = length;
#endif
  while (i < length && static_cast<unsigned char>(bytes[i]) < 0x80 && static_cast<unsigned char>(bytes[i]) == units[i])
    ++i;
  return i;
}

}  // namespace

void Fail(StringView message) {
  throw EXMLDOMError(String(message));
}

void CheckName(StringView name) {
  bool valid = !name.empty();
  for (std::size_t i = 0; valid && i < name.size();) {
    const std::size_t start = i;
    UChar32 c;
    U16_NEXT(name.data(), i, name.size(), c);
    valid = start == 0 ? IsNameStartChar(static_cast<char32_t>(c)) : IsNameChar(static_cast<char32_t>(c));
  }
  if (!valid) throw EXMLDOMError(u"\"%s\" is not a valid XML name", {String(name)});
}

bool SameText(const char* utf8, StringView text) {
  // Most names compared differ in their first character.
  if (text.empty()) return *utf8 == '\0';
  if (static_cast<unsigned char>(*utf8) < 0x80 && static_cast<unsigned char>(*utf8) != text[0]) return false;
  const std::string_view bytes(utf8);
  const std::size_t prefix = SameAsciiPrefix(bytes, text);
  // The rest character by character; a malformed sequence, which the
  // run-time library's conversion replaces, is left to that conversion.
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data()) + prefix;
  const auto* const end = reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size();
  StringView rest = text.substr(prefix);
  while (in != end) {
    const TUtf8Char c = DecodeUtf8(in, end);
    if (c.Length == 0) return rtl::Utf8ToString(bytes) == text;
    in += c.Length;
    if (c.Code < 0x10000) {
      if (rest.empty() || rest[0] != c.Code) return false;
      rest.remove_prefix(1);
    } else {
      if (rest.size() < 2 || rest[0] != U16_LEAD(c.Code) || rest[1] != U16_TRAIL(c.Code)) return false;
      rest.remove_prefix(2);
    }
  }
  return rest.empty();
}

String ToString(std::string_view utf8) {
  // Every name, value and text read goes through here: decoded in place,
  // ASCII sixteen bytes at a time, which takes a fraction of a general
  // converter's time. A UTF-8 text never has fewer bytes than its UTF-16
  // form has units.
  String text(utf8.size(), u'\0');
  rtl::Char* out = text.data();
  const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = in + utf8.size();
  while (in != end) {
#ifdef __SSE2__
    for (; end - in >= 16; in += 16, out += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
      if (_mm_movemask_epi8(block) != 0) break;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, _mm_setzero_si128()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, _mm_setzero_si128()));
    }
    if (in == end) break;
#endif
    const TUtf8Char c = DecodeUtf8(in, end);
    // Malformed: replaced as the run-time library replaces it.
    if (c.Length == 0) return rtl::Utf8ToString(utf8);
    in += c.Length;
    std::size_t written = 0;
    U16_APPEND_UNSAFE(out, written, c.Code);
    out += written;
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

std::string ToUtf8(StringView text) {
  // Names, numbers and indentation are ASCII, and short.
  if (std::all_of(text.begin(), text.end(), [](rtl::Char c) { return c < 0x80; })) {
    std::string ascii(text.size(), '\0');
    std::transform(text.begin(), text.end(), ascii.begin(), [](rtl::Char c) { return static_cast<char>(c); });
    return ascii;
  }
  // ICU refuses a lone surrogate, which the run-time library replaces.
  if (text.size() > INT32_MAX / 3) return rtl::StringToUtf8(text);
  std::string utf8(3 * text.size(), '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &length, text.data(), static_cast<int32_t>(text.size()),
              &status);
  if (U_FAILURE(status)) return rtl::StringToUtf8(text);
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

std::string PseudoAttribute(std::string_view data, std::string_view name) {
  std::size_t pos = 0;
  while ((pos = data.find(name, pos)) != std::string_view::npos) {
    const bool startsWord = pos == 0 || IsSpace(data[pos - 1]);
    pos += name.size();
    std::size_t p = pos;
    while (p < data.size() && IsSpace(data[p])) ++p;
    if (!startsWord || p >= data.size() || data[p] != '=') continue;
    ++p;
    while (p < data.size() && IsSpace(data[p])) ++p;
    if (p >= data.size() || (data[p] != '"' && data[p] != '\'')) continue;
    const std::size_t end = data.find(data[p], p + 1);
    if (end == std::string_view::npos) return {};
    return std::string(data.substr(p + 1, end - p - 1));
  }
  return {};
}

bool IsDeclaration(pugi::xml_node node) {
  if (node.type() == pugi::node_declaration) return true;
  if (node.type() != pugi::node_pi) return false;
  const std::string_view name = node.name();
  return name.size() == 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'x' &&
         std::tolower(static_cast<unsigned char>(name[1])) == 'm' &&
         std::tolower(static_cast<unsigned char>(name[2])) == 'l';
}

std::string DeclarationValue(pugi::xml_node node, const char* name) {
  if (node.type() == pugi::node_declaration) return node.attribute(name).value();
  return PseudoAttribute(node.value(), name);
}

std::string DeclarationData(pugi::xml_node node) {
  if (node.type() != pugi::node_declaration) return node.value();
  std::string data;
  for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
    if (!data.empty()) data += ' ';
    data.append(attr.name()).append("=\"").append(attr.value()).append("\"");
  }
  return data;
}

}  // namespace xml::detail
