// The package started and registered, an in-memory host (optional) and a private folder
// that Windows drive names map below.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"
#include "testing/tempdir.h"
#include "translation/ide/uvoideregister.h"

namespace uvohost {

class UVOHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = rtl::LoadPackage(rtl::Utf8ToString(UVOHOST_FILE));
    IDERegister();
    hostkit::SetHostPathRoot(dir_.Path());
  }
  void TearDown() override {
    host_.reset();
    hostkit::SetHostPathRoot(u"");
    if (module_ != 0) rtl::UnloadPackage(std::exchange(module_, 0));
  }

  hostkit::THost& Host() {
    if (!host_) host_.emplace();
    return *host_;
  }

  const ::testing::ScopedTempDir dir_;
  std::optional<hostkit::THost> host_;
  rtl::TPackageHandle module_ = 0;
};

}  // namespace uvohost
