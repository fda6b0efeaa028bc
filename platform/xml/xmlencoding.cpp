// The encodings a document is read in and written in. Input is turned into
// checked UTF-8 before pugixml sees it, so that there is one parse path and
// error positions are counted in one text.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/xml/xmldom_internal.h"

namespace xml::detail {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsLatin1(const std::string& encoding) {
  const std::string name = Lower(encoding);
  return name == "iso-8859-1" || name == "latin1";
}

bool IsSupported(const std::string& encoding) {
  const std::string name = Lower(encoding);
  return name.empty() || name == "utf-8" || name == "utf-16" || name == "us-ascii" || IsLatin1(name);
}

// Whether Text starts with an XML declaration (complete or not).
bool StartsWithDeclaration(std::string_view text) {
  return text.starts_with("<?xml") && text.size() >= 6 && std::isspace(static_cast<unsigned char>(text[5]));
}

// The encoding a document's text declares; empty without a declaration or
// without an encoding in it.
std::string DeclaredEncoding(std::string_view text) {
  if (!StartsWithDeclaration(text)) return {};
  const std::size_t end = text.find("?>");
  if (end == std::string_view::npos) return {};
  return PseudoAttribute(text.substr(5, end - 5), "encoding");
}

// The forms of input told apart by their first bytes and declaration.
enum class TInputForm { Utf16LEMarked, Utf16BEMarked, Utf16LE, Utf16BE, Utf8Marked, Latin1, Utf8 };

TInputForm InputForm(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1; };
  if (byte(0) == 0xFF && byte(1) == 0xFE && !(byte(2) == 0 && byte(3) == 0)) return TInputForm::Utf16LEMarked;
  if (byte(0) == 0xFE && byte(1) == 0xFF) return TInputForm::Utf16BEMarked;
  if (byte(0) == '<' && byte(1) == 0 && byte(2) != 0) return TInputForm::Utf16LE;
  if (byte(0) == 0 && byte(1) == '<') return TInputForm::Utf16BE;
  if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return TInputForm::Utf8Marked;
  if (IsLatin1(DeclaredEncoding(bytes))) return TInputForm::Latin1;
  return TInputForm::Utf8;
}

// Whether the first bytes of a document already tell its InputForm: the
// bytes that mark an encoding are there, and a declaration is there whole.
bool TellsInputForm(std::string_view head) {
  return head.size() >= 6 && (!StartsWithDeclaration(head) || head.find("?>") != std::string_view::npos);
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  String text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto hi = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 0 : 1)]);
    const auto lo = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 1 : 0)]);
    text[i] = static_cast<char16_t>(hi << 8 | lo);
  }
  return rtl::StringToUtf8(text);
}

// Latin-1 bytes are the characters U+0000 to U+00FF.
std::string Latin1ToUtf8(std::string_view bytes) {
  String text(bytes.size(), u'\0');
  std::transform(bytes.begin(), bytes.end(), text.begin(), [](char b) { return static_cast<unsigned char>(b); });
  return rtl::StringToUtf8(text);
}

}  // namespace

void Refuse(TXMLParseError& error, std::string_view text, std::size_t offset, String reason) {
  error.ErrorCode = kErrorEncoding;
  error.Reason = std::move(reason);
  SetErrorPosition(text, offset, error);
}

void SetErrorPosition(std::string_view text, std::size_t offset, TXMLParseError& error) {
  offset = std::min(offset, text.size());
  error.FilePos = static_cast<rtl::Int64>(offset);
  error.Line = 1;
  error.LinePos = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    const char c = text[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++error.Line;
      error.LinePos = 1;
    } else if (c != '\r' && !rtl::IsUtf8Continuation(static_cast<unsigned char>(c))) {
      ++error.LinePos;
    }
  }
}

TParseText::TParseText(std::string_view text) : TParseText(text.size()) {
  std::memcpy(Data(), text.data(), text.size());
}

void TParseText::TFree::operator()(char* block) const {
  pugi::get_memory_deallocation_function()(block);
}

void TParseText::Resize(std::size_t size) {
  if (size > capacity_ || !data_) {
    // Grown by half at least, so that text read piece by piece is copied a
    // bounded number of times.
    const std::size_t capacity = std::max({size, capacity_ + capacity_ / 2, std::size_t{1}});
    std::unique_ptr<char[], TFree> block(
        static_cast<char*>(pugi::get_memory_allocation_function()(capacity + kTextPadding)));
    if (!block) throw std::bad_alloc();
    std::memset(block.get() + capacity, 0, kTextPadding);
    if (size_ > 0) std::memcpy(block.get(), data_.get(), size_);
    data_ = std::move(block);
    capacity_ = capacity;
  }
  size_ = size;
}

