// Reading the link's input files: compiled resource files (32-bit format), type
// libraries and, on request, 16-bit files holding one named raw-data resource.
// Only the resource headers are kept; the data stays in the files, which stay
// open for the write.
#pragma once

#include <span>
#include <vector>

#include "restools/linker/resjoin_host.h"
#include "restools/linker/resjoin_link.h"

namespace resjoin {

// Reads every input file in link order, keeping the newest time stamp.
void ReadInputs(const THost& host, TLink& link, bool accept16Bit);
// The data of Item, from memory or from its file, into Data (DataSize bytes).
void ReadData(const THost& host, const TLink& link, const TResItem& item, std::span<rtl::Byte> data);
std::vector<rtl::Byte> LoadData(const THost& host, const TLink& link, const TResItem& item);

}  // namespace resjoin
