/*
 * Checks what reaches the host while the core works: messages with their severity, and progress
 * thinned out by time. The tests script the fake core through core, move time through clock and
 * read the results from host and seen. Several compile more than once in one test, because the
 * progress total carries over between compilations.
 */
#include "restools/compiler/tests/compiletest.h"

namespace rescomp::test {

TEST_F(CompileTest, CoreMessagesReachTheHostWithTheirSeverity) {
  core.Messages = {{0, "app.rc", 3, 4, 21001, "note"}, {1, "inc.h", 7, 0, 20005, "wrong"}};
  // An error message alone does not fail the compilation; the answer is the core's own outcome.
  ASSERT_EQ(Compile(), 1);
  ASSERT_EQ(host.Messages.size(), 2u);
  const THostMessage& note = host.Messages[0];
  EXPECT_EQ(note.Severity, RC_SEVERITY_MESSAGE);
  EXPECT_EQ(note.Number, 21001);
  EXPECT_EQ(note.FileName, "app.rc");
  EXPECT_EQ(note.First, 3);
  EXPECT_EQ(note.Second, 4);
  EXPECT_EQ(note.Zero, 0);
  EXPECT_EQ(note.Text, "note");
  EXPECT_EQ(host.Messages[1].Severity, RC_SEVERITY_ERROR);
  EXPECT_EQ(host.Messages[1].FileName, "inc.h");
}

TEST_F(CompileTest, ProgressIsShownOnceASecondThenFinallyWithARunningTotal) {
  clock.Step = 400;  // each progress call reads the clock once
  core.Progress = {10, 20, 30, 40, 50};
  ASSERT_EQ(Compile(), 1);
  // Read at 0, 400, 800, 1200 and 1600 ms: shown at 0 and 1200, then the last.
  ASSERT_EQ(host.Progress.size(), 3u);
  EXPECT_EQ(host.Progress[0].One, 1);
  EXPECT_EQ(host.Progress[0].FileName, script);
  EXPECT_EQ(host.Progress[0].Current, 10);
  EXPECT_EQ(host.Progress[0].Total, 10);
  EXPECT_EQ(host.Progress[1].Current, 40);
  EXPECT_EQ(host.Progress[2].Current, 50);
  EXPECT_EQ(host.Progress[2].Total, 50);
  EXPECT_EQ(seen.StopFlags, (std::vector<std::int32_t>(5, 0)));

  // The next compilation counts on from the first one's last progress.
  host.Progress.clear();
  // Puts more than a second between the runs, so the next progress call is due even if the time
  // last shown carries over.
  clock.Advance(5000);
  core.Progress = {7};
  ASSERT_EQ(Compile(), 1);
  ASSERT_EQ(host.Progress.size(), 2u);
  EXPECT_EQ(host.Progress[0].Current, 7);
  // The first run ended at 50, so 50 + 7 = 57.
  EXPECT_EQ(host.Progress[0].Total, 57);
  EXPECT_EQ(host.Progress[1].Total, 57);
}

TEST_F(CompileTest, TheHostStopsTheCoreThroughProgress) {
  clock.Step = 1000;
  // Counted from 0, this stops at the second call. The core gets flag 1 for it and never sends 3
  // or 4, and the closing report repeats 2 as the third entry.
  host.StopAt = 1;
  core.Progress = {1, 2, 3, 4};
  EXPECT_EQ(Compile(), 1);  // the core's own outcome
  EXPECT_EQ(seen.StopFlags, (std::vector<std::int32_t>{0, 1}));
  ASSERT_EQ(host.Progress.size(), 3u);
  EXPECT_EQ(host.Progress.back().Current, 2);
}

TEST_F(CompileTest, ReportZeroSilencesEverythingAlsoOnFailure) {
  // Every progress call is due by the clock, so silence can come from the zero argument alone.
  clock.Step = 2000;
  core.Messages = {{1, "app.rc", 1, 1, 20005, "wrong"}};
  core.Progress = {1, 2};
  EXPECT_EQ(Compile("", 0), 1);
  core.CompileError = 20001;
  EXPECT_EQ(Compile("", 0), 0);
  env.Set(RESCOMP_CORE_ENV, "/nowhere/tessel.so");
  EXPECT_EQ(Compile("", 0), 0);
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_TRUE(host.Progress.empty());
  // The progress still counts.
  env.Set(RESCOMP_CORE_ENV, RESCOMP_FAKECORE);
  core = {};
  ASSERT_EQ(Compile(), 1);
  ASSERT_EQ(host.Progress.size(), 1u);
  // Two silent runs each ended at 2 and the run without a core added nothing: 2 + 2 = 4.
  EXPECT_EQ(host.Progress[0].Total, 4);
}

}  // namespace rescomp::test
