// The package's unit table, in the order the units start. The units make
// their singletons on first use; those whose finalization takes something
// back are listed with it.
#include "html/designer/markdesk.h"

#include "html/designer/htmldesignerupdater.h"
#include "html/designer/htmlerrorlist.h"
#include "html/designer/htmlformatmarkup.h"
#include "html/designer/htmlideregister.h"
#include "html/designer/htmlmarkupcreators.h"
#include "html/designer/htmlregions.h"
#include "html/designer/htmlsnipplet.h"
#include "html/designer/htmlstructure.h"
#include "html/designer/htmlutil_editor.h"

namespace markdesk {
namespace {

// The markup utilities' singletons: the builder that formats saved pages
// parses with the local symbol manager, so it goes first.
void FinalizeHTMLUtil() {
  FreeFormatMarkup();
  FreeLocalMLSymbolManager();
}

const rtl::TUnitInfo kUnits[] = {
    // The error manager other designer packages show errors through leaves
    // the message view with the package's code.
    {"HTMLErrorManager", nullptr, &FreeHTMLErrorMgr},
    {"HTMLUtil", nullptr, &FinalizeHTMLUtil},
    {"HTMLRegions", nullptr, &FreeHtmlRegionParser},
    {"HTMLModuleExplorer", nullptr, &FreeHTMLModuleExplor},
    // The updater the Design views bind to before the command form exists.
    {"HTMLDesignerUpdater", nullptr, &FreeDesignerCommandUpdater},
    {"HTMLMarkupCreators", nullptr, &htmlmarkupcreators::Finalize},
    {"HtmlPalette", nullptr, &htmlpalette::Finalize},
    {"HtmlIdeRegister", nullptr, &htmlideregister::Finalize},
};

}  // namespace
}  // namespace markdesk

RTL_PACKAGE(markdesk, markdesk::kUnits, markpanels)

namespace markdesk {

std::span<const rtl::TUnitInfo> PackageUnits() {
  return kUnits;
}

}  // namespace markdesk

// The host calls this once the package is loaded.
extern "C" void markdesk_IDERegister() {
  markdesk::IDERegister();
}
