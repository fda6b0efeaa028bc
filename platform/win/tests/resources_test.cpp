/*
 * Exercises the resource registry through the Win32 calls: entries registered under a module, a
 * type and a name or number are found again with FindResourceW, then read with LoadResource and
 * LockResource, SizeofResource giving the length. The registry outlives a single test, so the
 * fixture withdraws both made-up modules after each one. String tables go through the same
 * registry as RT_STRING resources and are read back both as strings and as raw blocks.
 */
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace win {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  static constexpr HMODULE kModule = 0x5151;
  static constexpr HMODULE kOther = 0x5252;
  void TearDown() override {
    UnregisterModuleResources(kModule);
    UnregisterModuleResources(kOther);
  }
  static std::string Bytes(HRSRC found) {
    const void* data = LockResource(LoadResource(kModule, found));
    return data ? std::string(static_cast<const char*>(data), SizeofResource(kModule, found)) : std::string("<none>");
  }
};

TEST_F(ResourcesTest, FindsResourcesByModuleTypeAndNameOrNumber) {
  RegisterModuleResource(kModule, RT_RCDATA, u"TFORM1", {'a', 'b'});
  RegisterModuleResource(kModule, RT_RCDATA, WORD{3}, {'c'});
  RegisterModuleResource(kModule, u"FILETYPE", u"Globe", {'d'});
  RegisterModuleResource(kOther, RT_RCDATA, u"TFORM1", {'x'});

  // Names and types match whatever their case. The answer "ab" rather than "x" also shows that the
  // same name in kOther stays apart.
  EXPECT_EQ(Bytes(FindResourceW(kModule, u"tForm1", RT_RCDATA)), "ab");
  EXPECT_EQ(Bytes(FindResourceW(kModule, WORD{3}, RT_RCDATA)), "c");
  // A name of the form "#3" means the number 3 and reaches the same entry as WORD{3}.
  EXPECT_EQ(Bytes(FindResourceW(kModule, u"#3", RT_RCDATA)), "c");
  EXPECT_EQ(Bytes(FindResourceW(kModule, u"GLOBE", u"filetype")), "d");
  EXPECT_EQ(FindResourceW(kModule, u"TFORM1", RT_BITMAP), 0u);
  EXPECT_EQ(FindResourceW(kModule, WORD{4}, RT_RCDATA), 0u);
  EXPECT_EQ(FindResourceW(0x9999, u"TFORM1", RT_RCDATA), 0u);
  EXPECT_EQ(LoadResource(kModule, 0), 0u);
  EXPECT_EQ(LockResource(0), nullptr);
  EXPECT_EQ(SizeofResource(kModule, 0), 0u);
}

TEST_F(ResourcesTest, ReplacingOrWithdrawingInvalidatesOldHandles) {
  RegisterModuleResource(kModule, RT_RCDATA, u"DATA", {'1'});
  const HRSRC first = FindResourceW(kModule, u"DATA", RT_RCDATA);
  RegisterModuleResource(kModule, RT_RCDATA, u"DATA", {'2', '2'});
  // A handle belongs to one registration: after the replacement it yields no data, not the new
  // bytes.
  EXPECT_EQ(LockResource(LoadResource(kModule, first)), nullptr);
  EXPECT_EQ(Bytes(FindResourceW(kModule, u"DATA", RT_RCDATA)), "22");
  UnregisterModuleResources(kModule);
  EXPECT_EQ(FindResourceW(kModule, u"DATA", RT_RCDATA), 0u);
}

