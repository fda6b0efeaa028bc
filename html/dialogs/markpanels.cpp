// The package's unit table. The dialog units start and stop nothing: the HTML
// designer creates each dialog into its unit's global and frees it.
#include "platform/rtl/packages.h"

namespace markpanels {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"BaseHTMLTagDlg", nullptr, nullptr}, {"HTMLSelectURLDlg", nullptr, nullptr}, {"HTMLImageDlg", nullptr, nullptr},
    {"HTMLTableDlg", nullptr, nullptr},   {"HTMLInputDlg", nullptr, nullptr},
};

}  // namespace
}  // namespace markpanels

RTL_PACKAGE(markpanels, markpanels::kUnits, pantil)
