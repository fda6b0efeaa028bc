// The package's unit table.
#include "addins/help/defaulthelp.h"
#include "addins/help/helpreg.h"
#include "platform/rtl/packages.h"

namespace helpbridge {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"HelpIDEShim", nullptr, nullptr},
    {"TopicsFound", nullptr, nullptr},
    {"HTMLHelp2Viewer", nullptr, nullptr},
    {"HelpReg", nullptr, &helpreg::Finalize},
    {"DefaultHelp", nullptr, &defaulthelp::Finalize},
};

}  // namespace
}  // namespace helpbridge

RTL_PACKAGE(helpbridge, helpbridge::kUnits, pantil)

// The host calls this once the package is loaded.
extern "C" void helpbridge_IDERegister() {
  helpreg::IDERegister();
}
