// The browser's log of the commands run: the last ones, without the
// questions that only read a value.
#include <gtest/gtest.h>

#include "platform/browser/webbrowser.h"

namespace browser {
namespace {

TEST(CommandLog, KeepsTheLastCommandsRunAndNoQuestions) {
  TWebBrowserEx browser(nullptr);
  browser.LoadFromString(u"<p>text</p>");
  OleCommandTarget& commands = browser.CommandTarget();
  const std::size_t runs = OleCommandTarget::kExecutedKept + 10;
  for (std::size_t i = 0; i < runs; ++i) {
    commands.Exec(IDM_KEEPSELECTION, OLECMDEXECOPT_DONTPROMPTUSER, i % 2 == 0);
    commands.Exec(IDM_FONTNAME);
    commands.Exec(IDM_GETBLOCKFMTS);
  }
  ASSERT_EQ(commands.ExecutedCommands().size(), OleCommandTarget::kExecutedKept);
  EXPECT_EQ(commands.ExecutedCommands().back().CmdID, IDM_KEEPSELECTION);
  EXPECT_EQ(commands.ExecutedCommands().back().In, rtl::Variant((runs - 1) % 2 == 0));
  // A value set is a command run.
  commands.Exec(IDM_FONTNAME, OLECMDEXECOPT_DONTPROMPTUSER, u"Arial");
  EXPECT_EQ(commands.ExecutedCommands().back().CmdID, IDM_FONTNAME);
}

}  // namespace
}  // namespace browser
