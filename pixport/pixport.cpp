/*
 * Runs the converter from its argument list to its exit status. Run prints the banner, parses the
 * arguments and chooses by what they name: no file gives the usage text, one file a description,
 * two a conversion. Convert settles on a set of sizes, loads and rasterizes an icon for each, and
 * hands them together to the writer that the output name calls for. Size switches travel as bits
 * of one byte, matched against the SizeSwitches table.
 */
#include "pixport/pixport.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "pixport/icnsfile.h"
#include "pixport/icofile.h"
#include "pixport/iconloader.h"
#include "pixport/pixportconst.h"
#include "pixport/pixportsizes.h"
#include "pixport/rawbitmap.h"

namespace pixport {

namespace {

constexpr std::string_view kIcnsExtension = ".icns";

struct TCommandLine {
  // The Bit values of all switches given, ORed together; 0 when there was none.
  rtl::Byte Sizes = 0;
  std::optional<std::string> Input;
  std::optional<std::string> Output;
};

// A text of the string table as it reaches the console, in UTF-8.
std::string Text(const rtl::String& text) {
  return rtl::StringToUtf8(text);
}

// Prints a text of the string table that is the printf format of Args; a
// text without arguments holds no conversions and is printed as it is.
template <class... Args>
void Say(std::FILE* out, const rtl::String& format, Args... args) {
  if constexpr (sizeof...(Args) == 0)
    std::fputs(Text(format).c_str(), out);
  else
    std::fprintf(out, Text(format).c_str(), args...);
}

// Sorts arguments by kind, so a switch may stand anywhere. The first argument that equals no
// switch is the input, and each later one replaces the output: of three file names a, b and c, the
// input is a and the output c.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine line;
  for (const std::string& argument : arguments) {
    const auto row = std::ranges::find(SizeSwitches, argument, &TSizeSwitch::Switch);
    if (row != SizeSwitches.end()) {
      line.Sizes |= row->Bit;
    } else if (!line.Input) {
      line.Input = argument;
    } else {
      line.Output = argument;
    }
  }
  return line;
}

// The name alone decides; the file's contents are not looked at.
bool NamesAppleIconFile(const std::string& fileName) {
  return fileName.find(kIcnsExtension) != std::string::npos;
}

void PrintBanner(std::FILE* out) {
  Say(out, sTitle, kMajorVersion, kMinorVersion);
  std::fputs("\n", out);
  std::fprintf(out, "%s\n", Text(sCopyright).c_str());
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "%s\n", Text(sUsage).c_str());
  // Each example command, then what it does.
  const std::array<std::pair<const rtl::String*, const rtl::String*>, 3> lines{{
      {&sUsageConvert, &sUsageConvertHelp},
      {&sUsageSizes, &sUsageSizesHelp},
      {&sUsageInfo, &sUsageInfoHelp},
  }};
  for (const auto& [example, help] : lines) {
    std::fprintf(out, " %s\n", Text(*example).c_str());
    std::fprintf(out, "\t%s\n", Text(*help).c_str());
  }
}

void SayChunk(std::FILE* out, const std::string& type, rtl::Cardinal length) {
  // Type must hold at least four characters, since they go to the format one by one.
  Say(out, sChunkInfo, type[0], type[1], type[2], type[3], static_cast<int>(length));
}

void DescribeAppleIconFile(const std::string& input, std::FILE* out) {
  TIcnsFile file;
  try {
    file = ReadIcnsFile(rtl::Utf8ToString(input));
  } catch (const EIconReadError& e) {
    // The error is reported by its number: a file that cannot be opened shows as 1.
    Say(out, sReadError, input.c_str(), static_cast<int>(e.Code));
    return;
  }
  SayChunk(out, file.Magic, file.Length);
  for (std::size_t n = 0; n < file.Chunks.size(); ++n) {
    std::fprintf(out, "%d:", static_cast<int>(n));
    SayChunk(out, file.Chunks[n].Type, file.Chunks[n].Length);
  }
}

// The size a set of switches names: a single switch its own, any other set
// none (0, the loader's choice).
rtl::Integer SizeOfSwitches(rtl::Byte sizes) {
  const auto row = std::ranges::find(SizeSwitches, sizes, &TSizeSwitch::Bit);
  return row != SizeSwitches.end() ? row->Size : 0;
}

