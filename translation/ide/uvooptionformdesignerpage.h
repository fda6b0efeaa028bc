// The translated-form designer page of the host's environment-options
// dialog: the designer's grid, bound to the designer's option set of
// UVOINTOptionProps.
#pragma once

#include "translation/ide/uvooptionpagebase.h"
#include "translation/manager/uvooptioncontrols.h"

namespace uvohost {

class TUVOFormDesignerOptionPage : public TUVOOptionPage, public uvobase::TUVOFormDesignerOptionControls {
 public:
  explicit TUVOFormDesignerOptionPage(TComponent* AOwner);
};

namespace uvooptionformdesignerpage {
// Start-up registers the page class with the host; shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptionformdesignerpage

}  // namespace uvohost
