/*
 * Reads and writes Apple icon files. Writing takes two passes over the images: the first encodes
 * the JPEG-2000 streams and adds up the total length, which stands at the front of the file, and
 * the second emits exactly the chunks that were counted. Reading loads the file and walks from
 * chunk to chunk by their stored lengths, through a reader that raises a short-read error when the
 * bytes run out.
 */
#include "pixport/icnsfile.h"

#include "pixport/bytes.h"
#include "pixport/iconinput.h"
#include "pixport/jp2encode.h"
#include "pixport/pixportsizes.h"

namespace pixport {

namespace {

constexpr const rtl::Char* kIcnsShort = u"The Apple icon file ends before a chunk it describes";
constexpr const rtl::Char* kBadChunk = u"A chunk of the Apple icon file is shorter than its header";
constexpr const rtl::Char* kTooManyChunks = u"The Apple icon file has too many chunks";
constexpr std::string_view kMagic = "icns";
constexpr std::size_t kHeaderSize = 8;

using Reader = rtl::TBoundedReader<EIconShortRead>;

void PutChunkHeader(std::vector<rtl::Byte>& out, std::string_view type, std::size_t dataSize) {
  PutText(out, type);
  // The stored length includes the header: 256 bytes of mask are recorded as 264.
  PutBE32(out, static_cast<rtl::Cardinal>(dataSize + kHeaderSize));
}

// The file's bytes; empty when an image has a width without a chunk type or
// nothing is left to write.
std::optional<std::vector<rtl::Byte>> BuildIcnsFile(const std::vector<TRawBitmap>& images) {
  std::vector<const TSizeSwitch*> rows;
  for (const TRawBitmap& image : images) {
    // One unknown width gives up the whole file before any encoding is done.
    rows.push_back(FindSizeSwitch(image.Width));
    if (rows.back() == nullptr) return std::nullopt;
  }
  // The JPEG-2000 streams first: the total length depends on them.
  std::vector<std::optional<std::vector<rtl::Byte>>> streams;
  std::size_t total = kHeaderSize;
  for (std::size_t i = 0; i < images.size(); ++i) {
    std::optional<std::vector<rtl::Byte>> stream;
    // An empty MaskType marks the sizes stored as JPEG-2000, which have no separate mask chunk.
    if (rows[i]->MaskType.empty()) {
      stream = EncodeJp2(images[i]);
      if (stream) total += stream->size() + kHeaderSize;
    } else {
      // Four bytes of colour and one of mask per pixel: 16 by 16 gives 256 * 5 + 16 = 1296.
      total += images[i].Pixels.size() * 5 + 2 * kHeaderSize;  // ARGB pixels and the alpha mask
    }
    // A failed encoding is stored too, as an empty entry, so that streams[i] keeps belonging to
    // images[i].
    streams.push_back(std::move(stream));
  }
  // Still only the header: there were no images, or none could be encoded.
  if (total == kHeaderSize) return std::nullopt;

  std::vector<rtl::Byte> out;
  out.reserve(total);
  PutText(out, kMagic);
  PutBE32(out, static_cast<rtl::Cardinal>(total));
  for (std::size_t i = 0; i < images.size(); ++i) {
    const TSizeSwitch& row = *rows[i];
    if (!row.MaskType.empty()) {
      const std::vector<rtl::Cardinal>& pixels = images[i].Pixels;
      PutChunkHeader(out, row.PixelType, pixels.size() * 4);
      for (const rtl::Cardinal pixel : pixels) PutBE32(out, pixel);  // A, R, G, B
      PutChunkHeader(out, row.MaskType, pixels.size());
      for (const rtl::Cardinal pixel : pixels) out.push_back(static_cast<rtl::Byte>(pixel >> 24));
    } else if (streams[i]) {
      PutChunkHeader(out, row.PixelType, streams[i]->size());
      out.insert(out.end(), streams[i]->begin(), streams[i]->end());
      // Frees each stream once copied, so that not all of them are held twice until the end.
      streams[i].reset();
    }
  }
  return out;
}

}  // namespace

TIcnsFile ReadIcnsFile(const rtl::String& fileName) {
  const TIconInput input(fileName);
  const std::vector<rtl::Byte> bytes = input.Read(0, static_cast<std::size_t>(input.Size()));
  const Reader in(bytes, kIcnsShort);
  TIcnsFile file{std::string(AsText(in.Bytes(0, 4))), ReadBE32(in, 4), {}};
  if (file.Magic != kMagic) throw EIconReadError(reWrongKind, u"The file is not an Apple icon file");
  std::size_t at = kHeaderSize;
  // Signed 64-bit arithmetic lets a file length below 8 go negative, which skips the loop and
  // gives no chunks. The stored length decides where to stop, so bytes after it are ignored.
  for (rtl::Int64 remaining = rtl::Int64{file.Length} - static_cast<rtl::Int64>(kHeaderSize); remaining > 0;) {
    // Tested before the next chunk is read: 12 chunks pass and a 13th raises.
    if (file.Chunks.size() == kMaxIcnsChunks) throw EIconShortRead(kTooManyChunks);
    TIcnsChunk chunk{std::string(AsText(in.Bytes(at, 4))), ReadBE32(in, at + 4), {}};
    // A smaller length would wrap around in the subtraction below, and a length of 0 would never
    // move on to the next chunk.
    if (chunk.Length < kHeaderSize) throw EIconShortRead(kBadChunk);
    chunk.Data = AsText(in.Bytes(at + kHeaderSize, chunk.Length - kHeaderSize));
    at += chunk.Length;
    remaining -= chunk.Length;
    file.Chunks.push_back(std::move(chunk));
  }
  return file;
}

bool WriteIcnsFile(const rtl::String& fileName, const std::vector<TRawBitmap>& images) {
  const auto bytes = BuildIcnsFile(images);
  return bytes && WriteWholeFile(fileName, *bytes);
}

}  // namespace pixport
