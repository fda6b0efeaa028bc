// Loading, registering and unloading design packages, and keeping their
// list in the settings.
#include "translation/forms/uvoformoptionpage.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/pantil/classes_registry.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/registry.h"
#include "translation/forms/uvoformoptionpage_image.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvoextoptionpage.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_registry.h"

namespace mfm160 {

using namespace uvobase;

std::unique_ptr<TStringList> PackageList;
String CurrentPackage;

namespace {

const String sPackageCount = u"PackageCount";
const String sPackagePrefix = u"Package";
const String sPackageValue = sPackagePrefix + u"%d";

// The design packages of the translation environment itself and of the
// host's web services and web pages: they need the host and must never be
// loaded outside it.
const String kRefusedPrefixes[] = {u"DCLUVO", u"DCLWEBSERVICES", u"DCLWEBPAGES"};

bool IsRefusedName(const String& FileName) {
  const String name = UpperCase(ExtractFileName(FileName));
  for (const String& prefix : kRefusedPrefixes)
    if (name.starts_with(prefix)) return true;
  return false;
}

// The message refusing a package with these information flags; empty when
// the package may be loaded.
String FlagsRefusal(std::uint32_t Flags) {
  if (Flags & pkgRunTimeOnly) return sUVOFormRunTimeOnlyPackage;
  const std::uint32_t producer = Flags & pkgProducerMask;
  if ((producer != pkgProducerCompatible && producer != pkgProducerCurrent) || (Flags & pkgIncompatible))
    return sUVOFormIncompatiblePackage;
  return {};
}

// Loads and registers one package; answers its description, or nothing when
// registering failed (the package is then unloaded again).
std::optional<String> LoadDesignPackage(const String& FileName, TPackageHandle& Handle) {
  Handle = LoadPackage(FileName);
  TScopeFail unload([&] { UnloadDesignPackage(FileName, Handle); });
  bool registered = false;
  {
    CurrentPackage = FileName;
    TScopeExit clear([] { CurrentPackage.clear(); });
    registered = RegisterPackageUnits(Handle);
  }
  if (!registered) {
    UnloadDesignPackage(FileName, Handle);
    return std::nullopt;
  }
  const TDesignPackageDescriptor& descriptor = DesignPackageDescriptor(Handle, FileName);
  return descriptor.Description && *descriptor.Description ? Utf8ToString(descriptor.Description) : FileName;
}

void IgnoreClasses(pantil::TComponentClasses) {}

}  // namespace

// The classes go first: once the package is unloaded, their entries would
// point into code that is gone.
void UnloadDesignPackage(const String& FileName, TPackageHandle Handle) {
  for (Integer i = RegisteredComponents->Count() - 1; i >= 0; --i) {
    if (!SameFileName(RegisteredComponents->Strings(i), FileName)) continue;
    if (const auto* entry = dynamic_cast<const TRegisteredComponentClass*>(RegisteredComponents->Objects(i)))
      pantil::UnRegisterClass(entry->Class);
    RegisteredComponents->Delete(i);
  }
  try {
    UnloadPackage(Handle);
  } catch (const Exception&) {
    // A package that fails to shut down is gone as far as the list goes.
  }
}

void InstallDesignPackages(pantil::TListView* ListView, const std::vector<String>& FileNames) {
  for (const String& file : FileNames) {
    if (IsRefusedName(file)) {
      ShowError(Format(sUVOFormCannotInstallPackage, {ExtractFileName(file)}));
      continue;
    }
    if (PackageList->IndexOf(file) >= 0) continue;
    try {
      const String refusal = FlagsRefusal(ReadDesignPackageFlags(file));
      if (!refusal.empty()) {
        ShowError(Format(refusal, {file}));
        continue;
      }
      TPackageHandle handle = 0;
      const std::optional<String> description = LoadDesignPackage(file, handle);
      if (!description) continue;
      PackageList->AddObject(file, new TUVOPkgData(*description, handle));
      if (ListView) {
        ListView->Items().Add()->SetCaption(*description);
        ListView->Invalidate();
      }
    } catch (const Exception& E) {
      ShowError(Format(sUVOFormPackageException, {file, E.Message}));
    }
  }
}

bool RegisterPackageUnits(TPackageHandle Handle) {
  const TDesignPackageDescriptor& descriptor = DesignPackageDescriptor(Handle, CurrentPackage);
  bool result = true;
  for (std::uint32_t i = descriptor.UnitCount; i-- > 0;) {
    const TDesignPackageUnit& unit = descriptor.Units[i];
    const String name = Utf8ToString(unit.Name ? unit.Name : "");
    if (!unit.Register || SameText(name, u"VELREG") || SameText(name, u"VELXPT")) continue;
    try {
      unit.Register();
    } catch (const Exception& E) {
      ShowError(Format(sUVOFormPackageException, {CurrentPackage, E.Message}));
      result = false;
    }
  }
  return result;
}

void RegisterComponentsHook(const String&, pantil::TComponentClasses Classes) {
  for (const pantil::TClassInfo* componentClass : Classes) {
    try {
      pantil::RegisterClass(*componentClass);
    } catch (const Exception&) {
      continue;
    }
    if (CurrentPackage.empty()) continue;
    try {
      auto entry = std::make_unique<TRegisteredComponentClass>(*componentClass);
      RegisteredComponents->AddObject(CurrentPackage, entry.get());
      entry.release();
    } catch (const Exception&) {
      // The class stays readable; only its package is not known.
    }
  }
}

void LoadFormDesignPackages() {
  std::vector<String> files;
  TUVORegistry registry;
  if (registry.OpenKeyReadOnly(UVOBaseRegKey() + sFormSubKey))
    for (const String& file : registry.ReadNumberedList(sPackageCount, sPackagePrefix))
      files.push_back(UVOExpandRootMacro(file));
  InstallDesignPackages(nullptr, files);
}

void SaveFormDesignPackages() {
  win::TRegistry registry;
  if (!registry.OpenKey(UVOBaseRegKey() + sFormSubKey, true)) return;
  registry.WriteInteger(sPackageCount, PackageList->Count());
  for (Integer i = PackageList->Count() - 1; i >= 0; --i) {
    const String file = PackageList->Strings(i);
    registry.WriteString(Format(sPackageValue, {i}), UVOCollapseRootMacro(file));
    UnloadDesignPackage(file, static_cast<const TUVOPkgData*>(PackageList->Objects(i))->Handle());
    PackageList->Delete(i);
  }
}

namespace {

pantil::TForm* NewFormOptionPage(TComponent* AOwner) {
  return pantil::CreateForm<TfrmUVOFormOptionPage>(AOwner);
}

}  // namespace

namespace uvoformoptionpage {
namespace {

// The class library's registration hooks as start-up found them when it
// installed its own (outside the host): shutdown puts them back.
struct TRegistrationHooks {
  decltype(pantil::RegisterComponentsProc) Components;
  decltype(pantil::RegisterNoIconProc) NoIcon;
  decltype(pantil::RegisterNonActiveXProc) NonActiveX;
};
std::optional<TRegistrationHooks> FoundHooks;

void RestoreRegistrationHooks() {
  if (!FoundHooks) return;
  pantil::RegisterComponentsProc = std::move(FoundHooks->Components);
  pantil::RegisterNoIconProc = std::move(FoundHooks->NoIcon);
  pantil::RegisterNonActiveXProc = std::move(FoundHooks->NonActiveX);
  FoundHooks.reset();
}

}  // namespace

void Initialize() {
  RegisterOptionPage(&NewFormOptionPage);
  PackageList = std::make_unique<TStringList>(true);
  RegisteredComponents = std::make_unique<TStringList>(true);
  if (InIDE) return;
  FoundHooks = TRegistrationHooks{std::exchange(pantil::RegisterComponentsProc, &RegisterComponentsHook),
                                  std::exchange(pantil::RegisterNoIconProc, &IgnoreClasses),
                                  std::exchange(pantil::RegisterNonActiveXProc, &IgnoreClasses)};
  // A start-up that fails leaves no hook of this package behind in the
  // class library, which outlives it.
  try {
    LoadFormDesignPackages();
  } catch (...) {
    RestoreRegistrationHooks();
    throw;
  }
}

void Finalize() {
  if (!InIDE) SaveFormDesignPackages();
  RestoreRegistrationHooks();
  RegisteredComponents.reset();
  PackageList.reset();
  UnregisterOptionPage(&NewFormOptionPage);
  CurrentPackage.clear();
}

}  // namespace uvoformoptionpage

}  // namespace mfm160
