/*
 * Turns GIF or PNG bytes into a TBitmap, and a TBitmap into GIF bytes. LoadWebImage picks the
 * decoder by signature; GifReader or ReadPng fills a Decoded, which is copied to the bitmap only
 * once decoding has succeeded. SaveWebImageGIF reduces the pixels to palette indices, then appends
 * screen, transparency and image to one string in the order GifReader expects them. The writer's
 * code widths and table sizes must stay in step with what Lzw and Palette work out for themselves.
 */
#include "platform/pantil/graphics_webimages.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <string>

namespace pantil {

namespace {

struct Decoded {
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  // Row by row from the top: pixel (x, y) is at y * Width + x.
  std::vector<TColor> Pixels;
  bool Transparent = false;
  TColor TransparentColor = kWebImageTransparentColor;
};

[[noreturn]] void Damaged() {
  throw EInvalidGraphic(u"Picture file is damaged");
}

// --- GIF ---

class GifReader {
 public:
  explicit GifReader(const std::string& Data) : d_(Data) {}

  Decoded Read() {
    // Skips the six signature bytes, which LoadWebImage has already matched.
    pos_ = 6;
    const rtl::Integer width = Word();
    const rtl::Integer height = Word();
    const int flags = Byte();
    Byte();  // background colour index
    Byte();  // aspect ratio
    std::vector<TColor> global;
    if (flags & 0x80) global = Palette(flags);
    int transparentIndex = -1;
    for (;;) {
      const int block = Byte();
      if (block == 0x21) {
        const int label = Byte();
        std::string data = SubBlocks();
        // Remembered for the frame that follows. Other extensions are read only to get past them.
        if (label == 0xF9 && data.size() >= 4 && (data[0] & 1)) transparentIndex = static_cast<unsigned char>(data[3]);
      } else if (block == 0x2C) {
        return Frame(width, height, global, transparentIndex);
      } else {
        Damaged();  // the trailer (0x3B) before any frame, or garbage
      }
    }
  }

 private:
  int Byte() {
    if (pos_ >= d_.size()) Damaged();
    return static_cast<unsigned char>(d_[pos_++]);
  }
  rtl::Integer Word() {
    // Low byte first: 0x40 0x01 gives 320. It has a statement of its own because the operands of |
    // may be evaluated in either order.
    const int low = Byte();
    return low | (Byte() << 8);
  }
  std::vector<TColor> Palette(int Flags) {
    // The low three flag bits give the size as a power of two: 0 means 2 colours, 7 means 256.
    std::vector<TColor> colors(std::size_t{1} << ((Flags & 7) + 1));
    for (TColor& c : colors) {
      // Red and green are read ahead of the call, since function arguments have no fixed order of
      // evaluation.
      const int r = Byte();
      const int g = Byte();
      c = RGB(static_cast<rtl::Byte>(r), static_cast<rtl::Byte>(g), static_cast<rtl::Byte>(Byte()));
    }
    return colors;
  }
  // Joins the length-prefixed blocks up to the zero length that ends them, so that Lzw sees one
  // unbroken run of codes.
  std::string SubBlocks() {
    std::string data;
    for (int size = Byte(); size != 0; size = Byte()) {
      if (pos_ + static_cast<std::size_t>(size) > d_.size()) Damaged();
      data.append(d_, pos_, static_cast<std::size_t>(size));
      pos_ += static_cast<std::size_t>(size);
    }
    return data;
  }

