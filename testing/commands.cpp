/*
 * Runs shell commands for the tests and collects their output and exit status; RunTool only builds
 * a command line and leaves the running to RunCommand.
 */
#include "testing/commands.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testing {

TCommandResult RunCommand(const std::string& command) {
  TCommandResult result;
  std::FILE* program = popen(command.c_str(), "r");
  if (program == nullptr) return result;
  char buffer[4096];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, program)) result.Output.append(buffer, count);
  // The output is read to its end before the pipe is closed, as a program still writing could
  // otherwise be ended by SIGPIPE.
  const int status = pclose(program);
  if (status != -1 && WIFEXITED(status)) result.Status = WEXITSTATUS(status);
  return result;
}

bool ToolInstalled(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && ::access((folder + "/" + std::string(program)).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // A quote closes the string, stands escaped and opens it again, so it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TCommandResult RunTool(const std::string& program, const std::string& arguments, const std::string& file) {
  // Only the file is quoted; the shell splits the arguments, so they can hold several options.
  return RunCommand(program + " " + arguments + " " + Quoted(file) + " 2>&1");
}

}  // namespace testing
