// A design package whose third unit fails to register; the units around it
// register a class each.
#include "platform/rtl/exceptions.h"
#include "translation/forms/tests/designpkgs/designpkg.h"

namespace {

class TBrokenA : public pantil::TWinControl {
 public:
  using TWinControl::TWinControl;
};
class TBrokenB : public pantil::TWinControl {
 public:
  using TWinControl::TWinControl;
};
class TBrokenD : public pantil::TWinControl {
 public:
  using TWinControl::TWinControl;
};

// Leaves the class's name in the trace, then registers the class. Class<T>() dereferences what
// Publish stored, so Initialize must have run first.
template <class T>
void RegisterOne() {
  designpkg::Trace(designpkg::Class<T>().ClassName.c_str());
  pantil::RegisterComponents(u"Tests", {&designpkg::Class<T>()});
}

void RegisterBroken() {
  // Traced before the throw, so that BrokenC shows in the trace although the unit registers
  // nothing.
  designpkg::Trace("BrokenC");
  throw rtl::Exception(u"broken unit");
}

void Initialize() {
  designpkg::Publish<TBrokenA>("TBrokenA");
  designpkg::Publish<TBrokenB>("TBrokenB");
  designpkg::Publish<TBrokenD>("TBrokenD");
}

// Withdraws the classes last first. Their creation functions are code of this package, so class
// information left behind would point into an unloaded library.
void Finalize() {
  designpkg::Unpublish<TBrokenD>();
  designpkg::Unpublish<TBrokenB>();
  designpkg::Unpublish<TBrokenA>();
}

const rtl::TUnitInfo kUnits[] = {{"Broken", &Initialize, &Finalize}};

}  // namespace

KVW_DESIGN_PACKAGE(mfm160::pkgProducerCompatible, nullptr, {"BrokenA", &RegisterOne<TBrokenA>},
                   {"BrokenB", &RegisterOne<TBrokenB>}, {"BrokenC", &RegisterBroken},
                   {"BrokenD", &RegisterOne<TBrokenD>})
DESIGNPKG_PACKAGE(kUnits)
