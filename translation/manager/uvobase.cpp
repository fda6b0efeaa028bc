// The package's unit table: the units with start-up or shutdown code, in the
// order they start.
#include "translation/manager/uvobase.h"

#include "platform/rtl/packages.h"
#include "translation/manager/uvoaddtranslationdlg.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_unit.h"
#include "translation/manager/uvoextoptionpage.h"
#include "translation/manager/uvofind.h"
#include "translation/manager/uvogettranslationdlg.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvolistselection.h"
#include "translation/manager/uvomainform.h"
#include "translation/manager/uvomultilinedlg.h"
#include "translation/manager/uvorepositoryframe.h"
#include "translation/manager/uvoshortcuts.h"
#include "translation/manager/uvotiming.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvoeggsupport.h"
#include "translation/model/uvointlpars.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvorepositoryservice.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvotranslatormgr.h"
#include "translation/model/uvoutils.h"
#include "translation/model/uvowqe.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {
namespace {

// Each row holds a unit's name, its start-up function and its shutdown function. Every row has a
// shutdown function, but Uvoshortcuts, UVOListSelection and UVOMultiLineDlg have a null start-up,
// which code that walks the table must allow for. The position of a row matters: a unit whose
// start-up relies on another belongs below it. Uvoaddtranslationdlg, for one, saves the hook it
// finds when its turn comes, so moving it past a unit that sets the same hook would change what
// its shutdown puts back.
const rtl::TUnitInfo kUnits[] = {
    {"Uvostrs", &uvostrs::Initialize, &uvostrs::Finalize},
    {"Uvointlutils", &uvointlutils::Initialize, &uvointlutils::Finalize},
    {"Uvoutils", &uvoutils::Initialize, &uvoutils::Finalize},
    {"Uvoxmlutils", &uvoxmlutils::Initialize, &uvoxmlutils::Finalize},
    {"Uvocommon", &uvocommon::Initialize, &uvocommon::Finalize},
    {"Uvocolors", &uvocolors::Initialize, &uvocolors::Finalize},
    {"Uvogridfonts", &uvogridfonts::Initialize, &uvogridfonts::Finalize},
    {"Uvocontrols", &uvocontrols_unit::Initialize, &uvocontrols_unit::Finalize},
    {"Uvoeggsupport", &uvoeggsupport::Initialize, &uvoeggsupport::Finalize},
    {"Uvotiming", &uvotiming::Initialize, &uvotiming::Finalize},
    {"Uvointoptionprop", &uvointoptionprop::Initialize, &uvointoptionprop::Finalize},
    {"Uvowqe", &uvowqe::Initialize, &uvowqe::Finalize},
    {"Uvoshortcuts", nullptr, &uvoshortcuts::Finalize},
    {"Uvonewrepositoryengine", &uvonewrepositoryengine::Initialize, &uvonewrepositoryengine::Finalize},
    {"Uvorepositoryservice", &uvorepositoryservice::Initialize, &uvorepositoryservice::Finalize},
    {"Uvogettranslationdlg", &uvogettranslationdlg::Initialize, &uvogettranslationdlg::Finalize},
    {"Uvoaddtranslationdlg", &uvoaddtranslationdlg::Initialize, &uvoaddtranslationdlg::Finalize},
    {"Uvotranslatormgr", &uvotranslatormgr::Initialize, &uvotranslatormgr::Finalize},
    {"Uvointlpars", &uvointlpars::Initialize, &uvointlpars::Finalize},
    {"UVOListSelection", nullptr, &uvolistselection::Finalize},
    {"Uvofind", &uvofind::Initialize, &uvofind::Finalize},
    {"UVOMultiLineDlg", nullptr, &uvomultilinedlg::Finalize},
    {"Uvoextoptionpage", &uvoextoptionpage::Initialize, &uvoextoptionpage::Finalize},
    {"Uvorepositoryframe", &uvorepositoryframe::Initialize, &uvorepositoryframe::Finalize},
    {"Uvotranslatorform", &uvotranslatorform::Initialize, &uvotranslatorform::Finalize},
    {"Uvomainform", &uvomainform::Initialize, &uvomainform::Finalize},
};

}  // namespace
}  // namespace uvobase

// The namespace is closed before this line and opened again after it, so the macro expands at
// global scope. That is why the table is named with its namespace; the qualified name reaches into
// the unnamed namespace, but only within this source file.
RTL_PACKAGE(uvobase, uvobase::kUnits, pantil)

namespace uvobase {

// Hands out a view of the table itself, not a copy. The table has static storage, so the span
// stays valid while the package is loaded, and its length comes from the array: a new row shows up
// here without further change.
std::span<const rtl::TUnitInfo> PackageUnits() {
  return kUnits;
}

}  // namespace uvobase
