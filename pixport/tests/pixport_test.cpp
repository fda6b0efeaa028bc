/*
 * Tests the converter from its command line inwards. Most tests call Run in the test process with
 * a list of arguments and compare the status and the complete text, banner included; input icons
 * are built in a temporary folder and outputs are read back with the icon readers. They cover
 * describing a file, converting the sizes found or asked for, and the status and message of each
 * failure. The last test starts the built program to see the statuses the system reports.
 */
#include "pixport/pixport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "pixport/bytes.h"
#include "pixport/icnsfile.h"
#include "pixport/icofile.h"
#include "pixport/tests/iconfixtures.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "testing/commands.h"
#include "testing/tempdir.h"

namespace pixport {
namespace {

using testing::Quoted;
using testing::RunCommand;
using testing::TCommandResult;
using testing::ToolInstalled;

const std::string kBanner = "Ondrelle PIXPORT, Version 1.0\n版权所有 (C) Ondrelle。保留所有权利。\n";

// Status is the value Run returns; only the last test sees it as a process exit status.
struct TRunResult {
  int Status;
  std::string Output;
};

class PixportTest : public ::testing::Test {
 protected:
  TRunResult Pixport(const std::vector<std::string>& arguments) {
    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream collects the output in memory. Buffer and size are sure to be current only after
    // a flush or close, so fclose comes before they are read, and the buffer is then the caller's
    // to free.
    std::FILE* out = open_memstream(&buffer, &size);
    const int status = pixport::Run(arguments, out);
    std::fclose(out);
    TRunResult result{status, std::string(buffer, size)};
    std::free(buffer);
    return result;
  }
  // Arguments and messages are UTF-8 while the file functions take rtl strings, so the helpers
  // convert at this border and tests can compare names with the output directly.
  std::string Path(const std::string& name) const { return rtl::StringToUtf8(dir_.File(rtl::Utf8ToString(name))); }
  std::string Write(const std::string& name, const std::vector<TTestEntry>& entries) {
    return rtl::StringToUtf8(WriteIcon(dir_.Path(), name, entries));
  }
  std::string WriteBytes(const std::string& name, const std::string& bytes) {
    rtl::WriteFileAtomically(rtl::Utf8ToString(Path(name)), bytes);
    return Path(name);
  }
  bool Exists(const std::string& file) const { return rtl::FileExists(rtl::Utf8ToString(file)); }
  // The types come in file order, so comparing them also checks the order in which the chunks were
  // written.
  std::vector<std::string> ChunkTypes(const std::string& file) {
    std::vector<std::string> types;
    for (const TIcnsChunk& chunk : ReadIcnsFile(rtl::Utf8ToString(file)).Chunks) types.push_back(chunk.Type);
    return types;
  }

