// The add-in module that shows the grid fonts page (TUVOFontOptionPage) in the host's
// environment-options dialog.
#pragma once

#include "translation/ide/uvooptionpagebase.h"

namespace uvohost {

class TUVOAddInFontOptions : public TUVOAddInOptions {
 public:
  explicit TUVOAddInFontOptions(TComponent* AOwner);
};

// Made by the host while the package is loaded.
extern TUVOAddInFontOptions* UVOAddInFontOptions;

namespace uvooptionfontmodule {
// Start-up registers the module with the host's environment options;
// shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptionfontmodule

}  // namespace uvohost