  Decoded Frame(rtl::Integer Width, rtl::Integer Height, const std::vector<TColor>& Global, int TransparentIndex) {
    const rtl::Integer left = Word();
    const rtl::Integer top = Word();
    const rtl::Integer fw = Word();
    const rtl::Integer fh = Word();
    const int flags = Byte();
    // The frame's own palette wins over the global one. It has to be read here, as its bytes stand
    // between the flags and the code size.
    const std::vector<TColor> palette = (flags & 0x80) ? Palette(flags) : Global;
    const bool interlaced = (flags & 0x40) != 0;
    const int minCodeSize = Byte();
    // The upper bound keeps the first code width, minCodeSize + 1, within the 12 bits that Lzw's
    // 4096-entry tables cover.
    if (palette.empty() || minCodeSize < 2 || minCodeSize > 11) Damaged();
    const std::vector<std::uint8_t> indices = Lzw(SubBlocks(), minCodeSize, static_cast<std::size_t>(fw * fh));

    Decoded image;
    image.Width = Width;
    image.Height = Height;
    // Pixels outside the frame show through.
    image.Pixels.assign(static_cast<std::size_t>(Width * Height), kWebImageTransparentColor);
    // A frame that is smaller than the screen or shifted leaves pixels uncovered, so the picture
    // is transparent even without a transparent index.
    image.Transparent = TransparentIndex >= 0 || fw < Width || fh < Height || left > 0 || top > 0;
    const std::vector<rtl::Integer> rows = RowOrder(fh, interlaced);
    for (rtl::Integer i = 0; i < fh; ++i) {
      const rtl::Integer y = top + rows[static_cast<std::size_t>(i)];
      for (rtl::Integer x = 0; x < fw; ++x) {
        const std::size_t at = static_cast<std::size_t>(i * fw + x);
        // Passes over pixels that Lzw had no data for and those that fall outside the screen.
        if (at >= indices.size() || y >= Height || left + x >= Width) continue;
        const int index = indices[at];
        // Tested before the palette's bound, so the transparent index itself may lie beyond the
        // palette.
        if (index == TransparentIndex) continue;
        if (static_cast<std::size_t>(index) >= palette.size()) Damaged();
        image.Pixels[static_cast<std::size_t>(y * Width + left + x)] = palette[static_cast<std::size_t>(index)];
      }
    }
    return image;
  }

  // The row each line of the frame goes to: in order, or in the four
  // passes of an interlaced picture.
  static std::vector<rtl::Integer> RowOrder(rtl::Integer Height, bool Interlaced) {
    std::vector<rtl::Integer> rows;
    rows.reserve(static_cast<std::size_t>(Height));
    if (!Interlaced) {
      for (rtl::Integer y = 0; y < Height; ++y) rows.push_back(y);
      return rows;
    }
    // First row and step of each pass. Ten rows come in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    constexpr std::array<std::pair<int, int>, 4> passes = {{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [start, step] : passes) {
      for (rtl::Integer y = start; y < Height; y += step) rows.push_back(y);
    }
    return rows;
  }

