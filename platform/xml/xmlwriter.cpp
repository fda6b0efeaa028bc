// Saving a document with indented copies added to its root element, written
// straight into the output: start tags, attributes and text exactly as
// pugixml writes them without formatting, every other kind of node by
// pugixml itself.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/rtl/utf8readpast.h"
#include "platform/xml/xmldom_internal.h"
#include "platform/xml/xmlraw.h"

namespace xml {

namespace {

using detail::Kind;
using detail::TRawAttribute;
using detail::TRawNode;

// The characters pugixml replaces by references: in text the markup
// characters and the control characters but tab, line feed and carriage
// return; in attribute values "&", "<", the double quote and every control
// character. ">" in attribute values and the apostrophe stay as they are.
enum TEscape : unsigned char { kInText = 1, kInAttribute = 2 };

constexpr std::array<unsigned char, 256> kEscapes = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = kInAttribute | (c == '\t' || c == '\n' || c == '\r' ? 0 : kInText);
  table['&'] = kInText | kInAttribute;
  table['<'] = kInText | kInAttribute;
  table['>'] = kInText;
  table['"'] = kInAttribute;
  return table;
}();

// The longest reference a character becomes.
constexpr std::size_t kLongestReference = 6;

// Whether any of the sixteen bytes at Text may need a reference in
// Context: the block holds a byte of kEscapes for it, or a line break or tab
// in text, which the caller tells apart.
bool MayNeedReference(const char* text, TEscape context) {
#ifdef __SSE2__
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i control = _mm_set1_epi8(0x1F);
  __m128i found =
      _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(bytes, control), control),
                   _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))));
  found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(context == kInText ? '>' : '"')));
  return _mm_movemask_epi8(found) != 0;
#else
  static_cast<void>(text);
  static_cast<void>(context);
  return true;
#endif
}

// Copies Count bytes; the pieces of a document are mostly a few bytes, which
// are moved here rather than through a call.
char* CopyBytes(const char* from, std::size_t count, char* to) {
  if (count > 16) return std::copy_n(from, count, to);
  if (count >= 8) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
    return to + count;
  }
  for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
  return to + count;
}

// Text written at Out as the text of a text node or an attribute value, the
// characters that need it as references (at most kLongestReference bytes
// each); answers the end of what was written. Texts are mostly runs without
// any, copied sixteen bytes at a time.
char* Escape(std::string_view text, TEscape context, char* out) {
  const char* in = text.data();
  const char* const end = in + text.size();
  while (in != end) {
    constexpr std::ptrdiff_t kBlock = 16;
    if (end - in >= kBlock && !MayNeedReference(in, context)) {
      std::memcpy(out, in, kBlock);
      in += kBlock;
      out += kBlock;
      continue;
    }
    for (const char* const blockEnd = in + std::min(kBlock, end - in); in != blockEnd; ++in) {
      const auto c = static_cast<unsigned char>(*in);
      if ((kEscapes[c] & context) == 0) {
        *out++ = *in;
        continue;
      }
      switch (c) {
        case '&':
          out = std::copy_n("&amp;", 5, out);
          break;
        case '<':
          out = std::copy_n("&lt;", 4, out);
          break;
        case '>':
          out = std::copy_n("&gt;", 4, out);
          break;
        case '"':
          out = std::copy_n("&quot;", 6, out);
          break;
        default: {
          // A control character, as two decimal digits.
          const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
          out = std::copy_n(reference, sizeof reference, out);
        }
      }
    }
  }
  return out;
}

// The document as UTF-8, filled in place: most pieces are a few bytes. It
// is made in memory of its own, or straight in a memory stream from its
// position on, which spares a second copy of a large document and the
// memory to make it in; or written to another stream (a file) in pieces of
// a fixed size as it is made, so that a save needs no memory that grows
// with the document.
class TOutput {
 public:
  // Made in Stream when there is one.
  explicit TOutput(rtl::TMemoryStream* stream = nullptr) : stream_(stream), origin_(stream ? stream->Position() : 0) {}
  // Written to Sink in pieces; Finish writes the last one.
  explicit TOutput(rtl::TStream& sink) : sink_(&sink) {}
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;

