// The package's unit table, in start-up order.
#include "platform/rtl/packages.h"
#include "translation/ide/uvobaseresdllprojectoptions.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoproject.h"

namespace uvohost {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"Uvoproject", nullptr, &uvoproject::Finalize},
    {"Uvoopts", nullptr, &uvoopts::Finalize},
    {"Uvobaseresdllprojectoptions", &uvobaseresdllprojectoptions::Initialize, &uvobaseresdllprojectoptions::Finalize},
};

}  // namespace
}  // namespace uvohost

RTL_PACKAGE(uvohost, uvohost::kUnits, uvobase)
