/*
 * Connects the add-in module to the form designer page purely by class name, so renaming the
 * page's registered name means changing the string given to the base here too.
 */
#include "translation/ide/uvooptionformdesignermodule.h"

namespace uvohost {

TUVOAddInFormDesignerOptions* UVOAddInFormDesignerOptions = nullptr;

TUVOAddInFormDesignerOptions::TUVOAddInFormDesignerOptions(TComponent* AOwner)
    : TUVOAddInOptions(AOwner, u"TUVOFormDesignerOptionPage") {}

namespace uvooptionformdesignermodule {

void Initialize() {
  RegisterOptionModule(&UVOAddInFormDesignerOptions);
}

void Finalize() {
  UnregisterOptionModule<TUVOAddInFormDesignerOptions>();
}

}  // namespace uvooptionformdesignermodule

}  // namespace uvohost