  std::string_view Bytes() const { return {bytes_, size_}; }
  // Made in a stream: what was written becomes the stream's end, its
  // position there. Until then the bytes lie past the stream's size, so an
  // output left unfinished by a failure leaves the stream as it was.
  void Finish() {
    if (sink_) Flush();
    if (!stream_) return;
    stream_->SetSizeToWritten(origin_ + static_cast<rtl::Int64>(size_));
    stream_->Seek(0, rtl::soEnd);
  }

  void Append(char c) {
    Reserve(1);
    bytes_[size_++] = c;
  }
  void Append(std::string_view bytes) {
    Reserve(bytes.size());
    CopyBytes(bytes.data(), bytes.size(), bytes_ + size_);
    size_ += bytes.size();
  }

  // Text as the text of a text node or an attribute value, the characters
  // that need it as references.
  void AppendEscaped(std::string_view text, TEscape context) {
    Commit(Escape(text, context, Room(text.size() * kLongestReference)));
  }

  // "<name" and the attributes of Element, whose name Name is, of the
  // document Texts measures; the end of the tag is left to the caller. Room
  // is made once for each attribute.
  template <class TMeasure>
  void AppendStartTag(std::string_view name, const TRawNode* element, const TMeasure& texts) {
    char* out = Room(1 + name.size());
    *out++ = '<';
    Commit(CopyBytes(name.data(), name.size(), out));
    for (const TRawAttribute* attr = element->firstAttribute; attr; attr = attr->next) {
      const std::string_view attrName = texts(attr->name);
      const std::string_view value = texts(attr->value);
      out = Room(attrName.size() + 4 + value.size() * kLongestReference);
      *out++ = ' ';
      out = CopyBytes(attrName.data(), attrName.size(), out);
      *out++ = '=';
      *out++ = '"';
      out = Escape(value, kInAttribute, out);
      *out++ = '"';
      Commit(out);
    }
  }

  void AppendEndTag(std::string_view name) {
    Append("</");
    Append(name);
    Append('>');
  }

  // Node as pugixml writes it without formatting.
  void AppendPrinted(pugi::xml_node node) {
    std::string printed;
    detail::TStringWriter writer(printed);
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    Append(printed);
  }

  // Where Count more bytes go, room made for them; Commit takes what was
  // written there up to End.
  char* Room(std::size_t count) {
    Reserve(count);
    return bytes_ + size_;
  }
  void Commit(char* end) { size_ = static_cast<std::size_t>(end - bytes_); }

  // Room for Count more bytes, made at once.
  void Reserve(std::size_t count) {
    if (capacity_ - size_ < count) Grow(count);
  }

 private:
  // Room for Count more bytes where there is less: the pieces made go to the
  // sink, or the memory grows. Rare, so kept out of the writes themselves.
  [[gnu::noinline]] void Grow(std::size_t count) {
    if (sink_) {
      Flush();
      if (capacity_ >= count) return;
    }
    const std::size_t capacity = std::max({capacity_ * 2, size_ + count, std::size_t{65536}});
    if (stream_) {
      stream_->SetCapacity(origin_ + static_cast<rtl::Int64>(capacity));
      bytes_ = static_cast<char*>(stream_->Memory()) + origin_;
    } else {
      auto grown = std::make_unique_for_overwrite<char[]>(capacity);
      std::copy_n(bytes_, size_, grown.get());
      owned_ = std::move(grown);
      bytes_ = owned_.get();
    }
    capacity_ = capacity;
  }

  // What was made so far goes to the sink, and its room is made again.
  void Flush() {
    sink_->WriteBuffer(bytes_, static_cast<rtl::Integer>(size_));
    size_ = 0;
  }

