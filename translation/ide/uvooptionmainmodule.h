// The add-in module that shows the general settings page (TUVOMainOptionPage) in the host's
// environment-options dialog.
#pragma once

#include "translation/ide/uvooptionpagebase.h"

namespace uvohost {

class TUVOAddInMainOptions : public TUVOAddInOptions {
 public:
  explicit TUVOAddInMainOptions(TComponent* AOwner);
};

// Made by the host while the package is loaded.
extern TUVOAddInMainOptions* UVOAddInMainOptions;

namespace uvooptionmainmodule {
// Start-up registers the module with the host's environment options;
// shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptionmainmodule

}  // namespace uvohost
