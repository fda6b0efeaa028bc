// The package's unit table, in start-up order.
#include "platform/rtl/packages.h"
#include "unittest/testcasewizardform.h"
#include "unittest/unittestcreators.h"
#include "unittest/unittestreg.h"
#include "unittest/unittestutils.h"

namespace probewiz {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"UnitTestUtils", nullptr, &unittestutils::Finalize},
    {"UnitTestCreators", nullptr, &unittestcreators::Finalize},
    {"UnitTestReg", nullptr, &unittestreg::Finalize},
    {"TestCaseWizardForm", nullptr, &testcasewizardform::Finalize},
};

}  // namespace
}  // namespace probewiz

RTL_PACKAGE(probewiz, probewiz::kUnits)

// The host calls this once the package is loaded.
extern "C" void probewiz_IDERegister() {
  probewiz::IDERegister();
}
