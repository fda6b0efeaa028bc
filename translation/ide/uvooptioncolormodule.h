// The add-in module that shows the grid colours page (TUVOColorOptionPage) in the host's
// environment-options dialog.
#pragma once

#include "translation/ide/uvooptionpagebase.h"

namespace uvohost {

class TUVOAddInColorOptions : public TUVOAddInOptions {
 public:
  explicit TUVOAddInColorOptions(TComponent* AOwner);
};

// Made by the host while the package is loaded.
extern TUVOAddInColorOptions* UVOAddInColorOptions;

namespace uvooptioncolormodule {
// Start-up registers the module with the host's environment options;
// shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptioncolormodule

}  // namespace uvohost