  testing::ScopedTempDir dir_;
};

// An icon of every size the converter knows, each of another kind.
std::vector<TTestEntry> EverySize() {
  // Each size occurs once, so a switch for any of them has an image of exactly that size to find.
  return {BitmapEntry(FewColors(16, 16, 16), 4), BitmapEntry(FewColors(32, 32, 200), 8),
          BitmapEntry(Gradient(48, 48), 24),     BitmapEntry(Gradient(128, 128, true), 32),
          PngEntry(Gradient(256, 256, true)),    PngEntry(Gradient(512, 512, true))};
}

TEST_F(PixportTest, PrintsTheUsageWithoutAnInputFile) {
  const std::string usage =
      "用法:\n"
      " pixport.ico output.icns\n"
      "\tInput.ico 转换为 output.icns\n"
      " pixport input.ico output.icns [-16|-32|-48|-128|-256|-512]\n"
      "\t与以上相同，但要求大小为 (16x16|32x32|etc)\n"
      " pixport <filename>.[ico|icns]\n"
      "\t显示有关该图标文件的信息\n";
  // Switches alone do not stand in for an input file: the second list gives the same usage text
  // and status as no arguments.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"-16", "-512"}}) {
    const TRunResult result = Pixport(arguments);
    EXPECT_EQ(result.Status, esUsage);
    EXPECT_EQ(result.Output, kBanner + usage);
  }
}

TEST_F(PixportTest, DescribesAnIconFile) {
  // The 4 bytes are a palette of one colour, the 256 one index per pixel, and the 64 the mask: 16
  // rows of 2 bytes, each padded to 4. With the 40-byte header that makes the 364 expected below.
  const TTestEntry small = BitmapEntry(Solid(16, 16, 0xFF102030), 8);  // 40 + 4 + 256 + 64 bytes
  const TTestEntry png = PngEntry(Gradient(256, 256, true));
  const TTestEntry bitmap = BitmapEntry(Gradient(256, 256), 32);
  const std::string file = Write("in.ico", {small, png, bitmap});
  const TRunResult result = Pixport({file});
  EXPECT_EQ(result.Status, esSuccess);
  // Entries of width 0 show the size, depth and colours of their images' own headers.
  EXPECT_EQ(result.Output, kBanner +
                               "图像数目: 3\n"
                               "0: (16  x  16) Bpp:8  颜色:1  大小:364\n"
                               "1: (256 x 256) Bpp:8  颜色:6  大小:" +
                               std::to_string(png.Data.size()) +
                               "\n"
                               "2: (256 x 256) Bpp:32 颜色:0  大小:" +
                               std::to_string(bitmap.Data.size()) + "\n");
}

TEST_F(PixportTest, ReportsTheSizeTheSwitchesLoad) {
  const std::string file = Write("in.ico", {BitmapEntry(Solid(16, 16, 0xFF102030), 8), PngEntry(Gradient(256, 256))});
  const std::string listing =
      "图像数目: 2\n0: (16  x  16) Bpp:8  颜色:1  大小:364\n1: (256 x 256) Bpp:8  颜色:6  大小:" +
      std::to_string(PngEntry(Gradient(256, 256)).Data.size()) + "\n";
  // With a switch but no output name the listing is followed by the size of the loaded icon. The
  // file has no 48 x 48 image, so the second case reports a scaled one; it also shows that a
  // switch may come before the file.
  EXPECT_EQ(Pixport({file, "-256"}).Output, kBanner + listing + "图标大小: '256 x 256'\n");
  EXPECT_EQ(Pixport({"-48", file}).Output, kBanner + listing + "图标大小: '48 x 48'\n");
  // Two switches name no size: the loader picks for the standard size at the image's own size.
  EXPECT_EQ(Pixport({file, "-16", "-512"}).Output, kBanner + listing + "图标大小: '256 x 256'\n");
}

TEST_F(PixportTest, ReportsIconFilesItCannotRead) {
  std::string cut = IcoFile({BitmapEntry(Solid(16, 16, 0xFF102030), 8)});
  cut.resize(cut.size() - 1);
  // The files fail at successive stages: opening, recognising the header, reading the one
  // directory entry that the six-byte header promises, and reading image data that lacks its last
  // byte.
  const std::vector<std::pair<std::string, int>> cases{
      {Path("missing.ico"), reCannotOpen},
      {WriteBytes("text.ico", "Not an icon file, and long enough for a header."), reWrongKind},
      {WriteBytes("short.ico", std::string("\0\0\1\0\1\0", 6)), reShortRead},
      {WriteBytes("cut.ico", cut), reShortRead},
  };
  for (const auto& [file, code] : cases) {
    const TRunResult result = Pixport({file, "-16"});
    // An unreadable file that is only to be described still ends in success; the error shows in
    // the text alone.
    EXPECT_EQ(result.Status, esSuccess);
    EXPECT_EQ(result.Output, kBanner + "读取错误 '" + file + "' - 错误码: " + std::to_string(code) + "\n");
  }
}

// Only regular files are read: a device never ends and a pipe may never
// deliver, so neither is read at all, and nothing is written for them.
TEST_F(PixportTest, RefusesInputsThatAreNotRegularFiles) {
  // Nothing ever writes to this pipe, so code that waited for its data would hang the test instead
  // of failing it.
  const std::string fifo = Path("pipe.ico");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& input : {std::string("/dev/zero"), fifo}) {
    SCOPED_TRACE(input);
    try {
      ReadIconDirectory(rtl::Utf8ToString(input));
      ADD_FAILURE() << "read";
    } catch (const EIconReadError& e) {
      EXPECT_EQ(e.Code, reWrongKind);
    }
    EXPECT_EQ(Pixport({input}).Output, kBanner + "读取错误 '" + input + "' - 错误码: 3\n");
    const std::string output = Path("out.icns");
    // The same bad input gives two statuses. Without a switch the sizes must come from the
    // directory, and none are found; with one the size is known and it is the loading that fails.
    EXPECT_EQ(Pixport({input, output}).Status, esNoValidSize);
    EXPECT_EQ(Pixport({input, output, "-32"}).Status, esCannotLoad);
    EXPECT_FALSE(Exists(output));
  }
  // The name is tried before and after the pipe exists, so the code moves from 1, cannot open, to
  // 3, wrong kind.
  EXPECT_EQ(Pixport({Path("pipe.icns")}).Output,
            kBanner + "读取错误 '" + Path("pipe.icns") + "' - 错误码: 1\n");  // missing
  ASSERT_EQ(::mkfifo(Path("pipe.icns").c_str(), 0600), 0);
  EXPECT_EQ(Pixport({Path("pipe.icns")}).Output, kBanner + "读取错误 '" + Path("pipe.icns") + "' - 错误码: 3\n");
}

