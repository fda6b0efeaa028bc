// Marking of pseudo-translated ("egg") items: a pattern per item status and
// translator kind, read from the settings, turns a text into its marked
// form, so a tester sees in the running program which strings pass through
// translation and in which state.
#pragma once

#include "platform/rtl/system.h"
#include "translation/model/uvotypes.h"

namespace uvobase {

// Res := Default; when the setting "EggFormat\<status key>.<Kind>" holds a
// non-empty pattern, Res := the pattern with every "%S" (either case)
// replaced by Text and every "%%" by "%", in one pass, and true. The last
// pattern read is cached by its value name.
bool GetEggString(TResStatus Status, const rtl::String& Kind, const rtl::String& Text, const rtl::String& Default,
                  rtl::String& Res);
// The status marked items get: rsEgged when the setting
// "EggFormat\UseEggedStatus" was on at start-up, else rsAutoTranslated.
// Both arguments are ignored.
TResStatus GetEggStatus(TResStatus Status, const rtl::String& Kind);

namespace uvoeggsupport {
// Start-up clears the cache and reads UseEggedStatus; shutdown frees the
// settings object and forgets the status read.
void Initialize();
void Finalize();
}  // namespace uvoeggsupport

}  // namespace uvobase
