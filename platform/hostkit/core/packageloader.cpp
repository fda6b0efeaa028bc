#include "platform/hostkit/core/packageloader.h"

#include <dlfcn.h>

#include <string>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

rtl::TPackageHandle LoadDesignPackage(const rtl::String& Path) {
  const rtl::TPackageHandle package = rtl::LoadPackage(Path);
  const std::string stem = rtl::StringToUtf8(rtl::ChangeFileExt(rtl::ExtractFileName(Path), rtl::String()));
  auto* const library = reinterpret_cast<void*>(package);
  auto registerEntry = reinterpret_cast<void (*)()>(dlsym(library, (stem + "_IDERegister").c_str()));
  if (!registerEntry) registerEntry = reinterpret_cast<void (*)()>(dlsym(library, (stem + "_Register").c_str()));
  if (!registerEntry) {
    rtl::UnloadPackage(package);
    throw rtl::EPackageError(u"Can't load package %s.\n%s", {Path, rtl::String(u"It registers nothing with the host")});
  }
  registerEntry();
  return package;
}

void UnloadDesignPackage(rtl::TPackageHandle Package) {
  rtl::UnloadPackage(Package);
}

}  // namespace hostkit
