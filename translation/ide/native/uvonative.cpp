// The package's unit table, in start-up order.
#include "platform/rtl/packages.h"

namespace uvonative {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"Uvow32pascalgenerator", nullptr, nullptr},
};

}  // namespace
}  // namespace uvonative

RTL_PACKAGE(uvonative, uvonative::kUnits, uvohost)
