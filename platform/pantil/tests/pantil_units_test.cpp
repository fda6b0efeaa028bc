// The class library's units started and shut down twice in process, as two
// loads of the package in one run start them: each shutdown frees the
// application and the screen and leaves their variables empty, as start-up
// found them.
#include <gtest/gtest.h>

#include <string>

#include "platform/pantil/forms.h"
#include "platform/pantil/pantil.h"
#include "testing/unitstate.h"

namespace pantil {
namespace {

TEST(PantilUnits, ShutdownLeavesWhatStartUpFound) {
  testing::ExpectUnitsLeaveStateAsFound(PackageUnits(), [] {
    return std::string("Application: ") + (Application ? "set" : "none") + "\nScreen: " + (Screen ? "set" : "none");
  });
}

}  // namespace
}  // namespace pantil
