// The stand-alone translation manager run as a program: the built launcher
// with its packages beside it, on a registry of its own, with its standard
// error kept in a file.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/system.h"
#include "platform/rtl/utf8.h"

extern char** environ;

namespace uvobase::testmain {

struct TUvotmResult {
  // The exit status; -1 when the program did not end by itself.
  int ExitCode = -1;
  std::string Stderr;
};

// Starts uvotm with Args; its settings live in the registry file Registry
// and its standard error goes to the file Errors. The process, or -1 (the
// test has then failed).
inline pid_t StartUvotm(const std::vector<std::string>& Args, const rtl::String& Registry, const rtl::String& Errors) {
  std::vector<std::string> argv = {UVOTM_FILE};
  argv.insert(argv.end(), Args.begin(), Args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  std::string registry = "KVW_REGISTRY=" + rtl::StringToUtf8(Registry);
  std::vector<char*> env = {registry.data()};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).rfind("KVW_REGISTRY=", 0) != 0) env.push_back(*e);
  env.push_back(nullptr);
  const std::string errors = rtl::StringToUtf8(Errors);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) return pid;
  ADD_FAILURE() << "cannot start " << argv[0];
  return -1;
}

// Runs uvotm as StartUvotm starts it, to its end.
inline TUvotmResult RunUvotm(const std::vector<std::string>& Args, const rtl::String& Registry,
                             const rtl::String& Errors) {
  TUvotmResult result;
  const pid_t pid = StartUvotm(Args, Registry, Errors);
  if (pid < 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Stderr = rtl::ReadFileBytes(Errors);
  return result;
}

}  // namespace uvobase::testmain
