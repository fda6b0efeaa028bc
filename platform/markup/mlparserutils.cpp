/*
 * Brings a page's source, from a stream, an editor buffer or a string, into one complete UTF-8
 * string before parsing starts, and hashes and widens names. Stream bytes lose their byte-order
 * mark and are converted by encoding; editor buffers are pulled block by block through ReadAll,
 * which also settles the start offset.
 */
#include "platform/markup/mlparserutils.h"

#include <unicode/uchar.h>

#include <utility>

#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"

namespace markup {

// Case is folded unit by unit, so "TD" and "td" hash alike. Surrogates go in unchanged, since half
// a pair has no lower case of its own.
Integer Hash(StringView Name) {
  // FNV-1a over the code units in lower case.
  std::uint32_t hash = 2166136261u;
  for (char16_t c : Name) {
    if (c >= u'A' && c <= u'Z')
      c = static_cast<char16_t>(c - u'A' + u'a');
    else if (c >= 0x80 && (c < 0xD800 || c > 0xDFFF))
      c = static_cast<char16_t>(u_tolower(c));
    hash = (hash ^ c) * 16777619u;
  }
  return static_cast<Integer>(hash);
}

void AssignName(String& To, std::string_view Name) {
  // Unit by unit into the room kept, in one pass: an assignment from the
  // bytes would make a string of its own first.
  To.resize(Name.size());
  char16_t* const units = To.data();
  for (std::size_t i = 0; i < Name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(Name[i]);
    // From here bytes and units no longer match one to one: the units written so far are dropped
    // and the whole name is decoded.
    if (byte >= 0x80) {
      To = rtl::Utf8ToString(Name);
      return;
    }
    units[i] = byte;
  }
}

namespace {

std::string StreamBytes(rtl::TStream& stream) {
  std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  // Cut to the count really read, so that a short read leaves no zero bytes at the end.
  bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), static_cast<Integer>(bytes.size()))));
  return bytes;
}

// Shifts build each unit whatever the machine's byte order: 41 00 in little-endian order gives
// 0x0041. An odd last byte is dropped.
std::string Utf16AsUtf8(std::string_view bytes, bool bigEndian) {
  String text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  return rtl::StringToUtf8(text);
}

}  // namespace

TMLBufferProducer::TMLBufferProducer(rtl::TStream& Stream, rtl::TStreamEncoding Encoding, String FileName)
    : fileName_(std::move(FileName)) {
  std::string bytes = StreamBytes(Stream);
  const std::size_t preamble = rtl::EncodingPreambleLength(Encoding, bytes);
  // A view into bytes, dead once the UTF8 case erases the preamble; only the other cases read it.
  const std::string_view body = std::string_view(bytes).substr(preamble);
  switch (Encoding) {
    case rtl::TStreamEncoding::UTF8:
      // The bytes themselves: a copy would hold the text twice, and the
      // designer builds pages several times their size through here.
      bytes.erase(0, preamble);
      text_ = std::move(bytes);
      break;
    case rtl::TStreamEncoding::UTF16LE:
    case rtl::TStreamEncoding::UTF16BE:
      text_ = Utf16AsUtf8(body, Encoding == rtl::TStreamEncoding::UTF16BE);
      break;
    case rtl::TStreamEncoding::Ansi:
      text_ = rtl::StringToUtf8(win::AnsiToString(body));
      break;
  }
}

TMLBufferProducer::TMLBufferProducer(IMLEditView& EditView, Integer Offset)
    : startOffset_(std::max(Offset, 0)), fileName_(EditView.GetFileName()) {
  ReadAll(*EditView.CreateReader());
}

TMLBufferProducer::TMLBufferProducer(IMLSourceEditor& SourceEditor, Integer Offset)
    : startOffset_(std::max(Offset, 0)), fileName_(SourceEditor.GetFileName()) {
  ReadAll(*SourceEditor.CreateReader());
}

TMLBufferProducer::TMLBufferProducer(String Text, String FileName)
    : text_(rtl::StringToUtf8(Text)), fileName_(std::move(FileName)) {}

TMLBufferProducer TMLBufferProducer::FromUtf8(std::string Text, String FileName) {
  TMLBufferProducer producer(String(), std::move(FileName));
  producer.text_ = std::move(Text);
  return producer;
}

void TMLBufferProducer::ReadAll(IMLEditReader& Reader) {
  constexpr Integer kBlock = 4096;
  for (;;) {
    const std::size_t at = text_.size();
    text_.resize(at + kBlock);
    // Only a count of zero or less ends the loop, not a short block: 5000 bytes arrive as 4096,
    // 904 and 0.
    const Integer read = Reader.GetText(static_cast<Integer>(at), text_.data() + at, kBlock);
    text_.resize(at + static_cast<std::size_t>(std::max(read, 0)));
    if (read <= 0) break;
  }
  // Only now is the length known: an offset past the end becomes the end.
  startOffset_ = std::min(startOffset_, static_cast<Integer>(text_.size()));
}

}  // namespace markup
