/*
 * Compiles a small script through the bridge with a fake core and checks whose file functions do
 * the work: the host's when its table has them, the C library's otherwise. Compile() runs one
 * whole compilation, after which the tests compare what the core noted in seen, what the host
 * logged in FileCalls and what stands on disk. Two tests call RcInitialize again first, because
 * the choice of file functions depends on the table given there.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "restools/compiler/tests/compiletest.h"

namespace rescomp::test {

namespace {

// Compares the hooks slot by slot, so a slot added to TRcIOHooks goes unchecked until it is added
// here too.
bool SameHooks(const TRcIOHooks& a, const TRcIOHooks& b) {
  return a.Read == b.Read && a.Write == b.Write && a.Seek == b.Seek && a.OpenRead == b.OpenRead &&
         a.OpenStandard == b.OpenStandard && a.CreateStandard == b.CreateStandard && a.Close == b.Close;
}

}  // namespace

TEST_F(CompileTest, TheCoreWorksThroughTheBridgesHooksAndTheHostsFiles) {
  ASSERT_EQ(Compile(), 1);
  // The whole list is compared, so an extra, missing or reordered call fails the test.
  EXPECT_EQ(seen.Calls, (std::vector<std::string>{"GetIOHooks", "SetIOHooks", "DllGetClassObject", "CreateInstance",
                                                  "SetCallback", "SetOptions", "Prepare", "Compile", "Release"}));
  EXPECT_TRUE(SameHooks(seen.Hooks, bridge.Exports));
  EXPECT_EQ(seen.PrepareArguments[0], 0);
  EXPECT_EQ(seen.PrepareArguments[1], 0);
  EXPECT_EQ(ReadFile(output), "RES:1 RCDATA { 42 }\n");
  EXPECT_EQ(seen.OutputReadBack, "RES:1 RCDATA { 42 }\n");
  // Both opens go to the host's one open function.
  EXPECT_EQ(std::count(host.FileCalls.begin(), host.FileCalls.end(), "Open " + script), 1);
  // The output is opened once after its creation, to read it back for OutputReadBack.
  EXPECT_EQ(std::count(host.FileCalls.begin(), host.FileCalls.end(), "Open " + output), 1);
  EXPECT_EQ(std::count(host.FileCalls.begin(), host.FileCalls.end(), "Create " + output), 1);
  for (const char* call : {"Seek", "Read", "Write"})
    EXPECT_NE(std::find(host.FileCalls.begin(), host.FileCalls.end(), call), host.FileCalls.end()) << call;
  // One close for each handle: the script, the created output and the output opened again. A count
  // of 2 would mean a leaked handle.
  EXPECT_EQ(std::count(host.FileCalls.begin(), host.FileCalls.end(), "Close"), 3);
  // Everything the core made is freed, and the core is unloaded.
  EXPECT_EQ(seen.LiveObjects, 0);
  // RTLD_NOLOAD loads nothing and gives a handle just for a library still in the process, so null
  // proves the unload.
  EXPECT_EQ(::dlopen(RESCOMP_FAKECORE, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(CompileTest, TheCallbackAnswersItsQueriesAndConstants) {
  ASSERT_EQ(Compile(), 1);
  EXPECT_EQ(seen.QueryCallback, RC_S_OK);
  EXPECT_EQ(seen.QueryUnknown, RC_S_OK);
  EXPECT_TRUE(seen.QueriesAnswerSelf);
  EXPECT_EQ(seen.QueryOther, RC_E_NOINTERFACE);
  EXPECT_TRUE(seen.OtherQueryCleared);
  EXPECT_EQ(seen.ConstantAnswers, (std::vector<TRcResult>(5, RC_S_OK)));
  EXPECT_EQ(seen.StoredFlag, 1);
}

TEST_F(CompileTest, WithoutTheHostsFileFunctionsTheCoreUsesTheCLibrary) {
  TRcHostTable messagesOnly{};
  // The file slots stay null from the initializer, and that is what sends the core to the C
  // library.
  messagesOnly.Message = host.Table.Message;
  messagesOnly.Progress = host.Table.Progress;
  bridge.RcInitialize(&messagesOnly);
  ASSERT_EQ(Compile(), 1);
  EXPECT_TRUE(host.FileCalls.empty());
  EXPECT_EQ(ReadFile(output), "RES:1 RCDATA { 42 }\n");
  EXPECT_EQ(seen.OutputReadBack, "RES:1 RCDATA { 42 }\n");
  // The script was opened with the run time's delete-on-close bit: it stays.
  EXPECT_EQ(ReadFile(script), "1 RCDATA { 42 }\n");
}

TEST_F(CompileTest, TheCLibraryOpensNeverDeleteAndCreateOrdinaryFiles) {
  bridge.RcInitialize(nullptr);
  // The mode check below depends on the umask: under 077 the file would get 0600, not 0644. The
  // old mask is put back before the first ASSERT, which could leave the test early.
  const mode_t umaskBefore = ::umask(022);
  const std::int32_t created = bridge.Exports.CreateStandard(output.c_str());
  ::umask(umaskBefore);
  ASSERT_GE(created, 0);
  EXPECT_EQ(bridge.Exports.Write(created, "abc", 3), 3);
  EXPECT_EQ(bridge.Exports.Close(created), 0);
  struct stat status {};
  ASSERT_EQ(::stat(output.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);

  const std::int32_t input = bridge.Exports.OpenRead(output.c_str());
  ASSERT_GE(input, 0);
  EXPECT_EQ(bridge.Exports.Write(input, "x", 1), -1);  // read-only
  char buffer[4] = {};
  // The file holds "abc", so from offset 1 two bytes remain and a read of 4 answers 2.
  EXPECT_EQ(bridge.Exports.Seek(input, 1, 0), 1);
  EXPECT_EQ(bridge.Exports.Read(input, buffer, 4), 2);
  EXPECT_EQ(bridge.Exports.Close(input), 0);
  EXPECT_TRUE(std::filesystem::exists(output));

  const std::int32_t standard = bridge.Exports.OpenStandard(output.c_str());
  ASSERT_GE(standard, 0);
  // The write starts at offset 0 and replaces one byte. "zbc" then shows that OpenStandard keeps
  // the old content, where a truncating open would leave "z".
  EXPECT_EQ(bridge.Exports.Write(standard, "z", 1), 1);  // read-write
  EXPECT_EQ(bridge.Exports.Close(standard), 0);
  EXPECT_EQ(ReadFile(output), "zbc");
}

TEST_F(CompileTest, TheCoreIsFoundBesideTheBridgeUnlessConfigured) {
  env.Set(RESCOMP_CORE_ENV, nullptr);
  std::filesystem::copy_file(RESCOMP_FAKECORE, bridge.Folder() + RESCOMP_CORE_FILE);
  EXPECT_EQ(Compile(), 1);
  EXPECT_EQ(ReadFile(output), "RES:1 RCDATA { 42 }\n");
}

}  // namespace rescomp::test
