#include "html/designer/htmlideregister.h"

#include <exception>
#include <utility>

#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmlmarkupcreators.h"
#include "html/designer/htmlmodule.h"
#include "html/designer/htmlsnipplet.h"
#include "html/designer/htmlstructure.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "html/designer/options/htmldesigneroptpage.h"
#include "html/designer/options/htmlformatteroptions.h"
#include "html/designer/options/htmlformatteroptionspage.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/ide/desktop.h"
#include "platform/pantil/buttons.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/comctrls_comboboxex.h"

namespace markdesk {

namespace {

// Copies of one handler compare equal, so the same values remove them.
const rtl::TNotifyEvent GMainFormCreated(&TProductStartup::MainFormCreated);
const rtl::TNotifyEvent GMainFormDestroyed(&TProductStartup::MainFormDestroyed);
bool GRegistered = false;

// The component classes the designer's forms stream, those the class
// library publishes.
void RegisterStreamedClasses() {
  for (const std::type_info* type : {&typeid(pantil::TToolBar), &typeid(pantil::TToolButton),
                                     &typeid(pantil::TComboBoxEx), &typeid(pantil::TSpeedButton)})
    if (const pantil::TClassInfo* info = pantil::GetClassInfo(*type)) pantil::RegisterClass(*info);
}

// What IDEUnregister takes back, in its order.
constexpr void (*kUnregistrationSteps[])() = {
    // The Design views hand their pages back while the options and the
    // module handlers that write them are still there.
    &CloseHTMLViewFrames,
    &htmlformatteroptions::Finalize,
    &htmldesigneroptions::Finalize,
    &UnRegisterMarkupContainers,
    &htmlformatteroptionspage::Finalize,
    &htmldesigneroptpage::Finalize,
    &UnRegisterHTMLEditorView,
    &UnRegisterHtmlModuleHandlers,
    [] { delete std::exchange(TagEditorFrm, nullptr); },
    &FreeHTMLModuleExplor,
    // What the host would otherwise keep of the package's code after it is
    // unloaded: the gallery's items, the desktop's window class and the
    // main-form handlers.
    &UnRegisterMarkupGalleryItems,
    [] { hostkit::UnregisterDesktopFormClass(u"HTMLTagEditor"); },
    [] {
      hostkit::MainFormCreated.Remove(GMainFormCreated);
      hostkit::MainFormDestroyed.Remove(GMainFormDestroyed);
    },
};

}  // namespace

void IDERegister() {
  // A package loaded again registers nothing twice: a second Design tab, a
  // second command form or a second set of snippets would never be taken
  // back.
  if (GRegistered) return;
  RegisterStreamedClasses();
  GRegistered = true;
  RegisterHtmlModuleHandlers();
  RegisterMarkupGalleryItems();
  RegisterMarkupContainers();
  RegisterHTMLEditorView();
  htmldesigneroptions::Initialize();
  htmlformatteroptions::Initialize();
  hostkit::RegisterDesktopFormClass<TTagEditorFrm>(u"HTMLTagEditor", u"TagEditorFrm");
  htmldesigneroptpage::Initialize();
  htmlformatteroptionspage::Initialize();
  // Hooked last: loaded into a running host, the handler runs at once, and
  // the commands it makes need the views and options registered above.
  hostkit::MainFormCreated.Add(GMainFormCreated);
  hostkit::MainFormDestroyed.Add(GMainFormDestroyed);
}

bool IDERegistered() {
  return GRegistered;
}

void TProductStartup::MainFormCreated(rtl::TObject*) {
  RegisterHTMLDesignerCommands();
  RegisterHTMLCodeSnipplets();
}

void TProductStartup::MainFormDestroyed(rtl::TObject*) {
  UnRegisterHTMLCodeSnipplets();
  IDEUnregister();
}

void TProductStartup::IDEUnregister() {
  if (!GRegistered) return;
  // Every step runs, also after one that failed: a step left undone would
  // leave the host calling the package's code after its unload. The package
  // counts as registered until all steps have run clean, so unregistering
  // again (the package's unload) takes back what a failed step left; each
  // step takes back only what is still there. The first failure is raised
  // once the last step has run.
  std::exception_ptr failure;
  for (void (*step)() : kUnregistrationSteps) {
    try {
      step();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  GRegistered = false;
}

namespace htmlideregister {

void Finalize() {
  UnRegisterHTMLCodeSnipplets();
  TProductStartup::IDEUnregister();
  // The application owns the command form; its code leaves with the
  // package, so the form cannot wait for the application to go.
  delete HTMLDesignerCommands;
}

}  // namespace htmlideregister

}  // namespace markdesk
