// What the translation environment's units share without a user interface:
// the error path every failure ends in, the environment's folders and
// default language, file-name and project-extension helpers. The message
// boxes, menus and the project tree's data live in the manager
// (translation/manager/uvocommon.h); the boxes reach the engine through its
// hooks (uvouihooks.h).
#pragma once

#include <unordered_set>

#include "platform/rtl/system.h"

namespace uvobase {

using namespace rtl;

// Shows an error message in place of the error box.
using TShowErrorFunc = void (*)(const String& AMsg);

// Outside the host: whether the Object Pascal edition's conventions apply.
// True until set.
extern bool GlobalInMarosk;
// Outside the host: shows errors in place of the error box.
extern TShowErrorFunc ShowErrorFunc;

// --- The error path ---

// The error box (ErrorBoxFunc); outside the host ShowErrorFunc instead,
// when set. An error raised while the box is open is dropped.
void ShowError(const String& Msg);
// The error box alone, as ErrorBoxFunc shows it; without a user interface
// the message goes to standard error.
void ShowErrorBox(const String& Msg);
// Shows "UVOAssert:" and Msg in the error box when the setting ShowAsserts
// is on; Flag plays no part.
void UVOAssert(const String& Msg, bool Flag);

// --- Folders and names ---

// The folder above the program's folder, unless the setting RootDir names
// another (root macros expanded).
String RootDir();
// RootDir's "lib/win32/Release/", unless the setting LibDir names another.
String LibDir();
// The thread locale as "$" and eight hexadecimal digits.
String SystemLang();
// The setting DefaultLCID; the system default, then stored, while it is
// missing.
Cardinal UVODefaultLCID();
// The translated file of AFileName below AXlatPath, mirroring its folder
// below ABaseDir; the folder is created when missing.
String GetXlatFileName(const String& AFileName, const String& AXlatPath, const String& ABaseDir);
// While one lives (an updater's walk over a project), GetXlatFileName looks
// for each folder once: thousands of forms share a few folders. A walk
// inside another shares the outer one's folders.
class TXlatFolderRun {
 public:
  TXlatFolderRun();
  ~TXlatFolderRun();
  TXlatFolderRun(const TXlatFolderRun&) = delete;
  TXlatFolderRun& operator=(const TXlatFolderRun&) = delete;

 private:
  friend String GetXlatFileName(const String&, const String&, const String&);
  const bool FInner;
  // The folders found or made in this run.
  std::unordered_set<String> FFolders;
};
String FormatFilePath(const String& FileName, bool WithDelimiter);
// Compares the names without their extensions, ignoring case.
Integer UVOCompareFileName(const String& A, const String& B);
// ".mqr" under the Object Pascal edition, ".cpp" under the C++ one.
String UVOProjectExt(bool Flag);
String ResourceDLLProjectExt();
// The C++ edition's project options extension.
String TWKProjectOptions();
// Inside the host, whether the Object Pascal personality is active;
// outside, GlobalInMarosk.
bool InMarosk();

namespace uvocommon_env {
// Unit start-up: inside the host, the bin folder becomes the program's
// folder (its sibling "bin" for a program in "app"). Shutdown forgets the
// cached folders, language and settings, and leaves the bin folder and the
// shared globals as start-up found them.
void Initialize();
void Finalize();
}  // namespace uvocommon_env

}  // namespace uvobase
