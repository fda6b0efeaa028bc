/*
 * Loads the default translator packages once and keeps their handles, so that Finalize can unload
 * them and allow a fresh load.
 */
#include "translation/ide/uvotranslatormanager.h"

#include <array>
#include <vector>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "translation/model/uvostrs.h"

namespace uvohost {

namespace {

const std::array<String, 3> kTranslators = {u"mfm", u"rc", u"ResX"};
const String kRelease = u"160";

bool GLoaded = false;
std::vector<TPackageHandle> GPackages;

}  // namespace

TPackageHandle AddTranslator(const String& FileName) {
  return FileExists(FileName) ? LoadPackage(FileName) : 0;
}

void LoadTranslators() {
  if (GLoaded) return;
  for (const String& name : kTranslators) {
    const TPackageHandle handle =
        AddTranslator(Format(u"%s%s%s.qpl", {IncludeTrailingPathDelimiter(uvobase::UVOBinDir()), name, kRelease}));
    // Zero means the file was missing, so there is nothing to unload later.
    if (handle != 0) GPackages.push_back(handle);
  }
  // Set only after the whole loop: if a package raises, the next call goes through the list again.
  GLoaded = true;
}

namespace uvotranslatormanager {

void Finalize() {
  // Unloads in reverse order of loading.
  while (!GPackages.empty()) {
    UnloadPackage(GPackages.back());
    GPackages.pop_back();
  }
  GLoaded = false;
}

}  // namespace uvotranslatormanager

}  // namespace uvohost
