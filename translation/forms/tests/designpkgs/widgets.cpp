// A design package of two widgets, registered by two units, and a unit named
// as the ones never registered, whose Register must not run.
#include "translation/forms/tests/designpkgs/designpkg.h"

namespace {

class TPkgWidget : public pantil::TWinControl {
 public:
  using TWinControl::TWinControl;
};
class TPkgWidgetEx : public pantil::TWinControl {
 public:
  using TWinControl::TWinControl;
};

void RegisterWidget() {
  designpkg::Trace("Widgets");
  pantil::RegisterComponents(u"Tests", {&designpkg::Class<TPkgWidget>()});
}

void RegisterWidgetEx() {
  designpkg::Trace("WidgetsEx");
  pantil::RegisterComponents(u"Tests", {&designpkg::Class<TPkgWidgetEx>()});
  pantil::RegisterNoIcon({&designpkg::Class<TPkgWidgetEx>()});
  pantil::RegisterNonActiveX({&designpkg::Class<TPkgWidgetEx>()});
}

void RegisterNever() {
  designpkg::Trace("velreg");
}

void Initialize() {
  designpkg::Publish<TPkgWidget>("TPkgWidget");
  designpkg::Publish<TPkgWidgetEx>("TPkgWidgetEx");
}

void Finalize() {
  designpkg::Unpublish<TPkgWidgetEx>();
  designpkg::Unpublish<TPkgWidget>();
}

const rtl::TUnitInfo kUnits[] = {{"Widgets", &Initialize, &Finalize}};

}  // namespace

KVW_DESIGN_PACKAGE(mfm160::pkgProducerCurrent, "Test widgets", {"Widgets", &RegisterWidget}, {"velreg", &RegisterNever},
                   {"WidgetsEx", &RegisterWidgetEx}, {"Empty", nullptr})
DESIGNPKG_PACKAGE(kUnits)
