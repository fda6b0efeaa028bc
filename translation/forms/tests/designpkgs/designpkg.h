// What the tests' design packages share: a component class of their own,
// published while the package is loaded, and a trace of the Register
// procedures that ran, which the tests read from the environment.
#pragma once

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/pantil/classes_components.h"
#include "platform/pantil/classes_published.h"
#include "platform/pantil/controls.h"
#include "platform/pantil/stdclasses.h"
#include "platform/rtl/packages.h"
#include "translation/forms/uvoformoptionpage_descriptor.h"

namespace designpkg {

// The variable the trace is kept in: "<unit>;" per Register that ran.
inline constexpr char kTraceVariable[] = "KVW_DESIGN_PACKAGE_TRACE";

inline void Trace(const char* Unit) {
  const char* trace = std::getenv(kTraceVariable);
  setenv(kTraceVariable, ((trace ? std::string(trace) : std::string()) + Unit + ";").c_str(), 1);
}

template <class T>
const pantil::TClassInfo& Publish(const char* Name) {
  return pantil::RegisterClassInfo(
      typeid(T),
      {Name, &pantil::StandardClass<pantil::TWinControl>(), {}, [](pantil::TComponent* Owner) -> pantil::TComponent* {
         return new T(Owner);
       }});
}

template <class T>
void Unpublish() {
  pantil::UnregisterClassInfo(typeid(T));
}

template <class T>
const pantil::TClassInfo& Class() {
  return *pantil::GetClassInfo(typeid(T));
}

}  // namespace designpkg

// The entry points of a package named by the build (PKG_NAME) over its units.
#define DESIGNPKG_DEFINE(name, units) RTL_PACKAGE(name, units)
#define DESIGNPKG_PACKAGE(units) DESIGNPKG_DEFINE(PKG_NAME, units)
