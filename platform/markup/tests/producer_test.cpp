#include <gtest/gtest.h>

#include "platform/markup/mlparser.h"
#include "platform/markup/tests/recorder.h"
#include "platform/rtl/webutils.h"
#include "platform/win/codepages.h"
#include "testing/pinnedsettings.h"

namespace markup {
namespace {

using mltest::TRecorder;

// An editor buffer that hands out its bytes a few at a time, as the host's
// readers may.
class TBufferReader : public rtl::TInterfaced<IMLEditReader> {
 public:
  explicit TBufferReader(std::string text) : text_(std::move(text)) {}
  // Gives at most 7 bytes a call and 0 at the end, so a caller has to go on from the count
  // returned. A piece may end inside a character: the second one of the page below, bytes 7 to 13,
  // holds only the first byte of the second Chinese character.
  Integer GetText(Integer Position, char* Buffer, Integer Count) override {
    // Comes before substr, which throws for a position beyond the end.
    if (Position >= static_cast<Integer>(text_.size())) return 0;
    const std::string part = text_.substr(static_cast<std::size_t>(Position), std::min(Count, 7));
    std::copy(part.begin(), part.end(), Buffer);
    return static_cast<Integer>(part.size());
  }

 private:
  std::string text_;
};

// A template because the producer takes two editor interfaces, and both need the same two methods
// here.
template <typename I>
class TEditor : public rtl::TInterfaced<I> {
 public:
  explicit TEditor(std::string text) : text_(std::move(text)) {}
  String GetFileName() override { return u"page.aspx"; }
  ComPtr<IMLEditReader> CreateReader() override { return rtl::MakeInterfaced<TBufferReader>(text_); }

 private:
  std::string text_;
};

// For well-formed pages only, since any fault bit fails the test.
std::string ProducerLog(const TMLBufferProducer& producer) {
  TMLSymbolManager manager;
  auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  manager.Parser().AddCallback(recorder.get());
  EXPECT_EQ(manager.Parser().Parse(kParseToEnd, producer), msParsed);
  return recorder->Log;
}

rtl::TStringStream StreamOf(const std::string& bytes) {
  return rtl::TStringStream(std::string_view(bytes));
}

// The page in each source: offsets are byte offsets into its UTF-8 text
// ("中文" and "é" take six and two bytes), whatever the source's encoding.
TEST(MLBufferProducerTest, EverySourceReportsUtf8ByteOffsets) {
  ::testing::PinnedSettings pinned({.AnsiCodePage = 936});
  const String page = u"<p title='\u4e2d\u6587'>\u4e2d</p>";
  const std::string utf8 = rtl::StringToUtf8(page);
  // The title attribute takes 7 bytes up to its quote, 6 for the characters and 1 for the closing
  // quote, so it ends at 17; in UTF-16 units it would end at 13.
  const std::string expected = "Atitle='\u4e2d\u6587' 3-17 | <p 0-18 | T\"\u4e2d\" 18-21 | </p 21-25";

  std::string utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
  for (const char16_t c : page) {
    // U+4E2D becomes 2D 4E here and 4E 2D in the big-endian string.
    utf16le += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    utf16be += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  }
  // The second and the last have no byte order mark, so their encoding must be told from the
  // bytes. The last is written in the code page pinned above, which keeps the result independent
  // of the machine's own.
  for (const std::string& bytes : {"\xEF\xBB\xBF" + utf8, utf8, utf16le, utf16be, win::StringToAnsi(page)}) {
    rtl::TStringStream stream = StreamOf(bytes);
    const rtl::TStreamEncoding encoding = rtl::GetEncodingOfStream(stream);
    const TMLBufferProducer producer(stream, encoding, u"page.htm");
    SCOPED_TRACE(static_cast<int>(encoding));
    EXPECT_EQ(producer.Text(), utf8);
    EXPECT_EQ(ProducerLog(producer), expected);
  }
  EXPECT_EQ(ProducerLog(TMLBufferProducer(page, u"page.htm")), expected);
  auto view = rtl::MakeInterfaced<TEditor<IMLEditView>>(utf8);
  EXPECT_EQ(ProducerLog(TMLBufferProducer(*view, 0)), expected);
  auto editor = rtl::MakeInterfaced<TEditor<IMLSourceEditor>>(utf8);
  EXPECT_EQ(ProducerLog(TMLBufferProducer(*editor, 0)), expected);
  EXPECT_EQ(TMLBufferProducer(*editor, 0).FileName(), u"page.aspx");
}

// From an offset the parse starts there, and offsets, lines and columns stay
// the editor's own.
TEST(MLBufferProducerTest, AParseFromAnOffsetKeepsTheEditorsPositions) {
  const std::string text = rtl::StringToUtf8(u"<b>\u00e9</b>\n<i>x</i>");
  auto editor = rtl::MakeInterfaced<TEditor<IMLSourceEditor>>(text);
  TMLSymbolManager manager;
  std::vector<std::pair<Integer, Integer>> positions;
  auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  recorder->RecordPositions(positions);
  manager.Parser().AddCallback(recorder.get());
  // Byte 10 is the start of the second line: 3 for the tag, 2 for the accented letter, 4 for the
  // end tag and 1 for the line break.
  manager.Parser().Parse(kParseToEnd, TMLBufferProducer(*editor, 10));
  EXPECT_EQ(recorder->Log, "<i 10-13 | T\"x\" 13-14 | </i 14-18");
  EXPECT_EQ(positions.front(), std::make_pair(2, 4));
  EXPECT_EQ(positions.back(), std::make_pair(2, 9));
}

}  // namespace
}  // namespace markup
