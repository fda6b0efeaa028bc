// The fixture of the linker's tests: a test host, a temporary folder for the
// files of one test, and a link run through the library's exports.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "restools/linker/resjoin.h"
#include "restools/linker/tests/resfiles.h"
#include "restools/linker/tests/testhost.h"
#include "testing/tempdir.h"

namespace resjoin::test {

inline constexpr std::uint32_t kFileAlignment = 0x200;
inline constexpr std::uint32_t kSectionAlignment = 0x1000;

class TLinkTest : public ::testing::Test {
 public:
  static std::string Read(const std::string& path);
  static std::string Fixture(const std::string& name);

 protected:
  TLinkTest();
  // Releases whatever link a test left, and checks that no file stays open.
  void TearDown() override;

  // A file of the test's folder.
  std::string Path(const std::string& name) const;
  std::string Write(const std::string& name, const std::string& bytes) const;
  // A copy of a committed fixture in the test's folder.
  std::string CopyFixture(const std::string& name) const;

  // GetResObjSize over the files, with the usual alignments.
  std::int32_t Size(const std::vector<std::string>& files, std::uint32_t flags = 0);
  // WriteResObj into a new file at offset 0; the section written.
  std::string WriteSection(std::uint32_t address);
  // Both, and the section read back.
  TSectionTree Link(const std::vector<std::string>& files, std::uint32_t flags = 0, std::uint32_t address = 0x3000);

  TTestHost host;
  TResjoinParams params{};

 private:
  ::testing::ScopedTempDir folder_;
  std::vector<std::string> names_;
  std::vector<TResjoinInputNode> nodes_;
};

}  // namespace resjoin::test
