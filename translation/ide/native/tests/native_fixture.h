// The package started in an in-memory host, a private folder that Windows
// drive names map below, and the fake compiler program standing in for the
// outside compilers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/hostkit/core/compiler.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/tempdir.h"
#include "translation/ide/native/uvow32personality.h"

namespace uvonative {

class NativeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadPackage(Utf8ToString(UVONATIVE_FILE));
    hostkit::SetHostPathRoot(dir_.Path());
  }
  void TearDown() override {
    host_.reset();
    hostkit::ClearToolCommands();
    hostkit::ClearRootMacros();
    hostkit::SetShowToolCommandLines(false);
    hostkit::PlatformManager().Clear();
    hostkit::TDefaultProject& project = hostkit::DefaultProject();
    project.Personality.clear();
    project.Options.OutputDir.clear();
    project.Options.UnitSearchPath.clear();
    project.Options.UnitOutputDir.clear();
    project.Options.LibraryPath.clear();
    hostkit::SetHostPathRoot(u"");
    if (module_ != 0) UnloadPackage(std::exchange(module_, 0));
  }

  hostkit::THost& Host() {
    if (!host_) host_.emplace();
    return *host_;
  }

  // The file on disk of the host file name FileName.
  static std::filesystem::path Disk(const String& FileName) {
    return std::filesystem::path(StringToUtf8(hostkit::MapHostPath(FileName)));
  }

  static void Write(const String& FileName, const std::string& Text) {
    std::filesystem::create_directories(Disk(FileName).parent_path());
    std::ofstream(Disk(FileName), std::ios::binary) << Text;
  }

  // A native project at FileName, read when the file exists.
  static ComPtr<TUVOW32Project> Open(const String& FileName) {
    std::filesystem::create_directories(Disk(FileName).parent_path());
    return uvohost::OpenResDLLProject<TUVOW32Project>(nullptr, FileName, nullptr, u"ResourceDLL", xml::TXMLDocument());
  }

  // Points the tool Name at the fake compiler, which logs into the file
  // log_ and fails on an argument holding FailOn.
  void FakeTool(const String& Name, const std::string& FailOn = {}) {
    std::vector<String> command{Utf8ToString(FAKE_COMPILER), Utf8ToString("--log=" + log_.string())};
    if (!FailOn.empty()) command.push_back(Utf8ToString("--fail-on=" + FailOn));
    hostkit::SetToolCommand(Name, command);
  }

  // The fake compiler's runs: each the folder it ran in, then its
  // arguments.
  std::vector<std::vector<std::string>> Runs() const {
    std::vector<std::vector<std::string>> runs;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> fields;
      std::stringstream stream(line);
      for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
      runs.push_back(fields);
    }
    return runs;
  }

  const ::testing::ScopedTempDir dir_;
  const std::filesystem::path log_ = std::filesystem::path(StringToUtf8(dir_.Path())) / "runs.log";
  ::testing::ApplicationScope app_;
  std::optional<hostkit::THost> host_;
  TPackageHandle module_ = 0;
};

}  // namespace uvonative
