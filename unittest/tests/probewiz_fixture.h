// The package started, an in-memory host whose bin folder holds the fake
// test engine, and a private folder for project files and templates.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/libraries.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"
#include "testing/tempdir.h"
#include "unittest/tests/fakeengine/fakeengine.h"
#include "unittest/unittestutils.h"

namespace probewiz {

class ProbewizTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = rtl::LoadPackage(rtl::Utf8ToString(PROBEWIZ_FILE));
    hostkit::SetHostBinFolder(rtl::Utf8ToString(FAKE_ENGINE_DIR));
    host_.emplace();
    host_->Notifiers().SetTemplateDirectory(dir_.File(u"templates"));
    host_->Notifiers().SetApplicationDataDirectory(dir_.File(u"appdata"));
  }
  void TearDown() override {
    host_.reset();
    hostkit::SetHostBinFolder(u"");
    if (module_ != 0) rtl::UnloadPackage(std::exchange(module_, 0));
  }

  hostkit::THost& Host() { return *host_; }
  // The fake engine's controls; loads the engine through the package.
  fakeengine::IFakeEngine& Engine() {
    if (!engine_) engine_ = UnitTestManager().As<fakeengine::IFakeEngine>();
    return *engine_;
  }
  ComPtr<fakeengine::TFakeFramework> AddFramework(const String& Name, const String& Personality) {
    Engine().Frameworks().push_back(rtl::MakeInterfaced<fakeengine::TFakeFramework>(Name, Personality));
    return Engine().Frameworks().back();
  }
  ComPtr<IWQEProject> OpenProject(const String& Name, const String& Personality = u"Marosk.Personality") {
    return ComPtr<IWQEProject>(Host().OpenProject(dir_.File(Name), Personality));
  }

  const ::testing::ScopedTempDir dir_;
  std::optional<hostkit::THost> host_;
  ComPtr<fakeengine::IFakeEngine> engine_;
  rtl::TPackageHandle module_ = 0;
};

}  // namespace probewiz