// Entries that share their data, or name a part of the file twice, read it
// once; only the named ranges are read, and a range beyond the file is a
// short read whatever lies before it.
TEST_F(PixportTest, ReadsTheRangesTheDirectoryNames) {
  const TTestEntry bitmap = BitmapEntry(Solid(16, 16, 0xFF102030), 32);
  std::string file = IcoFile({bitmap, bitmap});
  // The second entry points at the first one's data; the second copy stays
  // in the file unnamed, and a tail follows.
  const std::uint32_t first = 6 + 2 * 16;
  // Bytes 34 to 37 are the offset field of the second entry: 6 of file header, 16 of the first
  // entry, 12 into the second. The new value 38 is where the directory ends and the first image
  // begins.
  file.replace(6 + 16 + 12, 4, std::string(reinterpret_cast<const char*>(&first), 4));
  file += std::string(100000, '\x7F');
  const std::vector<TIconDirEntry> directory = ReadIconDirectory(rtl::Utf8ToString(WriteBytes("shared.ico", file)));
  ASSERT_EQ(directory.size(), 2u);
  EXPECT_EQ(directory[0].Offset, directory[1].Offset);
  EXPECT_EQ(Pixport({Path("shared.ico"), Path("out.ico"), "-16"}).Status, esSuccess);

  // An offset equal to the file's size is the first one past its end, so not one byte of the named
  // image is there, although the first entry is still good.
  const std::uint32_t beyond = static_cast<std::uint32_t>(file.size());
  file.replace(6 + 16 + 12, 4, std::string(reinterpret_cast<const char*>(&beyond), 4));
  try {
    ReadIconDirectory(rtl::Utf8ToString(WriteBytes("beyond.ico", file)));
    ADD_FAILURE() << "read";
  } catch (const EIconReadError& e) {
    EXPECT_EQ(e.Code, reShortRead);
  }
}

TEST_F(PixportTest, DescribesAnAppleIconFile) {
  const std::string icns = Path("icon.icns.bak");  // ".icns" anywhere in the name
  ASSERT_EQ(Pixport({Write("in.ico", EverySize()), icns, "-32", "-16"}).Status, esSuccess);
  const TIcnsFile file = ReadIcnsFile(rtl::Utf8ToString(icns));
  const TRunResult result = Pixport({icns});
  EXPECT_EQ(result.Status, esSuccess);
  // A size counts the chunk's 8-byte header. For 32 x 32 that is 8 + 1024 * 4 = 4104 for the
  // colours and 8 + 1024 = 1032 for the mask; for 16 x 16 it is 1032 and 264.
  EXPECT_EQ(result.Output, kBanner + "类型:'icns', 大小: " + std::to_string(file.Length) +
                               "\n0:类型:'il32', 大小: 4104\n1:类型:'l8mk', 大小: 1032\n"
                               "2:类型:'is32', 大小: 1032\n3:类型:'s8mk', 大小: 264\n");

  std::string thirteen = "icns";
  thirteen += std::string("\0\0\0\x8A", 4);  // 8 + 13 chunks of 10 bytes
  for (int i = 0; i < 13; ++i) thirteen += std::string("is32\0\0\0\x0A\0\0", 10);
  const std::string tooMany = WriteBytes("many.icns", thirteen);
  // The lengths all agree, so it is the number of chunks that is refused, with a code of its own.
  EXPECT_EQ(Pixport({tooMany}).Output, kBanner + "读取错误 '" + tooMany + "' - 错误码: 4\n");
}

