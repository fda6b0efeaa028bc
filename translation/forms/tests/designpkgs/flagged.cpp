// A design package with the information flags the build gives (PKG_FLAGS)
// and no description, registering one class named after the package. The
// loader must refuse some of these before loading them, so loading is
// traced here from the library's constructor, before anything of the
// package is asked for.
#include "translation/forms/tests/designpkgs/designpkg.h"

#define DESIGNPKG_TEXT(name) DESIGNPKG_TEXT2(name)
#define DESIGNPKG_TEXT2(name) #name

namespace {

class TFlagged : public pantil::TWinControl {
 public:
  using TWinControl::TWinControl;
};

const char kClassName[] = "T" DESIGNPKG_TEXT(PKG_NAME);

__attribute__((constructor)) void Opened() {
  designpkg::Trace("opened:" DESIGNPKG_TEXT(PKG_NAME));
}

void RegisterFlagged() {
  pantil::RegisterComponents(u"Tests", {&designpkg::Class<TFlagged>()});
}

void Initialize() {
  designpkg::Publish<TFlagged>(kClassName);
}

void Finalize() {
  designpkg::Unpublish<TFlagged>();
}

const rtl::TUnitInfo kUnits[] = {{"Flagged", &Initialize, &Finalize}};

}  // namespace

KVW_DESIGN_PACKAGE(PKG_FLAGS, nullptr, {"Flagged", &RegisterFlagged})
DESIGNPKG_PACKAGE(kUnits)
