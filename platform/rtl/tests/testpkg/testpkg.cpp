// A package with one unit, opened by the package-loading tests. Its start-up
// fails while the environment variable TESTPKG_FAIL is set.
#include <cstdlib>

#include "platform/rtl/packages.h"

namespace {

int starts = 0;

void Initialize() {
  if (std::getenv("TESTPKG_FAIL")) throw rtl::Exception(u"testpkg refused to start");
  ++starts;
}

void Finalize() {
  --starts;
}

const rtl::TUnitInfo kUnits[] = {{"Testunit", &Initialize, &Finalize}};

}  // namespace

// How often the unit has been started and not yet shut down.
extern "C" __attribute__((visibility("default"))) int testpkg_StartCount() {
  return starts;
}

RTL_PACKAGE(testpkg, kUnits)
