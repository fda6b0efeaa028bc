// The package's unit table: the units with start-up or shutdown code, in the
// order they start.
#include "platform/rtl/packages.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils.h"

namespace uvobase {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"Uvostrs", &uvostrs::Initialize, &uvostrs::Finalize},
    {"Uvointlutils", &uvointlutils::Initialize, &uvointlutils::Finalize},
    {"Uvoutils", &uvoutils::Initialize, &uvoutils::Finalize},
};

}  // namespace
}  // namespace uvobase

RTL_PACKAGE(uvobase, uvobase::kUnits)
