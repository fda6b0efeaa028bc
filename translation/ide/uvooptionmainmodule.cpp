/*
 * Names the general page by its class name, the only link between module and page, so both strings
 * must change together.
 */
#include "translation/ide/uvooptionmainmodule.h"

namespace uvohost {

TUVOAddInMainOptions* UVOAddInMainOptions = nullptr;

TUVOAddInMainOptions::TUVOAddInMainOptions(TComponent* AOwner) : TUVOAddInOptions(AOwner, u"TUVOMainOptionPage") {}

namespace uvooptionmainmodule {

void Initialize() {
  RegisterOptionModule(&UVOAddInMainOptions);
}

void Finalize() {
  UnregisterOptionModule<TUVOAddInMainOptions>();
}

}  // namespace uvooptionmainmodule

}  // namespace uvohost
