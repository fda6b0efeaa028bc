// The package's unit table, in start-up order.
#include "platform/rtl/packages.h"
#include "translation/ide/uvobaseresdllproject.h"
#include "translation/ide/uvobaseresdllprojectoptions.h"
#include "translation/ide/uvoidemainframe.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoproject.h"
#include "translation/ide/uvorepositoryform.h"
#include "translation/ide/uvotranslationeditorform.h"
#include "translation/ide/uvotranslatormanager.h"

namespace uvohost {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"Uvoproject", nullptr, &uvoproject::Finalize},
    {"Uvoopts", nullptr, &uvoopts::Finalize},
    {"Uvobaseresdllprojectoptions", &uvobaseresdllprojectoptions::Initialize, &uvobaseresdllprojectoptions::Finalize},
    {"Uvobaseresdllproject", nullptr, &uvobaseresdllproject::Finalize},
    {"Uvotranslatormanager", nullptr, &uvotranslatormanager::Finalize},
    {"Uvoidemainframe", nullptr, &uvoidemainframe::Finalize},
    {"Uvotranslationeditorform", nullptr, &uvotranslationeditorform::Finalize},
    {"Uvorepositoryform", &uvorepositoryform::Initialize, &uvorepositoryform::Finalize},
};

}  // namespace
}  // namespace uvohost

RTL_PACKAGE(uvohost, uvohost::kUnits, uvobase)
