// Programs run by the tests: the programs we build, and independent tools
// that read what the system writes (tests that need one skip when it is not
// installed).
#pragma once

#include <string>
#include <string_view>

namespace testing {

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

// Runs Program with Arguments and the file as its last argument, collecting
// its standard output and error together.
TCommandResult RunTool(const std::string& program, const std::string& arguments, const std::string& file);

}  // namespace testing
