/*
 * Checks what the host sees when a compilation fails. The first test walks a table whose rows each
 * arrange one fault and name the number and text expected; every row must give a result of 0, one
 * message, a closing progress call and a core that is freed and unloaded. The second test checks
 * how an overlong text is cut.
 */
#include <dlfcn.h>

#include <functional>

#include "platform/win/modules.h"
#include "platform/win/resources.h"
#include "restools/compiler/tests/compiletest.h"

namespace rescomp::test {

namespace {

struct TFailureCase {
  const char* Name;
  std::function<void(fakecore::TScript&, testing::ScopedEnv&)> Arrange;
  std::int32_t Number;
  const char* Text;
};

const TFailureCase kFailures[] = {
    {"core missing", [](fakecore::TScript&, testing::ScopedEnv& env) { env.Set(RESCOMP_CORE_ENV, "/nowhere/x.so"); },
     22001, "无法加载 TESSEL.DLL"},
    // A bare name would be searched for along the library path.
    {"core by bare name", [](fakecore::TScript&, testing::ScopedEnv& env) { env.Set(RESCOMP_CORE_ENV, "libc.so.6"); },
     22001, "无法加载 TESSEL.DLL"},
    {"no file hooks",
     [](fakecore::TScript&, testing::ScopedEnv& env) { env.Set(RESCOMP_CORE_ENV, RESCOMP_FAKECORE_NOHOOKS); }, 22002,
     "找不到资源编译器用于文件 I/O 的钩子函数。"},
    {"no class object", [](fakecore::TScript& core, testing::ScopedEnv&) { core.FailClassObject = true; }, 22000,
     "未知的致命错误"},
    {"no compiler", [](fakecore::TScript& core, testing::ScopedEnv&) { core.FailCreateInstance = true; }, 22000,
     "未知的致命错误"},
    {"options refused",
     [](fakecore::TScript& core, testing::ScopedEnv&) {
       // The fake core stores LastError only when the result is negative, so both have to be set.
       core.OptionsResult = -1;
       core.LastError = 20001;
     },
     20001, "不能分配内存"},
    {"preparation refused",
     [](fakecore::TScript& core, testing::ScopedEnv&) {
       // The text is expected unformatted, with its %s as it stands.
       core.PrepareResult = -1;
       core.LastError = 21001;
     },
     21001, "正在编译 %s"},
    {"compile failed", [](fakecore::TScript& core, testing::ScopedEnv&) { core.CompileError = 20005; }, 20005,
     "不能打开文件"},
    // The rest of the catalogue belongs with the core.
    {"number without a text", [](fakecore::TScript& core, testing::ScopedEnv&) { core.CompileError = 20100; }, 20100,
     ""},
};

}  // namespace

TEST_F(CompileTest, EveryFailureIsOneMessageThenTheCleanUp) {
  for (const TFailureCase& c : kFailures) {
    SCOPED_TRACE(c.Name);
    // This is a reference to the shared script, so the assignment also clears the previous row's
    // fault for the core.
    core = {};
    core.Progress = {5};
    host.Messages.clear();
    host.Progress.clear();
    host.Order.clear();
    // Declared inside the loop so that a changed core path ends with its row.
    testing::ScopedEnv scoped;
    c.Arrange(core, scoped);
    EXPECT_EQ(Compile(), 0);
    ASSERT_EQ(host.Messages.size(), 1u);
    const THostMessage& failure = host.Messages[0];
    EXPECT_EQ(failure.Severity, RC_SEVERITY_FAILURE);
    EXPECT_EQ(failure.Number, c.Number);
    EXPECT_EQ(failure.FileName, script);
    EXPECT_EQ(failure.First, 0);
    EXPECT_EQ(failure.Second, 0);
    EXPECT_EQ(failure.Text, c.Text);
    // The last progress follows the message even in rows where the core never got to report any.
    EXPECT_EQ(host.Order.back(), "progress");
    EXPECT_EQ(seen.LiveObjects, 0);
    // RTLD_NOLOAD loads nothing and answers a handle only for a library still in memory, so null
    // proves that the core was unloaded.
    EXPECT_EQ(::dlopen(RESCOMP_FAKECORE, RTLD_NOW | RTLD_NOLOAD), nullptr);
  }
}

TEST_F(CompileTest, FailureTextsAreCutAt255BytesBetweenCharacters) {
  ASSERT_EQ(Compile(), 1);  // the bridge's module and its table exist from the first use
  const win::HMODULE module = win::GetModuleHandle(u"rescomp.so");
  // 100 characters of 3 bytes make 300. The limit of 255 holds exactly 85 of them, so the cut
  // falls between two characters.
  win::RegisterStringTable(module, {{20100, rtl::String(100, u'中')}});
  core.CompileError = 20100;
  EXPECT_EQ(Compile(), 0);
  ASSERT_EQ(host.Messages.size(), 1u);
  std::string expected;
  for (int i = 0; i < 85; ++i) expected += "中";
  EXPECT_EQ(host.Messages[0].Text, expected);
}

}  // namespace rescomp::test
