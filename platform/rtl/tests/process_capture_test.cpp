#include "platform/rtl/process_capture.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "platform/rtl/atomicfile.h"
#include "testing/tempdir.h"

namespace rtl {
namespace {

TCaptureResult Shell(const char16_t* script, const std::function<void()>& idle = {}) {
  return CaptureProcess({u"/bin/sh", u"-c", script}, idle);
}

TEST(CaptureProcessTest, OutputAndErrorInOnePipeWithTheExitStatus) {
  const struct {
    const char16_t* Script;
    int ExitCode;
    std::string Output;
  } cases[] = {
      {u"printf a; printf b >&2; printf c", 0, "abc"},
      {u"printf '\\322\\321'; exit 7", 7, "\xD2\xD1"},
      {u"kill -9 $$", 128 + 9, ""},
  };
  for (const auto& c : cases) {
    const TCaptureResult result = Shell(c.Script);
    EXPECT_EQ(result.Status, TCaptureStatus::csDone);
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.Output, c.Output);
  }
}

TEST(CaptureProcessTest, AProgramThatCannotStartIsTold) {
  EXPECT_EQ(CaptureProcess({u"/nonexistent/program"}, {}).Status, TCaptureStatus::csStartFailed);
  EXPECT_EQ(CaptureProcess({}, {}).Status, TCaptureStatus::csStartFailed);
}

TEST(CaptureProcessTest, IdleRunsWhileWaiting) {
  for (const char16_t* script : {u"sleep 0.3", u"exec >/dev/null 2>&1; sleep 0.3"}) {
    int idle = 0;
    const TCaptureResult result = Shell(script, [&idle] { ++idle; });
    EXPECT_GE(idle, 3) << "also after the program closed its output";
    EXPECT_EQ(result.ExitCode, 0);
  }
}

// A program left running in the background keeps the pipe open; the capture
// ends with the program it started all the same: the background child (its
// number told through a file) is still running when the capture has ended.
TEST(CaptureProcessTest, EndsWithTheProgramNotWithItsBackgroundChildren) {
  const testing::ScopedTempDir folder;
  const String pidFile = folder.File(u"child");
  const TCaptureResult result = Shell((u"sleep 60 & echo $! > '" + pidFile + u"'; printf done").c_str());
  EXPECT_EQ(result.Output, "done");
  const pid_t child = std::atoi(ReadFileBytes(pidFile).c_str());
  ASSERT_GT(child, 0);
  EXPECT_EQ(kill(child, 0), 0) << "the capture waited for the background child";
  kill(child, SIGKILL);
}

}  // namespace
}  // namespace rtl
