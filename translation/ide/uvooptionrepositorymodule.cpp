/*
 * Couples the repository page to the host through its module; the class name passed to the base
 * has to equal the name under which the page unit registers.
 */
#include "translation/ide/uvooptionrepositorymodule.h"

namespace uvohost {

TUVOAddInRepositoryOptions* UVOAddInRepositoryOptions = nullptr;

TUVOAddInRepositoryOptions::TUVOAddInRepositoryOptions(TComponent* AOwner)
    : TUVOAddInOptions(AOwner, u"TUVORepositoryOptionPage") {}

namespace uvooptionrepositorymodule {

void Initialize() {
  RegisterOptionModule(&UVOAddInRepositoryOptions);
}

void Finalize() {
  UnregisterOptionModule<TUVOAddInRepositoryOptions>();
}

}  // namespace uvooptionrepositorymodule

}  // namespace uvohost
