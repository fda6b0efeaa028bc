// Starting another program. The program and its arguments are handed over as
// a vector, never through a shell, so a file name with blanks, quotes or
// shell characters reaches the program as exactly one argument.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/system.h"

namespace rtl {

// Starts Args[0] (looked up in PATH when it has no '/') with Args as its
// argument vector and does not wait for it; the child is reaped in the
// background. False when Args is empty or the program cannot be started.
bool StartProcess(const std::vector<String>& Args);

// Args in UTF-8 as the null-terminated argument vector the system's spawn
// functions take.
class TArgumentVector {
 public:
  explicit TArgumentVector(const std::vector<String>& Args);
  TArgumentVector(const TArgumentVector&) = delete;
  TArgumentVector& operator=(const TArgumentVector&) = delete;

  char* const* Argv() { return argv_.data(); }

 private:
  std::vector<std::string> utf8_;
  std::vector<char*> argv_;
};

}  // namespace rtl
