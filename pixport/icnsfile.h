// Apple icon files: a big-endian header ("icns" and the total length) and
// chunks, each a 4-byte type, a big-endian length that counts its 8-byte
// header, and the data.
#pragma once

#include <string>
#include <vector>

#include "pixport/icofile.h"
#include "pixport/rawbitmap.h"

namespace pixport {

// Files with more chunks are refused.
inline constexpr std::size_t kMaxIcnsChunks = 12;

struct TIcnsChunk {
  std::string Type;  // 4 bytes as stored
  rtl::Cardinal Length = 0;
  std::string Data;
};

struct TIcnsFile {
  std::string Magic;
  rtl::Cardinal Length = 0;
  std::vector<TIcnsChunk> Chunks;
};

// Reads chunks while the total length leaves room for more. Raises
// EIconReadError: the file cannot be read, does not start with "icns"
// (reWrongKind), or ends before a chunk, has a chunk length below 8 or more
// than kMaxIcnsChunks chunks (reShortRead).
TIcnsFile ReadIcnsFile(const rtl::String& fileName);

// Writes the images, in order, whole or not at all: 16, 32, 48 and 128 pixels
// as uncompressed ARGB pixel chunks with 8-bit mask chunks, 256 and 512
// pixels as JPEG-2000 chunks (an image that cannot be encoded is left out).
// False, and nothing written, when an image has another width, nothing is
// left to write or the file cannot be written.
bool WriteIcnsFile(const rtl::String& fileName, const std::vector<TRawBitmap>& images);

}  // namespace pixport
