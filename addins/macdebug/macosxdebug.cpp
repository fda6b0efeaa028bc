/*
 * Connects the host's native debugger to programs on a Mac and decides which exceptions and
 * signals stop them. TProductStartup registers a TMacOSXDebugger, which creates the process
 * objects, and these create the threads. Language exceptions arrive through the breakpoint object
 * that each process sets up in SetupExceptionOptions; signals arrive at the thread's
 * DoCheckSignal. Both paths store name, object and stop flag in the thread, where the
 * DoGetException methods read them. A process has to release its callback while the kernel can
 * still reach it.
 */
#include "addins/macdebug/macosxdebug.h"

#include <utility>

#include "platform/hostkit/core/hostevents.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace macosxdebug {

namespace {

TProductStartup* GProductStartup = nullptr;

// The kernel request that makes it handle the signal itself.
constexpr std::array<std::int32_t, 5> kHandleSignalRequest = {20, 7, -1, 0, 0};

// HandleEvent tests both the NotificationType and the Kind of an event with this set. The kinds 3
// and 7, which it handles separately, must stay out of it.
bool IsExceptionKind(Integer Kind) {
  return Kind == 1 || Kind == 2 || Kind == 5;
}

}  // namespace

// The kernel gets this object as its callback, so the object must stay alive until ReleaseCallback
// has removed the breakpoint. The kernel may answer with no breakpoint.
TMacOSXDbkXEvBreakpoint::TMacOSXDbkXEvBreakpoint(TMacOSXProcess& Process) : FProcess(Process) {
  FDbkXEvBkPt = FProcess.Kernel()->CreateXEvBreakpoint(this);
}

void TMacOSXDbkXEvBreakpoint::ReleaseCallback() {
  if (FDbkXEvBkPt) FProcess.Kernel()->RemoveXEvBreakpoint(FDbkXEvBkPt);
  // Clearing the pointer keeps a second call from removing the same breakpoint twice.
  FDbkXEvBkPt = nullptr;
  TDbkCallback::ReleaseCallback();
}

// The default answer is to run on, and events raised while an expression is being evaluated are
// ignored. If handling an event fails, the error goes to the application's handler and the program
// stops rather than running past an event that was not understood.
void TMacOSXDbkXEvBreakpoint::whenOccurs(TDbkAddress, hostkit::TNativeThread* Thread, Integer& ShouldStop) {
  ShouldStop = hostkit::dbkNoStop;
  if (hostkit::DebuggerOptions().EvaluatingExpression) return;
  try {
    HandleEvent(FDbkXEvBkPt->ReadEvent(Thread), ShouldStop);
  } catch (...) {
    pantil::Application->HandleException(this);
    ShouldStop = hostkit::dbkStop;
  }
}

// Events of kind 1, 2 or 5 at most set a breakpoint at the exception address; kinds 3 and 7 record
// the exception and decide whether to stop. An exception that is passed over leaves the pending
// mark set, which keeps the first group from setting breakpoints until the next event of kind 3 or
// 7 clears it.
void TMacOSXDbkXEvBreakpoint::HandleEvent(const hostkit::TDbkXEvEvent& Event, Integer& ShouldStop) {
  if (!IsExceptionKind(Event.NotificationType)) return;
  auto* thread = dynamic_cast<TMacOSXThread*>(FProcess.FindThread(Event.OsThreadId));
  if (!thread) return;
  hostkit::TDebuggerOptions& options = hostkit::DebuggerOptions();
  if (IsExceptionKind(Event.Kind)) {
    const bool stopAtSource =
        options.StopOnEveryException || (options.HasSourceLine && options.HasSourceLine(Event.ExceptionAddr));
    if (FProcess.ExceptionStop() && !FProcess.Detaching() && !FProcess.ExceptionPending() && stopAtSource)
      thread->SetExceptionBreakpoint(Event.ExceptionAddr);
    return;
  }
  if (Event.Kind != 3 && Event.Kind != 7) return;
  FProcess.SetExceptionPending(false);
  // The thread must hold the new exception before the naming check and the stop decision, since
  // both read it from there.
  thread->SetException(Event);
  if (thread->FExceptionName == sThreadNameException && thread->HandleThreadNaming()) {
    FProcess.SetExceptionPending(true);
    return;
  }
  // Kind 7 is put to the user's options even when stopping on exceptions is off or the process is
  // detaching; kind 3 is not.
  if (Event.Kind == 7 || (FProcess.ExceptionStop() && !FProcess.Detaching())) {
    if (options.ShouldStopOnException(thread->FExceptionName, thread, Event.NotificationType != 1))
      ShouldStop = hostkit::dbkStop;
    else
      FProcess.SetExceptionPending(true);
  }
}

