// The host's debugger: its manager of debuggers, its global debugger options
// (the OS exception lists by type), and the native debugger, process and
// thread classes a debugger package derives from. Below them sits the
// debugger kernel, which talks to the debugged program; here it is a small
// contract (IDbkProcess, IDbkThread, IDbkXEvBreakpoint) that tests fake.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

using TDbkAddress = std::uint64_t;

// The kernel's answers to "should the program stop here".
inline constexpr Integer dbkNoStop = 0;
inline constexpr Integer dbkStop = 1;

class TNativeThread;

// What the kernel tells about one event of a cross-event breakpoint.
struct TDbkXEvEvent {
  Integer Kind = 0;
  Integer NotificationType = 0;
  TDbkAddress ExceptionAddr = 0;
  TDbkAddress ExceptionObj = 0;
  std::uint32_t OsThreadId = 0;
  std::string ExceptionName;  // UTF-8, as the kernel reads it
};

// A kernel callback: the kernel calls it when its breakpoint is verified and
// when the breakpoint fires; ReleaseCallback ends its use.
class TDbkCallback : public rtl::TObject {
 public:
  virtual void onVerified() = 0;
  virtual void whenOccurs(TDbkAddress Address, TNativeThread* Thread, Integer& ShouldStop) = 0;
  virtual void ReleaseCallback() { released_ = true; }
  bool Released() const { return released_; }

 private:
  bool released_ = false;
};

// A breakpoint on the program's exception events.
class IDbkXEvBreakpoint {
 public:
  virtual ~IDbkXEvBreakpoint() = default;
  // The event that made the breakpoint fire in Thread.
  virtual TDbkXEvEvent ReadEvent(TNativeThread* Thread) = 0;
};

// Answers class questions about the debugged program's objects.
class IDbkObjectInspector {
 public:
  virtual ~IDbkObjectInspector() = default;
  // 2 when ClassName (UTF-8) derives from BaseName (UTF-8).
  virtual Integer DerivesFrom(const std::string& ClassName, const std::string& BaseName) = 0;
};

// The kernel's side of one thread.
class IDbkThread {
 public:
  virtual ~IDbkThread() = default;
  // None when the kernel cannot inspect objects now.
  virtual IDbkObjectInspector* ObjectInspector() = 0;
};

// The kernel's side of the debugged process.
class IDbkProcess {
 public:
  virtual ~IDbkProcess() = default;
  virtual std::shared_ptr<IDbkXEvBreakpoint> CreateXEvBreakpoint(TDbkCallback* Callback) = 0;
  virtual void RemoveXEvBreakpoint(const std::shared_ptr<IDbkXEvBreakpoint>& Breakpoint) = 0;
  // A request the kernel interprets: five 32-bit fields, the first its size.
  virtual void Request(const std::array<std::int32_t, 5>& Fields) = 0;
  virtual std::uint32_t ReadUInt32(TDbkAddress Address) = 0;
  virtual String ReadString(TDbkAddress Address) = 0;
  // The OS's two words of information about a thread.
  virtual std::array<std::uint64_t, 2> ThreadOsInfo(std::uint32_t OsThreadId) = 0;
};

// One entry of an OS exception list: the range of codes it covers and what
// the debugger does for them.
struct TExceptionRange {
  String Name;
  String Description;
  Integer Low = 0;
  Integer High = 0;
  bool Stop = false;           // stop when it arrives
  bool KernelHandles = false;  // the kernel handles it itself
  String Confirmation;         // shown when the user changes the entry
};

class TNativeProcess;
class TNativeDebugger;

class TNativeThread : public rtl::TObject {
 public:
  TNativeThread(TNativeProcess& Process, std::uint32_t OsThreadId, IDbkThread* Kernel);

  TNativeProcess& Process() const { return process_; }
  std::uint32_t OsThreadId() const { return osThreadId_; }
  IDbkThread* Kernel() const { return kernel_; }
  const String& Name() const { return name_; }
  void SetName(const String& Value) { name_ = Value; }

