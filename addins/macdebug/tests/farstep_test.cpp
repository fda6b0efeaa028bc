// The package as the host loads it: from its file, by name.
#include <gtest/gtest.h>

#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"

namespace farstep {
namespace {

TEST(PackageTest, LoadsFromItsFileAndUnloads) {
  const rtl::TPackageHandle package = rtl::LoadPackage(rtl::Utf8ToString(FARSTEP_FILE));
  ASSERT_NE(package, 0);
  EXPECT_NO_THROW(rtl::UnloadPackage(package));
}

}  // namespace
}  // namespace farstep
