/*
 * Looks for external programs in the folders of PATH and runs them on a file through the shell,
 * gathering output and exit status for the caller.
 */
#include "restools/linker/tests/tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace resjoin::test {

namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote ends the string, adds an escaped quote
  // and starts it again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

bool HaveTool(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty entry in PATH is skipped, not taken as the current folder.
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

TToolRun RunTool(const std::string& program, const std::string& arguments, const std::string& file) {
  TToolRun run;
  const std::string command = program + " " + arguments + " " + Quoted(file) + " 2>&1";
  std::FILE* output = ::popen(command.c_str(), "r");
  if (output == nullptr) return run;
  char buffer[4096];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, output)) run.Output.append(buffer, count);
  const int status = ::pclose(output);
  // Without a normal exit, Status keeps the value it started with.
  if (status != -1 && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  return run;
}

}  // namespace resjoin::test