TEST_F(PixportTest, ConvertsTheDirectorysSizesToAnAppleIconFile) {
  const TTestImage medium = FewColors(32, 32, 16);
  const std::string input = Write("in.ico", {BitmapEntry(Gradient(16, 16, true), 32), BitmapEntry(medium, 4),
                                             PngEntry(Gradient(256, 256, true)), BitmapEntry(Gradient(24, 24), 24)});
  const std::string output = Path("out.icns");
  const TRunResult result = Pixport({input, output});
  // The 24 x 24 entry is passed over without a message or a change of status. The other three are
  // converted from largest to smallest, whatever their order in the directory.
  EXPECT_EQ(result.Status, esSuccess);
  EXPECT_EQ(result.Output, kBanner + "读取图像: '256 x 256'\n读取图像: '32 x 32'\n读取图像: '16 x 16'\n正写入 '" +
                               output + "'... 完成了！\n");
  EXPECT_EQ(ChunkTypes(output), (std::vector<std::string>{"ic08", "il32", "l8mk", "is32", "s8mk"}));
  // The 4-bit image has no alpha: its mask gave it.
  std::vector<rtl::Byte> argb;
  for (const rtl::Cardinal pixel : medium.Pixels) PutBE32(argb, pixel);
  // Chunk 1 is the 32 x 32 colour data, stored uncompressed as four bytes per pixel in the order
  // alpha, red, green, blue. Transparent pixels keep their colours here.
  EXPECT_EQ(ReadIcnsFile(rtl::Utf8ToString(output)).Chunks[1].Data, AsText(argb));
}

TEST_F(PixportTest, ConvertsEachRequestedSize) {
  const std::string input = Write("in.ico", EverySize());
  struct TCase {
    const char* Switch;
    int Size;
    std::vector<std::string> Chunks;
  };
  // The two large sizes make a single chunk each; from 128 down, every size makes a colour chunk
  // and a mask chunk.
  for (const TCase& c :
       {TCase{"-512", 512, {"ic09"}}, TCase{"-256", 256, {"ic08"}}, TCase{"-128", 128, {"it32", "t8mk"}},
        TCase{"-48", 48, {"ih32", "h8mk"}}, TCase{"-32", 32, {"il32", "l8mk"}}, TCase{"-16", 16, {"is32", "s8mk"}}}) {
    const std::string output = Path(std::string("out") + c.Switch + ".icns");
    const TRunResult result = Pixport({c.Switch, input, output});
    EXPECT_EQ(result.Status, esSuccess) << c.Switch;
    const std::string size = std::to_string(c.Size);
    EXPECT_NE(result.Output.find("读取图像: '" + size + " x " + size + "'\n"), std::string::npos) << c.Switch;
    EXPECT_EQ(ChunkTypes(output), c.Chunks) << c.Switch;
  }
}

TEST_F(PixportTest, ConvertsARequestedSizeToAnIconFile) {
  const std::string input = Write("in.ico", {BitmapEntry(Gradient(32, 32), 24), PngEntry(Gradient(64, 64, true))});
  const std::string output = Path("out.ico");
  // No entry is 48 x 48, so the image has to be scaled, and the result is written with 32 bits per
  // pixel although one source has 24.
  const TRunResult result = Pixport({input, output, "-48"});
  EXPECT_EQ(result.Status, esSuccess);
  EXPECT_EQ(result.Output, kBanner + "读取图像: '48 x 48'\n正写入 '" + output + "'... 完成了！\n");
  const std::vector<TIconDirEntry> directory = ReadIconDirectory(rtl::Utf8ToString(output));
  ASSERT_EQ(directory.size(), 1u);
  EXPECT_EQ(directory[0].Width, 48);
  EXPECT_EQ(directory[0].Height, 48);
  EXPECT_EQ(directory[0].BitsPerPixel, 32);
  const std::string bytes = rtl::ReadFileBytes(rtl::Utf8ToString(output));
  // A mask row of 48 pixels takes 6 bytes and is padded to 8, a multiple of 4, so the mask has 8 *
  // 48 = 384 bytes.
  const std::size_t maskBytes = 8 * 48;
  EXPECT_EQ(bytes.size(), 6 + 16 + 40 + 48 * 48 * 4 + maskBytes);
  // The mask is expected to be all zeros; transparency is left to the alpha bytes of the 32-bit
  // pixels.
  EXPECT_EQ(bytes.substr(bytes.size() - maskBytes), std::string(maskBytes, '\0'));
}

