// The resource section: the three-level directory (types, names, languages)
// with its data entries, the name strings, and the data of every resource,
// each part padded to 4 bytes and the whole to the file alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "restools/linker/resjoin_host.h"
#include "restools/linker/resjoin_link.h"

namespace resjoin {

// Hashes stored names and the views that look them up alike.
struct TNameHash {
  using is_transparent = void;
  std::size_t operator()(rtl::StringView name) const { return std::hash<rtl::StringView>()(name); }
};

struct TSectionLayout {
  std::uint32_t DirectorySize = 0;
  std::vector<rtl::String> Names;  // string types and names, once each, in order of first use
  // Where each of Names is stored, from the section's start.
  std::unordered_map<rtl::String, std::uint32_t, TNameHash, std::equal_to<>> NameOffsets;
  std::vector<std::uint32_t> DataOffsets;  // of each item, from the section's start
  std::uint64_t DataEnd = 0;
};

// Lays out the items (none dropped) of a link.
TSectionLayout LayOut(const std::vector<TResItem>& items);
// The section's size: a multiple of the file alignment; fails with 7566 when
// no section could hold it.
std::uint32_t SectionSize(TMessages& messages, const TSectionLayout& layout, std::uint32_t fileAlignment);
// The section as it goes into the image at Address (its relative virtual
// address), with the data read from the inputs.
std::vector<rtl::Byte> BuildSection(const THost& host, const TLink& link, std::uint32_t address,
                                    std::uint32_t fileAlignment);

}  // namespace resjoin
