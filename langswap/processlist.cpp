/*
 * Walks /proc and compares three names of each process with the wanted one, both sides in upper
 * case; the first match ends the walk.
 */
#include "langswap/processlist.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace langswap {

namespace {

// Reads up to the first zero byte. In cmdline, where zeros separate the arguments, that is the
// program alone.
std::string ReadProcFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  std::getline(in, text, '\0');
  return text;
}

}  // namespace

bool IsProcessRunning(const rtl::String& ExeName) {
  const rtl::String wanted = rtl::AnsiUpperCase(ExeName);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that ended meanwhile reads as empty.
    std::string comm = ReadProcFile(entry.path() / "comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    const std::string program = ReadProcFile(entry.path() / "cmdline");
    // Without a slash, npos + 1 wraps to 0 and the whole text is the file name.
    const std::string fileName = program.substr(program.find_last_of('/') + 1);
    // The kernel cuts comm to 15 characters, so longer names match through cmdline.
    for (const std::string& name : {comm, fileName, program})
      if (!name.empty() && rtl::AnsiUpperCase(rtl::Utf8ToString(name)) == wanted) return true;
  }
  return false;
}

}  // namespace langswap
