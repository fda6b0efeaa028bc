/*
 * Checks that tests work on a registry file of their own. The path comes from an environment
 * variable: by default it names a temporary file that starts out missing, and a PrivateRegistry
 * object points it elsewhere until its scope ends. After that the former path and its keys must be
 * back.
 */
#include "testing/privateregistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win/registry.h"

namespace win {
namespace {

bool FileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

std::string RegistryVariable() {
  const char* value = std::getenv("KVW_REGISTRY");
  // An unset variable gives null, which must not be made into a std::string.
  return value ? value : "";
}

// Runs twice: whichever runs second must not see what the first left behind.
class DefaultPrivateRegistryTest : public ::testing::TestWithParam<int> {};

TEST_P(DefaultPrivateRegistryTest, EveryTestStartsOnAnEmptyTemporaryRegistry) {
  const std::string path = RegistryVariable();
  EXPECT_NE(path.find("/kvwtest."), std::string::npos) << path;
  EXPECT_FALSE(FileExists(path));
  TRegistry reg;
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\LeftBehind"));
  reg.CreateKey(u"\\Software\\LeftBehind");
  // Creating a key brings the file into being, which was missing until then.
  EXPECT_TRUE(FileExists(path));
}

// The number is not used; it just makes the same test run twice in one process.
INSTANTIATE_TEST_SUITE_P(Twice, DefaultPrivateRegistryTest, ::testing::Range(0, 2));

TEST(PrivateRegistryTest, ReplacesTheRegistryForItsLifetime) {
  const std::string outer = RegistryVariable();
  TRegistry().CreateKey(u"\\Outer");
  std::string inner;
  {
    ::testing::PrivateRegistry registry;
    inner = rtl::StringToUtf8(registry.FilePath());
    EXPECT_EQ(RegistryVariable(), inner);
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists(u"\\Outer"));
    reg.CreateKey(u"\\Inner");
    EXPECT_TRUE(FileExists(inner));
  }
  EXPECT_EQ(RegistryVariable(), outer);
  // The whole directory made for the inner registry must be gone, not just the file in it.
  EXPECT_FALSE(FileExists(std::filesystem::path(inner).parent_path()));
  TRegistry reg;
  EXPECT_TRUE(reg.KeyExists(u"\\Outer"));
  EXPECT_FALSE(reg.KeyExists(u"\\Inner"));
}

}  // namespace
}  // namespace win
