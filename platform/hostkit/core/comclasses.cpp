/*
 * Keeps a process-wide list of class identifiers and factory functions, which registration edits
 * and creation searches.
 */
#include "platform/hostkit/core/comclasses.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace hostkit {

namespace {

std::vector<std::pair<rtl::TGUID, TComClassFactory>>& Classes() {
  static std::vector<std::pair<rtl::TGUID, TComClassFactory>> classes;
  return classes;
}

}  // namespace

void RegisterComClass(const rtl::TGUID& Clsid, TComClassFactory Factory) {
  // The old entry goes first, so registering again replaces the factory and an empty factory only
  // removes.
  std::erase_if(Classes(), [&](const auto& Entry) { return Entry.first == Clsid; });
  if (Factory) Classes().emplace_back(Clsid, std::move(Factory));
}

rtl::HResult CoCreateInstance(const rtl::TGUID& Clsid, const rtl::TGUID& Iid, void** Obj) {
  *Obj = nullptr;
  const auto it =
      std::find_if(Classes().begin(), Classes().end(), [&](const auto& Entry) { return Entry.first == Clsid; });
  if (it == Classes().end()) return REGDB_E_CLASSNOTREG;
  // The local reference ends with the call; the caller keeps the one QueryInterface put in Obj.
  const rtl::ComPtr<rtl::IInterface> object = it->second();
  if (!object) return rtl::E_FAIL;
  return object->QueryInterface(Iid, Obj) == rtl::S_OK ? rtl::S_OK : rtl::E_NOINTERFACE;
}

}  // namespace hostkit
