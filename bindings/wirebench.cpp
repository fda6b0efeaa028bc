// The package's unit table, in the order the units start: the registration
// unit before the registries, so that the hook it sets is in place before
// anything registers.
#include "bindings/wirebench.h"

#include "bindings/bindcompdbreg.h"
#include "bindings/bindcompdesign.h"
#include "bindings/bindcompdesigners.h"
#include "bindings/bindcompexpredit.h"
#include "bindings/bindcompreg.h"
#include "bindings/bindlisteditor.h"
#include "bindings/bindvisualizers.h"

namespace wirebench {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"BindCompReg", InitializeBindCompReg, FinalizeBindCompReg},
    {"BindCompDesign", InitializeBindCompDesign, FinalizeBindCompDesign},
    {"BindCompEdit", InitializeBindCompEdit, FinalizeBindCompEdit},
    {"BindCompExprEdit", nullptr, FinalizeBindCompExprEdit},
    {"BindCompDBReg", nullptr, FinalizeBindCompDBReg},
    {"BindCompVisualizers", bindvisualizers::Initialize, bindvisualizers::Finalize},
};

}  // namespace

std::span<const rtl::TUnitInfo> PackageUnits() {
  return kUnits;
}

void RegisterPackage() {
  bindcompdesigners::Register();
  bindcompreg::Register();
  bindcompdbreg::Register();
}

}  // namespace wirebench

RTL_PACKAGE(wirebench, wirebench::kUnits, pantil)

// The host calls this once the package is loaded.
extern "C" void wirebench_Register() {
  wirebench::RegisterPackage();
}
