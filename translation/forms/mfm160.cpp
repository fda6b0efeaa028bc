// The package's unit table, in start-up order: the form-type registry first,
// as the shared unit's mappings look types up in it; the design packages
// before the viewer, so that the forms it shows are freed before the
// packages whose classes they use are unloaded; the form editor last, as its
// start-up registers the file type built from what the others set up.
#include "translation/forms/mfm160.h"

#include "platform/rtl/packages.h"
#include "translation/forms/uvoformdesigneroptionpage.h"
#include "translation/forms/uvoformoptionpage.h"
#include "translation/forms/uvoformtype.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/forms/uvomfmcreator.h"
#include "translation/forms/uvomfmform.h"
#include "translation/forms/uvomfmformtype.h"
#include "translation/forms/uvomfmupdater.h"
#include "translation/forms/uvomfmviewer.h"

namespace mfm160 {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"Uvoformtype", &uvoformtype::Initialize, &uvoformtype::Finalize},
    {"Uvomfmcommon", &uvomfmcommon::Initialize, &uvomfmcommon::Finalize},
    {"Uvomfmformtype", &uvomfmformtype::Initialize, &uvomfmformtype::Finalize},
    {"Uvoformoptionpage", &uvoformoptionpage::Initialize, &uvoformoptionpage::Finalize},
    {"Uvoformdesigneroptionpage", &uvoformdesigneroptionpage::Initialize, &uvoformdesigneroptionpage::Finalize},
    {"Uvomfmupdater", &uvomfmupdater::Initialize, nullptr},
    {"Uvomfmcreator", &uvomfmcreator::Initialize, &uvomfmcreator::Finalize},
    {"Uvomfmviewer", nullptr, &uvomfmviewer::Finalize},
    {"Uvomfmform", &uvomfmform::Initialize, &uvomfmform::Finalize},
};

}  // namespace
}  // namespace mfm160

RTL_PACKAGE(mfm160, mfm160::kUnits, uvobase)

namespace mfm160 {

std::span<const rtl::TUnitInfo> PackageUnits() {
  return kUnits;
}

}  // namespace mfm160
