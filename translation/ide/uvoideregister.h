// The package's registration with the host (IDERegister), and the
// translation manager's personality, registered once the host's main window
// exists and removed when the package goes.
#pragma once

#include "platform/rtl/classes.h"

namespace uvohost {

using namespace rtl;

inline const String sRQVPersonality = u"RQV.Personality";

class TProductStartup : public TComponent {
 public:
  // Waits for the host's main window.
  explicit TProductStartup(TComponent* AOwner);
  // Removes the personality, when the host has personality services.
  ~TProductStartup() override;

  // Removes itself from the host's event first, then adds the personality
  // with the trait that opens its projects, when the host has personality
  // services.
  void MainFormCreated(TObject* Sender);
};

// The package's registration, which the host calls once the package's units
// have all started: the start-up objects of the personality, the commands
// and the update command wait for the host's main window, in that order
// (loaded into a running host, each does its work at once). Nothing for
// those made already (the package loaded a second time).
void IDERegister();

namespace uvoideregister {
// Shutdown frees the start-up object.
void Finalize();
}  // namespace uvoideregister

}  // namespace uvohost
