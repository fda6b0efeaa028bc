// The main function of the test programs from the Windows API's layer up:
// every test runs on a private registry.
#include <gtest/gtest.h>

#include "testing/privateregistry.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::InstallPrivateRegistries();
  return RUN_ALL_TESTS();
}