  rtl::TMemoryStream* stream_ = nullptr;
  rtl::TStream* sink_ = nullptr;
  rtl::Int64 origin_ = 0;
  std::unique_ptr<char[]> owned_;
  char* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The size of the pieces a document is written to a file in: large enough
// that a write costs little beside making its bytes, small enough to stay in
// the processor's cache.
constexpr std::size_t kPieceSize = 256 * 1024;

// Elements nested deeper than this are indented as at this depth: the
// indentation of a deeply nested document would otherwise grow with the
// square of its depth, a few kilobytes of nesting making gigabytes.
constexpr std::size_t kDeepestIndentation = 64;

// The names and values of a document as views: those in the text it was
// loaded from are measured a block at a time, reading past their end.
class TTexts {
 public:
  explicit TTexts(const detail::TDocumentData& data) : data_(data) {}
  std::string_view operator()(const char* utf8) const {
    utf8 = detail::Text(utf8);
    return {utf8, data_.InLoadedText(utf8) ? rtl::Utf8LengthReadPast(utf8) : std::strlen(utf8)};
  }

 private:
  const detail::TDocumentData& data_;
};

// Whether Element asks for its white space to be kept: its content is then
// copied as it is, since indentation added in it would become its text.
bool KeepsSpace(const TRawNode* element) {
  // Every element copied comes here: the names are told apart by their first
  // byte before they are compared whole.
  const char first = detail::kSpaceAttribute[0];
  for (const TRawAttribute* attribute = element->firstAttribute; attribute; attribute = attribute->next) {
    const char* name = detail::Text(attribute->name);
    if (name[0] == first && name == detail::kSpaceAttribute)
      return std::strcmp(detail::Text(attribute->value), "preserve") == 0;
  }
  return false;
}

pugi::xml_node Handle(TRawNode* node) {
  return detail::Pugi(detail::NodeOf(node));
}

// The indented copies of an element's children, of the document Texts
// measures. Iterative, so that a deeply nested document cannot exhaust the
// stack.
class TIndentedCopy {
 public:
  TIndentedCopy(TOutput& out, const TTexts& texts, std::string_view indentStep, std::string_view lineBreak)
      : out_(out), texts_(texts), step_(AsText(indentStep)), newLine_(AsText(lineBreak)), indents_{{}, step_} {}

  // The copies of Source's children, at the end of an element whose start
  // tag is written but for its ">".
  void Append(TRawNode* source) {
    levels_.push_back({{}, source->firstChild});
    out_.Append(newLine_);
    while (!levels_.empty()) {
      TRawNode* const child = levels_.back().Next;
      if (!child) {
        EndLevel();
        continue;
      }
      levels_.back().Next = child->next;
      AppendChild(child);
    }
  }

 private:
  // An element whose copy is open, with its name and its next child.
  struct TLevel {
    std::string_view Name;
    TRawNode* Next;
  };

  // Indentation and line breaks are text nodes of the copy.
  static std::string AsText(std::string_view raw) {
    TOutput text;
    text.AppendEscaped(raw, kInText);
    return std::string(text.Bytes());
  }

  const std::string& Indent(std::size_t level) const { return indents_[std::min(level, kDeepestIndentation)]; }

  // The end of the level on top: the indentation before the end tag of the
  // copy.
  void EndLevel() {
    out_.Append(Indent(levels_.size() - 1));
    const std::string_view name = levels_.back().Name;
    levels_.pop_back();
    if (!levels_.empty()) {
      out_.AppendEndTag(name);
      out_.Append(newLine_);
    }
  }

  // Child, the next of the level on top, copied on a line of its own.
  void AppendChild(TRawNode* child) {
    const pugi::xml_node_type type = Kind(child);
    if (type == pugi::node_doctype ||
        ((type == pugi::node_pi || type == pugi::node_declaration) && detail::IsDeclaration(Handle(child))))
      return;
    out_.Append(Indent(levels_.size()));
    if (type == pugi::node_pcdata) {
      out_.AppendEscaped(texts_(child->value), kInText);
    } else if (type != pugi::node_element || KeepsSpace(child)) {
      out_.AppendPrinted(Handle(child));
    } else if (!AppendElement(child)) {
      return;
    }
    out_.Append(newLine_);
  }

