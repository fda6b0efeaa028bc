// HtmlIdeRegister: the designer's entry into the host. IDERegister registers
// what can exist before the host's main window and hooks the main-form
// events; the command form and the snippets wait for the main window, or are
// made at once when it stands already. Everything registered is
// taken back when the main window goes, or when the package is unloaded
// first.
#pragma once

#include "platform/rtl/tobject.h"

namespace markdesk {

// No instance is made: its class methods are the main-form handlers.
class TProductStartup : public rtl::TObject {
 public:
  static void MainFormCreated(rtl::TObject* Sender);
  static void MainFormDestroyed(rtl::TObject* Sender);
  // Takes back what IDERegister registered, the Design views in the editor
  // windows first; nothing when it is not. A step that fails does not stop
  // the later ones: its failure is raised after the last, and the designer
  // counts as registered until a later call has taken back what it left.
  static void IDEUnregister();
};

// Registers the designer with the host; nothing while it is registered
// already (the package loaded a second time).
void IDERegister();
// Whether IDERegister's registrations are in the host.
bool IDERegistered();

namespace htmlideregister {
// Takes back whatever is still registered (the package unloaded before the
// main window went).
void Finalize();
}  // namespace htmlideregister

}  // namespace markdesk
