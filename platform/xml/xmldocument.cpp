// Documents: creating nodes, importing them, loading and saving.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xml/xmldom_internal.h"

namespace xml {

using detail::Fail;

namespace {

constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi | pugi::parse_comments;

// The values of detail::kSpaceAttribute: "preserve" keeps white-space-only
// text in an element's content, "default" ends that for a subtree.
constexpr char kPreserve[] = "preserve";
constexpr char kDefault[] = "default";

bool PreservesSpace(pugi::xml_node element, bool inherited) {
  const pugi::xml_attribute space = element.attribute(detail::kSpaceAttribute.data());
  if (std::strcmp(space.value(), kPreserve) == 0) return true;
  if (std::strcmp(space.value(), kDefault) == 0) return false;
  return inherited;
}

// Whether the text at Offset of the source is white space up to the next
// tag (or the end): the text the parser drops unless white space is kept.
bool IsSpaceBeforeTag(std::string_view text, std::ptrdiff_t offset) {
  if (offset < 0) return false;
  std::size_t i = static_cast<std::size_t>(offset);
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  return i == text.size() || text[i] == '<';
}

// Parsed with every white-space-only text kept, the tree loses again those
// outside the reach of xml:space="preserve". Iterative, so that deep
// nesting cannot exhaust the stack.
void DropInsignificantSpace(pugi::xml_node root, std::string_view text) {
  std::vector<std::pair<pugi::xml_node, bool>> pending{{root, PreservesSpace(root, false)}};
  while (!pending.empty()) {
    auto [element, preserve] = pending.back();
    pending.pop_back();
    for (pugi::xml_node child = element.first_child(), next; child; child = next) {
      next = child.next_sibling();
      if (child.type() == pugi::node_element)
        pending.emplace_back(child, PreservesSpace(child, preserve));
      else if (!preserve && child.type() == pugi::node_pcdata && IsSpaceBeforeTag(text, child.offset_debug()))
        element.remove_child(child);
    }
  }
}

// The pieces a document is read in: each is checked while it is still in
// the cache.
constexpr std::size_t kReadPiece = 256 * 1024;

// What is left of Stream from its position on, each piece handed to Check
// as it arrives. Read straight into the text, sized from what the stream
// says is left; a stream that says too little still is read to its end.
detail::TParseText ReadToEnd(rtl::TStream& stream, detail::TReadCheck& check) {
  const rtl::Int64 left = stream.Size() - stream.Position();
  detail::TParseText text(left > 0 && left <= INT32_MAX ? static_cast<std::size_t>(left) : 0);
  std::size_t read = 0;
  for (Integer n;
       read < text.Size() &&
       (n = stream.Read(text.Data() + read, static_cast<Integer>(std::min(text.Size() - read, kReadPiece)))) > 0;) {
    read += static_cast<std::size_t>(n);
    check.Advance({text.Data(), read});
  }
  text.Resize(read);
  std::array<char, 65536> buffer;
  for (Integer n; (n = stream.Read(buffer.data(), buffer.size())) > 0; read += static_cast<std::size_t>(n)) {
    text.Resize(read + static_cast<std::size_t>(n));
    std::memcpy(text.Data() + read, buffer.data(), static_cast<std::size_t>(n));
    check.Advance({text.Data(), read + static_cast<std::size_t>(n)});
  }
  return text;
}

// Whether Offset of Text lies inside a comment, a CDATA section or a
// processing instruction, where "&#" starts no reference.
bool InsideLiteralMarkup(std::string_view text, std::size_t offset) {
  static constexpr std::pair<std::string_view, std::string_view> kLiterals[] = {
      {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  for (std::size_t at = text.find('<'); at < offset; at = text.find('<', at + 1)) {
    for (const auto& [open, close] : kLiterals) {
      if (text.substr(at, open.size()) != open) continue;
      const std::size_t end = text.find(close, at + open.size());
      if (end == std::string_view::npos || end + close.size() > offset) return true;
      at = end + close.size() - 1;
      break;
    }
  }
  return false;
}

// pugixml takes a reference to any number; XML 1.0 allows references only
// to the characters a document may hold, so "&#7;" or "&#xFFFE;" fails the
// load as the character itself would. A malformed reference is left to
// pugixml. None starts before Facts.NoReferenceBefore.
bool CheckCharacterReferences(std::string_view text, const detail::TTextFacts& facts, TXMLParseError& error) {
  for (std::size_t at = text.find("&#", facts.NoReferenceBefore); at != std::string_view::npos;
       at = text.find("&#", at + 2)) {
    std::size_t i = at + 2;
    const bool hex = i < text.size() && text[i] == 'x';
    if (hex) ++i;
    char32_t code = 0;
    const std::size_t first = i;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      const int digit = c >= '0' && c <= '9'          ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
      if (digit < 0) break;
      // Past U+10FFFF it stays past it.
      code = std::min<char32_t>(code * (hex ? 16 : 10) + static_cast<char32_t>(digit), 0x110000);
    }
    if (i == first || i == text.size() || text[i] != ';' || detail::IsAllowedChar(code)) continue;
    if (InsideLiteralMarkup(text, at)) continue;
    detail::Refuse(error, text, at,
                   rtl::Format(u"The character reference \"%s\" names a character XML does not allow",
                               {rtl::Utf8ToString(text.substr(at, i + 1 - at))}));
    return false;
  }
  return true;
}

// Replaces the content of Data with the document parsed from the UTF-8 Text,
// which CheckText found to be as Facts say. pugixml parses it in place and
// keeps it, which changes it: Original gives the text again where a failure
// has to be placed in it.
template <class TOriginal>
bool ParseInPlace(detail::TDocumentData& data, detail::TParseText text, const detail::TTextFacts& facts,
                  const TOriginal& original) {
  data.doc.reset();
  data.parseError = {};
  const std::size_t size = text.Size();
  // White space is kept only where a document asks for it, which few do:
  // the others are parsed without keeping any. Those that do keep a copy of
  // their text, which tells the white space they held from references.
  const bool mayPreserveSpace = facts.NamesSpaceAttribute;
  const std::string source = mayPreserveSpace ? std::string(text.View()) : std::string();
  char* const block = text.Release();
  const pugi::xml_parse_result result = data.doc.load_buffer_inplace_own(
      block, size, kParseOptions | (mayPreserveSpace ? pugi::parse_ws_pcdata : 0), pugi::encoding_utf8);
  if (!result) {
    data.parseError.ErrorCode = static_cast<Integer>(result.status);
    data.parseError.Reason = rtl::Utf8ToString(result.description());
    detail::SetErrorPosition(original(), static_cast<std::size_t>(result.offset), data.parseError);
  } else {
    pugi::xml_node root;
    for (pugi::xml_node child = data.doc.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (root) {
        data.parseError.ErrorCode = detail::kErrorStructure;
        data.parseError.Reason = u"Only one top level element is allowed in a document";
        // pugixml places an element at its name, just after the "<".
        detail::SetErrorPosition(original(), static_cast<std::size_t>(child.offset_debug() - 1), data.parseError);
        break;
      }
      root = child;
    }
    if (root && mayPreserveSpace && data.parseError.ErrorCode == 0) DropInsignificantSpace(root, source);
  }
  if (data.parseError.ErrorCode != 0) data.doc.reset();
  data.loadedSize = data.parseError.ErrorCode == 0 ? size : 0;
  data.loadedText = data.parseError.ErrorCode == 0 ? block : nullptr;
  data.AddLimbo();
  return data.parseError.ErrorCode == 0;
}

}  // namespace

TXMLDocument::TXMLDocument(detail::TDocumentRef doc) : TXMLNode(doc, doc ? doc->doc.internal_object() : nullptr) {}

TXMLDocument TXMLDocument::Create() {
  return TXMLDocument(detail::TDocumentRef(new detail::TDocumentData));
}

TXMLElement TXMLDocument::DocumentElement() const {
  for (TXMLNode child = FirstChild(); child; child = std::move(child).NextSibling())
    if (detail::Pugi(child.node_).type() == pugi::node_element) return TXMLElement(doc_, child.node_);
  return {};
}

TXMLElement TXMLDocument::CreateElement(StringView tagName) const {
  Checked();
  detail::CheckName(tagName);
  pugi::xml_node element = doc_->limbo.append_child(pugi::node_element);
  element.set_name(rtl::StringToUtf8(tagName).c_str());
  return TXMLElement(doc_, element.internal_object());
}

TXMLNode TXMLDocument::CreateTextNode(StringView data) const {
  Checked();
  const std::string stored = detail::XMLValue(data);
  pugi::xml_node text = doc_->limbo.append_child(pugi::node_pcdata);
  detail::SetStoredValue(text, stored);
  return Wrap(text);
}

TXMLNode TXMLDocument::CreateProcessingInstruction(StringView target, StringView data) const {
  Checked();
  detail::CheckName(target);
  if (data.find(u"?>") != StringView::npos) Fail(u"The data of a processing instruction cannot hold \"?>\"");
  const std::string stored = detail::XMLValue(data);
  pugi::xml_node pi = doc_->limbo.append_child(pugi::node_pi);
  pi.set_name(rtl::StringToUtf8(target).c_str());
  if (detail::IsDeclaration(pi)) pi.set_name("xml");
  detail::SetStoredValue(pi, stored);
  return Wrap(pi);
}

TXMLNode TXMLDocument::ImportNode(const TXMLNode& node, bool deep) const {
  Checked();
  const pugi::xml_node source = node.Checked();
  pugi::xml_node& limbo = doc_->limbo;
  switch (source.type()) {
    case pugi::node_document:
    case pugi::node_doctype:
    case pugi::node_null:
      Fail(rtl::Format(u"A %s node cannot be copied", {node.NodeName()}));
    case pugi::node_declaration: {
      pugi::xml_node pi = limbo.append_child(pugi::node_pi);
      pi.set_name("xml");
      const std::string data = detail::DeclarationData(source);
      pi.set_value(data.data(), data.size());
      return Wrap(pi);
    }
    case pugi::node_element:
      if (!deep) {
        pugi::xml_node element = limbo.append_child(pugi::node_element);
        element.set_name(source.name());
        for (pugi::xml_attribute attr = source.first_attribute(); attr; attr = attr.next_attribute())
          element.append_copy(attr);
        return Wrap(element);
      }
      break;
    default:
      break;
  }
  return Wrap(limbo.append_copy(source));
}

bool TXMLDocument::LoadFailed(const TXMLParseError& error) const {
  doc_->doc.reset();
  doc_->loadedSize = 0;
  doc_->loadedText = nullptr;
  doc_->AddLimbo();
  doc_->parseError = error;
  return false;
}

bool TXMLDocument::Load(rtl::TStream& stream) const {
  Checked();
  const rtl::Int64 start = stream.Position();
  detail::TReadCheck check;
  detail::TParseText text = ReadToEnd(stream, check);
  TXMLParseError error;
  detail::TTextFacts facts;
  if (!detail::DecodeInput(text, error, facts, check) || !CheckCharacterReferences(text.View(), facts, error))
    return LoadFailed(error);
  return ParseInPlace(*doc_, std::move(text), facts, [&] {
    stream.SetPosition(start);
    detail::TReadCheck ignoredCheck;
    detail::TParseText again = ReadToEnd(stream, ignoredCheck);
    TXMLParseError ignored;
    detail::TTextFacts ignoredFacts;
    detail::DecodeInput(again, ignored, ignoredFacts);
    return std::string(again.View());
  });
}

bool TXMLDocument::LoadXML(StringView text) const {
  Checked();
  detail::TParseText utf8(rtl::StringToUtf8(text));
  TXMLParseError error;
  detail::TTextFacts facts;
  if (!detail::CheckText(utf8.View(), error, facts) || !CheckCharacterReferences(utf8.View(), facts, error))
    return LoadFailed(error);
  return ParseInPlace(*doc_, std::move(utf8), facts, [&] { return rtl::StringToUtf8(text); });
}

const TXMLParseError& TXMLDocument::ParseError() const {
  Checked();
  return doc_->parseError;
}

std::string TXMLDocument::Serialize(detail::TOutputEncoding encoding) const {
  std::string out;
  detail::TStringWriter writer(out);
  const pugi::xml_encoding pugiEncoding = detail::PugiEncoding(encoding);
  const std::string_view lineBreak =
      encoding == detail::TOutputEncoding::Utf16 ? std::string_view("\r\0\n\0", 4) : detail::kLineBreak;
  for (TXMLNode child = FirstChild(); child; child = std::move(child).NextSibling()) {
    detail::Pugi(child.node_).print(writer, "", pugi::format_raw, pugiEncoding);
    out += lineBreak;
  }
  return out;
}

void TXMLNode::AppendSavedTo(std::string& out) const {
  const pugi::xml_node node = Checked();
  detail::TStringWriter writer(out);
  node.print(writer, "", pugi::format_raw, detail::PugiEncoding(detail::DocumentEncoding(*doc_)));
}

void TXMLDocument::Save(rtl::TStream& stream) const {
  Checked();
  const detail::TOutputEncoding encoding = detail::DocumentEncoding(*doc_);
  detail::WriteDocumentBytes(stream, Serialize(encoding), encoding);
}

String TXMLDocument::XML() const {
  Checked();
  return rtl::Utf8ToString(Serialize(detail::TOutputEncoding::Utf8));
}

}  // namespace xml
