/*
 * Checks the JP2 encoder in two ways: by decoding its stream with OpenJPEG and comparing pixels,
 * and by walking the stream's boxes to see where the channel definition lies. The insertion of
 * that box is then tested alone on small streams put together by hand, including ones it must
 * leave unchanged.
 */
#include "pixport/jp2encode.h"

#include <gtest/gtest.h>

#include "pixport/bytes.h"
#include "pixport/tests/iconfixtures.h"
#include "pixport/tests/jp2decode.h"

namespace pixport {
namespace {

// 34 bytes (0x22): 8 of header, 2 for the count of four, then four entries of 6 bytes giving
// channel, type and association. Channel 3 has type 1, opacity, for the whole image; channels 0, 1
// and 2 are colours 1, 2 and 3. The length is passed because the text holds zero bytes, and "cdef"
// is a literal of its own because its letters would otherwise be read as digits of \x22.
const std::string kChannelDefinitionBox{
    "\0\0\0\x22"
    "cdef"
    "\0\x04"
    "\0\0\0\0\0\x01"
    "\0\x03\0\x01\0\0"
    "\0\x01\0\0\0\x02"
    "\0\x02\0\0\0\x03",
    34};

// Start is the position of the length field and Length counts the 8 header bytes, so Start +
// Length is where the next box begins.
struct TBoxSpan {
  std::string Type;
  std::size_t Start;
  std::size_t Length;
};

// The boxes laid end to end in Bytes from From to To.
std::vector<TBoxSpan> Boxes(const std::string& bytes, std::size_t from, std::size_t to) {
  std::vector<TBoxSpan> boxes;
  for (std::size_t at = from; at + 8 <= to;) {
    const std::size_t length = BigEndian32(AsBytes(bytes).subspan(at).first<4>());
    boxes.push_back({bytes.substr(at + 4, 4), at, length});
    // A length below 8 cannot lead to a next box, and 0 would loop for ever. The box is listed
    // before the walk ends, so the caller still sees it.
    if (length < 8) break;
    at += length;
  }
  return boxes;
}

std::vector<std::string> Types(const std::vector<TBoxSpan>& boxes) {
  std::vector<std::string> types;
  for (const TBoxSpan& box : boxes) types.push_back(box.Type);
  return types;
}

TEST(EncodeJp2Test, EncodesTheFourComponentsLosslessly) {
  const TTestImage image = Gradient(256, 256, true);
  const auto encoded = EncodeJp2({256, 256, image.Pixels});
  ASSERT_TRUE(encoded);
  const std::string stream(AsText(*encoded));

  const TDecodedJp2 decoded = DecodeJp2(stream);
  EXPECT_EQ(decoded.Components, 4);
  EXPECT_EQ(decoded.Width, 256);
  EXPECT_EQ(decoded.Height, 256);
  EXPECT_TRUE(decoded.SRgb);
  EXPECT_EQ(decoded.AlphaFlags, (std::vector<int>{0, 0, 0, 1})) << "channel 3 is the opacity";
  EXPECT_EQ(decoded.Pixels, image.Pixels);
}

TEST(EncodeJp2Test, PutsTheOneChannelDefinitionAfterTheColourBox) {
  const auto encoded = EncodeJp2({256, 256, Gradient(256, 256, true).Pixels});
  ASSERT_TRUE(encoded);
  const std::string stream(AsText(*encoded));
  const std::vector<TBoxSpan> top = Boxes(stream, 0, stream.size());
  ASSERT_EQ(Types(top), (std::vector<std::string>{"jP  ", "ftyp", "jp2h", "jp2c"}));
  const TBoxSpan& header = top[2];
  EXPECT_EQ(header.Start + header.Length, top[3].Start) << "the header's length counts the new box";
  // The 8 bytes skipped are the header box's own length and type; its inner boxes follow them.
  const std::vector<TBoxSpan> inside = Boxes(stream, header.Start + 8, header.Start + header.Length);
  ASSERT_EQ(Types(inside), (std::vector<std::string>{"ihdr", "colr", "cdef"}));
  EXPECT_EQ(stream.substr(inside[2].Start, inside[2].Length), kChannelDefinitionBox);
}

std::string Box(std::string_view type, const std::string& contents) {
  std::vector<rtl::Byte> header;
  PutBE32(header, static_cast<rtl::Cardinal>(8 + contents.size()));
  return std::string(AsText(header)) + std::string(type) + contents;
}

std::vector<rtl::Byte> ToBytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(InsertChannelDefinitionBoxTest, InsertsFirstInAHeaderWithoutAColourBox) {
  const std::string signature = Box("jP  ", "\r\n\x87\n");
  const std::string ihdr = Box("ihdr", std::string(14, '\x01'));
  std::vector<rtl::Byte> stream = ToBytes(signature + Box("ftyp", "jp2 ") + Box("jp2h", ihdr) + Box("jp2c", "data"));
  InsertChannelDefinitionBox(stream);
  // Box works out the outer length afresh, so this also checks that the header box grew by 34
  // bytes, from 30 to 64.
  EXPECT_EQ(std::string(AsText(stream)),
            signature + Box("ftyp", "jp2 ") + Box("jp2h", kChannelDefinitionBox + ihdr) + Box("jp2c", "data"));
}

TEST(InsertChannelDefinitionBoxTest, LeavesStreamsWithoutAReachableHeaderAlone) {
  const std::string signature = Box("jP  ", "\r\n\x87\n");
  const std::string header = Box("jp2h", Box("colr", "\x01\0\0\0\x10"));
  std::string broken = Box("ftyp", "jp2 ");
  broken[3] = 4;  // a box length below its own header
  // The second text has a whole header box, but the broken length before it bars the way. The
  // third ends after 10 bytes of a box that claims 12.
  for (const std::string& text : {signature + Box("ftyp", "jp2 ") + Box("jp2c", "data"),  // no header box
                                  signature + broken + header, signature.substr(0, 10)}) {
    std::vector<rtl::Byte> stream = ToBytes(text);
    InsertChannelDefinitionBox(stream);
    EXPECT_EQ(std::string(AsText(stream)), text);
  }
}

}  // namespace
}  // namespace pixport
