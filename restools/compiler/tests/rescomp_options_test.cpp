/*
 * Checks how an option string becomes the record the core receives, first field by field for a
 * table of strings, then byte by byte for the record's layout. Each case pins the ANSI code page,
 * compiles once and reads the result from seen. The layout test works from the raw copy in
 * RecordBytes, with offsets computed from the pointer size.
 */
#include <cstring>
#include <set>

#include "platform/win/modules.h"
#include "platform/win/resources.h"
#include "restools/compiler/tests/compiletest.h"

namespace rescomp::test {

namespace {

struct TOptionCase {
  std::string Options;  // "%F" stands for the bridge's folder
  win::UINT AnsiCodePage;
  const char* Output;  // in the bridge's folder
  const char* IncludePath;
  const char* Defines;
  std::uint32_t CodePage;
  std::int32_t MultiByte;
};

// Letters match in either case, and of a repeated option the last wins: -DX -DY gives "Y". A -C
// value that is 0, not a number or 12345 leaves the pinned ANSI code page in force. MultiByte
// follows the pinned page and not -C, so /c936 under 1252 still gives 0, while -M and -M- override
// it. Quotes may open in the middle of an argument and keep its blanks. In the last row the "o"
// after %F already belongs to the file name.
const TOptionCase kOptionCases[] = {
    {"", 1252, "app.res", "", "", 1252, 0},
    {"", 936, "app.res", "", "", 936, 1},
    // No name behind the letters F and o: the name is made from the input.
    {"-Fo", 1252, "app.res", "", "", 1252, 0},
    {"/fO%Fout.res", 1252, "out.res", "", "", 1252, 0},
    {"-F%Fx.res", 1252, "app.res", "", "", 1252, 0},
    {"/c936", 1252, "app.res", "", "", 936, 0},
    {"-C0", 1252, "app.res", "", "", 1252, 0},
    {"-C12345", 1252, "app.res", "", "", 1252, 0},
    {"-Cabc", 1252, "app.res", "", "", 1252, 0},
    {"-M-", 936, "app.res", "", "", 936, 0},
    {"-M", 1252, "app.res", "", "", 1252, 1},
    {"/mx", 1252, "app.res", "", "", 1252, 1},
    {"-I\"C:\\My Folder\\inc\" -DDEBUG=1", 1252, "app.res", "C:\\My Folder\\inc", "DEBUG=1", 1252, 0},
    {"\"-IC:\\a b\"\t-DX  -DY -Iz", 1252, "app.res", "z", "Y", 1252, 0},
    {"app.rc - / +Fo -X", 1252, "app.res", "", "", 1252, 0},
    {"-d\xE4\xB8\xAD\" \"\xE6\x96\x87 -Fo%Fo\xE4\xB8\xAD.res", 936, "o\xE4\xB8\xAD.res", "",
     "\xE4\xB8\xAD \xE6\x96\x87", 936, 1},
};

// With the folder "/t/", "/fO%Fout.res" becomes "/fO/t/out.res". The search restarts at the front
// after each replacement, so the folder itself must not contain "%F".
std::string Expand(std::string options, const std::string& folder) {
  for (std::size_t at = options.find("%F"); at != std::string::npos; at = options.find("%F"))
    options.replace(at, 2, folder);
  return options;
}

// Copies the bytes because the record's fields need not be aligned: with 8-byte pointers the
// module handle starts at 94. Nothing checks the range here, so the caller must check the size
// first.
template <typename T>
T At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

TEST_F(CompileTest, OptionStringsFillTheRecord) {
  for (const TOptionCase& c : kOptionCases) {
    SCOPED_TRACE(c.Options);
    // Must be in place before Compile, since the expected CodePage and MultiByte derive from it.
    testing::PinnedSettings codePage({.AnsiCodePage = c.AnsiCodePage});
    ASSERT_EQ(Compile(Expand(c.Options, bridge.Folder())), 1);
    EXPECT_EQ(seen.Input, script);
    EXPECT_EQ(seen.Output, bridge.Folder() + c.Output);
    EXPECT_EQ(seen.IncludePath, c.IncludePath);
    EXPECT_EQ(seen.Defines, c.Defines);
    EXPECT_EQ(seen.CodePage, c.CodePage);
    EXPECT_EQ(seen.MultiByte, c.MultiByte);
    EXPECT_TRUE(seen.EmptyStrings);
  }
}

TEST_F(CompileTest, TheRecordHasTheWrittenDownLayout) {
  testing::PinnedSettings codePage({.AnsiCodePage = 936});
  ASSERT_EQ(Compile("-Ic -Dd -Fo" + output), 1);
  const std::size_t p = sizeof(void*);
  const std::vector<std::uint8_t>& bytes = seen.RecordBytes;
  // With 8-byte pointers this is 122, which is no multiple of 8, so the record carries no tail
  // padding.
  ASSERT_EQ(bytes.size(), 10 * p + 42);
  EXPECT_EQ(At<std::int32_t>(bytes, 9 * p), 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 9 * p + 4), 2);
  EXPECT_EQ(At<std::int32_t>(bytes, 9 * p + 8), 1);
  const std::size_t module = 9 * p + 22, multiByte = 10 * p + 30, codePageAt = 10 * p + 38;
  EXPECT_EQ(At<std::int32_t>(bytes, multiByte), 1);
  EXPECT_EQ(At<std::uint32_t>(bytes, codePageAt), 936u);
  // Collects the offsets of the fields checked by name; every other byte must be zero. With 8-byte
  // pointers the gaps are 84 to 93, 102 to 109 and 114 to 117.
  std::set<std::size_t> named;
  for (std::size_t i = 0; i < 9 * p + 12; ++i) named.insert(i);
  for (std::size_t i = 0; i < p; ++i) named.insert(module + i);
  for (std::size_t i = 0; i < 4; ++i) named.insert({multiByte + i, codePageAt + i});
  std::vector<std::size_t> nonZero;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!named.contains(i) && bytes[i] != 0) nonZero.push_back(i);
  EXPECT_TRUE(nonZero.empty());

  // The module handle is the bridge's, and the core finds the catalogue under it.
  const auto handle = At<std::uintptr_t>(bytes, module);
  EXPECT_EQ(handle, win::GetModuleHandle(u"rescomp.so"));
  EXPECT_EQ(win::LoadModuleString(handle, 20001), u"不能分配内存");
  EXPECT_EQ(win::LoadModuleString(handle, 21001), u"正在编译 %s");
}

}  // namespace rescomp::test
