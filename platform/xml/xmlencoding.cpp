// The encodings a document is read in and written in. Input is turned into
// checked UTF-8 before pugixml sees it, so that there is one parse path and
// error positions are counted in one text.
#include <unicode/utf8.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KVW_XML_AVX2 1
#endif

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

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (b < 0x80) {
      text += static_cast<char>(b);
    } else {
      text += static_cast<char>(0xC0 | b >> 6);
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

bool IsXmlChar(UChar32 c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether an ASCII byte needs no check: printable, tab, line feed or
// carriage return.
bool IsPlainAscii(unsigned char c) {
  return (c >= 0x20 && c < 0x80) || c == '\t' || c == '\n' || c == '\r';
}

#ifdef KVW_XML_AVX2
// PlainAsciiEnd thirty-two bytes at a time, on processors that have AVX2:
// the check of a large document is bound by these steps, not by memory.
// Answers where it stopped, at a byte to look at or before the last
// thirty-two bytes.
__attribute__((target("avx2"))) std::size_t PlainAsciiEndWide(std::string_view text, std::size_t i) {
  for (; i + 32 <= text.size(); i += 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + i));
    // Compared as signed bytes, those from 0x80 on are below 0x20 too.
    const __m256i printable = _mm256_cmpgt_epi8(block, _mm256_set1_epi8(0x1F));
    const __m256i spaces = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(block, _mm256_set1_epi8('\t')),
                                                           _mm256_cmpeq_epi8(block, _mm256_set1_epi8('\n'))),
                                           _mm256_cmpeq_epi8(block, _mm256_set1_epi8('\r')));
    const __m256i colons = _mm256_cmpeq_epi8(block, _mm256_set1_epi8(':'));
    const __m256i plain = _mm256_andnot_si256(colons, _mm256_or_si256(printable, spaces));
    const unsigned found = ~static_cast<unsigned>(_mm256_movemask_epi8(plain));
    if (found != 0) return i + static_cast<std::size_t>(__builtin_ctz(found));
  }
  return i;
}

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#endif

// The end of the run of plain ASCII from From on, where nothing needs
// checking; a colon ends it too, where kSpaceAttribute may be. Documents are
// mostly such runs, so they are scanned sixteen bytes (or more) at a time.
std::size_t PlainAsciiEnd(std::string_view text, std::size_t from) {
  std::size_t i = from;
#ifdef KVW_XML_AVX2
  if (HasAvx2()) {
    i = PlainAsciiEndWide(text, i);
    if (i + 32 <= text.size()) return i;
  }
#endif
#ifdef __SSE2__
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    // Compared as signed bytes, those from 0x80 on are below 0x20 too.
    const __m128i printable = _mm_cmpgt_epi8(block, _mm_set1_epi8(0x1F));
    const __m128i spaces = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
    const __m128i colons = _mm_cmpeq_epi8(block, _mm_set1_epi8(':'));
    const __m128i plain = _mm_andnot_si128(colons, _mm_or_si128(printable, spaces));
    const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(plain)) ^ 0xFFFFu;
    if (found != 0) return i + static_cast<std::size_t>(__builtin_ctz(found));
  }
#endif
  while (i < text.size() && text[i] != ':' && IsPlainAscii(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// Whether kSpaceAttribute is written where its colon is at At.
bool IsSpaceAttributeAt(std::string_view text, std::size_t at) {
  constexpr std::size_t prefix = kSpaceAttribute.find(':');
  return at >= prefix && text.substr(at - prefix, kSpaceAttribute.size()) == kSpaceAttribute;
}

// The length of the sequence at At when it is a well-formed character of
// two to four bytes that XML allows, which CJK text is made of; 0 for any
// other, which is looked at closely.
std::size_t AllowedSequenceLength(std::string_view text, std::size_t at) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  // U+1000 to U+CFFF, where the CJK ideographs lie, need no more than well-
  // formed continuation bytes.
  if (in[at] >= 0xE1 && in[at] <= 0xEC && at + 2 < text.size() && (in[at + 1] & 0xC0) == 0x80 &&
      (in[at + 2] & 0xC0) == 0x80)
    return 3;
  const TUtf8Char c = DecodeUtf8(in + at, in + text.size());
  // Well-formed, such a character is allowed but for U+FFFE and U+FFFF.
  return c.Length > 1 && c.Code != 0xFFFE && c.Code != 0xFFFF ? c.Length : 0;
}

// Checks Text from From on, learning Facts as it goes, up to the first
// place that needs a closer look: a character XML does not allow, bytes
// that are not UTF-8, or, in text that is still being read, a character or
// a colon whose name may go on past its end. Answers that place, or the
// size of Text when there is none.
std::size_t CheckedUpTo(std::string_view text, std::size_t from, TTextFacts& facts) {
  // What kSpaceAttribute needs from its colon on to be told.
  constexpr std::size_t colonToEnd = kSpaceAttribute.size() - kSpaceAttribute.find(':');
  const std::size_t size = text.size();
  for (std::size_t i = from;;) {
    i = PlainAsciiEnd(text, i);
    // Runs of other characters, such as CJK text, one after the other.
    for (std::size_t allowed; i < size && (allowed = AllowedSequenceLength(text, i)) != 0;) i += allowed;
    if (i == size) return i;
    if (text[i] == ':') {
      if (size - i < colonToEnd) return i;
      facts.NamesSpaceAttribute |= IsSpaceAttributeAt(text, i);
      ++i;
    } else if (!IsPlainAscii(static_cast<unsigned char>(text[i]))) {
      return i;
    }
  }
}

void Refuse(TXMLParseError& error, std::string_view text, std::size_t offset, String reason) {
  error.ErrorCode = kErrorEncoding;
  error.Reason = std::move(reason);
  SetErrorPosition(text, offset, error);
}

}  // namespace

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
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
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
    std::unique_ptr<char[], TFree> block(static_cast<char*>(pugi::get_memory_allocation_function()(capacity)));
    if (!block) throw std::bad_alloc();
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
  if (state_ == TState::InPlace) checked_ = CheckedUpTo(text, checked_, facts_);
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

bool CheckText(std::string_view text, TXMLParseError& error, TTextFacts& facts) {
  facts = {};
  return CheckTextFrom(text, 0, error, facts);
}

bool CheckTextFrom(std::string_view text, std::size_t from, TXMLParseError& error, TTextFacts& facts) {
  const auto length = static_cast<int32_t>(text.size());
  for (auto i = static_cast<int32_t>(from); i < length;) {
    i = static_cast<int32_t>(CheckedUpTo(text, static_cast<std::size_t>(i), facts));
    if (i == length) break;
    const auto at = static_cast<std::size_t>(i);
    // A colon too near the end for kSpaceAttribute to follow.
    if (text[at] == ':') {
      ++i;
      continue;
    }
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    if (c < 0) {
      Refuse(error, text, static_cast<std::size_t>(start), u"Invalid UTF-8 byte sequence");
      return false;
    }
    if (!IsXmlChar(c)) {
      Refuse(error, text, static_cast<std::size_t>(start),
             rtl::Format(u"The character U+%.4x is not allowed in a document", {static_cast<Integer>(c)}));
      return false;
    }
  }
  return true;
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
