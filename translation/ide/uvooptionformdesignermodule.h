// The add-in module that shows the translated-form designer settings page (TUVOFormDesignerOptionPage) in the host's
// environment-options dialog.
#pragma once

#include "translation/ide/uvooptionpagebase.h"

namespace uvohost {

class TUVOAddInFormDesignerOptions : public TUVOAddInOptions {
 public:
  explicit TUVOAddInFormDesignerOptions(TComponent* AOwner);
};

// Made by the host while the package is loaded.
extern TUVOAddInFormDesignerOptions* UVOAddInFormDesignerOptions;

namespace uvooptionformdesignermodule {
// Start-up registers the module with the host's environment options;
// shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptionformdesignermodule

}  // namespace uvohost
