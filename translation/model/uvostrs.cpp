#include "translation/model/uvostrs.h"

#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"

namespace uvobase {

bool InIDE = false;
bool bIntegrationTools = false;
String UVODefaultNotesVersion;
std::array<String, 2> fnDefaultTranslators;
String BinDir;

namespace {

enum class TProcessMode { NotScanned, Scanned, Translator };

TProcessMode Mode = TProcessMode::NotScanned;
bool NoMerge = false;
String BaseRegKey;

void ScanModeFlags() {
  Mode = TProcessMode::Scanned;
  for (Integer i = 1; i <= ParamCount(); ++i) {
    const String arg = UpperCase(ParamStr(i));
    if (arg == u"-T" || arg == u"--TRANSLATOR" || arg == u"-E")
      Mode = TProcessMode::Translator;
    else if (arg == u"--NOMERGE")
      NoMerge = true;
  }
}

}  // namespace

bool IsTranslatorMode() {
  if (Mode == TProcessMode::NotScanned) ScanModeFlags();
  return Mode == TProcessMode::Translator;
}

bool IsNoMergeMode() {
  return NoMerge;
}

String UVOBaseRegKey() {
  if (BaseRegKey.empty())
    BaseRegKey = IsTranslatorMode() ? u"\\Software\\Ondrelle\\RQV\\16.01" : u"\\Software\\Ondrelle\\RQV\\16.0";
  return BaseRegKey;
}

String UVOBinDir() {
  // Inside the host the running executable is the host's, so this is the
  // host's program directory there.
  if (BinDir.empty()) BinDir = ExtractFilePath(ExeName());
  return BinDir;
}

String UVOExpandRootMacro(const String& Path) {
  const TReplaceFlags flags{TReplaceFlag::rfReplaceAll, TReplaceFlag::rfIgnoreCase};
  const String programDir = ExcludeTrailingPathDelimiter(UVOBinDir());
  const String rootDir = ExtractFileDir(programDir);
  String result = StringReplace(Path, u"$(KVW)", rootDir, flags);
  result = StringReplace(result, u"$(MAROSK)", rootDir, flags);
  result = StringReplace(result, u"$(TWK)", rootDir, flags);
  return StringReplace(result, u"$(RQV)", programDir, flags);
}

String UVOCollapseRootMacro(const String& Path) {
  const String binDir = UVOBinDir();
  const String relative = ExtractRelativePath(binDir, Path);
  // The macro is followed by the program directory's own delimiter, so that
  // expanding the result gives a path the file system can open.
  if (relative != Path && !relative.starts_with(u"..")) return u"$(RQV)" + binDir.substr(binDir.size() - 1) + relative;
  return Path;
}

namespace uvostrs {

void Initialize() {
  UVODefaultNotesVersion = u"9.0";
  // The directory placeholder is joined with this platform's delimiter, so the
  // names open as they are formatted.
  fnDefaultTranslators = {u"%s/mfm%s.qpl", u"%s/rc%s.qpl"};
  win::TRegistry registry;
  if (registry.OpenKey(UVOBaseRegKey(), false) && registry.ValueExists(u"DefaultNotesVersion")) {
    // A value of another type must not stop the package from starting: the
    // default version stays.
    try {
      UVODefaultNotesVersion = registry.ReadString(u"DefaultNotesVersion");
    } catch (const win::ERegistryException&) {
    }
  }
  InIDE = win::GetModuleHandle(u"hostcore160.qpl") != 0;
}

void Finalize() {
  InIDE = false;
  bIntegrationTools = false;
  UVODefaultNotesVersion.clear();
  fnDefaultTranslators = {};
  BinDir.clear();
  Mode = TProcessMode::NotScanned;
  NoMerge = false;
  BaseRegKey.clear();
}

}  // namespace uvostrs

}  // namespace uvobase
