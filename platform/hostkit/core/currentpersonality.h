// The personality the host works in: that of the active project, none
// while no project is active.
#pragma once

#include "platform/rtl/interfaces.h"

namespace hostkit {

struct ICurrentPersonality : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{F6B15FD1-E9D6-4DCC-8ACD-06143F1F67BE}");
  using Inherited = rtl::IInterface;

  // Empty while no project is active.
  virtual rtl::String GetCurrentPersonality() = 0;

 protected:
  ~ICurrentPersonality() = default;
};

class TCurrentPersonality : public rtl::TInterfaced<ICurrentPersonality> {
 public:
  rtl::String GetCurrentPersonality() override;
};

}  // namespace hostkit
