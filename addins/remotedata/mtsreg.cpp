// The package's unit table: it registers nothing itself.
#include "platform/rtl/packages.h"

namespace mtsreg {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"ComEntConst", nullptr, nullptr},
    {"MtsProReg", nullptr, nullptr},
};

}  // namespace
}  // namespace mtsreg

RTL_PACKAGE(mtsreg, mtsreg::kUnits, pantil)
