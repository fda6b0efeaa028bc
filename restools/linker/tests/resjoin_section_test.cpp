// The resource section as WriteResObj writes it, and the messages of a link:
// verbose listing, cutting and failures of the write.
#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>

#include "platform/rtl/system.h"
#include "restools/linker/tests/lebytes.h"
#include "restools/linker/tests/linktest.h"

namespace resjoin::test {
namespace {

using SectionTest = TLinkTest;

std::size_t Occurrences(const std::string& bytes, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one byte after each hit, so overlapping occurrences count too.
  for (std::size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1)) ++count;
  return count;
}

TEST_F(SectionTest, DirectoryNamesAndDataFollowEachOther) {
  struct TLayoutCase {
    const char* Case;
    std::vector<TResource> Resources;
    std::uint32_t FileAlignment;
    std::vector<std::uint32_t> DataOffsets;
    std::uint32_t SectionSize;
  };
  // The 72 bytes are three directory entries of 8, two further directory headers of 16 and a data
  // entry of 16. In the first case the second resource shares type 10, so 16 + 3 * 72 - 24 = 208;
  // 5 bytes of data end at 213, and the next start at 216. In the last, T and NAME take 4 + 10
  // bytes with their length words, padded to 16.
  const std::vector<TLayoutCase> cases = {
      // 16 + 72 per resource, less 24 for each that shares the type, and the name, of the one before.
      {"ordinals", {{10, 1, 0, "abcde"}, {10, 2, 0, "fghij"}, {11, 1, 0, "klmno"}}, 0x200, {208, 216, 224}, 0x200},
      {"languages of one name", {{10, 1, 7, "ab"}, {10, 1, 9, "cd"}}, 0x1000, {112, 116}, 0x1000},
      {"strings, padded to 4", {{u"T", u"NAME", 0, "x"}}, 0x200, {88 + 16}, 0x200},
  };
  for (const TLayoutCase& test : cases) {
    SCOPED_TRACE(test.Case);
    // The alignment has to be set before sizing, which rounds the section up to it. The same few
    // bytes give 0x200 or 0x1000.
    params.FileAlignment = test.FileAlignment;
    const std::string file = Write("one.res", ResFile(test.Resources));
    ASSERT_EQ(Size({file}), 1);
    EXPECT_EQ(params.SectionSize, test.SectionSize);
    // The directory stores data addresses relative to the image, not to the section, so 0x5000 has
    // to show up in each of them.
    const std::string section = WriteSection(0x5000);
    const TSectionTree tree = ReadSection(section, 0x5000);
    // The count must match before the loop indexes both lists. The cases list their resources in
    // section order, so index i means the same resource in each.
    ASSERT_EQ(tree.DataAddresses.size(), test.DataOffsets.size());
    for (std::size_t i = 0; i < test.DataOffsets.size(); ++i) {
      EXPECT_EQ(tree.DataAddresses[i], 0x5000 + test.DataOffsets[i]);
      EXPECT_EQ(tree.Entries[i].Data, test.Resources[i].Data);
    }
    // Whatever follows the last byte of data, up to the aligned end, has to be zero.
    const std::size_t dataEnd = test.DataOffsets.back() + test.Resources.back().Data.size();
    EXPECT_EQ(section.find_first_not_of('\0', dataEnd), std::string::npos);
  }
}

TEST_F(SectionTest, NamesAreStoredOnceAndCutTo255) {
  // A name is stored behind a 16-bit length and cut to 255 characters, so 300 is long enough to
  // show the cut.
  const std::u16string longName(300, u'x');
  const TSectionTree tree =
      Link({Write("one.res", ResFile({{u"SAME", u"SAME", 0, "1"}, {u"SAME", longName.c_str(), 0, "2"}}))});
  EXPECT_EQ(tree.Entries[0].Name, "SAME");
  EXPECT_EQ(tree.Entries[1].Name, std::string(255, 'x'));
  // SAME serves as the type of both resources and as the name of one, yet its UTF-16 text may
  // occur just once. The length 8 is given because the literal contains zeros.
  EXPECT_EQ(Occurrences(Read(Path("section.bin")), std::string("S\0A\0M\0E\0", 8)), 1u);
}

TEST_F(SectionTest, DirectoriesCarryTheNewestInputTime) {
  const std::string older = Write("older.res", ResFile({{10, 1, 0, "a"}}));
  const std::string newer = Write("newer.res", ResFile({{10, 2, 0, "b"}}));
  const utimbuf olderTime{1000000, 1000000}, newerTime{2000000, 2000000};
  ::utime(older.c_str(), &olderTime);
  ::utime(newer.c_str(), &newerTime);
  // The newer file comes first, so a link that simply kept the time of its last input would give
  // 1000000 here.
  EXPECT_EQ(Link({newer, older}).TimeStamp, 2000000u);
}

TEST_F(SectionTest, WrittenAtTheSectionOffsetOnly) {
  const std::string image = Write("image.bin", std::string(0x600, 'Z'));
  ASSERT_EQ(Size({Fixture("a.res")}), 1);
  params.OutputHandle = host.Table()->Create(image.c_str());
  // This leaves the file position at 0x600, so WriteResObj has to move to SectionFileOffset itself
  // and cannot rely on where the handle stands.
  host.Table()->Write(params.OutputHandle, std::string(0x600, 'Z').data(), 0x600);
  params.SectionAddress = 0x7000;
  params.SectionFileOffset = 0x400;
  EXPECT_EQ(WriteResObj(host.Table(), &params), 1);
  host.Table()->Close(params.OutputHandle);
  const std::string bytes = Read(image);
  // The section replaces what stood from 0x400 on, and the file ends where the section does.
  ASSERT_EQ(bytes.size(), 0x400 + params.SectionSize);
  EXPECT_EQ(bytes.substr(0, 0x400), std::string(0x400, 'Z'));
  EXPECT_EQ(ReadSection(bytes.substr(0x400), 0x7000).Entries.size(), 10u);
}

TEST_F(SectionTest, WriteFailuresAreReported) {
  // No address, nothing sized, and a host that cannot write.
  params.SectionAddress = 0;
  // A size in the parameters does not stand for a sized link. Once the address is valid as well,
  // the second call still fails because no Size call came before it.
  params.SectionSize = 0x200;
  EXPECT_EQ(WriteResObj(host.Table(), &params), 0);
  EXPECT_EQ(host.Numbers(), std::vector<std::uint32_t>{7441});
  params.SectionAddress = 0x1000;
  EXPECT_EQ(WriteResObj(host.Table(), &params), 0);
  EXPECT_EQ(host.Numbers(), (std::vector<std::uint32_t>{7441, 7441}));

  const std::string output = Path("out.bin");
  ASSERT_EQ(Size({Fixture("a.res")}), 1);
  params.OutputHandle = host.Table()->Create(output.c_str());
  // The failure is switched on after sizing and creating the output, so the write of the section
  // is the step that fails.
  host.WritesBeforeFailure = 0;
  EXPECT_EQ(WriteResObj(host.Table(), &params), 0);
  // The handle stays the caller's to close, after a failed write too.
  host.Table()->Close(params.OutputHandle);
  EXPECT_EQ(host.Messages.back().Text, "Error: RESJOIN: 写入文件错误 \"" + output + "\"");
  EXPECT_EQ(host.Messages.back().Kind, RESJOIN_FATAL);
}

TEST_F(SectionTest, VerboseListing) {
  TResource flagged{10, 5, 0x409, "1234567"};
  // The bit 0x1000 marks a resource as discardable, which puts the star in its line. The three
  // fields below are nonzero so that the optional columns and the extra version line appear.
  flagged.MemoryFlags = 0x1030;
  flagged.DataVersion = 1;
  flagged.Version = 2;
  flagged.Characteristics = 3;
  const std::string file = Write("one.res", ResFile({flagged, {u"TYPE", u"NAME", 0, "x"}}));
  Link({file}, RESJOIN_VERBOSE);
  const auto blanks = [](std::size_t count) { return std::string(count, ' '); };
  // TYPE is listed first although the file holds it second, since string types sort before
  // ordinals. Widths count characters, not bytes: TYPE with 15 blanks and the 9 characters of the
  // RC label with 10 both make 19.
  const std::vector<std::string> expected = {
      "资源链接器 RESJOIN 2.1 版",
      "输入资源文件 #1: \"" + file + "\"",
      "正在读取资源文件.",
      "",
      "RESOURCE LIST",
      "关键： 语言、 数据版本、 版本和特征的属性是",
      "十六进制显示。它们只在非零时出现。*可丢弃的资源。",
      "类型 ID" + blanks(14) + "名称 ID" + blanks(17) + "文件" + blanks(2) + "  尺寸" + blanks(2) + " " + blanks(2) +
          "语言" + blanks(7) + "数据版本" + blanks(12),
      // Every column keeps its width, the last one too.
      "TYPE" + blanks(15) + "NAME" + blanks(18) + "1" + blanks(3) + "     1" + blanks(3 + 9 + 16),
      "10 (RC数据)" + blanks(10) + "5" + blanks(21) + "1" + blanks(3) + "     7" + " * " + "0x0409   " + "0x00000001" +
          blanks(6),
      "    版本 0x00000002, 特征 0x00000003",
      "正在写入资源文件.",
      "资源已链接.",
  };
  std::vector<std::string> lines;
  for (const TMessage& message : host.Messages) {
    // Lines of the listing are plain information and carry no message number, unlike warnings and
    // errors.
    EXPECT_EQ(message.Kind, RESJOIN_INFORMATION);
    EXPECT_FALSE(message.Number.has_value());
    lines.push_back(message.Text);
  }
  EXPECT_EQ(lines, expected);
}

TEST_F(SectionTest, MergedResourcesBelongToNoFileInTheListing) {
  Link({Fixture("a.res"), Fixture("b.res")}, RESJOIN_VERBOSE | RESJOIN_QUIET_FIRST);
  const auto line =
      std::ranges::find_if(host.Messages, [](const TMessage& m) { return m.Text.starts_with(" 6 (字符串表)"); });
  ASSERT_NE(line, host.Messages.end());
  // The file column is blank because the block has strings from both inputs. Its size of 96 is 16
  // length words, 32 bytes, plus 32 characters of 2 bytes: 10 + 10 from a and 12 from b.
  EXPECT_EQ(line->Text, " 6 (字符串表)" + std::string(10, ' ') + "1" + std::string(21, ' ') + std::string(4, ' ') +
                            "    96 * 0x0409" + std::string(3 + 16, ' '));
}

TEST_F(SectionTest, LongMessagesAreCutAtCharacters) {
  // Each of these characters takes 3 bytes in UTF-8, so a cut at a fixed byte count can fall
  // inside one. The 900 bytes of one text already exceed the limit.
  const std::u16string text(300, u'中');
  Link({Write("one.res", ResFile({{6, 1, 0, StringBlock({text})}})),
        Write("two.res", ResFile({{6, 1, 0, StringBlock({text})}}))});
  ASSERT_EQ(host.Problems().size(), 1u);
  const std::string message = host.Problems()[0].Text;
  EXPECT_TRUE(message.starts_with("Warning: RESJOIN: 重复的资源:  ID 0; 文件 "));
  EXPECT_LE(message.size(), std::string("Warning: ").size() + 620);
  // The cut steps back to the end of a whole character and no further, so 617 to 620 bytes remain
  // after the prefix.
  EXPECT_GT(message.size(), std::string("Warning: ").size() + 616);
  // Half a character would not survive the conversion to UTF-16 and back unchanged.
  EXPECT_EQ(rtl::StringToUtf8(rtl::Utf8ToString(message)), message);  // no broken character
}

}  // namespace
}  // namespace resjoin::test