  // An element that holds one text or CDATA section, or nothing, copied
  // whole; any other opens a level for its children one level deeper, and
  // answers false.
  bool AppendElement(TRawNode* element) {
    TRawNode* const first = element->firstChild;
    const bool single = first && !first->next;
    // Measured once for both tags.
    const std::string_view name = texts_(element->name);
    if (single && Kind(first) == pugi::node_pcdata) {
      out_.AppendStartTag(name, element, texts_);
      out_.Append('>');
      out_.AppendEscaped(texts_(first->value), kInText);
      out_.AppendEndTag(name);
    } else if (single && Kind(first) == pugi::node_cdata) {
      out_.AppendPrinted(Handle(element));
    } else if (!first) {
      out_.AppendStartTag(name, element, texts_);
      out_.Append("/>");
    } else {
      out_.AppendStartTag(name, element, texts_);
      out_.Append('>');
      out_.Append(newLine_);
      levels_.push_back({name, first});
      // The indentation of every level down to the current one and the
      // next, up to the deepest.
      if (indents_.size() == levels_.size() && levels_.size() <= kDeepestIndentation)
        indents_.push_back(indents_.back() + step_);
      return false;
    }
    return true;
  }

  TOutput& out_;
  const TTexts& texts_;
  const std::string step_;
  const std::string newLine_;
  std::vector<std::string> indents_;
  // Every element whose copy is open, the source first.
  std::vector<TLevel> levels_;
};

}  // namespace

void TXMLDocument::SaveWithIndentedCopy(rtl::TStream& stream, const TXMLNode& source, StringView indentStep,
                                        StringView lineBreak) const {
  Checked();
  const pugi::xml_node from = source.Checked();
  const TXMLElement rootElement = DocumentElement();
  if (!rootElement) detail::Fail(u"The document to write has no root element");
  const pugi::xml_node root = detail::Pugi(rootElement.node_);
  const detail::TOutputEncoding encoding = detail::DocumentEncoding(*doc_);
  // UTF-8 is written as it is made, which a memory stream written at its
  // end takes directly.
  const bool utf8 = encoding == detail::TOutputEncoding::Utf8;
  auto* memory = utf8 ? dynamic_cast<rtl::TMemoryStream*>(&stream) : nullptr;
  if (memory && memory->Position() != memory->Size()) memory = nullptr;
  std::optional<TOutput> made;
  if (utf8 && !memory)
    made.emplace(stream);
  else
    made.emplace(memory);
  TOutput& out = *made;
  // A copy of a loaded document, indented, is about as long as its text:
  // room made once for that and a little more mostly spares moving the
  // output as it grows. Pieces written out need only their own.
  out.Reserve(utf8 && !memory ? kPieceSize : source.doc_->loadedSize + source.doc_->loadedSize / 8);
  for (pugi::xml_node node = doc_->FirstChildOf(doc_->doc); node != root; node = node.next_sibling()) {
    out.AppendPrinted(node);
    out.Append(detail::kLineBreak);
  }
  const TTexts texts(*doc_);
  const std::string_view rootName = texts(root.name());
  out.AppendStartTag(rootName, detail::RawNode(root), texts);
  if (!root.first_child() && !from.first_child()) {
    out.Append("/>");
  } else {
    out.Append('>');
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) out.AppendPrinted(child);
    if (from.first_child()) {
      const TTexts sourceTexts(*source.doc_);
      TIndentedCopy(out, sourceTexts, rtl::StringToUtf8(indentStep), rtl::StringToUtf8(lineBreak))
          .Append(detail::RawNode(from));
    }
    out.AppendEndTag(rootName);
  }
  out.Append(detail::kLineBreak);
  for (pugi::xml_node node = root.next_sibling(); node; node = node.next_sibling()) {
    out.AppendPrinted(node);
    out.Append(detail::kLineBreak);
  }
  if (utf8)
    out.Finish();
  else
    detail::WriteDocumentBytes(stream, detail::Encoded(out.Bytes(), encoding), encoding);
}

}  // namespace xml
