/*
 * Loads a package, runs its registering entry, and records which class group the load was given,
 * so that unloading can report that group. The current group is switched before the package starts
 * and put back when loading ends, whether it returns or throws. Loading falls back on
 * UnloadDesignPackage when no entry is found.
 */
#include "platform/hostkit/core/packageloader.h"

#include <dlfcn.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/pantil/classes_groups.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

// The group of each load of a package still loaded, in load order.
std::vector<std::pair<rtl::TPackageHandle, rtl::Integer>>& LoadGroups() {
  static std::vector<std::pair<rtl::TPackageHandle, rtl::Integer>> groups;
  return groups;
}

// Counts up with each load and is never turned back, so a group number is not used twice.
rtl::Integer lastGroup = pantil::kBaseClassGroup;

}  // namespace

rtl::TPackageHandle LoadDesignPackage(const rtl::String& Path) {
  const rtl::Integer group = ++lastGroup;
  const rtl::Integer previous = pantil::CurrentGroup;
  pantil::CurrentGroup = group;
  const rtl::TScopeExit restore([previous] { pantil::CurrentGroup = previous; });
  const rtl::TPackageHandle package = rtl::LoadPackage(Path);
  // Recorded before the entry is looked up, because the failure path below unloads the package and
  // needs its group.
  LoadGroups().emplace_back(package, group);
  const std::string stem = rtl::StringToUtf8(rtl::ChangeFileExt(rtl::ExtractFileName(Path), rtl::String()));
  auto* const library = reinterpret_cast<void*>(package);
  auto registerEntry = reinterpret_cast<void (*)()>(dlsym(library, (stem + "_IDERegister").c_str()));
  if (!registerEntry) registerEntry = reinterpret_cast<void (*)()>(dlsym(library, (stem + "_Register").c_str()));
  if (!registerEntry) {
    UnloadDesignPackage(package);
    throw rtl::EPackageError(u"Can't load package %s.\n%s", {Path, rtl::String(u"It registers nothing with the host")});
  }
  registerEntry();
  return package;
}

void UnloadDesignPackage(rtl::TPackageHandle Package) {
  auto& groups = LoadGroups();
  // Searched from the back, so of several loads with the same handle the latest is taken off
  // first.
  for (auto load = groups.rbegin(); load != groups.rend(); ++load)
    if (load->first == Package) {
      const rtl::Integer group = load->second;
      // The base of a reverse iterator lies one past its element, hence the step before taking it.
      // The erase ends the use of load, so the group is copied first and the loop is left
      // afterwards.
      groups.erase(std::next(load).base());
      pantil::GroupChanged(group);
      break;
    }
  rtl::UnloadPackage(Package);
}

}  // namespace hostkit