void DescribeIconFile(const TCommandLine& line, std::FILE* out) {
  const std::string& input = *line.Input;
  try {
    const std::vector<TIconDirEntry> directory = ReadIconDirectory(rtl::Utf8ToString(input));
    Say(out, sImageCount, static_cast<int>(directory.size()));
    for (std::size_t i = 0; i < directory.size(); ++i) {
      const TIconDirEntry& entry = directory[i];
      Say(out, sEntryInfo, static_cast<int>(i), entry.Width, entry.Height, entry.BitsPerPixel, entry.ColorCount,
          static_cast<int>(entry.ByteSize));
    }
  } catch (const EIconReadError& e) {
    Say(out, sReadError, input.c_str(), static_cast<int>(e.Code));
  }
  // Reached after a read error too: with a switch given, the load is still tried, and it prints
  // nothing when it fails.
  if (line.Sizes == 0) return;
  if (const auto icon = LoadIconFromFile(rtl::Utf8ToString(input), SizeOfSwitches(line.Sizes))) {
    const TIconSize size = IconSize(*icon);
    Say(out, sIconSize, size.Width, size.Height);
  }
}

// The sizes of the directory's images that have a switch.
rtl::Byte SizesInDirectory(const std::string& input) {
  // Stays 0 when the file cannot be read, which Convert then reports as having no valid size.
  // Images are matched by width alone, and several of one width set the same bit.
  rtl::Byte sizes = 0;
  try {
    for (const TIconDirEntry& entry : ReadIconDirectory(rtl::Utf8ToString(input)))
      if (const TSizeSwitch* row = FindSizeSwitch(entry.Width)) sizes |= row->Bit;
  } catch (const EIconReadError&) {
  }
  return sizes;
}

int Convert(const TCommandLine& line, std::FILE* out) {
  const std::string& input = *line.Input;
  const std::string& output = *line.Output;
  // Switches replace the directory's sizes instead of adding to them. A size asked for by switch
  // need not be in the file, as the loader scales the best image to it.
  const rtl::Byte sizes = line.Sizes != 0 ? line.Sizes : SizesInDirectory(input);
  if (sizes == 0) {
    Say(out, sNoValidSize);
    return esNoValidSize;
  }
  std::vector<TRawBitmap> images;
  // Walks the table, not the arguments, so images are collected in table order however the
  // switches were given. The loader reads the input anew for each size.
  for (const TSizeSwitch& row : SizeSwitches) {
    if ((sizes & row.Bit) == 0) continue;
    const auto icon = LoadIconFromFile(rtl::Utf8ToString(input), row.Size);
    if (!icon) {
      Say(out, sCannotLoad, input.c_str());
      // One size that cannot be loaded ends the whole conversion before either writer is called.
      return esCannotLoad;
    }
    const TIconSize size = IconSize(*icon);
    Say(out, sImageRead, size.Width, size.Height);
    // An icon that yields no raster image is left out, and the remaining sizes go on.
    if (auto image = RasterizeIcon(*icon, size.Width, size.Height)) images.push_back(std::move(*image));
  }
  Say(out, sWriting, output.c_str());
  const rtl::String fileName = rtl::Utf8ToString(output);
  const bool written = NamesAppleIconFile(output) ? WriteIcnsFile(fileName, images) : WriteIcoFile(fileName, images);
  Say(out, written ? sDone : sFailed);
  return written ? esSuccess : esWriteFailed;
}

}  // namespace

int Run(const std::vector<std::string>& arguments, std::FILE* out) {
  PrintBanner(out);
  const TCommandLine line = ParseCommandLine(arguments);
  if (!line.Input) {
    PrintUsage(out);
    return esUsage;
  }
  if (!line.Output) {
    if (NamesAppleIconFile(*line.Input)) {
      DescribeAppleIconFile(*line.Input, out);
    } else {
      DescribeIconFile(line, out);
    }
    // A description ends in success even when the input could not be read; the printed text is the
    // only sign of that.
    return esSuccess;
  }
  return Convert(line, out);
}

}  // namespace pixport
