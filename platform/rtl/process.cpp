#include "platform/rtl/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/rtl/utf8.h"

extern char** environ;

namespace rtl {

TArgumentVector::TArgumentVector(const std::vector<String>& Args) {
  utf8_.reserve(Args.size());
  for (const String& arg : Args) utf8_.push_back(StringToUtf8(arg));
  argv_.reserve(utf8_.size() + 1);
  for (std::string& arg : utf8_) argv_.push_back(arg.data());
  argv_.push_back(nullptr);
}

bool StartProcess(const std::vector<String>& Args) {
  if (Args.empty()) return false;
  TArgumentVector argv(Args);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv.Argv()[0], nullptr, nullptr, argv.Argv(), environ) != 0) return false;
  // Nobody waits for the program; a waiting thread keeps it from lingering
  // as a zombie once it ends.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace rtl
