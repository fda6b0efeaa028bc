/*
 * Runs insertions, deletions and replacements on an in-memory byte text and checks the text, the
 * terminator and the position afterwards. A table of edits feeds one parameterised test. Separate
 * tests cover growth at the edge of the capacity, a stream that holds no text, refused ranges and
 * a very large replace-all. The text is read by its size, so the terminator is checked separately
 * and does not count as part of it.
 */
#include "translation/model/uvointlstrm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/rtl/exceptions.h"

namespace uvobase {
namespace {

std::string TextOf(TAnsiIntlStream& stream) {
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// What every editing operation promises: room for the terminator, the
// terminator itself, and the position back at the start.
void ExpectTerminated(TAnsiIntlStream& stream) {
  // This one is an ASSERT because the next line reads the byte at index Size(), which lies inside
  // the buffer only when the capacity is larger.
  ASSERT_GT(stream.Capacity(), stream.Size());
  EXPECT_EQ(static_cast<const char*>(stream.Memory())[stream.Size()], '\0');
  EXPECT_EQ(stream.Position(), 0);
}

struct EditCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  std::string before;
  std::function<void(TAnsiIntlStream&)> edit;
  std::string after;
};

class TAnsiIntlStreamEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(TAnsiIntlStreamEditTest, LeavesTheTextAndATerminatorAfterIt) {
  const EditCase& c = GetParam();
  TAnsiIntlStream stream;
  // An empty starting text is not inserted, so the edit meets a stream that nothing has been
  // written to yet.
  if (!c.before.empty()) stream.Insert(0, c.before);
  // Moves the position off the start, so that finding it at 0 later shows that the edit reset it,
  // even an edit that changed nothing.
  stream.SetPosition(3);
  c.edit(stream);
  EXPECT_EQ(TextOf(stream), c.after);
  ExpectTerminated(stream);
}

// Replace has a positional form (start, count, new text) and a searching form (old text, new text,
// all). Start 2 and count 6 in 0123456789 take out 234567 and leave 01x89. In the searching form
// aaaa matches at 0 and 2 without overlap and gives bb. Inserted text is not searched again, so
// xax ends as xaax, and an empty old text changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Edits, TAnsiIntlStreamEditTest,
    ::testing::Values(EditCase{"InsertIntoEmpty", "", [](auto& s) { s.Insert(0, "hello"); }, "hello"},
                      EditCase{"InsertAtStart", "world", [](auto& s) { s.Insert(0, "hello "); }, "hello world"},
                      EditCase{"InsertInside", "helo", [](auto& s) { s.Insert(2, "l"); }, "hello"},
                      EditCase{"InsertAtEnd", "hello", [](auto& s) { s.Insert(5, "!\r\n"); }, "hello!\r\n"},
                      EditCase{"InsertNothing", "abc", [](auto& s) { s.Insert(1, ""); }, "abc"},
                      EditCase{"DeleteInside", "hello world", [](auto& s) { s.Delete(5, 6); }, "hello"},
                      EditCase{"DeleteAll", "hello", [](auto& s) { s.Delete(0, 5); }, ""},
                      EditCase{"DeleteNothingFromEmpty", "", [](auto& s) { s.Delete(0, 0); }, ""},
                      EditCase{"ReplaceGrows", "0123456789", [](auto& s) { s.Replace(0, 3, "abcde"); }, "abcde3456789"},
                      EditCase{"ReplaceShrinks", "0123456789", [](auto& s) { s.Replace(2, 6, "x"); }, "01x89"},
                      EditCase{"ReplaceSameLength", "0123456789", [](auto& s) { s.Replace(9, 1, "Z"); }, "012345678Z"},
                      EditCase{"ReplaceInEmpty", "", [](auto& s) { s.Replace(0, 0, std::string("new")); }, "new"},
                      EditCase{"ReplaceFirst", "a-b-c", [](auto& s) { s.Replace("-", "+", false); }, "a+b-c"},
                      EditCase{"ReplaceAll", "a-b-c", [](auto& s) { s.Replace("-", "--", true); }, "a--b--c"},
                      EditCase{"ReplaceAllShrinking", "aaaa", [](auto& s) { s.Replace("aa", "b", true); }, "bb"},
                      EditCase{"ReplaceAllBringingTheOldTextIn", "xax", [](auto& s) { s.Replace("a", "aa", true); },
                               "xaax"},
                      EditCase{"ReplaceAllByNothing", "a,b,,c", [](auto& s) { s.Replace(",", "", true); }, "abc"},
                      EditCase{"ReplaceMissing", "abc", [](auto& s) { s.Replace("z", "y", true); }, "abc"},
                      EditCase{"ReplaceEmptyOldText", "abc", [](auto& s) { s.Replace("", "y", true); }, "abc"},
                      // A Shift-JIS text: the bytes are moved as they are, whatever they mean.
                      EditCase{"DoubleByteText", "\x95\x5c\x8e\xa6", [](auto& s) { s.Insert(2, "\x81\x40"); },
                               "\x95\x5c\x81\x40\x8e\xa6"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TAnsiIntlStreamTest, GrowsWhenTheTextFillsTheCapacityExactly) {
  const Int64 granule = TMemoryStream::MemoryDelta;
  TAnsiIntlStream stream;
  stream.Insert(0, std::string(static_cast<std::size_t>(granule) - 1, 'a'));
  // granule - 1 characters and the terminator fill one granule exactly. After the next insert the
  // text alone fills it, so the terminator needs a larger buffer.
  ASSERT_EQ(stream.Capacity(), granule);
  stream.Insert(0, "b");
  EXPECT_EQ(stream.Size(), granule);
  ExpectTerminated(stream);
  stream.Delete(0, 1);
  EXPECT_EQ(TextOf(stream), std::string(static_cast<std::size_t>(granule) - 1, 'a'));
  ExpectTerminated(stream);
}

TEST(TAnsiIntlStreamTest, SetNullTerminatorGivesAnEmptyStreamItsTerminator) {
  TAnsiIntlStream stream;
  stream.SetNullTerminator();
  EXPECT_EQ(stream.Size(), 0);
  ASSERT_GT(stream.Capacity(), 0);
  EXPECT_EQ(*static_cast<const char*>(stream.Memory()), '\0');
}

TEST(TAnsiIntlStreamTest, RefusesRangesOutsideTheText) {
  TAnsiIntlStream stream;
  stream.Insert(0, "hello");
  // The text has 5 characters: inserting at 5 is allowed, at 6 it is not, and Delete(3, 3) would
  // end at 6. In the last edit start plus count exceeds a signed 32-bit integer, so a range check
  // must not rely on that sum.
  const std::function<void()> badEdits[] = {[&] { stream.Insert(6, "x"); },       [&] { stream.Insert(-1, "x"); },
                                            [&] { stream.Delete(3, 3); },         [&] { stream.Delete(0, -1); },
                                            [&] { stream.Replace(5, 1, "x"); },   [&] { stream.Replace(-2, 1, "x"); },
                                            [&] { stream.Delete(2147483647, 1); }};
  for (const auto& edit : badEdits) {
    EXPECT_THROW(edit(), EStreamError);
    EXPECT_EQ(TextOf(stream), "hello");
  }
}

TEST(TAnsiIntlStreamTest, ReplaceAllIsLinearInTheNumberOfOccurrences) {
  // One separator every other byte over a megabyte: one tail move per
  // occurrence would take minutes.
  std::string text;
  for (int i = 0; i < 1 << 19; ++i) text += "a;";
  TAnsiIntlStream stream;
  stream.Insert(0, text);
  stream.Replace(";", "\r\n", true);
  // Each two-byte pair becomes three bytes, so 524288 pairs grow from 1048576 to 1572864 bytes.
  EXPECT_EQ(stream.Size(), (1 << 19) * 3);
  EXPECT_EQ(TextOf(stream).substr(0, 6), "a\r\na\r\n");
  ExpectTerminated(stream);
}

}  // namespace
}  // namespace uvobase
