// Windows icon files: the directory and the image data its entries point at.
// The description of an icon file and the icon loader read them alike.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace pixport {

// Why a file could not be read, as the read-error message reports it.
enum TReadError : rtl::Integer { reCannotOpen = 1, reOutOfMemory = 2, reWrongKind = 3, reShortRead = 4 };

class EIconReadError : public rtl::Exception {
 public:
  EIconReadError(TReadError code, rtl::String message) : rtl::Exception(std::move(message)), Code(code) {}
  TReadError Code;
};

// The file ends before something it describes: raised by the bounded reader.
class EIconShortRead : public EIconReadError {
 public:
  explicit EIconShortRead(const rtl::Char* message) : EIconReadError(reShortRead, message) {}
};

// One directory entry as stored, with a view of its image data.
struct TIcoEntry {
  rtl::Byte Width = 0;  // 0 for 256 pixels or more
  rtl::Byte Height = 0;
  rtl::Byte ColorCount = 0;
  rtl::Word BitCount = 0;
  rtl::Cardinal BytesInRes = 0;
  rtl::Cardinal ImageOffset = 0;
  std::span<const rtl::Byte> Data;
};

// An icon file's directory and the image data its entries name, read in that
// order: the header and the entries first, then only the ranges the entries
// name, each byte once however many entries share it. Every entry's data lies
// inside the file: an entry pointing beyond it makes the file unreadable.
class TIconFile {
 public:
  // Raises EIconReadError: the file cannot be read, is not a regular file or
  // not an icon file (reWrongKind) or is shorter than its directory says
  // (reShortRead).
  explicit TIconFile(const rtl::String& fileName);
  TIconFile(const TIconFile&) = delete;
  TIconFile& operator=(const TIconFile&) = delete;

  const std::vector<TIcoEntry>& Entries() const { return entries_; }

 private:
  std::vector<std::vector<rtl::Byte>> ranges_;  // the data read, in file order
  std::vector<TIcoEntry> entries_;
};

// What an image's own header says: a PNG image's IHDR chunk (bit depth and
// colour type) or a bitmap's 40-byte information header (bit count and used
// colours, the height halved as it covers the colour rows and the mask).
// Empty when the data starts with neither.
struct TImageHeader {
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  rtl::Integer BitsPerPixel = 0;
  rtl::Integer ColorCount = 0;
  bool Png = false;
};
std::optional<TImageHeader> PeekImageHeader(std::span<const rtl::Byte> data);

// One entry of an icon file as the converter describes it: the directory's
// values, except that an entry whose width byte is 0 takes its size, depth
// and colours from its image's own header.
struct TIconDirEntry {
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  rtl::Integer ColorCount = 0;
  rtl::Integer BitsPerPixel = 0;
  rtl::Cardinal ByteSize = 0;
  rtl::Cardinal Offset = 0;
};
// Raises EIconReadError as TIconFile does.
std::vector<TIconDirEntry> ReadIconDirectory(const rtl::String& fileName);

}  // namespace pixport
