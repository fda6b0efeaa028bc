/*
 * Lists the engine's units in one table, each with its name and its start-up and shutdown
 * functions, and hands the table out as a span without calling any of them.
 */
#include "translation/model/uvomodelunits.h"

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

// Order matters: Uvointoptionprop stands ahead of the repository and translator units, so
// UVOINTOptionProps exists with its options loaded when they start. A new unit belongs after those
// its Initialize relies on.
const rtl::TUnitInfo kEngineUnits[] = {
    {"Uvostrs", &uvostrs::Initialize, &uvostrs::Finalize},
    {"Uvointlutils", &uvointlutils::Initialize, &uvointlutils::Finalize},
    {"Uvoutils", &uvoutils::Initialize, &uvoutils::Finalize},
    {"Uvoxmlutils", &uvoxmlutils::Initialize, &uvoxmlutils::Finalize},
    {"Uvoeggsupport", &uvoeggsupport::Initialize, &uvoeggsupport::Finalize},
    {"Uvointoptionprop", &uvointoptionprop::Initialize, &uvointoptionprop::Finalize},
    {"Uvowqe", &uvowqe::Initialize, &uvowqe::Finalize},
    {"Uvonewrepositoryengine", &uvonewrepositoryengine::Initialize, &uvonewrepositoryengine::Finalize},
    {"Uvorepositoryservice", &uvorepositoryservice::Initialize, &uvorepositoryservice::Finalize},
    {"Uvotranslatormgr", &uvotranslatormgr::Initialize, &uvotranslatormgr::Finalize},
    {"Uvointlpars", &uvointlpars::Initialize, &uvointlpars::Finalize},
};

}  // namespace

// The span refers to the static table, so it needs no freeing and its length follows the entries.
std::span<const rtl::TUnitInfo> EngineUnits() {
  return kEngineUnits;
}

}  // namespace uvobase
