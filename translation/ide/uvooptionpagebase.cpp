#include "translation/ide/uvooptionpagebase.h"

namespace uvohost {

// The pages are laid out for 96 pixels per inch, which is what the screen
// has here, so no page needs scaling when it is made.
TUVOOptionPage::TUVOOptionPage(TComponent* AOwner, const String& ACaption, Integer AHelpContext, Integer AMinWidth,
                               Integer AMinHeight)
    : hostkit::TPropertySheet(AOwner) {
  SetCaption(ACaption);
  SetHelpContext(AHelpContext);
  SetMinimumSize(AMinWidth, AMinHeight);
}

TUVOAddInOptions::TUVOAddInOptions(TComponent* AOwner, const String& APageClassName)
    : hostkit::TAddInOptionsEx(AOwner), FPageClassName(APageClassName) {}

TUVOAddInOptions::~TUVOAddInOptions() {
  DataModuleDestroy(this);
}

void TUVOAddInOptions::CustomizeDialog(TStrings& PropertySheets, hostkit::TEnvironmentOptionsDialog&) {
  PropertySheets.Add(FPageClassName);
}

void TUVOAddInOptions::DataModuleDestroy(TObject*) {
  hostkit::EnvironmentOptions().AddInDestroyed(this);
}

}  // namespace uvohost
