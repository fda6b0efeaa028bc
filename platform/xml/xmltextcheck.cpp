// The check of a document's text before it is parsed: UTF-8 that holds only
// characters XML allows, and whether it names the attribute that keeps white
// space. The run-time library's scan of UTF-8 takes the text in blocks; what
// is XML's here is which characters it refuses and the colons it reports.
#include <string_view>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/xml/xmldom_internal.h"

namespace xml::detail {

namespace {

// Whether kSpaceAttribute is written where its colon is at At.
bool IsSpaceAttributeAt(std::string_view text, std::size_t at) {
  constexpr std::size_t prefix = kSpaceAttribute.find(':');
  return at >= prefix && text.substr(at - prefix, kSpaceAttribute.size()) == kSpaceAttribute;
}

// The ASCII characters XML refuses are its control characters but tab and
// line breaks; of the others, well-formed UTF-8 holds only U+FFFE and U+FFFF
// that it refuses. Each colon is reported where kSpaceAttribute may be
// written, with the bytes it needs to be told from its colon on.
constexpr rtl::TUtf8Scan kTextScan(rtl::TAsciiSet::Where([](char32_t c) { return !IsAllowedChar(c); }), true, ':',
                                   kSpaceAttribute.size() - kSpaceAttribute.find(':'));

}  // namespace

std::size_t CheckedUpTo(std::string_view text, std::size_t from, TTextFacts& facts, bool blocks) {
  auto onColon = [&facts](std::string_view checked, std::size_t at) {
    facts.NamesSpaceAttribute |= IsSpaceAttributeAt(checked, at);
  };
  return blocks ? kTextScan.End(text, from, onColon) : kTextScan.EndByCharacter(text, from, onColon);
}

bool CheckText(std::string_view text, TXMLParseError& error, TTextFacts& facts) {
  facts = {};
  return CheckTextFrom(text, 0, error, facts);
}

bool CheckTextFrom(std::string_view text, std::size_t from, TXMLParseError& error, TTextFacts& facts) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = from; i < text.size();) {
    i = CheckedUpTo(text, i, facts);
    if (i == text.size()) break;
    // A colon too near the end for kSpaceAttribute to follow.
    if (text[i] == ':') {
      ++i;
      continue;
    }
    const rtl::TUtf8Char c = rtl::DecodeUtf8Char(in + i, in + text.size());
    if (!c.WellFormed) {
      Refuse(error, text, i, u"Invalid UTF-8 byte sequence");
      return false;
    }
    if (!IsAllowedChar(c.Code)) {
      Refuse(error, text, i,
             rtl::Format(u"The character U+%.4x is not allowed in a document", {static_cast<Integer>(c.Code)}));
      return false;
    }
    i += c.Length;
  }
  return true;
}

}  // namespace xml::detail

namespace xml {

bool IsDocumentText(std::string_view utf8) {
  TXMLParseError error;
  detail::TTextFacts facts;
  return detail::CheckText(utf8, error, facts);
}

}  // namespace xml
