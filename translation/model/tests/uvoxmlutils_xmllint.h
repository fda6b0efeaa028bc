// An independent XML 1.0 parser (xmllint, from libxml2) reading what the
// system writes: a file it refuses, or reads differently, is one no other
// tool can use. Tests that need it skip when it is not installed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/rtl/sysutils.h"

namespace uvobase::xmllint {

inline bool Installed() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && ::access((folder + "/xmllint").c_str(), X_OK) == 0) return true;
  return false;
}

struct TRun {
  int Status = -1;
  std::string Output;
};

// xmllint with Arguments on the file Path, never reaching the network; its
// output and messages together.
inline TRun Run(const std::string& Arguments, const rtl::String& Path) {
  std::string quoted = "'";
  for (const char c : rtl::StringToUtf8(Path)) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  const std::string command = "xmllint --nonet " + Arguments + " " + quoted + "' 2>&1";
  TRun run;
  std::FILE* output = ::popen(command.c_str(), "r");
  if (output == nullptr) return run;
  char buffer[4096];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, output)) run.Output.append(buffer, count);
  const int status = ::pclose(output);
  if (status != -1 && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  return run;
}

// The string value of XPath (in double quotes only) in the file Path as
// xmllint reads it, as the system's text: line breaks, which every XML
// parser reads as line feeds, turned into CR LF as the system's reader
// gives them.
inline rtl::String Text(const std::string& XPath, const rtl::String& Path) {
  TRun run = Run("--xpath 'string(" + XPath + ")'", Path);
  // The string is printed with a line feed after it.
  if (run.Output.ends_with('\n')) run.Output.pop_back();
  rtl::String text;
  for (const char16_t c : rtl::Utf8ToString(run.Output)) {
    if (c == u'\n') text += u'\r';
    text += c;
  }
  return text;
}

}  // namespace uvobase::xmllint

#define SKIP_WITHOUT_XMLLINT()          \
  if (!::uvobase::xmllint::Installed()) \
  GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: no independent XML reader"
