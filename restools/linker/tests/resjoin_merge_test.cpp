// Merging several inputs: duplicates, string tables, font directories and the
// renumbering of icons and cursors that groups of different files share.
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "restools/linker/tests/lebytes.h"
#include "restools/linker/tests/linktest.h"

namespace resjoin::test {
namespace {

using MergeTest = TLinkTest;

// The entry of Tree with that type and name.
const TSectionEntry& Entry(const TSectionTree& tree, const std::string& type, const std::string& name) {
  // The scan compares type and name but not language, so the first match in section order is
  // taken. The result is a reference into the tree, which therefore has to outlive it; callers
  // pass trees held in named locals.
  for (const TSectionEntry& entry : tree.Entries) {
    if (entry.Type == type && entry.Name == name) return entry;
  }
  // A missing entry ends the test with a readable reason, where a default entry would surface
  // later as a puzzling mismatch of data.
  throw std::runtime_error("no resource " + type + " " + name);
}

// Group data whose image number in entry 0 is Number.
std::string Renumbered(std::string group, std::uint16_t number) {
  // Group data opens with a 6-byte header, and the image number sits 12 bytes into the entry that
  // follows, so bytes 18 and 19 are overwritten. The group arrives by value, which leaves the tree
  // it was copied from unchanged.
  Set16(group, 6 + 12, number);
  return group;
}

TEST_F(MergeTest, CollidingFixturesMergeIntoOneSection) {
  // Each fixture is first linked alone, so the expected entries can be taken from those results
  // and the test states just what merging changes.
  const TSectionTree a = Link({Fixture("a.res")});
  const TSectionTree b = Link({Fixture("b.res")});
  const TSectionTree merged = Link({Fixture("a.res"), Fixture("b.res")});

  // The order matters, as the vectors are compared element by element: string types come before
  // ordinal ones, and within type 10 the name DATA comes before 5. Image 1 of b collides with
  // image 1 of a and moves to 2, so the groups of b are patched to point to 2. The groups keep
  // their own name 2, which a does not use.
  const std::vector<TSectionEntry> expected = {
      Entry(b, "MYTYPE", "ABC"),  // string types: the later file's
      Entry(a, "#1", "#1"),
      {"#1", "#2", 0x409, Entry(b, "#1", "#1").Data},  // b's cursor, renumbered
      Entry(a, "#3", "#1"),
      {"#3", "#2", 0x409, Entry(b, "#3", "#1").Data},
      {"#6", "#1", 0x409, StringBlock({u"", u"one from a", u"two from a", u"three from b"})},
      Entry(a, "#6", "#2"),
      Entry(a, "#10", "DATA"),
      Entry(a, "#10", "#5"),  // ordinal types: the earlier file's
      Entry(a, "#12", "#1"),
      {"#12", "#2", 0x409, Renumbered(Entry(b, "#12", "#2").Data, 2)},
      Entry(a, "#14", "#1"),
      {"#14", "#2", 0x409, Renumbered(Entry(b, "#14", "#2").Data, 2)},
      Entry(a, "#16", "#1"),
  };
  EXPECT_EQ(merged.Entries, expected);

  const std::string fileA = Fixture("a.res"), fileB = Fixture("b.res");
  const std::vector<TMessage> warnings = host.Problems();
  // Renumbered cursors and icons raise no warning. The three that remain are one duplicate of a
  // string type, one string and one duplicate of an ordinal type, reported in that order.
  ASSERT_EQ(warnings.size(), 3u);
  // The file whose resource is kept is named before the one that loses it. Here that is b, the
  // later input, while the two warnings below name a first.
  EXPECT_EQ(warnings[0].Text, "Warning: RESJOIN: 重复的资源:  类型 MYTYPE, ID ABC; 文件 " + fileB +
                                  " 的资源保留; 文件 " + fileA + " 的资源丢弃.");
  EXPECT_EQ(warnings[1].Text, "Warning: RESJOIN: 重复的资源:  ID 2; 文件 " + fileA +
                                  " 的字符串保留: \"two from a\"; 文件 " + fileB + " 的资源丢弃: \"two from b\".");
  EXPECT_EQ(warnings[2].Text, "Warning: RESJOIN: 重复的资源:  类型 10 (RC数据), ID 5; 文件 " + fileA +
                                  " 的资源保留; 文件 " + fileB + " 的资源丢弃.");
  for (const TMessage& warning : warnings) EXPECT_EQ(warning.Kind, RESJOIN_WARNING);
  EXPECT_EQ(warnings[0].Number, 0x0A001CC0u);
  EXPECT_EQ(warnings[1].Number, 0x0A001CC2u);
}

TEST_F(MergeTest, QuietFirstFileIsResolvedWithoutWarnings) {
  // Fourteen is the length of the list expected in CollidingFixturesMergeIntoOneSection, so the
  // flag silences the warnings without adding or losing an entry.
  const TSectionTree merged = Link({Fixture("a.res"), Fixture("b.res")}, RESJOIN_QUIET_FIRST);
  EXPECT_EQ(merged.Entries.size(), 14u);
  EXPECT_TRUE(host.Problems().empty());
}

TEST_F(MergeTest, OneInputIsTakenAsItIs) {
  // Both resources share type, name and language, yet both reach the section in file order.
  // Duplicates are resolved between inputs, and a single input has nothing to be compared with.
  const TSectionTree tree = Link({Write("twice.res", ResFile({{10, 5, 0, "one"}, {10, 5, 0, "two"}}))});
  EXPECT_EQ(tree.Entries, (std::vector<TSectionEntry>{{"#10", "#5", 0, "one"}, {"#10", "#5", 0, "two"}}));
}

TEST_F(MergeTest, StringTablesMergeOnlyInTheSameBlockAndLanguage) {
  // Block 2 has the same language in both files and is merged slot by slot: slot 1 is filled only
  // by the second file, and slot 3 by both, where the first file's text wins. Block 3 differs in
  // language, so both versions survive, 0x407 sorted before 0x409.
  const TSectionTree tree = Link({
      Write("one.res",
            ResFile({{6, 2, 0x409, StringBlock({u"", u"", u"", u"kept"})}, {6, 3, 0x409, StringBlock({u"x"})}})),
      Write("two.res",
            ResFile({{6, 2, 0x409, StringBlock({u"", u"added", u"", u"lost"})}, {6, 3, 0x407, StringBlock({u"y"})}})),
  });
  EXPECT_EQ(tree.Entries, (std::vector<TSectionEntry>{
                              {"#6", "#2", 0x409, StringBlock({u"", u"added", u"", u"kept"})},
                              {"#6", "#3", 0x407, StringBlock({u"y"})},
                              {"#6", "#3", 0x409, StringBlock({u"x"})},
                          }));
  ASSERT_EQ(host.Problems().size(), 1u);
  // A block holds 16 strings and blocks count from 1, so the reported ID is (2 - 1) * 16 + 3 = 19.
  EXPECT_NE(host.Problems()[0].Text.find("ID 19;"), std::string::npos);  // block 2, string 3
}

TEST_F(MergeTest, DamagedStringTablesAreRefused) {
  std::string damaged = StringBlock({u"abc"});
  // The first word of the block is the length of string 0. It now claims 500 characters where 3
  // follow, so reading the block would run past its data.
  Set16(damaged, 0, 500);
  // Both inputs need block 1 in the same language, because the collision is what makes the linker
  // take the strings apart.
  EXPECT_EQ(Size({Write("one.res", ResFile({{6, 1, 0, StringBlock({u"a"})}})),
                  Write("two.res", ResFile({{6, 1, 0, damaged}}))}),
            0);
  EXPECT_EQ(host.Numbers(), std::vector<std::uint32_t>{7565});
  // A string table with a text name has no block number from which string IDs could be worked out.
  // Two of them that collide end the link with an error naming the second file.
  EXPECT_EQ(Size({Write("one.res", ResFile({{6, u"NAMED", 0, StringBlock({u"a"})}})),
                  Write("two.res", ResFile({{6, u"NAMED", 0, StringBlock({u"b"})}}))}),
            0);
  EXPECT_EQ(host.Numbers().back(), 7441u);
  EXPECT_EQ(host.Messages.back().Text, "Error: RESJOIN: 内部软件错误! \"" + Path("two.res") + "\"");
}

TEST_F(MergeTest, FontDirectoriesCollectEveryFontOnce) {
  // Font 3 is in the first two directories, and the first file's version, 0x300, is kept. Fonts 1,
  // 2 and 3 come out in ascending order although they were read as 1, 3, 2, and the empty third
  // directory adds nothing.
  const TSectionTree tree = Link({
      Write("one.res", ResFile({{7, u"FONTDIR", 0, FontDirectory({{1, 0x200}, {3, 0x300}})}})),
      Write("two.res", ResFile({{7, u"FONTDIR", 0, FontDirectory({{2, 0x300}, {3, 0x200}})}})),
      Write("three.res", ResFile({{7, u"FONTDIR", 0, FontDirectory({})}})),
  });
  EXPECT_EQ(tree.Entries,
            (std::vector<TSectionEntry>{{"#7", "FONTDIR", 0, FontDirectory({{1, 0x200}, {2, 0x300}, {3, 0x300}})}}));
  // A font listed twice is dropped silently, unlike a string or another resource that collides.
  EXPECT_TRUE(host.Problems().empty());

  std::string damaged = FontDirectory({{4, 0x300}});
  // The directory starts with its count of fonts. It now says 2 while the data holds one, so the
  // second entry would lie past the end.
  Set16(damaged, 0, 2);
  EXPECT_EQ(Size({Write("one.res", ResFile({{7, u"FONTDIR", 0, FontDirectory({{1, 0x300}})}})),
                  Write("bad.res", ResFile({{7, u"FONTDIR", 0, damaged}}))}),
            0);
  EXPECT_EQ(host.Numbers().back(), 7565u);
}

// One pair of inputs and the whole section they should give. First is the earlier file on the
// link, so its images keep their numbers when both files use the same one.
struct TGroupCase {
  const char* Case;
  std::vector<TResource> First;
  std::vector<TResource> Second;
  std::vector<TSectionEntry> Expected;
};

TEST_F(MergeTest, IconGroupsOfDifferentFilesKeepTheirOwnIcons) {
  // In the first case a uses icons 1 and 2, so icon 1 of b becomes 3 and its group follows. In the
  // second, 0xFFFF is the highest number in use: counting on wraps to 0, which is skipped, 1 is
  // taken, and 2 is free. A duplicate group is dropped together with its icons, even if only its
  // language differs.
  const std::vector<TGroupCase> cases = {
      {"the next free number",
       {{3, 1, 0, "a1"}, {3, 2, 0, "a2"}, {14, 1, 0, Group({1, 2})}},
       {{3, 1, 0, "b1"}, {14, 2, 0, Group({1})}},
       {{"#3", "#1", 0, "a1"},
        {"#3", "#2", 0, "a2"},
        {"#3", "#3", 0, "b1"},
        {"#14", "#1", 0, Group({1, 2})},
        {"#14", "#2", 0, Group({3})}}},
      {"0 is skipped after 0xFFFF",
       {{3, 1, 0, "a1"}, {3, 0xFFFF, 0, "aF"}, {14, 1, 0, Group({0xFFFF, 1})}},
       {{3, 0xFFFF, 0, "bF"}, {14, 2, 0, Group({0xFFFF})}},
       {{"#3", "#1", 0, "a1"},
        {"#3", "#2", 0, "bF"},
        {"#3", "#65535", 0, "aF"},
        {"#14", "#1", 0, Group({0xFFFF, 1})},
        {"#14", "#2", 0, Group({2})}}},
      {"same group name in another language is a duplicate",
       {{3, 1, 0x407, "a1"}, {14, 1, 0x407, Group({1})}},
       {{3, 1, 0x409, "b1"}, {14, 1, 0x409, Group({1})}},
       {{"#3", "#1", 0x407, "a1"}, {"#14", "#1", 0x407, Group({1})}}},
      {"a duplicate group that names an icon twice drops it once",
       {{3, 1, 0, "a1"}, {14, 1, 0, Group({1})}},
       {{3, 2, 0, "b2"}, {14, 1, 0, Group({2, 2})}},
       {{"#3", "#1", 0, "a1"}, {"#14", "#1", 0, Group({1})}}},
      {"a group that names a taken icon twice points to its new number twice",
       {{3, 1, 0, "a1"}, {14, 1, 0, Group({1})}},
       {{3, 1, 0, "b1"}, {14, 2, 0, Group({1, 1})}},
       {{"#3", "#1", 0, "a1"}, {"#3", "#2", 0, "b1"}, {"#14", "#1", 0, Group({1})}, {"#14", "#2", 0, Group({2, 2})}}},
      {"cursors as icons",
       {{1, 1, 0, "a1"}, {12, u"ARROW", 0, Group({1})}},
       {{1, 1, 0, "b1"}, {12, u"HAND", 0, Group({1})}},
       {{"#1", "#1", 0, "a1"}, {"#1", "#2", 0, "b1"}, {"#12", "ARROW", 0, Group({1})}, {"#12", "HAND", 0, Group({2})}}},
  };
  for (const TGroupCase& test : cases) {
    SCOPED_TRACE(test.Case);
    const TSectionTree tree = Link({Write("one.res", ResFile(test.First)), Write("two.res", ResFile(test.Second))});
    EXPECT_EQ(tree.Entries, test.Expected);
  }
}

TEST_F(MergeTest, GroupsWhoseImagesCannotBeFoundAreRefused) {
  // The file whose group is damaged is named; missing images of a type are
  // about the link.
  const std::string damaged = " \"" + Path("two.res") + "\"";
  // The first two cases have no image of the needed type in either file, so the message names no
  // file. In the two 7441 cases the first file does own an icon 1, but a group is matched with the
  // images of its own file. The last case cuts a 20-byte group (6 + 14) to 12 bytes, so the one
  // entry it counts is incomplete.
  const std::vector<std::tuple<const char*, std::vector<TResource>, std::vector<TResource>, std::uint32_t, std::string>>
      cases = {
          {"no icons at all",
           {{14, 1, 0, Group({1})}},
           {{14, 2, 0, Group({1})}},
           7570,
           "图标目录中的错误，不能找到图标。"},
          {"no cursors at all",
           {{12, 1, 0, Group({1})}},
           {{12, 2, 0, Group({1})}},
           7571,
           "光标目录中的错误，不能找到光标。"},
          {"own icon missing",
           {{3, 1, 0, "a"}, {14, 1, 0, Group({1})}},
           {{14, 2, 0, Group({1})}},
           7441,
           "内部软件错误!" + damaged},
          {"duplicate group's icon missing",
           {{3, 1, 0, "a"}, {14, 1, 0, Group({1})}},
           {{14, 1, 7, Group({1})}},
           7441,
           "内部软件错误!" + damaged},
          {"entries past the data",
           {{3, 1, 0, "a"}, {14, 1, 0, Group({1})}},
           {{14, 2, 0, Group({1}).substr(0, 12)}},
           7565,
           "不能验证文件中的资源格式" + damaged},
      };
  for (const auto& [name, first, second, number, text] : cases) {
    SCOPED_TRACE(name);
    // One host serves the whole loop, so without this the last message could be left over from the
    // case before.
    host.Messages.clear();
    EXPECT_EQ(Size({Write("one.res", ResFile(first)), Write("two.res", ResFile(second))}), 0);
    EXPECT_EQ(host.Numbers().back(), number);
    EXPECT_EQ(host.Messages.back().Text, "Error: RESJOIN: " + text);
  }
}

}  // namespace
}  // namespace resjoin::test
