// The bridge's string table: the core's message catalogue, which the core
// reports by number, and the bridge's own failure texts. The table belongs to
// the bridge's module, whose handle the option record hands to the core.
#pragma once

#include <string>

#include "platform/win/windows.h"

namespace rescomp {

// The bridge's own texts.
inline constexpr int sUnknownFatalError = 22000;
inline constexpr int sCannotLoadCore = 22001;
inline constexpr int sNoFileHooks = 22002;

// The file name the bridge's module is known by.
inline constexpr char16_t kModuleName[] = u"rescomp.so";

// The bridge's module, with its string table, declared at first use and
// withdrawn when the library is unloaded.
win::HMODULE BridgeModule();

// Text Number of the string table in UTF-8, at most 255 bytes (it and its
// terminating NUL fit 256) and never ending inside a character; empty for a
// number the table does not hold.
std::string LoadText(int number);

}  // namespace rescomp
