/*
 * Loads a library by its mapped path, looks up its registration entry and lets it register with
 * the host's services.
 */
#include "platform/hostkit/core/libraries.h"

#include <dlfcn.h>

#include <string>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

rtl::String GBinFolder;

}  // namespace

rtl::HResult TLibraryServices::LoadLibrary(const rtl::String& FileName) {
  const std::string file = rtl::StringToUtf8(MapHostPath(FileName));
  if (loaded_.contains(file)) return rtl::S_OK;
  // RTLD_NOW resolves every symbol here, so a missing one fails the load instead of a later call.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return rtl::E_FAIL;
  const auto entry = reinterpret_cast<TLibraryRegisterProc>(dlsym(library, kLibraryRegisterEntry));
  if (!entry) {
    dlclose(library);
    return rtl::E_FAIL;
  }
  // Recorded before the entry runs, so a nested request for the same file returns at once.
  loaded_.insert(file);
  ++loadCount_;
  entry(services_);
  return rtl::S_OK;
}

const rtl::String& HostBinFolder() {
  return GBinFolder;
}

void SetHostBinFolder(const rtl::String& Folder) {
  GBinFolder = Folder.empty() ? Folder : rtl::IncludeTrailingPathDelimiter(Folder);
}

}  // namespace hostkit
