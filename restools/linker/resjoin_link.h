// The state of one link, kept between the exports: the input files (open from
// sizing until writing, because resource data stays in them), the resources
// read from them in section order, and the first error of the link.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/system.h"
#include "restools/linker/resjoin.h"

namespace resjoin {

// The item table's capacity: the historic table of 18-byte entries in at most
// 65280 bytes, one entry kept for the end mark.
inline constexpr std::size_t kMaxResources = 65280 / 18 - 1;

// Ordinal resource types the merge treats specially.
enum : rtl::Word {
  kTypeCursor = 1,
  kTypeIcon = 3,
  kTypeStringTable = 6,
  kTypeFontDir = 7,
  kTypeRawData = 10,
  kTypeCursorGroup = 12,
  kTypeIconGroup = 14,
};

// A resource type or name: a string, or an ordinal. Strings come first, then
// ordinals by value; strings compare by their UTF-16 code units, a prefix
// first, letter case counting.
struct TResId {
  bool Named = false;
  rtl::Word Ordinal = 0;
  rtl::String Name;

  static TResId Of(rtl::Word ordinal) { return TResId{false, ordinal, {}}; }
  static TResId Of(rtl::String name) { return TResId{true, 0, std::move(name)}; }
  bool IsOrdinal(rtl::Word ordinal) const { return !Named && Ordinal == ordinal; }

  std::strong_ordering operator<=>(const TResId& other) const;
  bool operator==(const TResId& other) const { return (*this <=> other) == std::strong_ordering::equal; }
};

struct TInputFile {
  std::string Name;
  std::int32_t Handle = -1;
  std::uint32_t Size = 0;
  bool Quiet = false;  // duplicates involving this file are not reported
};

struct TResItem {
  TResId Type;
  TResId Name;
  rtl::Word Language = 0;
  rtl::Word MemoryFlags = 0;
  std::uint32_t DataVersion = 0;
  std::uint32_t Version = 0;
  std::uint32_t Characteristics = 0;
  std::size_t File = 0;  // index into TLink::Files
  // Where the data lies in its file; unused once the data is held in Memory.
  std::uint32_t DataOffset = 0;
  std::uint32_t DataSize = 0;
  bool InMemory = false;
  std::vector<rtl::Byte> Memory;
  // A string table or font directory merged from several files: it belongs to
  // none of them.
  bool Merged = false;
  bool Dropped = false;
};

// The first error of a link wins; later ones are ignored until the state is
// released.
struct TPendingError {
  int Number = 0;
  std::string FileName;
};

struct TLink {
  // The host's close for the input handles, copied: the host's table need not
  // outlive the call that passed it, and the inputs may be closed only when
  // the library is unloaded.
  std::int32_t (*Close)(std::int32_t handle) = nullptr;
  std::vector<TInputFile> Files;
  std::vector<TResItem> Items;
  std::uint32_t TimeStamp = 0;  // the newest input's, for the resource directories
  bool Sized = false;           // laid out and waiting for the write or the binder
  TPendingError Pending;

  // Closes every open input and forgets everything.
  void Release();
};

// The one link the library serves.
TLink& CurrentLink();

}  // namespace resjoin
