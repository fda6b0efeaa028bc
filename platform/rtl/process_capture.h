// Running another program and keeping everything it writes. The program gets
// the caller's standard input; its standard output and error both go into one
// pipe, which is read while the program runs and then drained to its end
// once the program has ended, so the last bytes written before exiting are
// never lost. The bytes are handed back whole, undecoded: the caller decodes
// them once, so no character is split between two reads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/system.h"

namespace rtl {

enum class TCaptureStatus {
  // The program ran and ended; ExitCode and Output hold what it left.
  csDone,
  csPipeFailed,
  csStartFailed,
};

struct TCaptureResult {
  TCaptureStatus Status = TCaptureStatus::csDone;
  // The exit status; 128 + the signal's number for a program killed by one.
  int ExitCode = -1;
  std::string Output;
};

// Starts Args[0] (looked up in PATH when it has no '/') with Args as its
// argument vector and waits for it, calling Idle between reads (at least
// every 50 milliseconds) so a window can keep handling its messages.
TCaptureResult CaptureProcess(const std::vector<String>& Args, const std::function<void()>& Idle);

}  // namespace rtl