void TMacOSXThread::SetException(const hostkit::TDbkXEvEvent& Event) {
  FExceptionAddr = Event.ExceptionAddr;
  FExceptionObj = Event.ExceptionObj;
  FExceptionName = rtl::Utf8ToString(Event.ExceptionName);
  SetInspectedClass(String());
  FExceptionNotifcationType = Event.Kind;
  // DoGetExceptionMessage reads the exception object only while this flag is clear, so a flag left
  // by an earlier signal would hide the new message.
  SetStopFlag(false);
}

// Expects four comma-separated pairs in any order, such as
// "Type=$1000,Name=Worker,ThreadID=7,Flags=0". A name containing a comma makes five parts and is
// refused; the event is then treated as an ordinary exception.
bool TMacOSXThread::HandleThreadNaming() {
  rtl::TStringList parts;
  parts.SetDelimiter(u',');
  // Without strict delimiting, spaces would split too, and a name such as "Main Loop" would break
  // the count of four.
  parts.SetStrictDelimiter(true);
  parts.SetDelimitedText(DoGetExceptionMessage());
  if (parts.Count() != 4 || parts.Values(u"Type") != u"$1000" || parts.Values(u"Flags") != u"0") return false;
  const String threadId = parts.Values(u"ThreadID");
  const String name = parts.Values(u"Name");
  if (threadId.empty() || name.empty()) return false;
  // Thread ids are unsigned 32-bit; -1 (all bits set) and anything that is
  // no such number name the raising thread.
  const rtl::Int64 value = rtl::StrToInt64Def(threadId, -1);
  // "-1", "4294967295" and "abc" all select the raising thread, while "7" is looked up as thread
  // 7. The narrowed id below is used only for values that fit.
  const bool own = value < 0 || value >= 0xFFFFFFFF;
  const auto id = static_cast<std::uint32_t>(value);
  if (own) {
    SetName(name);
  } else if (hostkit::TNativeThread* thread = Process().FindThread(id)) {
    thread->SetName(name);
  } else {
    // The thread is not known yet, so its name is kept under its id.
    FutureThreadNames()[id] = name;
  }
  return true;
}

String TMacOSXThread::DoGetExceptionName() {
  TNativeThread::DoGetExceptionName();
  return FExceptionName;
}

String TMacOSXThread::DoGetExceptionMessage() {
  String message = TNativeThread::DoGetExceptionMessage();
  if (StopFlag() || !Kernel()) return message;
  hostkit::IDbkObjectInspector* inspector = Kernel()->ObjectInspector();
  // The message is read from the program's memory only for objects that derive from Exception. It
  // follows the 32-bit pointer at offset 4: for an object at $1000, the string's address is read
  // from $1004.
  if (inspector && inspector->DerivesFrom(rtl::StringToUtf8(FExceptionName), "Exception") == 2) {
    hostkit::IDbkProcess& kernel = *Process().Kernel();
    message = kernel.ReadString(kernel.ReadUInt32(FExceptionObj + 4));
  }
  return message;
}

TDbkAddress TMacOSXThread::DoGetExceptionAddress() {
  return Process().State() == hostkit::psException ? FExceptionAddr : Process().NativeProcAddress();
}

void TMacOSXThread::DoFirstChanceStop() {
  TNativeThread::DoFirstChanceStop();
  FExceptionAddr = CurrentAddress();
  Process().SetCurrentThread(this);
  // The state changes last, because DoGetExceptionAddress trusts the stored address as soon as the
  // state is psException.
  Process().SetState(hostkit::psException);
}