void TParseText::EraseFront(std::size_t count) {
  std::memmove(data_.get(), data_.get() + count, size_ - count);
  size_ -= count;
}

char* TParseText::Release() {
  size_ = 0;
  capacity_ = 0;
  return data_.release();
}

void TReadCheck::Advance(std::string_view text) {
  if (state_ == TState::Undecided && TellsInputForm(text))
    state_ = InputForm(text) == TInputForm::Utf8 ? TState::InPlace : TState::Converted;
  if (state_ != TState::InPlace) return;
  checked_ = CheckedUpTo(text, checked_, facts_);
  if (referenceFound_) return;
  // A "&" at the end may start one with the next piece.
  const std::size_t at = text.find("&#", facts_.NoReferenceBefore);
  referenceFound_ = at != std::string_view::npos;
  facts_.NoReferenceBefore = referenceFound_ ? at : text.size() - (text.ends_with('&') ? 1 : 0);
}

bool DecodeInput(TParseText& text, TXMLParseError& error, TTextFacts& facts, const TReadCheck& check) {
  const std::string_view bytes = text.View();
  if (bytes.size() > INT32_MAX) {
    Refuse(error, {}, 0, u"The document is too large");
    return false;
  }
  const TInputForm form = InputForm(bytes);
  switch (form) {
    case TInputForm::Utf16LEMarked:
      text = TParseText(Utf16ToUtf8(bytes.substr(2), false));
      break;
    case TInputForm::Utf16BEMarked:
      text = TParseText(Utf16ToUtf8(bytes.substr(2), true));
      break;
    case TInputForm::Utf16LE:
      text = TParseText(Utf16ToUtf8(bytes, false));
      break;
    case TInputForm::Utf16BE:
      text = TParseText(Utf16ToUtf8(bytes, true));
      break;
    case TInputForm::Utf8Marked:
      text.EraseFront(3);
      break;
    case TInputForm::Latin1:
      text = TParseText(Latin1ToUtf8(bytes));
      break;
    case TInputForm::Utf8:
      break;
  }
  const std::string declared = DeclaredEncoding(text.View());
  if (!IsSupported(declared)) {
    Refuse(error, text.View(), 0,
           rtl::Format(u"The encoding \"%s\" is not supported: documents must be in UTF-8, UTF-16 or ISO-8859-1",
                       {declared}));
    return false;
  }
  // Text that stays as it was read was checked while it was read, as far
  // as that went.
  if (form == TInputForm::Utf8 && check.state_ == TReadCheck::TState::InPlace) {
    facts = check.facts_;
    return CheckTextFrom(text.View(), check.checked_, error, facts);
  }
  facts = {};
  return CheckTextFrom(text.View(), 0, error, facts);
}

TOutputEncoding OutputEncoding(const std::string& declared) {
  if (Lower(declared) == "utf-16") return TOutputEncoding::Utf16;
  if (IsLatin1(declared)) return TOutputEncoding::Latin1;
  return TOutputEncoding::Utf8;
}

TOutputEncoding DocumentEncoding(const TDocumentData& data) {
  const pugi::xml_node first = data.FirstChildOf(data.doc);
  return IsDeclaration(first) ? OutputEncoding(DeclarationValue(first, "encoding")) : TOutputEncoding::Utf8;
}

pugi::xml_encoding PugiEncoding(TOutputEncoding encoding) {
  switch (encoding) {
    case TOutputEncoding::Utf16:
      return pugi::encoding_utf16_le;
    case TOutputEncoding::Latin1:
      return pugi::encoding_latin1;
    case TOutputEncoding::Utf8:
      break;
  }
  return pugi::encoding_utf8;
}

std::string Encoded(std::string_view text, TOutputEncoding encoding) {
  // The text as the value of a text node, written without escaping.
  pugi::xml_document holder;
  pugi::xml_node node = holder.append_child(pugi::node_pcdata);
  node.set_value(text.data(), text.size());
  std::string encoded;
  TStringWriter writer(encoded);
  node.print(writer, "", pugi::format_raw | pugi::format_no_escapes, PugiEncoding(encoding));
  return encoded;
}

void WriteDocumentBytes(rtl::TStream& stream, std::string_view bytes, TOutputEncoding encoding) {
  if (encoding == TOutputEncoding::Utf16) stream.WriteBuffer("\xFF\xFE", 2);
  stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

}  // namespace xml::detail
