// The package's unit table, in start-up order.
#include "translation/ide/native/uvonative.h"

#include "platform/rtl/packages.h"
#include "translation/ide/native/uvow32container.h"
#include "translation/ide/native/uvow32personality.h"
#include "translation/ide/native/uvow32project.h"
#include "translation/ide/native/uvow32projectoptions.h"
#include "translation/ide/native/uvow32register.h"
#include "translation/ide/native/uvow32resourcedllwizard.h"

namespace uvonative {
namespace {

// A null entry means the unit has nothing to run at that end. The personality unit has a Finalize
// without an Initialize because its traits are added by RegisterW32ResourceDLLPersonality, outside
// this table, yet must still be taken back here.
const rtl::TUnitInfo kUnits[] = {
    {"Uvow32container", &uvow32container::Initialize, &uvow32container::Finalize},
    {"Uvow32projectoptions", &uvow32projectoptions::Initialize, &uvow32projectoptions::Finalize},
    {"Uvow32pascalgenerator", nullptr, nullptr},
    {"Uvow32personality", nullptr, &uvow32personality::Finalize},
    {"Uvow32project", &uvow32project::Initialize, &uvow32project::Finalize},
    {"Uvow32register", nullptr, &uvow32register::Finalize},
    {"Uvow32resourcedllwizard", &uvow32resourcedllwizard::Initialize, &uvow32resourcedllwizard::Finalize},
};

}  // namespace
}  // namespace uvonative

RTL_PACKAGE(uvonative, uvonative::kUnits, uvohost)

namespace uvonative {

// Hands out a view of the static table, not a copy, so it is valid only while the package is
// loaded.
std::span<const rtl::TUnitInfo> PackageUnits() {
  return kUnits;
}

}  // namespace uvonative

// The host calls this once the package is loaded.
extern "C" void uvonative_IDERegister() {
  // C linkage keeps the exported name plain; the work is in the namespace's own function.
  uvonative::IDERegister();
}
