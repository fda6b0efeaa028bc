// The package's unit table, in start-up order.
#include "translation/ide/uvohost.h"

#include "platform/rtl/packages.h"
#include "translation/ide/uvobaseresdllproject.h"
#include "translation/ide/uvobaseresdllprojectoptions.h"
#include "translation/ide/uvofiletypecontainer.h"
#include "translation/ide/uvoidecmds.h"
#include "translation/ide/uvoidemainframe.h"
#include "translation/ide/uvoideregister.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvooptioncolormodule.h"
#include "translation/ide/uvooptioncolorpage.h"
#include "translation/ide/uvooptionfontmodule.h"
#include "translation/ide/uvooptionfontpage.h"
#include "translation/ide/uvooptionformdesignermodule.h"
#include "translation/ide/uvooptionformdesignerpage.h"
#include "translation/ide/uvooptionmainmodule.h"
#include "translation/ide/uvooptionmainpage.h"
#include "translation/ide/uvooptionrepositorymodule.h"
#include "translation/ide/uvooptionrepositorypage.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoproject.h"
#include "translation/ide/uvorepositoryform.h"
#include "translation/ide/uvorqvproject.h"
#include "translation/ide/uvotranslationeditorform.h"
#include "translation/ide/uvotranslatormanager.h"

namespace uvohost {
namespace {

// Shutdown runs in the reverse of this order, so a row's place decides which units are still up
// when its Finalize runs. Uvoidecmds stands last and is finalized first: the menu commands are
// gone before the editor, the repository form and the wizard shut down. A nullptr in the second
// column means that the unit has no start-up step. A unit must stand below those its Finalize
// still needs. Dropping a row also drops its steps: without Uvofiletypecontainer's Initialize
// there is no parser, and every scan for marked files leaves its list empty.
const rtl::TUnitInfo kUnits[] = {
    {"Uvoproject", nullptr, &uvoproject::Finalize},
    {"Uvoopts", nullptr, &uvoopts::Finalize},
    {"Uvobaseresdllprojectoptions", &uvobaseresdllprojectoptions::Initialize, &uvobaseresdllprojectoptions::Finalize},
    {"Uvobaseresdllproject", nullptr, &uvobaseresdllproject::Finalize},
    {"Uvorqvproject", &uvorqvproject::Initialize, &uvorqvproject::Finalize},
    // Before every unit that holds the translator packages' file types (the
    // wizard, the file-type containers, the editor), so that its shutdown,
    // which unloads those packages, runs after they have let them go.
    {"Uvotranslatormanager", nullptr, &uvotranslatormanager::Finalize},
    {"Uvolocalizedprojectwizardform", &uvolocalizedprojectwizardform::Initialize,
     &uvolocalizedprojectwizardform::Finalize},
    {"Uvofiletypecontainer", &uvofiletypecontainer::Initialize, &uvofiletypecontainer::Finalize},
    {"Uvoidemainframe", nullptr, &uvoidemainframe::Finalize},
    {"Uvotranslationeditorform", nullptr, &uvotranslationeditorform::Finalize},
    {"Uvorepositoryform", &uvorepositoryform::Initialize, &uvorepositoryform::Finalize},
    {"Uvooptionmainpage", &uvooptionmainpage::Initialize, &uvooptionmainpage::Finalize},
    {"Uvooptionmainmodule", &uvooptionmainmodule::Initialize, &uvooptionmainmodule::Finalize},
    {"Uvooptionrepositorypage", &uvooptionrepositorypage::Initialize, &uvooptionrepositorypage::Finalize},
    {"Uvooptionrepositorymodule", &uvooptionrepositorymodule::Initialize, &uvooptionrepositorymodule::Finalize},
    {"Uvooptioncolorpage", &uvooptioncolorpage::Initialize, &uvooptioncolorpage::Finalize},
    {"Uvooptioncolormodule", &uvooptioncolormodule::Initialize, &uvooptioncolormodule::Finalize},
    {"Uvooptionfontpage", &uvooptionfontpage::Initialize, &uvooptionfontpage::Finalize},
    {"Uvooptionfontmodule", &uvooptionfontmodule::Initialize, &uvooptionfontmodule::Finalize},
    {"Uvooptionformdesignerpage", &uvooptionformdesignerpage::Initialize, &uvooptionformdesignerpage::Finalize},
    {"Uvooptionformdesignermodule", &uvooptionformdesignermodule::Initialize, &uvooptionformdesignermodule::Finalize},
    {"Uvoideregister", nullptr, &uvoideregister::Finalize},
    {"Uvoidecmds", nullptr, &uvoidecmds::Finalize},
};

}  // namespace
}  // namespace uvohost

// This stands outside the namespace, hence the qualified table name. It must stay in this source
// file, because the table lies in an unnamed namespace and cannot be named from another one.
RTL_PACKAGE(uvohost, uvohost::kUnits, uvobase)

namespace uvohost {

// Other source files reach the rows through this function. The span is a view, not a copy; the
// table has static storage, so the view holds for as long as the package stays loaded.
std::span<const rtl::TUnitInfo> PackageUnits() {
  return kUnits;
}

}  // namespace uvohost

// The host calls this once the package is loaded.
extern "C" void uvohost_IDERegister() {
  // C linkage keeps the exported name free of C++ decoration, so the function's name must stay as
  // spelled for the host to find it. The work itself is done by the namespace's IDERegister.
  uvohost::IDERegister();
}
