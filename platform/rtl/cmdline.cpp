/*
 * Keeps the arguments, an executable name override and the exit code in one process-wide record
 * behind a single mutex. The arguments are loaded on the first query unless they were set before,
 * and then served from memory. The executable's link is read anew on each call that finds no
 * override.
 */
#include "platform/rtl/cmdline.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace rtl {

namespace {

struct TCommandLine {
  std::mutex Lock;
  // No value means not loaded yet; an empty list given to SetCommandLine counts as loaded and
  // stays empty.
  std::optional<std::vector<String>> Args;
  String ExeName;
  Integer ExitCode = 0;
};

TCommandLine& State() {
  static TCommandLine state;
  return state;
}

// The arguments as the kernel keeps them: each ends with a NUL byte.
std::vector<String> ReadProcessCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<String> args;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\0', start);
    // A last argument without its NUL runs to the end. For "app", NUL, "-x", NUL, start goes 0, 4,
    // 7 and yields two arguments.
    if (end == std::string::npos) end = bytes.size();
    args.push_back(Utf8ToString(std::string_view(bytes).substr(start, end - start)));
    start = end + 1;
  }
  return args;
}

// Call with the lock held.
const std::vector<String>& CurrentArgs(TCommandLine& state) {
  if (!state.Args) state.Args = ReadProcessCommandLine();
  return *state.Args;
}

}  // namespace

Integer ParamCount() {
  TCommandLine& state = State();
  std::lock_guard guard(state.Lock);
  const std::size_t count = CurrentArgs(state).size();
  // The test for zero keeps the unsigned count - 1 from wrapping when there is not even a program
  // name.
  return count == 0 ? 0 : static_cast<Integer>(count - 1);
}

String ParamStr(Integer Index) {
  TCommandLine& state = State();
  std::lock_guard guard(state.Lock);
  const std::vector<String>& args = CurrentArgs(state);
  if (Index < 0 || static_cast<std::size_t>(Index) >= args.size()) return String();
  return args[static_cast<std::size_t>(Index)];
}

void SetCommandLine(std::vector<String> Args) {
  TCommandLine& state = State();
  std::lock_guard guard(state.Lock);
  state.Args = std::move(Args);
}

String ExeName() {
  {
    TCommandLine& state = State();
    std::lock_guard guard(state.Lock);
    if (!state.ExeName.empty()) return state.ExeName;
  }
  std::error_code error;
  // Read after the lock is released; a failure is reported through error and becomes an empty
  // name, not an exception.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? String() : Utf8ToString(exe.string());
}

void SetExeName(const String& Name) {
  TCommandLine& state = State();
  std::lock_guard guard(state.Lock);
  state.ExeName = Name;
}

Integer ExitCode() {
  TCommandLine& state = State();
  std::lock_guard guard(state.Lock);
  return state.ExitCode;
}

void SetExitCode(Integer Value) {
  TCommandLine& state = State();
  std::lock_guard guard(state.Lock);
  state.ExitCode = Value;
}

}  // namespace rtl
