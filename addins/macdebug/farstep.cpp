// The package's unit table.
#include "addins/macdebug/macosxdebug.h"
#include "platform/rtl/packages.h"

namespace farstep {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"MacOSXDebug", nullptr, &macosxdebug::Finalize},
};

}  // namespace
}  // namespace farstep

RTL_PACKAGE(farstep, farstep::kUnits, pantil)

// The host calls this once the package is loaded.
extern "C" void farstep_IDERegister() {
  macosxdebug::IDERegister();
}
