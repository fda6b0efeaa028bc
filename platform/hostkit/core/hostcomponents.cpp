/*
 * Swaps the class library's two registration hooks for ones that register each class and note it
 * with the group current at that moment. When a group change is announced, the classes noted under
 * that group are unregistered and dropped from the list. The list is one for the process, so it
 * outlives the registration object that installed the hooks.
 */
#include "platform/hostkit/core/hostcomponents.h"

#include <utility>
#include <vector>

#include "platform/pantil/classes_groups.h"
#include "platform/pantil/classes_registry.h"

namespace hostkit {

namespace {

// Each class registered as a component, with its class group.
std::vector<std::pair<rtl::Integer, const pantil::TClassInfo*>>& RegisteredComponents() {
  static std::vector<std::pair<rtl::Integer, const pantil::TClassInfo*>> registered;
  return registered;
}

void RegisterComponentClasses(pantil::TComponentClasses Classes) {
  for (const pantil::TClassInfo* info : Classes) {
    pantil::RegisterClass(*info);
    RegisteredComponents().emplace_back(pantil::CurrentGroup, info);
  }
}

void ForgetGroupComponents(rtl::Integer Group) {
  // The predicate runs once for each entry and unregisters on a match, so the list and the class
  // library drop a class together.
  std::erase_if(RegisteredComponents(), [Group](const auto& Entry) {
    if (Entry.first != Group) return false;
    pantil::UnRegisterClass(*Entry.second);
    return true;
  });
}

}  // namespace

THostComponentRegistration::THostComponentRegistration()
    : outerComponents_(std::exchange(
          pantil::RegisterComponentsProc,
          [](const rtl::String&, pantil::TComponentClasses Classes) { RegisterComponentClasses(Classes); })),
      outerNoIcon_(std::exchange(pantil::RegisterNoIconProc, &RegisterComponentClasses)) {
  pantil::NotifyGroupChange(ForgetGroupComponents);
}

THostComponentRegistration::~THostComponentRegistration() {
  pantil::UnnotifyGroupChange(ForgetGroupComponents);
  pantil::RegisterComponentsProc = std::move(outerComponents_);
  pantil::RegisterNoIconProc = std::move(outerNoIcon_);
}

}  // namespace hostkit
