/*
 * Keeps the host's record of debuggers, their processes and threads, and the exception lists that
 * options are grouped under. A process owns its threads and gives a new one any name stored for
 * its id beforehand. DebuggerOptions and DebuggerManager each return one shared object, made on
 * first use. Stop decisions and debug text go to replaceable callbacks, with a default when none
 * is set.
 */
#include "platform/hostkit/addins/debugger.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace hostkit {

std::function<void(const String&)> DebugOutput;

TNativeThread::TNativeThread(TNativeProcess& Process, std::uint32_t OsThreadId, IDbkThread* Kernel)
    : process_(Process), osThreadId_(OsThreadId), kernel_(Kernel) {}

// The map is made on the first call, so threads that never name another one carry none.
std::map<std::uint32_t, String>& TNativeThread::FutureThreadNames() {
  if (!futureThreadNames_) futureThreadNames_ = std::make_unique<std::map<std::uint32_t, String>>();
  return *futureThreadNames_;
}

TNativeProcess::TNativeProcess(TNativeDebugger& Debugger, IDbkProcess* Kernel) : debugger_(Debugger), kernel_(Kernel) {}

std::unique_ptr<TNativeThread> TNativeProcess::DoGetThreadClass(std::uint32_t OsThreadId, IDbkThread* Kernel) {
  return std::make_unique<TNativeThread>(*this, OsThreadId, Kernel);
}

TNativeThread& TNativeProcess::AddThread(std::uint32_t OsThreadId, IDbkThread* Kernel) {
  TNativeThread& thread = *threads_.emplace_back(DoGetThreadClass(OsThreadId, Kernel));
  // Any thread may have stored a name for this id, so all are asked, the new one included. If
  // several did, the one latest in the list wins.
  for (const auto& other : threads_)
    if (const auto* names = other->FutureThreadNamesIfAny())
      if (const auto it = names->find(OsThreadId); it != names->end()) thread.SetName(it->second);
  return thread;
}

TNativeThread* TNativeProcess::FindThread(std::uint32_t OsThreadId) const {
  for (const auto& thread : threads_)
    if (thread->OsThreadId() == OsThreadId) return thread.get();
  return nullptr;
}

void TDebuggerOptions::AddDefaultExceptions(const String& Key, const String& DisplayName,
                                            std::vector<TExceptionRange> Ranges) {
  // Removing first keeps one list per key. SameText ignores case, so "Main" replaces "MAIN", and
  // the new list goes to the end.
  RemoveExceptions(Key);
  lists_.push_back({Key, DisplayName, std::move(Ranges)});
}

const std::vector<TExceptionRange>& TDebuggerOptions::ExceptionRanges(const String& Key) const {
  // A shared empty list lets an unknown key return a reference too. A reference to a found list
  // must not be kept across adding or removing lists.
  static const std::vector<TExceptionRange> none;
  for (const TList& list : lists_)
    if (rtl::SameText(list.Key, Key)) return list.Ranges;
  return none;
}

const String& TDebuggerOptions::DisplayName(const String& Key) const {
  static const String none;
  for (const TList& list : lists_)
    if (rtl::SameText(list.Key, Key)) return list.DisplayName;
  return none;
}

void TDebuggerOptions::RemoveExceptions(const String& Key) {
  std::erase_if(lists_, [&](const TList& list) { return rtl::SameText(list.Key, Key); });
}

bool TDebuggerOptions::ShouldStopOnException(const String& Name, TNativeThread* Thread, bool Flag) {
  // Without a handler every exception stops the debugger.
  return OnShouldStop ? OnShouldStop(Name, Thread, Flag) : true;
}

TDebuggerOptions& DebuggerOptions() {
  static TDebuggerOptions options;
  return options;
}

void TDebuggerManager::RegisterDebugger(TNativeDebugger* Debugger) {
  // A second registration of the same debugger has no effect. The manager stores the bare pointer
  // and FindDebugger calls through it, so a debugger must be unregistered before it is destroyed.
  if (std::find(debuggers_.begin(), debuggers_.end(), Debugger) == debuggers_.end()) debuggers_.push_back(Debugger);
}

void TDebuggerManager::UnregisterDebugger(TNativeDebugger* Debugger) {
  std::erase(debuggers_, Debugger);
}

TNativeDebugger* TDebuggerManager::FindDebugger(const String& Name) const {
  // When names are equal apart from case, the debugger registered first is found.
  for (TNativeDebugger* debugger : debuggers_)
    if (rtl::SameText(debugger->DoGetDebuggerName(), Name)) return debugger;
  return nullptr;
}

TDebuggerManager& DebuggerManager() {
  static TDebuggerManager manager;
  return manager;
}

void OutputDebugString(const String& Text) {
  // Calling an empty std::function would throw, so without a receiver the text is dropped.
  if (DebugOutput) DebugOutput(Text);
}

}  // namespace hostkit
