/*
 * Gives callers a small wrapper that passes each value straight to the project's options under a
 * fixed key and keeps no copy of it.
 */
#include "platform/hostkit/addins/debugparams.h"

#include <utility>

namespace hostkit {

namespace {

class TDebugParamOptions : public rtl::TInterfaced<IWQEDebugParamOptions> {
 public:
  explicit TDebugParamOptions(ComPtr<IWQEProjectOptions> Options) : options_(std::move(Options)) {}
  void SetTargetFileName(const String& Value) override { options_->SetOptionValue(u"DebugTargetName", Value); }
  void SetHostApplication(const String& Value) override { options_->SetOptionValue(u"HostApplication", Value); }

 private:
  const ComPtr<IWQEProjectOptions> options_;
};

}  // namespace

ComPtr<IWQEDebugParamOptions> GetDebugParamOptionsFromProject(const ComPtr<IWQEProject>& Project) {
  // Callers must test the result, since a project that does not answer ICustomProject gets null.
  if (!Project.Query<ICustomProject>()) return nullptr;
  return rtl::MakeInterfaced<TDebugParamOptions>(Project->GetProjectOptions());
}

}  // namespace hostkit