  // Rebuilds the string table while reading: each code after the first adds one entry, the
  // previous string plus the first byte of the current one. Returns at most Count indices, fewer
  // when the data ends early.
  static std::vector<std::uint8_t> Lzw(const std::string& Data, int MinCodeSize, std::size_t Count) {
    const int clear = 1 << MinCodeSize;
    const int end = clear + 1;
    // Each code: the code before it (-1: none) and its last byte.
    std::vector<int> prefix(4096, -1);
    std::vector<std::uint8_t> suffix(4096, 0);
    std::vector<std::uint8_t> first(4096, 0);
    for (int i = 0; i < clear; ++i)
      suffix[static_cast<std::size_t>(i)] = first[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::vector<std::uint8_t> out;
    out.reserve(Count);
    std::vector<std::uint8_t> stack;
    int codeSize = MinCodeSize + 1;
    int next = end + 1;
    int previous = -1;
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t pos = 0;
    while (out.size() < Count) {
      while (bitCount < codeSize) {
        if (pos >= Data.size()) return out;  // short data: the rest stays background
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(Data[pos++])) << bitCount;
        bitCount += 8;
      }
      const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
      bits >>= codeSize;
      bitCount -= codeSize;
      if (code == clear) {
        // The tables need no wiping: the test against next keeps older entries out of reach until
        // they are written again.
        codeSize = MinCodeSize + 1;
        next = end + 1;
        previous = -1;
        continue;
      }
      if (code == end) break;
      // The first code after a clear must be a plain index, which also ensures that previous is
      // valid when code equals next.
      if (code > next || (previous < 0 && code >= clear)) Damaged();
      int walk = code;
      if (code == next) {  // the code being defined: previous + its own first byte
        // With MinCodeSize 2, clear is 4, end is 5 and next starts at 6. Code 0 gives 0; if code 6
        // follows, it gives 0 0 and is stored as that pair.
        stack.push_back(first[static_cast<std::size_t>(previous)]);
        walk = previous;
      }
      // The chain runs from the last byte to the first, so the stack is emptied in reverse and its
      // top is the string's first byte.
      for (; walk >= 0; walk = prefix[static_cast<std::size_t>(walk)])
        stack.push_back(suffix[static_cast<std::size_t>(walk)]);
      const std::uint8_t head = stack.back();
      for (auto it = stack.rbegin(); it != stack.rend(); ++it) out.push_back(*it);
      stack.clear();
      // The first code after a clear defines nothing. A full table stays as it is, with 12-bit
      // codes, until the next clear.
      if (previous >= 0 && next < 4096) {
        prefix[static_cast<std::size_t>(next)] = previous;
        suffix[static_cast<std::size_t>(next)] = head;
        first[static_cast<std::size_t>(next)] = first[static_cast<std::size_t>(previous)];
        ++next;
        // With MinCodeSize 2, next reaches 8 after the third code, so the fourth is read with 4
        // bits.
        if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
      }
      previous = code;
    }
    // The last string may run past Count.
    out.resize(std::min(out.size(), Count));
    return out;
  }

  // A reference, so the string must outlive the reader.
  const std::string& d_;
  std::size_t pos_ = 0;
};

// --- PNG ---

struct PngSource {
  const std::string* Data;
  std::size_t Pos;
};

void PngRead(png_structp Png, png_bytep Out, png_size_t Count) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(Png));
  // png_error does not return, so the copy below runs only when enough bytes are left.
  if (src->Pos + Count > src->Data->size()) png_error(Png, "cut short");
  std::memcpy(Out, src->Data->data() + src->Pos, Count);
  src->Pos += Count;
}

// libpng requires that its error handler never return. The jump lands at the setjmp in ReadPng,
// which frees the structures and only then throws, so no exception crosses libpng's frames.
void PngError(png_structp Png, png_const_charp) {
  png_longjmp(Png, 1);
}
// Warnings are dropped and decoding goes on.
void PngWarning(png_structp, png_const_charp) {}

Decoded ReadPng(const std::string& Data) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Covers both failures, since info is also null when png could not be created.
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw std::bad_alloc();
  }
  PngSource source{&Data, 0};
  Decoded image;
  // Everything with a destructor is made before setjmp, so that a jump back
  // from libpng skips none.
  std::vector<png_bytep> rows;
  std::vector<png_byte> rgba;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    Damaged();
  }
  png_set_read_fn(png, &source, PngRead);
  png_read_info(png, info);
  // These settings bring palette, grey and 16-bit pictures alike to four bytes a pixel: red,
  // green, blue, alpha. An alpha of 0xFF is added only where the picture has none.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow the settings above: it updates info to the converted layout, which the buffer size
  // below relies on.
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  rows.resize(height);
  // The rows point into rgba, so it must not be resized before png_read_image is done.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);

  image.Width = static_cast<rtl::Integer>(width);
  image.Height = static_cast<rtl::Integer>(height);
  image.Pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const png_byte* p = &rgba[i * 4];
    // Half transparent counts as opaque: a bitmap has no partial alpha.
    if (p[3] < 128) {
      // Alpha 127 ends here, 128 keeps its colour.
      image.Pixels[i] = kWebImageTransparentColor;
      image.Transparent = true;
    } else {
      image.Pixels[i] = RGB(p[0], p[1], p[2]);
    }
  }
  return image;
}

}  // namespace