TEST_F(ResourcesTest, EnumeratesNamesNumbersFirst) {
  RegisterModuleResource(kModule, RT_BITMAP, u"ZETA", {});
  RegisterModuleResource(kModule, RT_BITMAP, u"alpha", {});
  RegisterModuleResource(kModule, RT_BITMAP, WORD{20}, {});
  RegisterModuleResource(kModule, RT_BITMAP, WORD{5}, {});
  std::vector<rtl::String> names;
  EXPECT_TRUE(EnumResourceNamesW(kModule, RT_BITMAP, [&](const ResourceId& name) {
    names.push_back(name.ToString());
    return true;
  }));
  // Numbers are ordered by value, so 5 precedes 20 although "#20" sorts first as text. Names
  // follow in alphabetical order and in upper case.
  EXPECT_EQ(names, (std::vector<rtl::String>{u"#5", u"#20", u"ALPHA", u"ZETA"}));
  names.clear();
  EnumResourceNamesW(kModule, RT_BITMAP, [&](const ResourceId& name) {
    names.push_back(name.ToString());
    // Returning false ends the enumeration, which leaves one name.
    return false;
  });
  EXPECT_EQ(names.size(), 1u);
  EXPECT_FALSE(EnumResourceNamesW(kModule, RT_ICON, [](const ResourceId&) { return true; }));
}

TEST_F(ResourcesTest, StringTablesAreStoredInBlocksOfSixteen) {
  // String n lives in block n / 16 + 1: 1 goes to block 1, 17 to block 2 and 65535 to block 4096.
  RegisterStringTable(kModule, {{1, u"one"}, {17, u"seventeen"}, {65535, u"last"}});
  // A second table merges into the first: string 1 is replaced, 2 is added, 17 and 65535 stay.
  RegisterStringTable(kModule, {{2, u"二"}, {1, u"uno"}});
  EXPECT_EQ(LoadModuleString(kModule, 1), u"uno");
  EXPECT_EQ(LoadModuleString(kModule, 2), u"二");
  EXPECT_EQ(LoadModuleString(kModule, 17), u"seventeen");
  EXPECT_EQ(LoadModuleString(kModule, 65535), u"last");
  EXPECT_EQ(LoadModuleString(kModule, 3), u"");
  EXPECT_EQ(LoadModuleString(kOther, 1), u"");

  // Block 1 holds strings 0..15: sixteen counted strings.
  const HRSRC block = FindResourceW(kModule, WORD{1}, RT_STRING);
  ASSERT_NE(block, 0u);
  // Sixteen length words, three characters of "uno" and one of the second string make 20 words, or
  // 40 bytes.
  EXPECT_EQ(SizeofResource(kModule, block), (16 + 3 + 1) * 2u);
  const auto* words = static_cast<const char16_t*>(LockResource(LoadResource(kModule, block)));
  // An absent string takes just its zero length word, so the length of string 1 follows directly.
  // Its text has no terminator and must be read by count.
  EXPECT_EQ(words[0], 0);
  EXPECT_EQ(words[1], 3);
  EXPECT_EQ(std::u16string(words + 2, 3), u"uno");
  EXPECT_NE(FindResourceW(kModule, WORD{2}, RT_STRING), 0u);
  EXPECT_NE(FindResourceW(kModule, WORD{4096}, RT_STRING), 0u);
}

TEST_F(ResourcesTest, LoadStringCopiesWhatFitsWithATerminator) {
  RegisterStringTable(kModule, {{100, u"Hello"}});
  WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
  // Of the four characters one goes to the terminator; the result counts the three copied without
  // it.
  EXPECT_EQ(LoadStringW(kModule, 100, buffer, 4), 3);
  EXPECT_EQ(std::u16string(buffer), u"Hel");
  WCHAR big[16];
  EXPECT_EQ(LoadStringW(kModule, 100, big, 16), 5);
  EXPECT_EQ(std::u16string(big), u"Hello");
  // A missing string still writes a terminator, which clears the "Hello" left from the call
  // before.
  EXPECT_EQ(LoadStringW(kModule, 101, big, 16), 0);
  EXPECT_EQ(big[0], 0);
  EXPECT_EQ(LoadStringW(kModule, 100, big, 0), 0);
}

}  // namespace
}  // namespace win
