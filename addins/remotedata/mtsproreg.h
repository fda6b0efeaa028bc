// The gallery item that creates a remote data module: an application-server
// data module of a multi-tier database application, reachable as a
// dual-interface automation server. The host's COM gallery creates the item
// from this class.
#pragma once

#include "platform/hostkit/addins/autoobject.h"

namespace mtsproreg {

using rtl::Integer;
using rtl::String;

// The host's wizard kind for remote data modules.
inline constexpr Integer kRemoteDataModuleWizard = 6;
inline constexpr Integer kRemoteDataModuleHelpContext = 13434;

class TNewRemoteDataModule : public hostkit::TNewAutoObjectBase {
 public:
  using TNewAutoObjectBase::TNewAutoObjectBase;

  String GetParentInterface() override { return u"IAppServer"; }
  void ShowExpert(std::shared_ptr<hostkit::IComWizardExpert>& Expert) override;
};

}  // namespace mtsproreg
