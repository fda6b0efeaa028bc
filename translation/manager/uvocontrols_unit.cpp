/*
 * Start-up sets the popup menu's number and brings up the reference font; shutdown takes the font
 * down, then empties NewString and zeroes the number.
 */
#include "translation/manager/uvocontrols_unit.h"

#include "translation/manager/uvocontrols_referencefont.h"
#include "translation/manager/uvocontrols_validation.h"

namespace uvobase {

Integer hcUVOActionPopupMenu = 0;

namespace uvocontrols_unit {

void Initialize() {
  hcUVOActionPopupMenu = 7106;
  uvocontrols_referencefont::Initialize();
}

void Finalize() {
  uvocontrols_referencefont::Finalize();
  NewString.clear();
  hcUVOActionPopupMenu = 0;
}

}  // namespace uvocontrols_unit

}  // namespace uvobase
