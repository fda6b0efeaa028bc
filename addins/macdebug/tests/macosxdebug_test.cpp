// The macOS debugger over a fake debugger kernel: its answers to the host,
// its registration, the signal decisions, the exception events and thread
// naming.
#include "addins/macdebug/macosxdebug.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/hostevents.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/sysutils.h"
#include "testing/answerer.h"

namespace macosxdebug {
namespace {

using hostkit::TDbkXEvEvent;

// Plays back the event that Occurs stores in it, or throws once fail is set, so a test can have a
// kernel that reports and one that breaks.
class FakeBreakpoint : public hostkit::IDbkXEvBreakpoint {
 public:
  TDbkXEvEvent ReadEvent(hostkit::TNativeThread*) override {
    if (fail) throw rtl::Exception(u"kernel lost");
    return event;
  }
  TDbkXEvEvent event;
  bool fail = false;
};

// Counts a class name starting with E as derived from Exception, which covers the names the tests
// raise; other pairs give 0.
class FakeInspector : public hostkit::IDbkObjectInspector {
 public:
  Integer DerivesFrom(const std::string& ClassName, const std::string& BaseName) override {
    return BaseName == "Exception" && ClassName.starts_with("E") ? 2 : 0;
  }
};

class FakeThread : public hostkit::IDbkThread {
 public:
  hostkit::IDbkObjectInspector* ObjectInspector() override { return &inspector; }
  FakeInspector inspector;
};

// Stands in for the debugged process: it hands out one shared breakpoint, keeps the callback and
// the requests for the tests to inspect, and answers memory reads from two fixed addresses.
class FakeKernel : public hostkit::IDbkProcess {
 public:
  std::shared_ptr<hostkit::IDbkXEvBreakpoint> CreateXEvBreakpoint(hostkit::TDbkCallback* Callback) override {
    callback = Callback;
    return breakpoint;
  }
  void RemoveXEvBreakpoint(const std::shared_ptr<hostkit::IDbkXEvBreakpoint>& Breakpoint) override {
    // True only if the process gives back the very breakpoint it was handed.
    removed = Breakpoint == breakpoint;
  }
  void Request(const std::array<std::int32_t, 5>& Fields) override { requests.push_back(Fields); }
  // Raise puts the exception object at 0x1000. Four bytes on, at 0x1004, lies the pointer 0x2000,
  // and ReadString finds the message there, so both addresses must agree with the event built in
  // Raise.
  std::uint32_t ReadUInt32(TDbkAddress Address) override { return Address == 0x1004 ? 0x2000 : 0; }
  String ReadString(TDbkAddress Address) override { return Address == 0x2000 ? message : String(); }
  std::array<std::uint64_t, 2> ThreadOsInfo(std::uint32_t) override {
    // Counted so that ThreadStateQueries can tell a kept answer from a second read.
    ++osInfoReads;
    return {11, 22};
  }

  std::shared_ptr<FakeBreakpoint> breakpoint = std::make_shared<FakeBreakpoint>();
  hostkit::TDbkCallback* callback = nullptr;
  bool removed = false;
  std::vector<std::array<std::int32_t, 5>> requests;
  String message;
  Integer osInfoReads = 0;
};

class MacOSXDebugTest : public ::testing::Test {
 protected:
  // Occurs relies on the callback from XEvBkPt() and on a thread with id 100, so both must be in
  // place before a test body runs.
  void SetUp() override {
    options().AddDefaultExceptions(sOSXMachExceptions, sOSXMachExceptionsDisplayName, DefaultSignals());
    process_ = debugger_.DoGetProcessClass(&kernel_);
    process().SetupExceptionOptions();
    raising_ = dynamic_cast<TMacOSXThread*>(&process().AddThread(100, &kernelThread_));
  }
  void TearDown() override {
    process().ReleaseCallback();
    // The options are shared by the whole program. A handler left in them would outlive the test
    // locals it captures by reference and be called by the next test.
    options() = hostkit::TDebuggerOptions();
  }

  static hostkit::TDebuggerOptions& options() { return hostkit::DebuggerOptions(); }
  TMacOSXProcess& process() { return static_cast<TMacOSXProcess&>(*process_); }

