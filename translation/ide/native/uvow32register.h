// The package's registration with the host: IDERegister, which the host
// calls once after loading the package, waits for the host's main window
// and then adds the personality's traits and makes the repository window.
#pragma once

#include "platform/rtl/classes.h"

namespace uvonative {

using namespace rtl;

class TProductStartup : public TComponent {
 public:
  // Waits for the host's main window.
  explicit TProductStartup(TComponent* AOwner);
  ~TProductStartup() override;

  // Takes itself off the host's event first.
  void MainFormCreated(TObject* Sender);
};

void IDERegister();

namespace uvow32register {
// Frees the start-up object.
void Finalize();
}  // namespace uvow32register

}  // namespace uvonative
