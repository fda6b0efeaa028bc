// Checks, comparisons and conversions of names and texts shared by the DOM's
// operations, and the pseudo-attributes of the XML declaration.
#include <unicode/utf16.h>

#include <cctype>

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

// XML's sets, with a few more characters allowed after the first: "a1" and "a-b" pass, "1a" and
// "-b" do not. The colon counts as an ordinary name character, so "a:b:c" passes too.
bool IsNameChar(char32_t c) {
  return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

void Fail(StringView message) {
  throw EXMLDOMError(String(message));
}

// Walks the UTF-16 text by code point and stops at the first one refused; an empty name is refused
// without a walk.
void CheckName(StringView name) {
  bool valid = !name.empty();
  for (std::size_t i = 0; valid && i < name.size();) {
    const std::size_t start = i;
    UChar32 c;
    // Moves i on by one unit, or by two for a surrogate pair. An unpaired surrogate comes out as
    // its own code, 0xD800 to 0xDFFF, which neither set holds, so the name is refused.
    U16_NEXT(name.data(), i, name.size(), c);
    valid = start == 0 ? IsNameStartChar(static_cast<char32_t>(c)) : IsNameChar(static_cast<char32_t>(c));
  }
  if (!valid) throw EXMLDOMError(u"\"%s\" is not a valid XML name", {String(name)});
}

// In version="1.0" encoding='UTF-8', "encoding" is found at 14, its "=" at 22 and the quotes at 23
// and 29, which gives the five bytes from 24, UTF-8. An absent name and an empty value both give
// an empty string.
std::string PseudoAttribute(std::string_view data, std::string_view name) {
  std::size_t pos = 0;
  while ((pos = data.find(name, pos)) != std::string_view::npos) {
    const bool startsWord = pos == 0 || IsSpace(data[pos - 1]);
    // Moved on before the tests below, so that a match they reject is not found again.
    pos += name.size();
    std::size_t p = pos;
    while (p < data.size() && IsSpace(data[p])) ++p;
    // Rejects a match that is only part of a longer name: "encoding" in "xencoding" fails at its
    // start, in "encodings" at its end.
    if (!startsWord || p >= data.size() || data[p] != '=') continue;
    ++p;
    while (p < data.size() && IsSpace(data[p])) ++p;
    if (p >= data.size() || (data[p] != '"' && data[p] != '\'')) continue;
    // The value ends at the same kind of quote that opened it, so the other kind may stand inside.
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
  // The length test keeps out longer targets such as "xml-stylesheet". The casts matter because
  // tolower is undefined for negative values, which a plain char may hold.
  return name.size() == 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'x' &&
         std::tolower(static_cast<unsigned char>(name[1])) == 'm' &&
         std::tolower(static_cast<unsigned char>(name[2])) == 'l';
}

// A declaration node has its values parsed as attributes, while a processing instruction holds
// them as one raw text that must be searched.
std::string DeclarationValue(pugi::xml_node node, const char* name) {
  if (node.type() == pugi::node_declaration) return node.attribute(name).value();
  return PseudoAttribute(node.value(), name);
}

// A processing instruction's text comes back as it stands; a declaration's is rebuilt from its
// attributes in their order, with one space between them and double quotes whichever the source
// used.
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