  // The kernel reports Event in the raising thread; the callback's answer.
  Integer Occurs(TDbkXEvEvent Event) {
    // Overrides the thread id of each event, so the brace lists in the tests can leave it out.
    Event.OsThreadId = 100;
    kernel_.breakpoint->event = Event;
    // Stays -1 if whenOccurs does not assign an answer.
    Integer stop = -1;
    process().XEvBkPt()->whenOccurs(Event.ExceptionAddr, raising_, stop);
    return stop;
  }
  // An exception event of the kind given whose object carries Message.
  Integer Raise(Integer Kind, const std::string& Name, const String& Message, Integer NotificationType = 2) {
    // The message has to be in the fake memory first, because the callback reads it while Occurs
    // runs.
    kernel_.message = Message;
    return Occurs({Kind, NotificationType, 0x500, 0x1000, 0, Name});
  }

  testing::ApplicationScope app_;
  TMacOSXDebugger debugger_;
  FakeKernel kernel_;
  FakeThread kernelThread_;
  // Declared after the kernel and its thread, hence destroyed before them, while the pointers it
  // was given still hold.
  std::unique_ptr<hostkit::TNativeProcess> process_;
  TMacOSXThread* raising_ = nullptr;
};

TEST_F(MacOSXDebugTest, AnswersTheHostsQuestions) {
  EXPECT_EQ(debugger_.DoGetDebuggerName(), u"OndrelleOSXDebugger");
  EXPECT_EQ(debugger_.DoGetCommandLineSwitch(), u"ondmacosx");
  EXPECT_EQ(debugger_.DoGetDebugAs(), 4);
  EXPECT_FALSE(debugger_.DoGetCanLaunchOnWindows());
  EXPECT_EQ(debugger_.DoGetSupportedProcessTypes().Bits(), 64);
  EXPECT_EQ(debugger_.DoGetDefaultLauncher(), u"/usr/X11/bin/xterm -e \"%debuggee%\"");
  EXPECT_EQ(debugger_.DoGetOsExceptionTypeDisplayName(), u"OSX 马赫例外和信号");

  const auto attach = debugger_.DoGetSupportedAttachCommands();
  EXPECT_FALSE(attach.Contains(0));
  EXPECT_TRUE(attach.Contains(1));
  const auto load = debugger_.DoGetSupportedLoadProcessCommands();
  for (Integer command : {0, 1, 2, 3, 4, 13}) EXPECT_FALSE(load.Contains(command)) << command;
  for (Integer command : {5, 9, 12, 14}) EXPECT_TRUE(load.Contains(command)) << command;

  EXPECT_EQ(dynamic_cast<TMacOSXThread*>(raising_)->OsThreadId(), 100u);
}

TEST_F(MacOSXDebugTest, AddModuleFilterMatchesWithAnAsciiAsterisk) {
  const String filter = debugger_.DoGetAddModuleFilter();
  const Integer bar = rtl::Pos(u"|", filter);
  // Positions count from 1. The label has 21 characters and the bar is the 22nd, so bar - 1 copies
  // the label and bar + 1 starts the pattern.
  EXPECT_EQ(rtl::Copy(filter, 1, bar - 1), u"Mac OS X 模块 (*.dylib)");
  EXPECT_EQ(rtl::Copy(filter, bar + 1, filter.size()), u"*.dylib");
}

TEST_F(MacOSXDebugTest, DefaultSignalsCoverOneToThirtyOne) {
  const auto signals = DefaultSignals();
  ASSERT_EQ(signals.size(), 31u);
  // Each range holds one signal, at the index one below its number: signals[4] is signal 5,
  // SIGTRAP, and signals[10] is signal 11, SIGSEGV.
  for (std::size_t i = 0; i < signals.size(); ++i) {
    EXPECT_EQ(signals[i].Low, static_cast<Integer>(i) + 1);
    EXPECT_EQ(signals[i].High, signals[i].Low);
    EXPECT_EQ(signals[i].KernelHandles, signals[i].Name == u"SIGTRAP");
    EXPECT_EQ(signals[i].Confirmation.empty(), signals[i].Name != u"SIGTRAP");
  }
  EXPECT_EQ(signals[4].Confirmation, u"调试器使用信号%s处理硬编码断点（int 3 说明）。确实要更改它吗？");
  EXPECT_EQ(signals[10].Description, u"分割故障 （SIGSEGV)");
}

TEST_F(MacOSXDebugTest, SignalsStopByTheirEntry) {
  struct Case {
    Integer signal;
    bool stop;
    const char16_t* exceptionClass;
  };
  // Signals 0 and 32 lie just outside the table of 1 to 31, so they find no entry: no stop and an
  // empty class.
  const Case cases[] = {
      {1, true, u"SIGHUP"},    {11, true, u"SIGSEGV"}, {16, false, u"SIGURG"},   {19, false, u"SIGCONT"},
      {20, false, u"SIGCHLD"}, {23, false, u"SIGIO"},  {28, false, u"SIGWINCH"}, {29, false, u"SIGINFO"},
      {31, true, u"SIGUSR2"},  {0, false, u""},        {32, false, u""},
  };
  for (const Case& c : cases) {
    // A new thread for each signal, 211 for signal 11, keeps the stop flag and class of one case
    // from showing up in the next.
    TMacOSXThread& thread =
        dynamic_cast<TMacOSXThread&>(process().AddThread(static_cast<std::uint32_t>(200 + c.signal)));
    bool stop = false;
    thread.DoCheckSignal(c.signal, stop);
    EXPECT_EQ(stop, c.stop) << c.signal;
    EXPECT_EQ(thread.StopFlag(), c.stop) << c.signal;
    EXPECT_EQ(thread.ExceptionClass(), c.exceptionClass) << c.signal;
    if (*c.exceptionClass) {
      // The class carries the signal's name and the exception name its number as text, "11" for
      // SIGSEGV.
      EXPECT_EQ(thread.DoGetExceptionName(), rtl::IntToStr(c.signal));
    }
  }
  // Signal 5 is left out of the cases, since it is the one that sends the kernel a request.
  EXPECT_TRUE(kernel_.requests.empty());
}

TEST_F(MacOSXDebugTest, TrapIsHandedToTheKernelAndDetachingStopsNothing) {
  bool stop = false;
  raising_->DoCheckSignal(5, stop);
  EXPECT_TRUE(stop);
  ASSERT_EQ(kernel_.requests.size(), 1u);
  EXPECT_EQ(kernel_.requests[0], (std::array<std::int32_t, 5>{20, 7, -1, 0, 0}));

  process().SetDetaching(true);
  // The trap above left both flags set; they are cleared so that a stop seen below could only come
  // from signal 11, which stops when the process is not detaching.
  stop = false;
  raising_->SetStopFlag(false);
  raising_->DoCheckSignal(11, stop);
  EXPECT_FALSE(stop);
  EXPECT_FALSE(raising_->StopFlag());

  // Detaching is still on here as well, and the count stays at the one request made before.
  options().EvaluatingExpression = true;
  raising_->DoCheckSignal(5, stop);
  EXPECT_EQ(kernel_.requests.size(), 1u);
}

TEST_F(MacOSXDebugTest, ExceptionEventsSetBreakpointsAtSourceLines) {
  // Only 0x500 has a source line. 0x600 is reported twice but listed once, the second time with
  // StopOnEveryException on; 0x700 is left out because an exception is pending.
  options().HasSourceLine = [](TDbkAddress Address) { return Address == 0x500; };
  EXPECT_EQ(Occurs({1, 2, 0x500, 0, 0, "EFoo"}), hostkit::dbkNoStop);
  EXPECT_EQ(Occurs({5, 2, 0x600, 0, 0, "EFoo"}), hostkit::dbkNoStop);
  options().StopOnEveryException = true;
  EXPECT_EQ(Occurs({2, 1, 0x600, 0, 0, "EFoo"}), hostkit::dbkNoStop);
  process().SetExceptionPending(true);
  Occurs({2, 1, 0x700, 0, 0, "EFoo"});
  process().SetExceptionPending(false);
  Occurs({2, 3, 0x800, 0, 0, "EFoo"});  // a notification type that is not handled
  EXPECT_EQ(raising_->ExceptionBreakpoints(), (std::vector<TDbkAddress>{0x500, 0x600}));
}

TEST_F(MacOSXDebugTest, RaisedExceptionsAskTheOptions) {
  std::vector<bool> flags;
  bool answer = true;
  // The handler reads answer at each call, so the test changes the verdict between events. Flag
  // follows the notification type: false for type 1, true for type 2.
  options().OnShouldStop = [&](const String& Name, hostkit::TNativeThread* Thread, bool Flag) {
    EXPECT_EQ(Name, u"EAccessViolation");
    EXPECT_EQ(Thread, raising_);
    flags.push_back(Flag);
    return answer;
  };
  EXPECT_EQ(Raise(3, "EAccessViolation", u"boom", 1), hostkit::dbkStop);
  EXPECT_EQ(raising_->DoGetExceptionMessage(), u"boom");
  // The event's address is given in this state; otherwise the native procedure address is, as
  // ThreadStateQueries shows.
  process().SetState(hostkit::psException);
  EXPECT_EQ(raising_->DoGetExceptionAddress(), 0x500u);

  answer = false;
  EXPECT_EQ(Raise(3, "EAccessViolation", u"boom"), hostkit::dbkNoStop);
  // An exception that the options let pass stays pending.
  EXPECT_TRUE(process().ExceptionPending());
  EXPECT_EQ(flags, (std::vector<bool>{false, true}));

  // Without the exception-stop option only kind 7 asks.
  process().SetExceptionStop(false);
  EXPECT_EQ(Raise(3, "EAccessViolation", u"boom"), hostkit::dbkNoStop);
  EXPECT_FALSE(process().ExceptionPending());
  answer = true;
  EXPECT_EQ(Raise(7, "EAccessViolation", u"boom"), hostkit::dbkStop);
  EXPECT_EQ(flags.size(), 3u);

  // Kind 7 would stop here, since answer is true, but during an evaluation the options are not
  // even asked: flags keeps its 3 entries.
  options().EvaluatingExpression = true;
  EXPECT_EQ(Raise(7, "EAccessViolation", u"boom"), hostkit::dbkNoStop);
  EXPECT_EQ(flags.size(), 3u);
}

TEST_F(MacOSXDebugTest, AKernelFailureStopsAfterTheExceptionIsShown) {
  kernel_.breakpoint->fail = true;
  // Must exist before the event, as the failure is shown in a modal dialog inside whenOccurs and
  // waits for an answer.
  testing::ModalAnswerer answerer(std::vector<pantil::TModalResult>{pantil::mrOk});
  EXPECT_EQ(Occurs({3, 2, 0, 0, 0, "EFoo"}), hostkit::dbkStop);
  ASSERT_EQ(answerer.Questions().size(), 1u);
  EXPECT_NE(answerer.Questions()[0].find(u"kernel lost"), String::npos);
}

TEST_F(MacOSXDebugTest, NamingMessagesNameThreadsWithoutStopping) {
  bool asked = false;
  // Also answers stop, so a naming message that reached the options would show in the result as
  // well as in asked.
  options().OnShouldStop = [&](const String&, hostkit::TNativeThread*, bool) { return asked = true; };
  hostkit::TNativeThread& other = process().AddThread(300);

  // Both -1 and main mean the raising thread.
  EXPECT_EQ(Raise(3, "EThreadNameException", u"Type=$1000,Flags=0,ThreadID=-1,Name=Main"), hostkit::dbkNoStop);
  EXPECT_EQ(raising_->Name(), u"Main");
  EXPECT_TRUE(process().ExceptionPending());
  Raise(3, "EThreadNameException", u"Type=$1000,Flags=0,ThreadID=main,Name=Self");
  EXPECT_EQ(raising_->Name(), u"Self");
  Raise(3, "EThreadNameException", u"Type=$1000,Flags=0,ThreadID=300,Name=Worker one");
  EXPECT_EQ(other.Name(), u"Worker one");
  // No thread 400 exists yet; the name is kept and given to it when AddThread creates it.
  Raise(3, "EThreadNameException", u"Type=$1000,Flags=0,ThreadID=400,Name=Later");
  EXPECT_EQ(process().AddThread(400).Name(), u"Later");
  // Ids above the signed range are threads of their own; all bits set is -1.
  hostkit::TNativeThread& high = process().AddThread(3000000000u);
  // Read as a signed 32-bit number this id would be -1294967296, and the name would miss its
  // thread.
  Raise(3, "EThreadNameException", u"Type=$1000,Flags=0,ThreadID=3000000000,Name=High");
  EXPECT_EQ(high.Name(), u"High");
  EXPECT_EQ(raising_->Name(), u"Self");
  Raise(3, "EThreadNameException", u"Type=$1000,Flags=0,ThreadID=4294967295,Name=All bits");
  EXPECT_EQ(raising_->Name(), u"All bits");
  EXPECT_FALSE(asked);

  for (const char16_t* malformed :
       {u"Type=$1000,Flags=0,ThreadID=300,Name=A,Extra=1", u"Type=$1000,Flags=1,ThreadID=300,Name=A",
        u"Type=$1000,Flags=0,ThreadID=300,Name="}) {
    // Cleared each round, so every malformed message must reach the options by itself. An extra
    // field, nonzero flags or an empty name makes it an ordinary exception that renames nothing.
    asked = false;
    EXPECT_EQ(Raise(3, "EThreadNameException", malformed), hostkit::dbkStop) << rtl::StringToUtf8(malformed);
    EXPECT_TRUE(asked);
    EXPECT_EQ(other.Name(), u"Worker one");
  }
}

TEST_F(MacOSXDebugTest, ThreadStateQueries) {
  EXPECT_EQ(raising_->DoGetOsInfo(false), 11u);
  EXPECT_EQ(raising_->DoGetOsInfo(true), 22u);
  // One read brings both values; the second query uses the kept pair.
  EXPECT_EQ(kernel_.osInfoReads, 1);

  process().SetNativeProcAddress(0x42);
  EXPECT_EQ(raising_->DoGetExceptionAddress(), 0x42u);
  raising_->SetCurrentAddress(0x77);
  // Takes the current address as the exception address, replacing 0x42 by 0x77, and makes this the
  // process's current thread.
  raising_->DoFirstChanceStop();
  EXPECT_EQ(process().State(), hostkit::psException);
  EXPECT_EQ(process().CurrentThread(), raising_);
  EXPECT_EQ(raising_->DoGetExceptionAddress(), 0x77u);
}

TEST_F(MacOSXDebugTest, TheBreakpointLivesWithTheExceptionOptions) {
  EXPECT_EQ(kernel_.callback, process().XEvBkPt());
  auto* first = process().XEvBkPt();
  // Setting up again keeps the existing callback instead of adding a second one.
  process().SetupExceptionOptions();
  EXPECT_EQ(process().XEvBkPt(), first);
  // TearDown releases once more, so a repeated release has to be harmless.
  process().ReleaseCallback();
  EXPECT_TRUE(kernel_.removed);
  EXPECT_EQ(process().XEvBkPt(), nullptr);
}

TEST(MacOSXRegistrationTest, RegistersOnceWhenTheMainWindowExistsAndLeavesWithTheApplication) {
  testing::ApplicationScope app;
  IDERegister();
  // IDERegister only waits for the main window. The debugger appears with the first Fire, and the
  // second must not add another.
  EXPECT_EQ(hostkit::DebuggerManager().Count(), 0);
  hostkit::MainFormCreated.Fire(nullptr);
  hostkit::MainFormCreated.Fire(nullptr);
  ASSERT_EQ(hostkit::DebuggerManager().Count(), 1);
  EXPECT_EQ(hostkit::DebuggerManager().FindDebugger(u"OndrelleOSXDebugger"), ProductStartupObject()->Debugger());
  EXPECT_EQ(hostkit::DebuggerOptions().ExceptionRanges(u"OSXMachExceptions").size(), 31u);
  EXPECT_EQ(hostkit::DebuggerOptions().DisplayName(u"OSXMachExceptions"), u"OSX 马赫例外和信号");

  Finalize();
  EXPECT_EQ(ProductStartupObject(), nullptr);
  EXPECT_EQ(hostkit::DebuggerManager().Count(), 0);
  EXPECT_EQ(hostkit::MainFormCreated.Count(), 0);
  // This test has no fixture to reset the shared options, so it does so itself.
  hostkit::DebuggerOptions() = hostkit::TDebuggerOptions();
}

}  // namespace
}  // namespace macosxdebug
