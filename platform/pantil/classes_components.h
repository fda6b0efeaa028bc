// Component registration by design packages. A design package's Register
// procedures hand their component classes to RegisterComponents (and mark
// some with RegisterNoIcon or RegisterNonActiveX); whoever loads design
// packages decides what becomes of them by setting the hooks, so one package
// serves both the host and a program that only reads forms.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>

#include "platform/pantil/classes_published.h"
#include "platform/rtl/exceptions.h"

namespace pantil {

using TComponentClasses = std::span<const TClassInfo* const>;

// Page: the palette page the package puts the classes on.
extern std::function<void(const String& Page, TComponentClasses Classes)> RegisterComponentsProc;
extern std::function<void(TComponentClasses Classes)> RegisterNoIconProc;
extern std::function<void(TComponentClasses Classes)> RegisterNonActiveXProc;

// Each passes the classes to its hook; with the hook unset nobody takes
// registrations, and they raise EComponentError "Component registration is
// not supported".
void RegisterComponents(const String& Page, std::initializer_list<const TClassInfo*> Classes);
void RegisterNoIcon(std::initializer_list<const TClassInfo*> Classes);
void RegisterNonActiveX(std::initializer_list<const TClassInfo*> Classes);

}  // namespace pantil
