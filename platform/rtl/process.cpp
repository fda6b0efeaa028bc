#include "platform/rtl/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "platform/rtl/utf8.h"

extern char** environ;

namespace rtl {

bool StartProcess(const std::vector<String>& Args) {
  if (Args.empty()) return false;
  std::vector<std::string> utf8;
  utf8.reserve(Args.size());
  for (const String& arg : Args) utf8.push_back(StringToUtf8(arg));
  std::vector<char*> argv;
  argv.reserve(utf8.size() + 1);
  for (std::string& arg : utf8) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Nobody waits for the program; a waiting thread keeps it from lingering
  // as a zombie once it ends.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace rtl
