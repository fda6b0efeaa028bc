// Programs run by the tests: the converter itself and independent tools that
// check what it writes.
#pragma once

#include <string>
#include <string_view>

namespace pixport {

struct TCommandResult {
  int Status = -1;  // the exit status, or -1 when the command did not exit normally
  std::string Output;
};

// Runs Command with the shell and collects its standard output.
TCommandResult RunCommand(const std::string& command);

// True when Program is found in the folders of PATH.
bool ToolInstalled(std::string_view program);

// A file name quoted for the shell.
std::string Quoted(const std::string& text);

}  // namespace pixport