  // The host's questions, in slot order.
  virtual String DoGetExceptionName() { return exceptionClass_; }
  virtual String DoGetExceptionMessage() { return exceptionMessage_; }
  virtual TDbkAddress DoGetExceptionAddress() { return 0; }
  virtual void DoFirstChanceStop() { ++firstChanceStops_; }
  virtual void DoCheckSignal(Integer, bool&) {}
  virtual std::uint64_t DoGetOsInfo(bool) { return 0; }
  virtual Integer DoGetExtendedInfo() { return 0; }

  // The message the program gave with its exception, as the host read it.
  void SetExceptionMessage(const String& Value) { exceptionMessage_ = Value; }
  const String& ExceptionClass() const { return exceptionClass_; }
  void SetExceptionClass(const String& Value) { exceptionClass_ = Value; }
  const String& InspectedClass() const { return inspectedClass_; }
  void SetInspectedClass(const String& Value) { inspectedClass_ = Value; }
  bool StopFlag() const { return stopFlag_; }
  void SetStopFlag(bool Value) { stopFlag_ = Value; }
  TDbkAddress CurrentAddress() const { return currentAddress_; }
  void SetCurrentAddress(TDbkAddress Value) { currentAddress_ = Value; }

  // Stops the thread at Address the next time it gets there.
  void SetExceptionBreakpoint(TDbkAddress Address) { exceptionBreakpoints_.push_back(Address); }
  const std::vector<TDbkAddress>& ExceptionBreakpoints() const { return exceptionBreakpoints_; }
  Integer FirstChanceStops() const { return firstChanceStops_; }

  // Names of threads not there yet, by OS thread id; made on first use. The
  // process gives a thread its name here when the thread appears.
  std::map<std::uint32_t, String>& FutureThreadNames();
  const std::map<std::uint32_t, String>* FutureThreadNamesIfAny() const { return futureThreadNames_.get(); }

 private:
  TNativeProcess& process_;
  const std::uint32_t osThreadId_;
  IDbkThread* const kernel_;
  String name_;
  String exceptionMessage_;
  String exceptionClass_;
  String inspectedClass_;
  bool stopFlag_ = false;
  TDbkAddress currentAddress_ = 0;
  std::vector<TDbkAddress> exceptionBreakpoints_;
  Integer firstChanceStops_ = 0;
  std::unique_ptr<std::map<std::uint32_t, String>> futureThreadNames_;
};

// The process state in which a thread reports an exception.
inline constexpr Integer psException = 7;

class TNativeProcess : public rtl::TObject {
 public:
  TNativeProcess(TNativeDebugger& Debugger, IDbkProcess* Kernel);

  TNativeDebugger& Debugger() const { return debugger_; }
  IDbkProcess* Kernel() const { return kernel_; }

  // The class of this process's threads.
  virtual std::unique_ptr<TNativeThread> DoGetThreadClass(std::uint32_t OsThreadId, IDbkThread* Kernel);
  // Run by the host when it applies the exception options to the process.
  virtual void SetupExceptionOptions() { exceptionOptionsSet_ = true; }
  // Run by the host before the process goes; ends the process's callbacks.
  virtual void ReleaseCallback() {}

  // A thread appears: it takes a name waiting for its id in any thread's
  // future thread names.
  TNativeThread& AddThread(std::uint32_t OsThreadId, IDbkThread* Kernel = nullptr);
  // None when no thread of the process has that id.
  TNativeThread* FindThread(std::uint32_t OsThreadId) const;

  bool ExceptionStop() const { return exceptionStop_; }
  void SetExceptionStop(bool Value) { exceptionStop_ = Value; }
  bool Detaching() const { return detaching_; }
  void SetDetaching(bool Value) { detaching_ = Value; }
  bool ExceptionPending() const { return pending_; }
  void SetExceptionPending(bool Value) { pending_ = Value; }
  Integer State() const { return state_; }
  void SetState(Integer Value) { state_ = Value; }
  TNativeThread* CurrentThread() const { return currentThread_; }
  void SetCurrentThread(TNativeThread* Value) { currentThread_ = Value; }
  // Where a thread of this process type shows it stands when no exception
  // is reported; the host computes it.
  TDbkAddress NativeProcAddress() const { return nativeProcAddress_; }
  void SetNativeProcAddress(TDbkAddress Value) { nativeProcAddress_ = Value; }
  bool ExceptionOptionsSet() const { return exceptionOptionsSet_; }

