/*
 * Swaps the process-wide command line and executable name and compares what the readers then
 * return. The fixture saves every argument before a test and writes them back afterwards, because
 * both settings outlive the test that made them. An index outside 0 to ParamCount reads as an
 * empty string, and setting an empty executable name brings the real one back.
 */
#include "platform/rtl/cmdline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/rtl/fileutils.h"

namespace {

using rtl::String;

// Puts the process's own command line and executable back after each test.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ParamCount leaves out argument 0, so the loop has to run up to and including it.
    for (rtl::Integer i = 0; i <= rtl::ParamCount(); ++i) original_.push_back(rtl::ParamStr(i));
  }
  void TearDown() override {
    rtl::SetCommandLine(original_);
    rtl::SetExeName(String());
  }

  std::vector<String> original_;
};

TEST_F(CommandLineTest, StartsWithTheProcessCommandLine) {
  EXPECT_EQ(rtl::ExtractFileName(rtl::ParamStr(0)), u"rtl_tests");
}

TEST_F(CommandLineTest, SetCommandLineReplacesTheArguments) {
  rtl::SetCommandLine({u"/opt/kvw/bin/rqv", u"-T", u"C:\\Projects\\ünïcode.rqv"});
  EXPECT_EQ(rtl::ParamCount(), 2);
  EXPECT_EQ(rtl::ParamStr(0), u"/opt/kvw/bin/rqv");
  EXPECT_EQ(rtl::ParamStr(1), u"-T");
  EXPECT_EQ(rtl::ParamStr(2), u"C:\\Projects\\ünïcode.rqv");
  EXPECT_EQ(rtl::ParamStr(3), u"");
  EXPECT_EQ(rtl::ParamStr(-1), u"");

  // An empty list has no argument 0 either, yet the count is 0 and not -1.
  rtl::SetCommandLine({});
  EXPECT_EQ(rtl::ParamCount(), 0);
  EXPECT_EQ(rtl::ParamStr(0), u"");
}

TEST_F(CommandLineTest, ExeNameIsTheRunningExecutableUnlessOverridden) {
  const String exe = rtl::ExeName();
  EXPECT_TRUE(std::filesystem::path(rtl::StringToUtf8(exe)).is_absolute()) << rtl::StringToUtf8(exe);
  EXPECT_TRUE(rtl::FileExists(exe));
  EXPECT_EQ(rtl::ExtractFileName(exe), u"rtl_tests");

  rtl::SetExeName(u"C:\\A\\bin\\kvw.exe");
  EXPECT_EQ(rtl::ExeName(), u"C:\\A\\bin\\kvw.exe");
  rtl::SetExeName(String());
  EXPECT_EQ(rtl::ExeName(), exe);
}

}  // namespace
