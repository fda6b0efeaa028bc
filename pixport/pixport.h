// The icon converter's main module: command line, description of icon files
// and conversion of Windows icon files to Apple icon files or icon files.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pixport {

inline constexpr int kMajorVersion = 1;
inline constexpr int kMinorVersion = 0;

// Process exit statuses; on Linux the parent sees the low 8 bits (255, 254,
// 253, 252 for the failures).
enum TExitStatus : int {
  esSuccess = 0,
  esUsage = -1,
  esNoValidSize = -2,
  esCannotLoad = -3,
  esWriteFailed = -4,
};

// One run with the arguments that follow the program name (UTF-8, as the
// system passes them): the input file, then the output file (the last one
// given), and size switches anywhere. Every text goes to Out.
int Run(const std::vector<std::string>& arguments, std::FILE* out);

}  // namespace pixport
