// The add-in module that shows the repository settings page (TUVORepositoryOptionPage) in the host's
// environment-options dialog.
#pragma once

#include "translation/ide/uvooptionpagebase.h"

namespace uvohost {

class TUVOAddInRepositoryOptions : public TUVOAddInOptions {
 public:
  explicit TUVOAddInRepositoryOptions(TComponent* AOwner);
};

// Made by the host while the package is loaded.
extern TUVOAddInRepositoryOptions* UVOAddInRepositoryOptions;

namespace uvooptionrepositorymodule {
// Start-up registers the module with the host's environment options;
// shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptionrepositorymodule

}  // namespace uvohost
