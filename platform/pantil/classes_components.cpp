/*
 * Defines the three registration hooks, empty until someone sets them, and the functions that
 * check a hook and then forward a list of classes to it.
 */
#include "platform/pantil/classes_components.h"

namespace pantil {

std::function<void(const String& Page, TComponentClasses Classes)> RegisterComponentsProc;
std::function<void(TComponentClasses Classes)> RegisterNoIconProc;
std::function<void(TComponentClasses Classes)> RegisterNonActiveXProc;

namespace {

[[noreturn]] void NotSupported() {
  throw EComponentError(u"Component registration is not supported");
}

}  // namespace

void RegisterComponents(const String& Page, std::initializer_list<const TClassInfo*> Classes) {
  if (!RegisterComponentsProc) NotSupported();
  // The span only views the caller's initializer list, whose array may end with the calling
  // statement, so a hook that keeps the classes must copy the pointers.
  RegisterComponentsProc(Page, TComponentClasses(Classes.begin(), Classes.size()));
}

void RegisterNoIcon(std::initializer_list<const TClassInfo*> Classes) {
  if (!RegisterNoIconProc) NotSupported();
  RegisterNoIconProc(TComponentClasses(Classes.begin(), Classes.size()));
}

void RegisterNonActiveX(std::initializer_list<const TClassInfo*> Classes) {
  if (!RegisterNonActiveXProc) NotSupported();
  RegisterNonActiveXProc(TComponentClasses(Classes.begin(), Classes.size()));
}

}  // namespace pantil
