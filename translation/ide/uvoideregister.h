// Registers the translation manager's personality with the host once its
// main window exists, and removes it when the package goes.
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

namespace uvoideregister {
// Start-up makes the start-up object; shutdown frees it.
void Initialize();
void Finalize();
}  // namespace uvoideregister

}  // namespace uvohost
