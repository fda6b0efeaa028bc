// The package's registration with the host: the gallery items of the two
// wizards, made once the host's main window exists, and the module handler
// that gives every project its test settings.
#pragma once

#include "platform/hostkit/ide/gallery.h"
#include "platform/rtl/tobject.h"

namespace probewiz {

class TNewTestCase : public hostkit::TNewTemplate {
 public:
  void Execute() override;
};

class TNewTestProject : public hostkit::TNewTemplate {
 public:
  void Execute() override;
};

void IDERegister();

namespace IDE_EventHandlers {
void MainFormCreated(rtl::TObject* Sender);
void MainFormDestroyed(rtl::TObject* Sender);
}  // namespace IDE_EventHandlers

namespace unittestreg {
void Finalize();
}

}  // namespace probewiz
