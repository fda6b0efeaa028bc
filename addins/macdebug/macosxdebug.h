// The remote macOS debugger: the host's native debugger classes answering for
// programs that run on a Mac, the default list of the 31 POSIX signals as
// the debugger's OS exceptions, the kernel's exception events turned into
// stops or silent continues, and threads named by the special exception the
// debugged program raises for it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/hostkit/addins/debugger.h"
#include "platform/rtl/classes.h"

namespace macosxdebug {

using hostkit::TDbkAddress;
using rtl::Integer;
using rtl::String;

inline const String sOSXMachExceptions = u"OSXMachExceptions";
inline const String sOSXMachExceptionsDisplayName = u"OSX 马赫例外和信号";
inline const String sSIGTRAPConfirmation = u"调试器使用信号%s处理硬编码断点（int 3 说明）。确实要更改它吗？";
inline const String sThreadNameException = u"EThreadNameException";

// The signals registered as the debugger's OS exceptions, one entry a signal
// (1 to 31; there is no signal 0).
std::vector<hostkit::TExceptionRange> DefaultSignals();

class TMacOSXProcess;

// The kernel's breakpoint on the program's exception events.
class TMacOSXDbkXEvBreakpoint : public hostkit::TDbkCallback {
 public:
  explicit TMacOSXDbkXEvBreakpoint(TMacOSXProcess& Process);

  void onVerified() override {}
  void whenOccurs(TDbkAddress Address, hostkit::TNativeThread* Thread, Integer& ShouldStop) override;
  void ReleaseCallback() override;

  bool HasKernelBreakpoint() const { return static_cast<bool>(FDbkXEvBkPt); }

 private:
  void HandleEvent(const hostkit::TDbkXEvEvent& Event, Integer& ShouldStop);

  std::shared_ptr<hostkit::IDbkXEvBreakpoint> FDbkXEvBkPt;
  TMacOSXProcess& FProcess;
};

class TMacOSXThread : public hostkit::TNativeThread {
 public:
  using TNativeThread::TNativeThread;

  String DoGetExceptionName() override;
  String DoGetExceptionMessage() override;
  TDbkAddress DoGetExceptionAddress() override;
  void DoFirstChanceStop() override;
  void DoCheckSignal(Integer Signal, bool& Stop) override;
  std::uint64_t DoGetOsInfo(bool Second) override;
  Integer DoGetExtendedInfo() override { return 0; }

  // Keeps what an exception event told.
  void SetException(const hostkit::TDbkXEvEvent& Event);
  // Names a thread after the message of an "EThreadNameException"; false
  // when the message is not a naming message.
  bool HandleThreadNaming();

 private:
  friend class TMacOSXDbkXEvBreakpoint;

  TDbkAddress FExceptionAddr = 0;
  TDbkAddress FExceptionObj = 0;
  String FExceptionName;
  Integer FExceptionNotifcationType = 0;
  std::optional<std::array<std::uint64_t, 2>> osInfo_;
};

class TMacOSXProcess : public hostkit::TNativeProcess {
 public:
  using TNativeProcess::TNativeProcess;
  ~TMacOSXProcess() override;

  std::unique_ptr<hostkit::TNativeThread> DoGetThreadClass(std::uint32_t OsThreadId,
                                                           hostkit::IDbkThread* Kernel) override;
  void SetupExceptionOptions() override;
  void ReleaseCallback() override;

  bool GetSignalReceived() const { return FSignalReceived; }
  void SetSignalReceived(bool Value) { FSignalReceived = Value; }
  TMacOSXDbkXEvBreakpoint* XEvBkPt() const { return FXEvBkPt.get(); }

 private:
  std::unique_ptr<TMacOSXDbkXEvBreakpoint> FXEvBkPt;
  bool FSignalReceived = false;
};

class TMacOSXDebugger : public hostkit::TNativeDebugger {
 public:
  String DoGetDebuggerName() override { return u"OndrelleOSXDebugger"; }
  String DoGetDisplayableDebuggerName() override { return hostkit::sMacOSXDebuggerDisplayName; }
  String DoGetCommandLineSwitch() override { return u"ondmacosx"; }
  Integer DoGetOldCommandLineSwitchCount() override { return 0; }
  bool DoGetCanLaunchOnWindows() override { return false; }
  Integer DoGetDebugAs() override { return 4; }
  std::unique_ptr<hostkit::TNativeProcess> DoGetProcessClass(hostkit::IDbkProcess* Kernel) override;
  hostkit::TProcessTypes DoGetSupportedProcessTypes() override { return {6}; }
  hostkit::TDebugCommands DoGetSupportedAttachCommands() override;
  hostkit::TDebugCommands DoGetSupportedLoadProcessCommands() override;
  String DoGetDefaultLauncher() override { return u"/usr/X11/bin/xterm -e \"%debuggee%\""; }
  // The pattern after "|" is what the file dialog matches, so its asterisk
  // is the ASCII one; the display text keeps its own.
  String DoGetAddModuleFilter() override { return u"Mac OS X 模块 (*.dylib)|*.dylib"; }
  String DoGetOsExceptionType() override { return sOSXMachExceptions; }
  String DoGetOsExceptionTypeDisplayName() override { return sOSXMachExceptionsDisplayName; }
};

// Registers the debugger and its signal list once the host's main window
// exists, and takes both away again when it is freed.
class TProductStartup : public rtl::TComponent {
 public:
  explicit TProductStartup(rtl::TComponent* AOwner);
  ~TProductStartup() override;

  void ProductStartup(rtl::TObject* Sender);
  TMacOSXDebugger* Debugger() const { return FDebugger.get(); }

 private:
  std::unique_ptr<TMacOSXDebugger> FDebugger;
};

// Called by the host when it loads the package.
void IDERegister();
// The unit's TProductStartup; none before IDERegister.
TProductStartup* ProductStartupObject();

void Finalize();

}  // namespace macosxdebug
