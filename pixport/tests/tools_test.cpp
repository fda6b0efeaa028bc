// Independent readers check the converter's output where Debian's packages
// are installed: icnsutils (icns2png) for Apple icon files, libopenjp2-tools
// (opj_dump, opj_decompress) for the JPEG-2000 streams inside them.
#include <gtest/gtest.h>

#include "pixport/bytes.h"
#include "pixport/icnsfile.h"
#include "pixport/iconloader.h"
#include "pixport/pixport.h"
#include "pixport/pngimage.h"
#include "pixport/tests/iconfixtures.h"
#include "platform/rtl/atomicfile.h"
#include "testing/commands.h"
#include "testing/tempdir.h"

namespace pixport {
namespace {

using testing::Quoted;
using testing::RunCommand;
using testing::TCommandResult;
using testing::ToolInstalled;

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Each test calls Convert first, which fills input_ and output_; Expected and the tools read those
// files afterwards.
class IndependentReadersTest : public ::testing::Test {
 protected:
  // Converts an icon of every size, each of another kind, to an Apple icon file.
  void Convert() {
    // The depths and kinds are mixed so that one conversion takes in bitmaps with alpha, with a
    // palette and without alpha, and PNG entries.
    input_ = WriteIcon(dir_.Path(), "in.ico",
                       {BitmapEntry(Gradient(16, 16, true), 32), BitmapEntry(FewColors(32, 32, 16), 4),
                        BitmapEntry(Gradient(48, 48), 24), PngEntry(Gradient(128, 128, true)),
                        PngEntry(Gradient(256, 256, true)), PngEntry(Gradient(512, 512, true))});
    output_ = dir_.File(u"out.icns");
    std::FILE* quiet = std::fopen("/dev/null", "w");
    // A failed ASSERT leaves only this helper, not the test that called it, so the tests wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop there.
    ASSERT_EQ(pixport::Run({rtl::StringToUtf8(input_), rtl::StringToUtf8(output_)}, quiet), esSuccess);
    std::fclose(quiet);
  }

  // The pixels the converter made of the input at Size.
  std::vector<rtl::Cardinal> Expected(rtl::Integer size) const {
    // Drawn from the input, not from the converted file, so a fault in writing the output shows up
    // as a difference.
    return RasterizeIcon(*LoadIconFromFile(input_, size), size, size)->Pixels;
  }
  std::vector<rtl::Cardinal> ReadPng(const rtl::String& file) const {
    return DecodePng(AsBytes(rtl::ReadFileBytes(file))).Pixels;
  }
  // Quoted for the shell, as the result is pasted into a command line. An empty name gives the
  // folder itself.
  std::string Path(rtl::StringView name) const { return Quoted(rtl::StringToUtf8(dir_.File(name))); }

  testing::ScopedTempDir dir_;
  rtl::String input_;
  rtl::String output_;
};

TEST_F(IndependentReadersTest, Icns2pngReadsEveryImage) {
  if (!ToolInstalled("icns2png")) GTEST_SKIP() << "icns2png (Debian package icnsutils) is not installed";
  ASSERT_NO_FATAL_FAILURE(Convert());
  // Error output is joined to the normal output so that a failure message shows what the tool
  // complained about.
  const TCommandResult result = RunCommand("icns2png -x -o " + Path(u"") + " " + Path(u"out.icns") + " 2>&1");
  ASSERT_EQ(result.Status, 0) << result.Output;
  for (const rtl::Integer size : {512, 256, 128, 48, 32, 16}) {
    const std::string name = "out_" + std::to_string(size) + "x" + std::to_string(size) + "x32.png";
    EXPECT_EQ(ReadPng(dir_.File(rtl::Utf8ToString(name))), Expected(size)) << name;
  }
}

TEST_F(IndependentReadersTest, OpenJpegToolsReadTheStreams) {
  if (!ToolInstalled("opj_dump") || !ToolInstalled("opj_decompress"))
    GTEST_SKIP() << "opj_dump and opj_decompress (Debian package libopenjp2-tools) are not installed";
  ASSERT_NO_FATAL_FAILURE(Convert());
  for (const TIcnsChunk& chunk : ReadIcnsFile(output_).Chunks) {
    // Of the chunks in the file, these two types are the ones examined here, at 256 and 512
    // pixels.
    if (chunk.Type != "ic08" && chunk.Type != "ic09") continue;
    const rtl::Integer size = chunk.Type == "ic08" ? 256 : 512;
    rtl::WriteFileAtomically(dir_.File(u"image.jp2"), chunk.Data);
    // Error output is dropped here, so that the searches and counts below see the dump alone.
    const TCommandResult dump = RunCommand("opj_dump -i " + Path(u"image.jp2") + " 2>/dev/null");
    ASSERT_EQ(dump.Status, 0) << chunk.Type;
    EXPECT_NE(dump.Output.find("numcomps=4"), std::string::npos) << dump.Output;
    EXPECT_NE(dump.Output.find("x1=" + std::to_string(size) + ", y1=" + std::to_string(size)), std::string::npos);
    // The dump gives the precision once per component, so four matches mean that red, green, blue
    // and alpha each have 8 bits.
    EXPECT_EQ(Count(dump.Output, "prec=8"), 4) << "8 bits per component";
    EXPECT_EQ(Count(dump.Output, "qmfbid=1"), 4) << "the reversible wavelet transform of lossless coding";
    const TCommandResult decompress =
        RunCommand("opj_decompress -i " + Path(u"image.jp2") + " -o " + Path(u"image.png") + " 2>&1");
    ASSERT_EQ(decompress.Status, 0) << decompress.Output;
    // The pixels can be compared exactly because the coding is lossless; a lossy stream would
    // differ slightly.
    EXPECT_EQ(ReadPng(dir_.File(u"image.png")), Expected(size)) << chunk.Type;
  }
}

}  // namespace
}  // namespace pixport
