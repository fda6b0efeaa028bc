// The class library as a package: its units start in this order when the
// package is loaded and stop in reverse order when it is unloaded.
#include "platform/pantil/pantil.h"

#include "platform/pantil/forms.h"
#include "platform/rtl/packages.h"

namespace pantil {
namespace {

const rtl::TUnitInfo kUnits[] = {{"Forms", &InitializeForms, &FinalizeForms}};

}  // namespace
}  // namespace pantil

RTL_PACKAGE(pantil, pantil::kUnits)

namespace pantil {

std::span<const rtl::TUnitInfo> PackageUnits() {
  return kUnits;
}

}  // namespace pantil
