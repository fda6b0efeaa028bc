#include "testing/privateregistry.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/win/regstore.h"

namespace testing {

PrivateRegistry::PrivateRegistry() : file_(dir_.File(u"registry.reg")) {
  env_.Set("KVW_REGISTRY", rtl::StringToUtf8(file_).c_str());
  win::ResetRegistry();
}

// The members put KVW_REGISTRY back and remove the folder afterwards.
PrivateRegistry::~PrivateRegistry() {
  win::ResetRegistry();
}

namespace {

// One private registry for the whole run (suite set-ups and global
// environments write there) and a fresh one for each test.
class PrivateRegistryListener : public EmptyTestEventListener {
  void OnTestProgramStart(const UnitTest&) override { run_ = std::make_unique<PrivateRegistry>(); }
  void OnTestStart(const TestInfo&) override { test_ = std::make_unique<PrivateRegistry>(); }
  void OnTestEnd(const TestInfo&) override { test_.reset(); }
  void OnTestProgramEnd(const UnitTest&) override { run_.reset(); }

  std::unique_ptr<PrivateRegistry> run_;
  std::unique_ptr<PrivateRegistry> test_;
};

}  // namespace

void InstallPrivateRegistries() {
  UnitTest::GetInstance()->listeners().Append(new PrivateRegistryListener);
}

}  // namespace testing