TEST_F(PixportTest, TakesTheLastOutputName) {
  const std::string input = Write("in.ico", {BitmapEntry(Gradient(16, 16), 24)});
  // A later output name replaces an earlier one, even with a switch between them, and the first
  // file is never created.
  EXPECT_EQ(Pixport({input, Path("first.ico"), "-16", Path("second.ico")}).Status, esSuccess);
  EXPECT_FALSE(Exists(Path("first.ico")));
  EXPECT_TRUE(Exists(Path("second.ico")));
  // A minus sign and a number that is no switch is a file name.
  EXPECT_EQ(Pixport({"-64"}).Output, kBanner + "读取错误 '-64' - 错误码: 1\n");
}

TEST_F(PixportTest, FailsWhenNoSizeCanBeMade) {
  const std::string output = Path("out.icns");
  // A file with only an unsupported size and a file that does not exist end alike: the missing one
  // gets no read error of its own.
  for (const std::string& input : {Write("in.ico", {BitmapEntry(Gradient(24, 24), 24)}), Path("missing.ico")}) {
    const TRunResult result = Pixport({input, output});
    EXPECT_EQ(result.Status, esNoValidSize);
    EXPECT_EQ(result.Output, kBanner + "有效图像大小的图片未找到\n");
  }
  EXPECT_FALSE(Exists(output));
}

TEST_F(PixportTest, WritesNothingWhenASizeCannotBeLoaded) {
  TTestEntry unsupported = BitmapEntry(Gradient(16, 16), 24);
  unsupported.Data[14] = 16;  // 16 bits per pixel
  const std::string output = Path("out.icns");
  for (const std::string& input : {Write("bad.ico", {unsupported}), Path("missing.ico")}) {
    // Two sizes are asked for but the message comes once, so the run ends at the first size that
    // fails.
    const TRunResult result = Pixport({input, output, "-32", "-16"});
    EXPECT_EQ(result.Status, esCannotLoad);
    EXPECT_EQ(result.Output, kBanner + "无法加载 " + input + "\n");
  }
  EXPECT_FALSE(Exists(output));
}

TEST_F(PixportTest, ReportsAFailedWrite) {
  const std::string input = Write("in.ico", {BitmapEntry(Gradient(16, 16), 24)});
  // The folder is missing, so the write fails for either output format. By then the image is
  // loaded and the start of the writing line is printed, which is why the failure mark ends that
  // same line.
  for (const std::string& output : {Path("no/folder/out.icns"), Path("no/folder/out.ico")}) {
    const TRunResult result = Pixport({input, output});
    EXPECT_EQ(result.Status, esWriteFailed);
    EXPECT_EQ(result.Output, kBanner + "读取图像: '16 x 16'\n正写入 '" + output + "'... 失败？\n");
  }
}

// The program itself: its exit statuses as the system reports them.
TEST_F(PixportTest, ExitsWithItsStatus) {
  const std::string input = Write("in.ico", {BitmapEntry(Gradient(16, 16), 24)});
  const std::string only24 = Write("only24.ico", {BitmapEntry(Gradient(24, 24), 24)});
  struct TCase {
    std::string Arguments;
    int Status;
  };
  // The system keeps only the low eight bits of an exit status, so the numbers lie between 0 and
  // 255. They run down from 255: usage, no valid size, cannot load, write failed. Describing and
  // converting both end in 0.
  for (const TCase& c :
       {TCase{"", 255}, TCase{Quoted(input), 0}, TCase{Quoted(input) + " " + Quoted(Path("out.icns")), 0},
        TCase{Quoted(only24) + " " + Quoted(Path("out.icns")), 254},
        TCase{Quoted(Path("missing.ico")) + " -16 " + Quoted(Path("out.icns")), 253},
        TCase{Quoted(input) + " " + Quoted(Path("no/folder.ico")), 252}}) {
    const TCommandResult result = RunCommand(Quoted(PIXPORT_EXE) + " " + c.Arguments);
    EXPECT_EQ(result.Status, c.Status) << c.Arguments;
    // Only the start of the output is compared, as the texts are checked above; the banner shows
    // that the program itself ran and not just that some command gave this status.
    EXPECT_EQ(result.Output.substr(0, kBanner.size()), kBanner) << c.Arguments;
  }
}

}  // namespace
}  // namespace pixport
