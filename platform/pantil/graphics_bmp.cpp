/*
 * Converts between BMP data and an array of colours held from the top row down. Reading has two
 * steps: ReadLayout checks the header and works out where palette and rows lie, then Decode turns
 * the rows into colours. Files and resources share both steps and differ in where the header
 * starts and how the start of the rows is found. A file is read from the stream piece by piece,
 * each piece sized by the fields before it. Anything the code does not accept raises
 * EInvalidGraphic.
 */
#include "platform/pantil/graphics_bmp.h"

#include "platform/rtl/boundedreader.h"

namespace pantil::bmp {

namespace {

constexpr const char16_t* kInvalid = u"Bitmap image is not valid";
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr rtl::Cardinal kBiRgb = 0;
// Pixels of 32 bits with colour masks: only the masks of plain blue, green,
// red bytes are read, which is how 32-bit files are commonly written.
constexpr rtl::Cardinal kBiBitfields = 3;

using Reader = rtl::TBoundedReader<EInvalidGraphic>;

// Where the parts of a bitmap lie, read from its header.
struct Layout {
  // Width and height are not negative once ReadLayout returns; the sign of the stored height
  // survives only as top_down.
  rtl::Integer width = 0;
  rtl::Integer height = 0;
  bool top_down = false;
  rtl::Word bits = 0;
  std::size_t palette_offset = 0;
  std::size_t palette_count = 0;
  // Bytes per palette entry: 4, or 3 after the 12-byte core header.
  std::size_t palette_entry = 4;
  // Bytes per stored row, padding included.
  std::size_t stride = 0;
  // Where the rows start when nothing else says: right after the palette.
  std::size_t bits_offset = 0;

  std::size_t ImageSize() const { return stride * static_cast<std::size_t>(height); }
};

TPixelFormat FormatOf(rtl::Word bits) {
  switch (bits) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 24:
      return pf24bit;
    // ReadLayout has already refused other depths, so only 32 arrives here.
    default:
      return pf32bit;
  }
}

// The header argument is the offset of the bitmap header: 14 in a file, 0 in a resource.
Layout ReadLayout(const Reader& in, std::size_t header) {
  Layout layout;
  std::size_t masks = 0;
  const rtl::Cardinal size = in.U32(header);
  if (size == kCoreHeaderSize) {
    layout.width = in.U16(header + 4);
    layout.height = in.U16(header + 6);
    layout.bits = in.U16(header + 10);
    layout.palette_entry = 3;
  } else if (size == kInfoHeaderSize || size == 108 || size == 124) {
    layout.width = in.I32(header + 4);
    const rtl::Integer height = in.I32(header + 8);
    layout.bits = in.U16(header + 14);
    const rtl::Cardinal compression = in.U32(header + 16);
    // The smallest integer has no positive counterpart, so it is refused before the height is
    // negated below.
    if (layout.width < 0 || height == std::numeric_limits<rtl::Integer>::min()) in.Fail();
    if (compression == kBiBitfields) {
      // The masks follow a 40-byte header and are part of the longer ones.
      if (layout.bits != 32 || in.U32(header + 40) != 0x00FF0000 || in.U32(header + 44) != 0x0000FF00 ||
          in.U32(header + 48) != 0x000000FF)
        in.Fail();
      if (size == kInfoHeaderSize) masks = 12;
    } else if (compression != kBiRgb) {
      in.Fail();
    }
    // A negative height marks rows stored from the top down: -20 means 20 rows, first row on top.
    layout.top_down = height < 0;
    layout.height = height < 0 ? -height : height;
    layout.palette_count = in.U32(header + 32);
  } else {
    in.Fail();
  }
  if (layout.bits != 1 && layout.bits != 4 && layout.bits != 8 && layout.bits != 24 && layout.bits != 32) in.Fail();
  // This comes before any size is computed from width and height, which bounds the memory that a
  // header can ask for.
  if (!SizeAllowed(layout.width, layout.height)) in.Fail();
  const std::size_t full_palette = layout.bits <= 8 ? std::size_t{1} << layout.bits : 0;
  // A count of zero stands for the full palette, 16 entries at 4 bits, and a larger count is cut
  // to that. At 24 and 32 bits the full palette is empty, so the count becomes 0.
  if (layout.palette_count == 0 || layout.palette_count > full_palette) layout.palette_count = full_palette;
  layout.palette_offset = header + size + masks;
  layout.bits_offset = layout.palette_offset + layout.palette_count * layout.palette_entry;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
  // gives 4 words, so 16 bytes.
  layout.stride = ((static_cast<std::size_t>(layout.width) * layout.bits + 31) / 32) * 4;
  return layout;
}

Image Decode(const Reader& in, const Layout& layout, std::size_t bits_offset) {
  // Checks the whole block of rows before the pixel array is allocated.
  in.Require(bits_offset, layout.ImageSize());
  std::vector<TColor> palette(layout.palette_count);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::size_t at = layout.palette_offset + i * layout.palette_entry;
    // Colours are stored as blue, green, red, hence the descending offsets.
    palette[i] = RGB(in.U8(at + 2), in.U8(at + 1), in.U8(at));
  }
  Image image{layout.width, layout.height, FormatOf(layout.bits), {}};
  image.Pixels.resize(static_cast<std::size_t>(layout.width) * layout.height);
  for (rtl::Integer row = 0; row < layout.height; ++row) {
    const rtl::Integer y = layout.top_down ? row : layout.height - 1 - row;
    const std::size_t line = bits_offset + static_cast<std::size_t>(row) * layout.stride;
    TColor* out = image.Pixels.data() + static_cast<std::size_t>(y) * layout.width;
    for (rtl::Integer x = 0; x < layout.width; ++x) {
      if (layout.bits >= 24) {
        const std::size_t at = line + static_cast<std::size_t>(x) * (layout.bits / 8);
        // The fourth byte of a 32-bit pixel is skipped and not kept as transparency.
        out[x] = RGB(in.U8(at + 2), in.U8(at + 1), in.U8(at));
        continue;
      }
      const std::size_t bit = static_cast<std::size_t>(x) * layout.bits;
      // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 starts at bit 8 and is
      // shifted by 4, taking the high half of byte 1; pixel 3 starts at bit 12 and is shifted by
      // 0, taking the low half.
      const unsigned shift = 8 - layout.bits - bit % 8;
      const std::size_t index = (in.U8(line + bit / 8) >> shift) & ((1u << layout.bits) - 1);
      // A palette may be shorter than the depth allows, so an index can point past its end.
      if (index >= palette.size()) in.Fail();
      out[x] = palette[index];
    }
  }
  return image;
}

}  // namespace

