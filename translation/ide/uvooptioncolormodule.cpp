/*
 * Ties the add-in module to its page by class name alone, so the string passed to the base must
 * match the one the page registers.
 */
#include "translation/ide/uvooptioncolormodule.h"

namespace uvohost {

TUVOAddInColorOptions* UVOAddInColorOptions = nullptr;

TUVOAddInColorOptions::TUVOAddInColorOptions(TComponent* AOwner) : TUVOAddInOptions(AOwner, u"TUVOColorOptionPage") {}

namespace uvooptioncolormodule {

void Initialize() {
  RegisterOptionModule(&UVOAddInColorOptions);
}

void Finalize() {
  UnregisterOptionModule<TUVOAddInColorOptions>();
}

}  // namespace uvooptioncolormodule

}  // namespace uvohost
