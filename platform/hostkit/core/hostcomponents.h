// The host's side of component registration. While a host runs, the classes
// a package registers as components (RegisterComponents, for a palette
// page, or RegisterNoIcon) become known to the class library, each with the
// class group registering at the time, and the class library forgets them
// when that group changes (the host unloads the package).
#pragma once

#include "platform/pantil/classes_components.h"

namespace hostkit {

class THostComponentRegistration {
 public:
  // Takes the class library's registration hooks, keeping those it found.
  THostComponentRegistration();
  // Puts back the hooks it found.
  ~THostComponentRegistration();
  THostComponentRegistration(const THostComponentRegistration&) = delete;
  THostComponentRegistration& operator=(const THostComponentRegistration&) = delete;

 private:
  decltype(pantil::RegisterComponentsProc) outerComponents_;
  decltype(pantil::RegisterNoIconProc) outerNoIcon_;
};

}  // namespace hostkit
