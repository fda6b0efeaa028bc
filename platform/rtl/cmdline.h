// The process's command line and executable.
#pragma once

#include <vector>

#include "platform/rtl/system.h"

namespace rtl {

// Number of arguments after the program name.
Integer ParamCount();
// Argument Index; 0 is the program as it was started. Empty outside
// 0..ParamCount(). Read from /proc/self/cmdline on first use unless
// SetCommandLine set it.
String ParamStr(Integer Index);
// Replaces the command line (program first), as a program's main may pass its
// argv and tests pass theirs.
void SetCommandLine(std::vector<String> Args);

// Absolute file name of the running executable (/proc/self/exe), or the name
// given to SetExeName.
String ExeName();
// Overrides ExeName; an empty name returns to the real executable.
void SetExeName(const String& Name);

// The code the program ends with when its main returns it; 0 until set.
Integer ExitCode();
void SetExitCode(Integer Value);

}  // namespace rtl
