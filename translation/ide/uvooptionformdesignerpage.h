// The translated-form designer page of the host's environment-options
// dialog: the designer's grid, bound to the designer's option set of
// UVOINTOptionProps.
#pragma once

#include "platform/hostkit/propctrls.h"
#include "platform/pantil/stdctrls.h"
#include "translation/ide/uvooptionpagebase.h"

namespace uvohost {

class TUVOFormDesignerOptionPage : public TUVOOptionPage {
 public:
  explicit TUVOFormDesignerOptionPage(TComponent* AOwner);

  pantil::TGroupBox* gbFormDesigner;
  hostkit::TPropCheckBox* pcbDisplayGrid;
  hostkit::TPropCheckBox* pcbSnapToGrid;
  hostkit::TPropEdit* ebGridSizeX;
  hostkit::TPropEdit* ebGridSizeY;
};

namespace uvooptionformdesignerpage {
// Start-up registers the page class with the host; shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptionformdesignerpage

}  // namespace uvohost
