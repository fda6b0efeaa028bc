// The error path, the unit's state and start-up, and the environment's
// folders, names and default language.
#include "translation/model/uvocommon_env.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/syssettings.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvouihooks.h"
#include "translation/model/uvoutils_registry.h"

namespace uvobase {

bool GlobalInMarosk = true;
TShowErrorFunc ShowErrorFunc = nullptr;

namespace {

// The error box is open.
bool ShowingError = false;

// What start-up found of the globals it sets, and shutdown leaves again;
// their start values while the unit is not started.
struct TEnvFound {
  bool InMarosk = true;
  TShowErrorFunc ShowError = nullptr;
  std::optional<String> BinDir;
};
TEnvFound EnvFound;

std::optional<String> CachedRootDir;
std::optional<String> CachedLibDir;
std::optional<String> CachedSystemLang;
std::optional<Cardinal> CachedDefaultLCID;
std::optional<bool> CachedShowAsserts;

// The string setting Name under the environment's key, root macros
// expanded; nothing when the key or a string value of that name is missing.
std::optional<String> PathSetting(const String& Name) {
  TUVORegistry registry;
  if (!registry.OpenKeyReadOnly(UVOBaseRegKey()) || !registry.ValueExists(Name) ||
      registry.GetDataType(Name) != win::TRegDataType::rdString)
    return std::nullopt;
  return UVOExpandRootMacro(registry.SafeReadStr(Name, String()));
}

// Whether the folder, with its trailing delimiter, is named "app".
bool IsAppFolder(const String& Dir) {
  const auto size = static_cast<Integer>(Dir.size());
  return size > 5 && IsPathDelimiter(Dir, size - 4) && IsPathDelimiter(Dir, size) &&
         SameText(StringView(Dir).substr(Dir.size() - 4, 3), u"app");
}

// Resets ShowingError however the box ends.
class TShowingError {
 public:
  TShowingError() { ShowingError = true; }
  ~TShowingError() { ShowingError = false; }
  TShowingError(const TShowingError&) = delete;
  TShowingError& operator=(const TShowingError&) = delete;
};

}  // namespace

// --- The error path ---

void ShowError(const String& Msg) {
  if (ShowingError) return;
  const TShowingError showing;
  if (!InIDE && ShowErrorFunc)
    ShowErrorFunc(Msg);
  else
    ShowErrorBox(Msg);
}

void ShowErrorBox(const String& Msg) {
  if (ErrorBoxFunc)
    ErrorBoxFunc(Msg);
  else
    std::fprintf(stderr, "%s\n", StringToUtf8(Msg).c_str());
}

void UVOAssert(const String& Msg, bool) {
  if (!CachedShowAsserts) {
    TUVORegistry registry;
    CachedShowAsserts = registry.OpenKeyReadOnly(UVOBaseRegKey()) && registry.ValueExists(u"ShowAsserts") &&
                        registry.SafeReadInt(u"ShowAsserts", 0) != 0;
  }
  if (*CachedShowAsserts) ShowError(u"UVOAssert:\r\n\r\n" + Msg);
}

// --- Folders and names ---

String RootDir() {
  if (!CachedRootDir) {
    const String programDir = ExcludeTrailingPathDelimiter(ExtractFilePath(ExeName()));
    CachedRootDir = PathSetting(u"RootDir").value_or(IncludeTrailingPathDelimiter(ExtractFilePath(programDir)));
  }
  return *CachedRootDir;
}

String LibDir() {
  if (!CachedLibDir) {
    if (const std::optional<String> setting = PathSetting(u"LibDir")) {
      CachedLibDir = IncludeTrailingPathDelimiter(*setting);
    } else {
      const String root = IncludeTrailingPathDelimiter(RootDir());
      const Char delim = root.back();
      CachedLibDir = root + u"lib" + delim + u"win32" + delim + u"Release" + delim;
    }
  }
  return *CachedLibDir;
}

String SystemLang() {
  if (!CachedSystemLang) CachedSystemLang = LCIDToStr(win::GetThreadLocale());
  return *CachedSystemLang;
}

Cardinal UVODefaultLCID() {
  if (!CachedDefaultLCID) {
    TUVORegistry registry;
    if (!registry.OpenKey(UVOBaseRegKey(), true)) {
      CachedDefaultLCID = win::GetSystemDefaultLCID();
    } else if (registry.ValueExists(u"DefaultLCID")) {
      CachedDefaultLCID = static_cast<Cardinal>(registry.SafeReadInt(u"DefaultLCID", 0));
    } else {
      CachedDefaultLCID = win::GetSystemDefaultLCID();
      registry.WriteInteger(u"DefaultLCID", static_cast<Integer>(*CachedDefaultLCID));
    }
  }
  return *CachedDefaultLCID;
}

namespace {

// The part of a translated file's name below the output folder must stay
// below it: a ".." that would climb out of it is refused before any folder
// is made.
void RefuseClimbingOut(StringView Below, Char Delim, const String& AFileName, const String& AXlatPath) {
  Integer depth = 0;
  for (std::size_t start = 0; start <= Below.size();) {
    const std::size_t end = std::min(Below.find(Delim, start), Below.size());
    const StringView part = Below.substr(start, end - start);
    if (part == u"..") {
      if (--depth < 0) throw EInOutError(Format(sXlatFileOutsideXlatPath, {AFileName, AXlatPath}));
    } else if (!part.empty() && part != u".") {
      ++depth;
    }
    start = end + 1;
  }
}

TXlatFolderRun* CurrentXlatFolderRun = nullptr;

}  // namespace

String GetXlatFileName(const String& AFileName, const String& AXlatPath, const String& ABaseDir) {
  String dir = ExtractFilePath(AFileName);
  if (dir.size() >= ABaseDir.size() && SameFileName(StringView(dir).substr(0, ABaseDir.size()), ABaseDir))
    dir.erase(0, ABaseDir.size());
  else if (dir.size() >= 2 && dir[1] == u':')
    dir.erase(1, 1);
  else if (dir.starts_with(u"\\\\"))
    dir.erase(0, 2);
  // The mirrored folders take the output folder's delimiter, so that a name
  // from Windows becomes folders here too.
  const String xlatPath = IncludeTrailingPathDelimiter(AXlatPath);
  const Char delim = xlatPath.back();
  for (Char& ch : dir) {
    if (ch == u'\\' || ch == u'/') ch = delim;
  }
  RefuseClimbingOut(dir + ExtractFileName(AFileName), delim, AFileName, AXlatPath);
  if (!dir.empty() && dir.front() == delim)
    dir = ExcludeTrailingPathDelimiter(AXlatPath) + dir;
  else
    dir = xlatPath + dir;
  dir = IncludeTrailingPathDelimiter(dir);
  // Inside the host the folder is made where the host's path layer puts it.
  const String onDisk = hostkit::MapHostPath(dir);
  TXlatFolderRun* const run = CurrentXlatFolderRun;
  if (!run || !run->FFolders.contains(onDisk)) {
    if (DirectoryExists(onDisk) || ForceDirectories(onDisk)) {
      if (run) run->FFolders.insert(onDisk);
    }
  }
  return dir + ExtractFileName(AFileName);
}

TXlatFolderRun::TXlatFolderRun() : FInner(CurrentXlatFolderRun != nullptr) {
  if (!FInner) CurrentXlatFolderRun = this;
}

TXlatFolderRun::~TXlatFolderRun() {
  if (!FInner) CurrentXlatFolderRun = nullptr;
}

String FormatFilePath(const String& FileName, bool WithDelimiter) {
  return WithDelimiter ? ExtractFilePath(FileName) : ExtractFileDir(FileName);
}

Integer UVOCompareFileName(const String& A, const String& B) {
  return AnsiCompareFileName(ChangeFileExt(A, u""), ChangeFileExt(B, u""));
}

String UVOProjectExt(bool) {
  return InMarosk() ? u".mqr" : u".cpp";
}

String ResourceDLLProjectExt() {
  return UVOProjectExt(false);
}

String TWKProjectOptions() {
  return u".qpr";
}

bool InMarosk() {
  return InIDE ? HexDisplayPrefix == u"$" : GlobalInMarosk;
}

namespace uvocommon_env {

void Initialize() {
  EnvFound = {GlobalInMarosk, ShowErrorFunc, std::nullopt};
  if (!InIDE) return;
  String binDir = ExtractFilePath(ExeName());
  if (IsAppFolder(binDir)) {
    const Char delim = binDir.back();
    binDir = binDir.substr(0, binDir.size() - 5) + delim + u"bin" + delim;
  }
  EnvFound.BinDir = std::exchange(BinDir, binDir);
}

void Finalize() {
  const TEnvFound found = std::exchange(EnvFound, TEnvFound{});
  CachedRootDir.reset();
  CachedLibDir.reset();
  CachedSystemLang.reset();
  CachedDefaultLCID.reset();
  CachedShowAsserts.reset();
  ShowingError = false;
  GlobalInMarosk = found.InMarosk;
  ShowErrorFunc = found.ShowError;
  if (found.BinDir) BinDir = *found.BinDir;
}

}  // namespace uvocommon_env

}  // namespace uvobase