// The product is taken in 64 bits because 65535 x 65535 does not fit in 32. A bitmap of 8192 x
// 8192 is exactly at the limit and passes.
bool SizeAllowed(rtl::Integer Width, rtl::Integer Height) {
  return Width >= 0 && Height >= 0 && Width <= 0xFFFF && Height <= 0xFFFF &&
         static_cast<rtl::Int64>(Width) * Height <= 64 * 1024 * 1024;
}

Image ReadFile(rtl::TStream& Stream) {
  std::vector<rtl::Byte> bytes;
  // The data grows as it is read, so each check looks at what is there now.
  const auto in = [&bytes] { return Reader(bytes, kInvalid); };
  // Reads the file header and the 4-byte size field of the bitmap header, which tells how much
  // header follows.
  rtl::ReadAppend<EInvalidGraphic>(Stream, bytes, kFileHeaderSize + 4, kInvalid);
  if (bytes[0] != 'B' || bytes[1] != 'M') in().Fail();
  const rtl::Cardinal header_size = in().U32(kFileHeaderSize);
  if (header_size < kCoreHeaderSize || header_size > 124) in().Fail();
  // The size field is already in the buffer, hence 4 bytes less.
  rtl::ReadAppend<EInvalidGraphic>(Stream, bytes, header_size - 4, kInvalid);
  // With a 40-byte header the three masks lie behind it and must be in the buffer before
  // ReadLayout checks them.
  if (header_size == kInfoHeaderSize && in().U32(kFileHeaderSize + 16) == kBiBitfields)
    rtl::ReadAppend<EInvalidGraphic>(Stream, bytes, 12, kInvalid);
  const Layout layout = ReadLayout(in(), kFileHeaderSize);
  const std::size_t bits_offset = in().U32(10);
  // The rows may start later than the palette's end but not earlier, or they would overlap header
  // or palette. This also keeps the subtraction below from wrapping, since no more than the
  // headers and masks has been read so far.
  if (bits_offset < layout.bits_offset) in().Fail();
  rtl::ReadAppend<EInvalidGraphic>(Stream, bytes, bits_offset + layout.ImageSize() - bytes.size(), kInvalid);
  return Decode(in(), layout, bits_offset);
}

// No file header gives the position of the rows here, so they are taken to follow the palette
// directly.
Image ReadResource(const std::vector<rtl::Byte>& Bytes) {
  const Reader in(Bytes, kInvalid);
  const Layout layout = ReadLayout(in, 0);
  return Decode(in, layout, layout.bits_offset);
}

// Image.Pixels must hold Width x Height colours. The file is built in memory and handed to the
// stream in a single write.
void WriteFile(rtl::TStream& Stream, const Image& Image, bool ThirtyTwoBits) {
  const rtl::Word bits = ThirtyTwoBits ? 32 : 24;
  const std::size_t stride = ((static_cast<std::size_t>(Image.Width) * bits + 31) / 32) * 4;
  const std::size_t image_size = stride * Image.Height;
  const std::size_t offset = kFileHeaderSize + kInfoHeaderSize;
  std::vector<rtl::Byte> out;
  out.reserve(offset + image_size);
  out.push_back('B');
  out.push_back('M');
  rtl::PutU32(out, static_cast<rtl::Cardinal>(offset + image_size));
  rtl::PutU32(out, 0);
  rtl::PutU32(out, static_cast<rtl::Cardinal>(offset));
  rtl::PutU32(out, kInfoHeaderSize);
  rtl::PutU32(out, static_cast<rtl::Cardinal>(Image.Width));
  rtl::PutU32(out, static_cast<rtl::Cardinal>(Image.Height));
  rtl::PutU16(out, 1);
  rtl::PutU16(out, bits);
  rtl::PutU32(out, kBiRgb);
  rtl::PutU32(out, static_cast<rtl::Cardinal>(image_size));
  for (int i = 0; i < 4; ++i) rtl::PutU32(out, 0);  // resolution and palette counts
  // The positive height written above promises rows from the bottom up, so the last line goes
  // first.
  for (rtl::Integer y = Image.Height - 1; y >= 0; --y) {
    const std::size_t line_start = out.size();
    for (rtl::Integer x = 0; x < Image.Width; ++x) {
      const TColor c = Image.Pixels[static_cast<std::size_t>(y) * Image.Width + x];
      out.push_back(GetBValue(c));
      out.push_back(GetGValue(c));
      out.push_back(GetRValue(c));
      if (ThirtyTwoBits) out.push_back(0);
    }
    // Fills the row up to the stride with zeros: 5 pixels of 24 bits take 15 bytes and get one
    // more.
    out.resize(line_start + stride, 0);
  }
  Stream.WriteBuffer(out.data(), static_cast<rtl::Integer>(out.size()));
}

}  // namespace pantil::bmp
