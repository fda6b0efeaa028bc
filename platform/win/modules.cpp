#include "platform/win/modules.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/sysutils.h"

namespace win {

namespace {

struct TModuleTable {
  std::mutex Lock;
  // Registration counts by module key.
  std::map<rtl::String, int> Registered;
  // Module keys in the order they were first found loaded; a module's handle
  // is its position plus one, so handles are stable and never 0.
  std::vector<rtl::String> Handles;
};

TModuleTable& Table() {
  static TModuleTable table;
  return table;
}

// File names compare as on the platform the system was made for: without
// regard to letter case.
rtl::String ModuleKey(const rtl::String& moduleName) {
  return rtl::AnsiUpperCase(rtl::ExtractFileName(moduleName));
}

bool IsPackageModule(const rtl::String& key) {
  const rtl::String extension = u".QPL";
  return key.size() > extension.size() && key.ends_with(extension) &&
         rtl::IsPackageLoaded(key.substr(0, key.size() - extension.size()));
}

}  // namespace

HMODULE GetModuleHandle(const rtl::String& moduleName) {
  const rtl::String key = ModuleKey(moduleName);
  TModuleTable& table = Table();
  std::lock_guard guard(table.Lock);
  if (!table.Registered.contains(key) && !IsPackageModule(key)) return 0;
  auto handle = std::find(table.Handles.begin(), table.Handles.end(), key);
  if (handle == table.Handles.end()) handle = table.Handles.insert(handle, key);
  return static_cast<HMODULE>(handle - table.Handles.begin()) + 1;
}

rtl::String GetModuleFileName(HMODULE module) {
  return module == 0 ? rtl::ExeName() : rtl::String();
}

void RegisterLoadedModule(const rtl::String& moduleName) {
  TModuleTable& table = Table();
  std::lock_guard guard(table.Lock);
  ++table.Registered[ModuleKey(moduleName)];
}

void UnregisterLoadedModule(const rtl::String& moduleName) {
  TModuleTable& table = Table();
  std::lock_guard guard(table.Lock);
  const auto registered = table.Registered.find(ModuleKey(moduleName));
  if (registered != table.Registered.end() && --registered->second == 0) table.Registered.erase(registered);
}

}  // namespace win
