// An independent XML 1.0 parser (xmllint, from libxml2) reading what the
// system writes: a file it refuses, or reads differently, is one no other
// tool can use. Tests that need it skip when it is not installed.
#pragma once

#include <string>

#include "platform/rtl/sysutils.h"
#include "testing/commands.h"

namespace uvobase::xmllint {

inline bool Installed() {
  return testing::ToolInstalled("xmllint");
}

// xmllint with Arguments on the file Path, never reaching the network; its
// output and messages together.
inline testing::TCommandResult Run(const std::string& Arguments, const rtl::String& Path) {
  return testing::RunTool("xmllint --nonet", Arguments, rtl::StringToUtf8(Path));
}

// The string value of XPath (in double quotes only) in the file Path as
// xmllint reads it, as the system's text: line breaks, which every XML
// parser reads as line feeds, turned into CR LF as the system's reader
// gives them.
inline rtl::String Text(const std::string& XPath, const rtl::String& Path) {
  testing::TCommandResult run = Run("--xpath 'string(" + XPath + ")'", Path);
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
