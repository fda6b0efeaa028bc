// The package's unit table: the units with start-up or shutdown code, in the
// order they start.
#include "platform/rtl/packages.h"
#include "translation/model/uvostrs.h"

namespace uvobase {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"Uvostrs", &uvostrs::Initialize, &uvostrs::Finalize},
};

}  // namespace
}  // namespace uvobase

RTL_PACKAGE(uvobase, uvobase::kUnits)
