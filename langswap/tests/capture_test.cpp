/*
 * Runs real shell commands and checks the captured lines, exit codes, decoding, error box, message
 * handling and temporary folder. Most tests go through ScriptOutput, which runs a script text and
 * returns its lines. The marker's bytes come in two halves, so that a test can send them at
 * different moments.
 */
#include <sys/stat.h>

#include <filesystem>

#include "langswap/runcapture.h"
#include "langswap/tests/langswapfixture.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/utf8.h"
#include "testing/scopedenv.h"

namespace langswap::test {
namespace {

using CaptureTest = LangswapTest;

// The marker "已完成" in GBK is D2 D1 CD EA B3 C9; printf's octal escapes.
constexpr const char* kMarkerFirstHalf = "\\322\\321\\315";
// The cut falls inside the second character: the first half ends with its lead byte CD, and this
// one starts with its trail byte EA.
constexpr const char* kMarkerSecondHalf = "\\352\\263\\311";

std::vector<String> ScriptOutput(const std::string& script) {
  rtl::TStringList lines;
  RunScript(script, lines);
  std::vector<String> output;
  for (rtl::Integer i = 0; i < lines.Count(); ++i) output.push_back(lines.Strings(i));
  return output;
}

TEST_F(CaptureTest, KeepsEveryLineAndTheExitCode) {
  rtl::TStringList lines;
  // "two" goes to standard error, so this also shows that both streams are captured and that
  // blanks around a line are trimmed.
  EXPECT_EQ(RunAndCapture({u"/bin/sh", u"-c", u"echo one; echo '  two  ' >&2; exit 3"}, lines), 3);
  EXPECT_EQ(lines.CommaText(), u"one,two");
}

TEST_F(CaptureTest, OutputWrittenJustBeforeExitIsKept) {
  // More than a pipe holds, then the marker as the very last bytes.
  const auto lines = ScriptOutput(std::string("head -c 300000 /dev/zero | tr '\\0' x; echo; printf '") +
                                  kMarkerFirstHalf + kMarkerSecondHalf + "'\n");
  // The echo ends the long line and nothing ends the marker, so two lines also show that an
  // unfinished last line counts.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 300000u);
  EXPECT_EQ(lines[1], u"已完成");
}

TEST_F(CaptureTest, AMarkerSplitAcrossReadsIsDecodedWhole) {
  // The pause lets the lone lead byte arrive well before its trail byte.
  const auto lines = ScriptOutput(std::string("printf 'x") + kMarkerFirstHalf + "'; sleep 0.3; printf '" +
                                  kMarkerSecondHalf + "\\n'\n");
  EXPECT_EQ(lines, std::vector<String>{u"x已完成"});
}

TEST_F(CaptureTest, DecodesInTheSystemAnsiCodePage) {
  const std::string script = std::string("printf '") + kMarkerFirstHalf + kMarkerSecondHalf + "'\n";
  EXPECT_EQ(ScriptOutput(script)[0], u"已完成");
  ::testing::PinnedSettings western;
  // Pos counts from 1 and gives 0 for not found: under the western settings the same bytes decode
  // to other characters.
  EXPECT_EQ(rtl::Pos(kSuccessMarker, ScriptOutput(script)[0]), 0);
}

TEST_F(CaptureTest, AProgramThatCannotStartIsReported) {
  rtl::TStringList lines;
  EXPECT_EQ(RunAndCapture({u"/nonexistent/program"}, lines), -1);
  EXPECT_EQ(lines.Count(), 0);
  EXPECT_EQ(Boxes(), std::vector<String>{u"创建进程失败！"});
}

TEST_F(CaptureTest, TheWindowKeepsHandlingMessagesWhileTheScriptRuns) {
  int handled = 0;
  const pantil::HWND window = pantil::Application->RegisterWindow([&handled](pantil::TMessage&) { ++handled; });
  pantil::Application->PostMessage(window, pantil::WM_USER, 0, 0);
  ScriptOutput("sleep 0.2\n");
  // The message was posted before the run and the test itself handles none, so the count can come
  // only from the wait for the script.
  EXPECT_EQ(handled, 1);
  pantil::Application->UnregisterWindow(window);
}

// Each run writes its script into a folder of its own, private to the user,
// and leaves nothing behind; a long temporary folder is no obstacle.
TEST_F(CaptureTest, TheScriptLivesInAPrivateFolderOfItsOwnForOneRun) {
  ::testing::ScopedTempDir base;
  // The folder has to exist beforehand, as mkdtemp makes just the last part of the path.
  const std::string longTmp = rtl::StringToUtf8(base.Path()) + std::string(150, 'd');
  std::filesystem::create_directory(longTmp);
  ::testing::ScopedEnv env;
  env.Set("TMPDIR", longTmp.c_str());
  // $0 is the script's own path, and stat prints the mode of its folder in octal.
  const std::string script = "echo \"$0\"; stat -c %a \"$(dirname \"$0\")\"\n";
  const auto first = ScriptOutput(script);
  const auto second = ScriptOutput(script);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(rtl::Pos(rtl::Utf8ToString(longTmp) + u"/langswap-", first[0]), 1);
  EXPECT_NE(first[0], second[0]);
  EXPECT_EQ(first[1], u"700");
  EXPECT_TRUE(std::filesystem::is_empty(longTmp));
}

}  // namespace
}  // namespace langswap::test
