// Starts the translation environment's core package and reports what it
// decided about this process, the way every tool of the system starts.
#include <cstdio>
#include <exception>

#include "platform/rtl/clock.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/regstore.h"
#include "platform/win/syssettings.h"
#include "translation/model/uvostrs.h"

// Keeps the process's arguments as the runtime's command line, loads the package, prints one line
// for each setting to standard output and unloads the package again. The report reads the
// package's state, so it runs between load and unload.
RTL_DECLARE_PACKAGE(uvobase)

namespace {

void Print(const rtl::String& line) {
  std::printf("%s\n", rtl::StringToUtf8(line).c_str());
}

void Report() {
  using namespace uvobase;
  Print(rtl::Format(u"Translator mode:      %s", {IsTranslatorMode() ? u"yes" : u"no"}));
  Print(rtl::Format(u"No-merge mode:        %s", {IsNoMergeMode() ? u"yes" : u"no"}));
  // The format adds no separator after the root's name; one shows only if the key starts with it.
  Print(rtl::Format(u"Settings key:         HKEY_CURRENT_USER%s", {UVOBaseRegKey()}));
  Print(rtl::Format(u"Registry file:        %s", {win::RegistryFileName()}));
  Print(rtl::Format(u"Program directory:    %s", {UVOBinDir()}));
  Print(rtl::Format(u"Inside the host:      %s", {InIDE ? u"yes" : u"no"}));
  Print(rtl::Format(u"Default file version: %s", {UVODefaultNotesVersion}));
  // The table entry is itself a format string, filled in first; its result goes in as an argument,
  // so a percent sign in the directory is not read as a specifier.
  Print(rtl::Format(u"Default translators:  %s",
                    {rtl::Format(fnDefaultTranslators[0], {ExcludeTrailingPathDelimiter(UVOBinDir()), u"160"})}));
  Print(rtl::Format(u"Repository path:      %s", {UVOExpandRootMacro(u"$(RQV)/tm/default.tmx")}));
  // The locale is padded to eight hex digits: 1033 prints as $00000409.
  Print(rtl::Format(u"ANSI code page:       %d, user locale $%.8x", {win::GetACP(), win::GetUserDefaultLCID()}));
  Print(rtl::Format(u"Started:              %s (UTC)", {rtl::DateTimeToStr(rtl::NowUTC())}));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<rtl::String> args;
  for (int i = 0; i < argc; ++i) args.push_back(rtl::Utf8ToString(argv[i]));
  // Set before the package loads, so that code run by the load can already read it.
  rtl::SetCommandLine(std::move(args));
  try {
    uvobase_PackageLoad();
    Report();
    uvobase_PackageUnload();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kvwexample: %s\n", e.what());
    return 1;
  }
  return 0;
}
