/*
 * Links the add-in module to the fonts page through the page's class name, which must stay equal
 * to the name that page registers.
 */
#include "translation/ide/uvooptionfontmodule.h"

namespace uvohost {

TUVOAddInFontOptions* UVOAddInFontOptions = nullptr;

TUVOAddInFontOptions::TUVOAddInFontOptions(TComponent* AOwner) : TUVOAddInOptions(AOwner, u"TUVOFontOptionPage") {}

namespace uvooptionfontmodule {

void Initialize() {
  RegisterOptionModule(&UVOAddInFontOptions);
}

void Finalize() {
  UnregisterOptionModule<TUVOAddInFontOptions>();
}

}  // namespace uvooptionfontmodule

}  // namespace uvohost