void LoadWebImage(rtl::TStream& Stream, TBitmap& Bitmap) {
  // A position beyond the stream's end counts as no data rather than a negative length.
  std::string data(static_cast<std::size_t>(std::max<rtl::Int64>(Stream.Size() - Stream.Position(), 0)), '\0');
  Stream.ReadBuffer(data.data(), static_cast<rtl::Integer>(data.size()));
  Decoded image;
  if (data.starts_with("GIF87a") || data.starts_with("GIF89a")) {
    image = GifReader(data).Read();
  } else if (data.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(data.data()), 0, 8) == 0) {
    image = ReadPng(data);
  } else {
    throw EInvalidGraphic(u"Unknown picture file format");
  }
  Bitmap.SetPixelFormat(pf32bit);
  Bitmap.SetSize(image.Width, image.Height);
  TCanvas& canvas = Bitmap.Canvas();
  for (rtl::Integer y = 0; y < image.Height; ++y) {
    for (rtl::Integer x = 0; x < image.Width; ++x)
      canvas.SetPixels(x, y, image.Pixels[static_cast<std::size_t>(y * image.Width + x)]);
  }
  Bitmap.SetTransparentColor(image.TransparentColor);
  Bitmap.SetTransparent(image.Transparent);
}

namespace {

// Codes of a GIF's image data, packed from the lowest bit up.
class GifCodeWriter {
 public:
  explicit GifCodeWriter(std::string& Out) : out_(Out) {}
  // Codes 4, 1 and 5 at 3 bits each make 0x14C: byte 0x4C goes out and one bit waits for the next
  // code or Flush.
  void Put(unsigned Code, int Width) {
    bits_ |= Code << count_;
    count_ += Width;
    while (count_ >= 8) {
      out_ += static_cast<char>(bits_ & 0xFF);
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  // Call once after the last Put; the unused high bits of the final byte are zero.
  void Flush() {
    if (count_ > 0) out_ += static_cast<char>(bits_ & 0xFF);
    bits_ = 0;
    count_ = 0;
  }

 private:
  std::string& out_;
  unsigned bits_ = 0;
  int count_ = 0;
};

// Low byte first, as GifReader's Word reads it.
void PutWord(std::string& Out, rtl::Integer Value) {
  Out += static_cast<char>(Value & 0xFF);
  Out += static_cast<char>((Value >> 8) & 0xFF);
}

// The picture's pixels as indices into the colours it uses, at most 256.
struct TIndexedPixels {
  // Distinct colours in the order they are first met, row by row.
  std::vector<TColor> Palette;
  std::vector<unsigned char> Indices;
};

TIndexedPixels IndexPixels(const TBitmap& Bitmap) {
  TIndexedPixels pixels;
  pixels.Indices.reserve(static_cast<std::size_t>(Bitmap.Width()) * static_cast<std::size_t>(Bitmap.Height()));
  for (rtl::Integer y = 0; y < Bitmap.Height(); ++y) {
    for (rtl::Integer x = 0; x < Bitmap.Width(); ++x) {
      const TColor c = Bitmap.Canvas().Pixels(x, y);
      auto it = std::find(pixels.Palette.begin(), pixels.Palette.end(), c);
      if (it == pixels.Palette.end()) {
        // Checked before adding, so the highest index is 255 and fits an unsigned char.
        if (pixels.Palette.size() == 256) throw EInvalidGraphic(u"Too many colours for a GIF picture");
        // Takes the iterator from insert, as growing the vector may invalidate the old one.
        it = pixels.Palette.insert(pixels.Palette.end(), c);
      }
      pixels.Indices.push_back(static_cast<unsigned char>(it - pixels.Palette.begin()));
    }
  }
  return pixels;
}

// The screen's size and its colour table of 2^Bits entries.
void PutScreen(std::string& Out, const TBitmap& Bitmap, const std::vector<TColor>& Palette, int Bits) {
  PutWord(Out, Bitmap.Width());
  PutWord(Out, Bitmap.Height());
  // Five colours need Bits 3: the byte is 0xA2, whose low bits 2 make the reader expect 8 entries.
  Out += static_cast<char>(0x80 | ((Bits - 1) << 4) | (Bits - 1));
  Out += '\0';
  Out += '\0';
  for (std::size_t i = 0; i < (std::size_t{1} << Bits); ++i) {
    // Black fills the entries past the palette, because the table's length is fixed by Bits.
    const TColor c = i < Palette.size() ? Palette[i] : 0;
    // The lowest byte of a TColor is red, which the file puts first.
    Out += {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), static_cast<char>((c >> 16) & 0xFF)};
  }
}

// The control block naming the transparent colour's index, when the picture
// is transparent and uses that colour.
void PutTransparency(std::string& Out, const TBitmap& Bitmap, const std::vector<TColor>& Palette) {
  const auto clear = std::find(Palette.begin(), Palette.end(), Bitmap.TransparentColor());
  if (!Bitmap.Transparent() || clear == Palette.end()) return;
  // The explicit length keeps the zero bytes, at which a plain literal would end. The four data
  // bytes are the flag, two zeros and the index, which Read finds at data[3].
  Out += std::string("\x21\xF9\x04\x01\x00\x00", 6);
  Out += static_cast<char>(clear - Palette.begin());
  Out += std::string("\x00", 1);
}

// The image's descriptor and its compressed indices, in blocks of at most
// 255 bytes. Every index is written as a code of its own, with a clear code
// before the table would grow a bit wider: larger than need be, but plain.
void PutImage(std::string& Out, const TBitmap& Bitmap, const std::vector<unsigned char>& Indices, int Bits) {
  Out += '\x2C';
  PutWord(Out, 0);
  PutWord(Out, 0);
  PutWord(Out, Bitmap.Width());
  PutWord(Out, Bitmap.Height());
  // No flags: the frame uses the screen's palette and its rows are in order.
  Out += '\0';
  // Two-colour pictures still use 2, the smallest size Frame accepts.
  const int minCodeSize = std::max(Bits, 2);
  const unsigned clearCode = 1u << minCodeSize;
  const int codeWidth = minCodeSize + 1;
  std::string data;
  GifCodeWriter codes(data);
  unsigned run = 0;
  codes.Put(clearCode, codeWidth);
  for (unsigned char index : Indices) {
    // The reader widens its codes after clearCode - 1 indices, so this is the longest run that
    // keeps them at codeWidth: 2 for four colours, 254 for 256.
    if (run == clearCode - 2) {
      codes.Put(clearCode, codeWidth);
      run = 0;
    }
    codes.Put(index, codeWidth);
    ++run;
  }
  codes.Put(clearCode + 1, codeWidth);
  codes.Flush();
  Out += static_cast<char>(minCodeSize);
  // 600 bytes go out as blocks of 255, 255 and 90. The zero byte after the loop ends them.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t size = std::min<std::size_t>(255, data.size() - at);
    Out += static_cast<char>(size);
    Out.append(data, at, size);
  }
  Out += '\0';
}

}  // namespace

void SaveWebImageGIF(const TBitmap& Bitmap, rtl::TStream& Stream) {
  const TIndexedPixels pixels = IndexPixels(Bitmap);
  // The smallest table that holds the palette, at least 2 entries: 5 colours give 3 bits, 256 give
  // 8.
  int bits = 1;
  while ((std::size_t{1} << bits) < pixels.Palette.size()) ++bits;
  std::string out("GIF89a");
  PutScreen(out, Bitmap, pixels.Palette, bits);
  PutTransparency(out, Bitmap, pixels.Palette);
  PutImage(out, Bitmap, pixels.Indices, bits);
  out += '\x3B';
  // Written in one go at the end, so a picture with too many colours leaves the stream untouched.
  Stream.WriteBuffer(out.data(), static_cast<rtl::Integer>(out.size()));
}

}  // namespace pantil
