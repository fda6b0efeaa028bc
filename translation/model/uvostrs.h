// What the translation environment knows about the process it runs in: the
// translator and no-merge modes from the command line, the settings key, the
// program's directory, the presence of the host, the default translation file
// version, and the root macros that keep installation paths portable.
#pragma once

#include <array>

#include "platform/rtl/system.h"

namespace uvobase {

using namespace rtl;

// The host's core package is loaded in this process; decided at start-up.
extern bool InIDE;
// Set by the stand-alone manager at its start-up from IsTranslatorMode.
extern bool bIntegrationTools;
// The version written into translation files by default: "9.0", or the
// string value "DefaultNotesVersion" under UVOBaseRegKey.
extern String UVODefaultNotesVersion;
// Translator packages the stand-alone manager loads when its settings list
// none; formatted with a directory and the release number.
extern std::array<String, 2> fnDefaultTranslators;
// Cache of UVOBinDir, empty until first asked.
extern String BinDir;

// Started with "-T", "--TRANSLATOR" or "-E" (in any letter case); the command
// line is scanned on the first call.
bool IsTranslatorMode();
// Started with "--NOMERGE" (in any letter case).
bool IsNoMergeMode();
// "\Software\Ondrelle\RQV\16.0" under the current user, "...\16.01" in
// translator mode.
String UVOBaseRegKey();
// The program's directory with a trailing path delimiter.
String UVOBinDir();
// Replaces "$(KVW)", "$(MAROSK)" and "$(TWK)" by the installation's root
// (the parent of the program's directory) and "$(RQV)" by the program's
// directory, in any letter case and anywhere in Path.
String UVOExpandRootMacro(const String& Path);
// Path below the program's directory as "$(RQV)\" and the relative path;
// any other path unchanged.
String UVOCollapseRootMacro(const String& Path);

namespace uvostrs {
// Unit start-up and shutdown, run from the package's unit table. Shutdown
// forgets everything start-up and the first calls decided, so the next
// start-up decides again.
void Initialize();
void Finalize();
}  // namespace uvostrs

}  // namespace uvobase
