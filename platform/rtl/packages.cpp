/*
 * Starts and stops packages under one process-wide recursive lock and keeps two counts: starts per
 * package name and opens per library handle. LoadPackage opens a library and calls its exported
 * entry point, which for a package defined with RTL_PACKAGE leads back into LoadUnits on the same
 * thread; UnloadPackage takes the matching way through UnloadUnits. Each successful load needs one
 * unload, since the units are shut down when the name's count falls to zero.
 */
#include "platform/rtl/packages.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/rtl/scopeguard.h"

namespace rtl {

namespace {

struct TPackageState {
  int Count = 0;
  // Set while the package's units start, so that a package requiring itself
  // fails instead of recursing.
  bool Starting = false;
};

struct TOpenedPackage {
  int Count = 0;
  void (*Unload)() = nullptr;
};

// One table per process: rtl is a shared library, so every package and the
// program see the same one. Loading may nest (a package's start-up loads the
// packages it needs), hence the recursive lock.
struct TPackageTable {
  std::recursive_mutex Lock;
  // Keyed by the package name in lower case.
  std::map<std::string, TPackageState> Packages;
  std::map<TPackageHandle, TOpenedPackage> Opened;
};

TPackageTable& Table() {
  static TPackageTable table;
  return table;
}

std::string Key(std::string name) {
  // Folds ASCII letters only, whatever the C locale, so "UvoBase" and "uvobase" share one entry.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return name;
}

void FinalizeUnits(std::span<const TUnitInfo> units) {
  for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
    if (unit->Finalize) unit->Finalize();
}

// count is how many of the required packages were loaded, so a start that failed halfway releases
// just those, last first.
void UnloadRequired(std::initializer_list<TPackageEntries> required, std::size_t count) {
  while (count > 0) required.begin()[--count].Unload();
}

std::string LoaderError() {
  const char* reason = dlerror();
  return reason ? reason : "unknown reason";
}

// "uvobase" for ".../uvobase.qpl".
std::string PackageStem(const std::string& path) {
  // Without a slash npos + 1 wraps to 0 and the whole path is kept. Only the last extension goes:
  // "libfoo.so.1" gives "libfoo.so".
  std::string name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

namespace detail {

void LoadUnits(const char* package, std::span<const TUnitInfo> units, std::initializer_list<TPackageEntries> required) {
  std::lock_guard guard(Table().Lock);
  // The reference stays good while nested loads add entries, because std::map does not move its
  // elements.
  TPackageState& state = Table().Packages[Key(package)];
  if (state.Starting) throw EPackageError(u"Package %s requires itself", {package});
  if (state.Count > 0) {
    ++state.Count;
    return;
  }
  state.Starting = true;
  std::size_t loadedRequired = 0;
  std::size_t started = 0;
  try {
    for (const TPackageEntries& entries : required) {
      entries.Load();
      ++loadedRequired;
    }
    // started passes a unit once its Initialize has returned, so the handler finalizes the units
    // before a throwing one but not that one.
    for (; started < units.size(); ++started)
      if (units[started].Initialize) units[started].Initialize();
  } catch (...) {
    state.Starting = false;
    FinalizeUnits(units.first(started));
    UnloadRequired(required, loadedRequired);
    throw;
  }
  state.Starting = false;
  state.Count = 1;
}

void UnloadUnits(const char* package, std::span<const TUnitInfo> units,
                 std::initializer_list<TPackageEntries> required) {
  std::lock_guard guard(Table().Lock);
  TPackageState& state = Table().Packages[Key(package)];
  if (state.Count == 0) throw EPackageError(u"Package %s is not loaded", {package});
  // At zero the package already counts as not loaded while its Finalize functions run.
  if (--state.Count > 0) return;
  FinalizeUnits(units);
  UnloadRequired(required, required.size());
}

}  // namespace detail

TPackageHandle LoadPackage(const String& path) {
  const std::string file = StringToUtf8(path);
  const auto failure = [&](const std::string& reason) {
    return EPackageError(u"Can't load package %s.\n%s", {path, reason});
  };
  std::lock_guard guard(Table().Lock);
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) throw failure(LoaderError());
  const std::string stem = PackageStem(file);
  const auto load = reinterpret_cast<void (*)()>(dlsym(library, (stem + "_PackageLoad").c_str()));
  // Asks for the second symbol only when the first was found: another dlsym call could replace the
  // error text that LoaderError reports.
  const auto unload = load ? reinterpret_cast<void (*)()>(dlsym(library, (stem + "_PackageUnload").c_str())) : nullptr;
  if (!unload) {
    const std::string reason = LoaderError();
    dlclose(library);
    throw failure(reason);
  }
  {
    rtl::TScopeFail cleanUp([&] { dlclose(library); });
    load();
  }
  const auto module = reinterpret_cast<TPackageHandle>(library);
  TOpenedPackage& opened = Table().Opened[module];
  ++opened.Count;
  opened.Unload = unload;
  return module;
}

void UnloadPackage(TPackageHandle module) {
  std::lock_guard guard(Table().Lock);
  const auto opened = Table().Opened.find(module);
  if (opened == Table().Opened.end()) throw EPackageError(u"Invalid package handle");
  // Copied out because the erase below may destroy the entry.
  void (*const unload)() = opened->second.Unload;
  if (--opened->second.Count == 0) Table().Opened.erase(opened);
  void* library = reinterpret_cast<void*>(module);
  // Closes the file even when unload throws, but not before it has finished, as the code being run
  // lies in that file.
  rtl::TScopeExit cleanUp([&] { dlclose(library); });
  unload();
}

bool IsPackageLoaded(const String& name) {
  std::lock_guard guard(Table().Lock);
  // find rather than [] keeps a mere query from adding an entry.
  const auto state = Table().Packages.find(Key(StringToUtf8(name)));
  return state != Table().Packages.end() && state->second.Count > 0;
}

}  // namespace rtl
