/*
 * Checks how compiler command text is expanded, split and quoted, and how a console process runs a
 * registered tool. Macros and tool commands are kept outside the test objects, so the tests clear
 * what they set.
 */
#include "platform/hostkit/core/compiler.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/rtl/utf8.h"

namespace hostkit {
namespace {

TEST(CompilerTest, MacrosAndVariablesExpandAndUnknownOnesStay) {
  SetRootMacro(u"kvwlib", u"/lib");
  ::setenv("KVW_COMPILER_TEST", "env", 1);
  const struct {
    const char16_t* Text;
    const char16_t* Expanded;
  } cases[] = {
      {u"$(KVWLIB)\\win32", u"/lib\\win32"},
      {u"$(NONE);$(KvwLib)", u"$(NONE);/lib"},
      {u"$(KVWLIB", u"$(KVWLIB"},
      {u"%KVW_COMPILER_TEST%\\x;%KVW_NOT_SET%", u"env\\x;%KVW_NOT_SET%"},
      {u"100%", u"100%"},
  };
  // Macros expand first, then environment variables. An unknown name, an unclosed macro or a lone
  // percent sign passes through both unchanged.
  for (const auto& c : cases)
    EXPECT_EQ(ExpandEnvironmentStrings(ExpandRootMacros(c.Text)), c.Expanded) << rtl::StringToUtf8(c.Text);
  ClearRootMacros();
  ::unsetenv("KVW_COMPILER_TEST");
}

TEST(CompilerTest, OptionsTextSplitsAtBlanksOutsideQuotes) {
  EXPECT_EQ(SplitOptions(u" -U\"a b;c\" -Ed  \"\""), (std::vector<String>{u"-Ua b;c", u"-Ed", u""}));
  EXPECT_EQ(QuoteFileName(u"a b"), u"\"a b\"");
  EXPECT_EQ(QuoteFileName(u"ab"), u"ab");
}

TEST(CompilerTest, ConsoleProcessRunsTheToolsCommandWithEachArgumentWhole) {
  // The tool is found whatever its case. printf repeats its format for each argument, so one pair
  // of brackets around a b shows it arrived whole.
  SetToolCommand(u"SHOW.exe", {u"printf", u"[%s]\\n"});
  TConsoleProcess process;
  process.SetCommandLine({u"show.EXE", u"a b", u"c"});
  EXPECT_TRUE(process.Run(String()));
  EXPECT_EQ(process.OutputLines(), (std::vector<String>{u"[a b]", u"[c]"}));
  EXPECT_TRUE(process.ErrorLines().empty());

  process.SetCommandLine({u"/nonexistent/program"});
  EXPECT_FALSE(process.Run(String()));
  // A program that cannot start gives status -1 and one error line.
  EXPECT_EQ(process.ExitStatus(), -1);
  EXPECT_EQ(process.ErrorLines().size(), 1u);
  ClearToolCommands();
}

}  // namespace
}  // namespace hostkit