// Looks the signal up in the configured ranges. With the default list, 11 matches SIGSEGV and sets
// Stop, while 20 matches SIGCHLD and leaves Stop as the caller passed it. A signal has no
// exception object, so the old one is cleared.
void TMacOSXThread::DoCheckSignal(Integer Signal, bool& Stop) {
  const hostkit::TDebuggerOptions& options = hostkit::DebuggerOptions();
  if (options.EvaluatingExpression) return;
  FExceptionObj = 0;
  for (const hostkit::TExceptionRange& range : options.ExceptionRanges(Process().Debugger().DoGetOsExceptionType())) {
    if (Signal < range.Low || Signal > range.High) continue;
    SetExceptionClass(range.Name);
    FExceptionName = rtl::IntToStr(Signal);
    if (range.Stop && !Process().Detaching()) {
      SetStopFlag(true);
      Stop = true;
    }
    if (range.KernelHandles) {
      Process().Kernel()->Request(kHandleSignalRequest);
      break;
    }
  }
}

std::uint64_t TMacOSXThread::DoGetOsInfo(bool Second) {
  // The kernel is asked once per thread; both values are kept and answer later calls.
  if (!osInfo_) osInfo_ = Process().Kernel()->ThreadOsInfo(OsThreadId());
  return (*osInfo_)[Second ? 1 : 0];
}

TMacOSXProcess::~TMacOSXProcess() = default;

std::unique_ptr<hostkit::TNativeThread> TMacOSXProcess::DoGetThreadClass(std::uint32_t OsThreadId,
                                                                         hostkit::IDbkThread* Kernel) {
  return std::make_unique<TMacOSXThread>(*this, OsThreadId, Kernel);
}

void TMacOSXProcess::SetupExceptionOptions() {
  if (!FXEvBkPt) FXEvBkPt = std::make_unique<TMacOSXDbkXEvBreakpoint>(*this);
  TNativeProcess::SetupExceptionOptions();
}

void TMacOSXProcess::ReleaseCallback() {
  // The kernel's breakpoint goes before the callback object is destroyed, or the kernel would keep
  // a pointer to freed memory.
  if (FXEvBkPt) FXEvBkPt->ReleaseCallback();
  FXEvBkPt.reset();
  TNativeProcess::ReleaseCallback();
}

std::unique_ptr<hostkit::TNativeProcess> TMacOSXDebugger::DoGetProcessClass(hostkit::IDbkProcess* Kernel) {
  return std::make_unique<TMacOSXProcess>(*this, Kernel);
}

hostkit::TDebugCommands TMacOSXDebugger::DoGetSupportedAttachCommands() {
  return TNativeDebugger::DoGetSupportedAttachCommands().Exclude(0);
}

hostkit::TDebugCommands TMacOSXDebugger::DoGetSupportedLoadProcessCommands() {
  hostkit::TDebugCommands commands = TNativeDebugger::DoGetSupportedLoadProcessCommands();
  for (Integer command : {0, 1, 2, 3, 4, 13}) commands.Exclude(command);
  return commands.Include(9);
}

TProductStartup::TProductStartup(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  hostkit::MainFormCreated.Add({this, &TProductStartup::ProductStartup});
}

// The debugger is unregistered here, before the member that owns it is destroyed. The global is
// cleared as well, so if the application frees this component first, Finalize finds null and
// deletes nothing.
TProductStartup::~TProductStartup() {
  hostkit::MainFormCreated.Remove({this, &TProductStartup::ProductStartup});
  if (FDebugger) {
    hostkit::DebuggerManager().UnregisterDebugger(FDebugger.get());
    // The signal list is the debugger's: no other debugger names its type.
    hostkit::DebuggerOptions().RemoveExceptions(sOSXMachExceptions);
  }
  if (GProductStartup == this) GProductStartup = nullptr;
}

void TProductStartup::ProductStartup(rtl::TObject*) {
  // A repeated notification must not register a second debugger or add the signals twice.
  if (FDebugger) return;
  FDebugger = std::make_unique<TMacOSXDebugger>();
  hostkit::DebuggerOptions().AddDefaultExceptions(sOSXMachExceptions, sOSXMachExceptionsDisplayName, DefaultSignals());
  hostkit::DebuggerManager().RegisterDebugger(FDebugger.get());
}

void IDERegister() {
  GProductStartup = new TProductStartup(pantil::Application);
}

TProductStartup* ProductStartupObject() {
  return GProductStartup;
}

void Finalize() {
  delete std::exchange(GProductStartup, nullptr);
}

}  // namespace macosxdebug
