// The package's unit table, in start-up order.
#include "platform/rtl/packages.h"
#include "translation/ide/native/uvow32container.h"
#include "translation/ide/native/uvow32projectoptions.h"

namespace uvonative {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"Uvow32container", &uvow32container::Initialize, &uvow32container::Finalize},
    {"Uvow32projectoptions", &uvow32projectoptions::Initialize, &uvow32projectoptions::Finalize},
    {"Uvow32pascalgenerator", nullptr, nullptr},
};

}  // namespace
}  // namespace uvonative

RTL_PACKAGE(uvonative, uvonative::kUnits, uvohost)
