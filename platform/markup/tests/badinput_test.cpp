/*
 * Feeds unfinished, misnested, very large and ill-formed pages to the parser and checks the status
 * word, which joins msParsed with a bit for each kind of fault found. Pages go through ParseBytes
 * as UTF-8 streams, with a recorder attached only where a test looks at what was reported. Some
 * tests parse several pages with one manager, so they also check that no fault bit carries over
 * from one page to the next.
 */
#include <gtest/gtest.h>

#include "platform/markup/mlparser.h"
#include "platform/markup/tests/recorder.h"

namespace markup {
namespace {

using mltest::TRecorder;

// The bytes as they are, well-formed or not.
rtl::Word ParseBytes(TMLSymbolManager& manager, const std::string& bytes, TRecorder* recorder = nullptr) {
  rtl::TStringStream stream{std::string_view(bytes)};
  const TMLBufferProducer producer(stream, rtl::TStreamEncoding::UTF8, u"bad.htm");
  if (recorder) manager.Parser().AddCallback(recorder);
  const rtl::Word status = manager.Parser().Parse(kParseToEnd, producer);
  // Taken off again so that a later parse with the same manager, such as the status-only ones in
  // the megabyte test, no longer reports to it.
  if (recorder) manager.Parser().RemoveCallback(recorder);
  return status;
}

std::string Repeat(std::string_view s, int times) {
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

TEST(MLParserBadInputTest, UnclosedConstructsSetTheirBits) {
  // Where the text runs out inside the div, the open div adds msMissingEndTagAtEnd to the
  // construct's own bit. In the last two cases the end tag of the div passes an open b, which sets
  // msMissingEndTag instead, and the p left open adds nothing.
  const std::pair<const char*, rtl::Word> cases[] = {
      {"<div><!-- x", msUnclosedComment | msMissingEndTagAtEnd},
      {"<div><% x", msUnclosedServerScript | msMissingEndTagAtEnd},
      {"<div><%-- x", msUnclosedComment | msMissingEndTagAtEnd},
      {"<div><a href='x", msUnterminatedString | msMissingEndTagAtEnd},
      {"<div><!DOCTYPE x \"y", msUnterminatedString | msMissingEndTagAtEnd},
      {"<div><a", msIncompleteTag | msMissingEndTagAtEnd},
      {"<div><?xml", msIncompleteTag | msMissingEndTagAtEnd},
      {"<div><!DOCTYPE", msIncompleteTag | msMissingEndTagAtEnd},
      {"<table><tr><td><div><script>x", msMissingEndTagAtEnd},
      {"<div><b><i>x</div>", msMissingEndTag},
      {"<div><b></div><p>", msMissingEndTag},
  };
  for (const auto& [text, bits] : cases) {
    SCOPED_TRACE(text);
    TMLSymbolManager manager;
    manager.SetIsASPEnabled(true);
    EXPECT_EQ(ParseBytes(manager, text), msParsed | bits);
  }
}

TEST(MLParserBadInputTest, DeepNestingIsNoProblem) {
  TMLSymbolManager manager;
  const int depth = 100000;
  EXPECT_EQ(ParseBytes(manager, Repeat("<div>", depth) + Repeat("</div>", depth)), msParsed);
  EXPECT_EQ(ParseBytes(manager, Repeat("<div>", depth)), msParsed | msMissingEndTagAtEnd);
  // End tags of li and p may be left out, so even 200000 unclosed start tags set no fault bit.
  EXPECT_EQ(ParseBytes(manager, Repeat("<li><p>", depth)), msParsed);
  EXPECT_EQ(ParseBytes(manager, "<div>" + Repeat("<span>", depth) + "</div>"), msParsed | msMissingEndTag);
  // End tags that match nothing open are each found out at once.
  EXPECT_EQ(ParseBytes(manager, Repeat("<span>", depth) + Repeat("</b>", depth) + Repeat("</span>", depth)), msParsed);
}

TEST(MLParserBadInputTest, AMegabyteAttributeValue) {
  TMLSymbolManager manager;
  const std::string value(1 << 20, 'v');
  String seen;
  auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  recorder->OnEach = [&](TTagType kind, bool&) {
    if (kind == ttOpenTag) seen = manager.Parser().GetCurrentTagAttrValueByName(u"title");
  };
  EXPECT_EQ(ParseBytes(manager, "<a title=\"" + value + "\">x</a>", recorder.get()), msParsed);
  EXPECT_EQ(seen.size(), value.size());
  // The start tag is never completed here, so no element counts as open and msMissingEndTagAtEnd
  // stays clear.
  EXPECT_EQ(ParseBytes(manager, "<a title=\"" + value), msParsed | msUnterminatedString);
  EXPECT_EQ(ParseBytes(manager, "<a title=" + value), msParsed | msIncompleteTag);
}

TEST(MLParserBadInputTest, NulBytesAndIllFormedUtf8PassAsBytes) {
  TMLSymbolManager manager;
  auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  Integer col = 0;
  recorder->OnEach = [&](TTagType, bool&) { col = manager.Parser().GetCurrentCol(); };
  using namespace std::string_literals;
  // The s suffix keeps the length, without which the string would end at the first NUL.
  const std::string page = "a\0b<p\xC3 t=\"\xFF\">\xE0\x80</p\0>"s;
  EXPECT_EQ(ParseBytes(manager, page, recorder.get()), msParsed);
  // Offsets count source bytes, not the replacement characters: the value's single \xFF is logged
  // as three bytes, yet the attribute spans five, 7-12.
  EXPECT_EQ(
      recorder->Log,
      "T\"a\0b\" 0-3 | At=\"\xEF\xBF\xBD\" 7-12 | <p\xEF\xBF\xBD 3-13 | T\"\xEF\xBF\xBD\xEF\xBF\xBD\" 13-15 | </p\0 15-20"s);
  // If each of the 20 bytes counted, the column after the last one would be 21. One is left out,
  // which fits \x80 being a UTF-8 continuation byte.
  EXPECT_EQ(col, 20);
}

}  // namespace
}  // namespace markup