 private:
  TNativeDebugger& debugger_;
  IDbkProcess* const kernel_;
  std::vector<std::unique_ptr<TNativeThread>> threads_;
  bool exceptionStop_ = true;
  bool detaching_ = false;
  bool pending_ = false;
  Integer state_ = 0;
  TNativeThread* currentThread_ = nullptr;
  TDbkAddress nativeProcAddress_ = 0;
  bool exceptionOptionsSet_ = false;
};

// Commands numbered as the host numbers its attach and load commands.
using TDebugCommands = rtl::Set<Integer, 32>;
using TProcessTypes = rtl::Set<Integer, 16>;

class TNativeDebugger : public rtl::TObject {
 public:
  virtual String DoGetDebuggerName() = 0;
  virtual String DoGetDisplayableDebuggerName() = 0;
  virtual String DoGetCommandLineSwitch() = 0;
  virtual Integer DoGetOldCommandLineSwitchCount() = 0;
  virtual bool DoGetCanLaunchOnWindows() = 0;
  virtual Integer DoGetDebugAs() = 0;
  // Makes the debugger's process for a kernel process.
  virtual std::unique_ptr<TNativeProcess> DoGetProcessClass(IDbkProcess* Kernel) = 0;
  virtual TProcessTypes DoGetSupportedProcessTypes() = 0;
  // Every command the host knows: attach 0 to 7, load 0 to 15.
  virtual TDebugCommands DoGetSupportedAttachCommands() { return TDebugCommands::Range(0, 7); }
  virtual TDebugCommands DoGetSupportedLoadProcessCommands() { return TDebugCommands::Range(0, 15); }
  virtual String DoGetDefaultLauncher() = 0;
  virtual String DoGetAddModuleFilter() = 0;
  virtual String DoGetOsExceptionType() = 0;
  virtual String DoGetOsExceptionTypeDisplayName() = 0;
};

// The host's global debugger options.
class TDebuggerOptions {
 public:
  // The default OS exception list of a type, shown under DisplayName.
  void AddDefaultExceptions(const String& Key, const String& DisplayName, std::vector<TExceptionRange> Ranges);
  // The list of the OS exception type Key; empty when none is registered.
  const std::vector<TExceptionRange>& ExceptionRanges(const String& Key) const;
  const String& DisplayName(const String& Key) const;
  void RemoveExceptions(const String& Key);

  // Whether an exception of the class Name stops Thread; the user's options
  // decide (tests set the decision; without one every exception stops).
  // Flag tells the options which kind of notification it was.
  bool ShouldStopOnException(const String& Name, TNativeThread* Thread, bool Flag);
  std::function<bool(const String& Name, TNativeThread* Thread, bool Flag)> OnShouldStop;

  bool StopOnEveryException = false;
  // Whether the debugger evaluates an expression just now.
  bool EvaluatingExpression = false;
  // Whether an address has a source line; the host's line tables answer.
  std::function<bool(TDbkAddress)> HasSourceLine;

 private:
  struct TList {
    String Key;
    String DisplayName;
    std::vector<TExceptionRange> Ranges;
  };
  std::vector<TList> lists_;
};

TDebuggerOptions& DebuggerOptions();

// The host's debugger manager services: the debuggers a project can use.
class TDebuggerManager {
 public:
  void RegisterDebugger(TNativeDebugger* Debugger);
  void UnregisterDebugger(TNativeDebugger* Debugger);
  // None when no debugger of that name is registered.
  TNativeDebugger* FindDebugger(const String& Name) const;
  Integer Count() const { return static_cast<Integer>(debuggers_.size()); }

 private:
  std::vector<TNativeDebugger*> debuggers_;
};

TDebuggerManager& DebuggerManager();

// The host's name for its own macOS debugger, shown in lists.
inline const String sMacOSXDebuggerDisplayName = u"macOS 远程调试器";

// Text the debugged program or a package sends to the debugger's output.
void OutputDebugString(const String& Text);
// Receives that text (the host's event log); none: dropped.
extern std::function<void(const String&)> DebugOutput;

}  // namespace hostkit
