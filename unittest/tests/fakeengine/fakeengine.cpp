// The fake test engine library: on loading it adds its manager to the host's
// services, as the real engine does.
#include "unittest/tests/fakeengine/fakeengine.h"

#include "platform/hostkit/core/libraries.h"

namespace fakeengine {
namespace {

// Holds a copy of the manager's list as it was when the collection was asked for. Frameworks added
// later do not appear in it, but changes to a listed framework do, because the objects are shared.
class TFrameworks : public TDispatched<IUnitTestFrameworks> {
 public:
  explicit TFrameworks(std::vector<ComPtr<TFakeFramework>> Items) : items_(std::move(Items)) {}
  HResult Get_Count(Integer& V) override {
    V = static_cast<Integer>(items_.size());
    return rtl::S_OK;
  }
  HResult Get_Item(Integer I, ComPtr<IUnitTestFramework>& V) override {
    // A negative index turns into a huge unsigned one, so at() throws for it just as for one past
    // the end.
    V = items_.at(static_cast<std::size_t>(I));
    return rtl::S_OK;
  }

 private:
  const std::vector<ComPtr<TFakeFramework>> items_;
};

// Ignores both arguments and writes no test unit; tests learn only how often it was called.
class TGenerator : public TDispatched<IUnitTestGenerator> {
 public:
  HResult UpdateTestUnit(const ComPtr<IUnitTestUnit>&, const ComPtr<IUnitTestProperties>&) override {
    ++Calls;
    return rtl::S_OK;
  }
  Integer Calls = 0;
};

// One object answers as engine and as control panel, so what a test sets through IFakeEngine is
// what the host side sees. Each IUnitTestManager operation returns failure_ but still does its
// work and fills its output, so callers must go by the status.
class TManager : public rtl::TInterfaced<IUnitTestManager, IFakeEngine> {
 public:
  HResult ParseUnit(const String&, ComPtr<IUnitTestUnit>& V) override {
    V = nullptr;
    return failure_;
  }
  HResult CreateProperties(ComPtr<IUnitTestProperties>& V) override {
    // Properties set by a test are not used up: every call hands out that same object until
    // SetProperties replaces it. With null set, each call makes a fresh one.
    V = properties_ ? properties_ : ComPtr<IUnitTestProperties>(rtl::MakeInterfaced<TFakeProperties>());
    return failure_;
  }
  HResult Get_Generator(ComPtr<IUnitTestGenerator>& V) override {
    V = generator_;
    return failure_;
  }
  HResult FindFramework(const String& Name, ComPtr<IUnitTestFramework>& V) override {
    V = nullptr;
    // The loop does not stop at a match, so the last of several frameworks with the same name
    // wins. An unknown name leaves null without changing the status.
    for (const auto& framework : frameworks_)
      if (framework->Name == Name) V = framework;
    return failure_;
  }
  HResult Initialize(const String& TemplateFolder, const String& AppDataFolder) override {
    // Recorded before the status is returned, so failed initializations are listed too.
    initializations_.emplace_back(TemplateFolder, AppDataFolder);
    return failure_;
  }
  HResult Get_Frameworks(ComPtr<IUnitTestFrameworks>& V) override {
    V = rtl::MakeInterfaced<TFrameworks>(frameworks_);
    return failure_;
  }
  HResult Get_ProjectDefaults(ComPtr<IUnitTestProjectDefaults>& V) override {
    V = defaults_;
    return failure_;
  }

  std::vector<ComPtr<TFakeFramework>>& Frameworks() override { return frameworks_; }
  TFakeDefaults& Defaults() override { return *defaults_; }
  void SetProperties(const ComPtr<IUnitTestProperties>& Properties) override { properties_ = Properties; }
  std::vector<std::pair<String, String>>& Initializations() override { return initializations_; }
  Integer GeneratorCalls() override { return generator_->Calls; }
  void SetFailure(HResult Status) override { failure_ = Status; }

 private:
  std::vector<ComPtr<TFakeFramework>> frameworks_;
  const ComPtr<TFakeDefaults> defaults_ = rtl::MakeInterfaced<TFakeDefaults>();
  ComPtr<IUnitTestProperties> properties_;
  std::vector<std::pair<String, String>> initializations_;
  const ComPtr<TGenerator> generator_ = rtl::MakeInterfaced<TGenerator>();
  HResult failure_ = rtl::S_OK;
};

}  // namespace
}  // namespace fakeengine

// C linkage and default visibility keep the symbol findable under its plain name. Each call
// creates a new manager, with empty lists and a status of S_OK.
extern "C" __attribute__((visibility("default"))) void HostLibraryRegister(hostkit::TIDEServices& Services) {
  Services.SetService(probewiz::IUnitTestManager::IID,
                      rtl::ComPtr<probewiz::IUnitTestManager>(rtl::MakeInterfaced<fakeengine::TManager>()));
}
