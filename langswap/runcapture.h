// Running the carried scripts hidden and keeping what they print.
#pragma once

#include <string_view>
#include <vector>

#include "platform/rtl/stringlist.h"

namespace langswap {

// Runs Command (the program and its arguments) with the window's messages
// handled meanwhile, and appends its output to Lines, one line per text
// line: the whole output is decoded at once in the system's ANSI code page.
// Shows an error box when the pipe or the process cannot be made. Answers
// the exit code (-1 when the command did not run).
int RunAndCapture(const std::vector<rtl::String>& Command, rtl::TStrings& Lines);

// Writes Script into a folder made for this run alone (readable only by its
// owner, below TMPDIR or /tmp), runs it through /bin/sh with RunAndCapture
// and removes the file and the folder again, however the run ends.
int RunScript(std::string_view Script, rtl::TStrings& Lines);

}  // namespace langswap
