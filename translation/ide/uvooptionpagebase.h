// What the translation environment's pages in the host's environment-options
// dialog share: each page has a fixed caption, help context and minimum
// size, and each has a small add-in module that tells the host to show it,
// by the page's class name. Page classes are registered with the host by
// name, modules with the host's environment options.
#pragma once

#include "platform/hostkit/ide/envoptions.h"

namespace uvohost {

using namespace rtl;

class TUVOOptionPage : public hostkit::TPropertySheet {
 public:
  TUVOOptionPage(TComponent* AOwner, const String& ACaption, Integer AHelpContext, Integer AMinWidth,
                 Integer AMinHeight);
};

class TUVOAddInOptions : public hostkit::TAddInOptionsEx {
 public:
  TUVOAddInOptions(TComponent* AOwner, const String& APageClassName);
  // Runs DataModuleDestroy: the module's own going is no event for others.
  ~TUVOAddInOptions() override;

  // Adds the page's class name.
  void CustomizeDialog(TStrings& PropertySheets, hostkit::TEnvironmentOptionsDialog& Dialog) override;
  // Tells the host's environment options that the module is gone.
  void DataModuleDestroy(TObject* Sender);

 private:
  String FPageClassName;
};

// A page unit's start-up and shutdown: the page class is known to the host
// by its name while the package is loaded.
template <class TPage>
void RegisterOptionPage(const String& ClassName) {
  hostkit::RegisterPropertySheetClass<TPage>(ClassName);
}
inline void UnregisterOptionPage(const String& ClassName) {
  hostkit::UnregisterPropertySheetClass(ClassName);
}

// A module unit's start-up and shutdown: the host makes the module into
// Instance and frees it again.
template <class TModule>
void RegisterOptionModule(TModule** Instance) {
  hostkit::EnvironmentOptions().RegisterAddInOptions(Instance);
}
template <class TModule>
void UnregisterOptionModule() {
  hostkit::EnvironmentOptions().UnregisterAddInOptions<TModule>();
}

}  // namespace uvohost
