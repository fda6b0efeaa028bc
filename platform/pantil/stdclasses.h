// The published properties of the standard components and controls, the
// identifier converters of colours and cursors, and the class group of
// controls. Publishing makes the classes known; a program that reads forms
// registers those it accepts (classes_registry.h).
#pragma once

#include <typeinfo>

#include "platform/pantil/classes_published.h"

namespace pantil {

// Publishes the standard classes, registers the converters of "TColor" and
// "TCursor" and starts the class group of controls; later calls do nothing.
void PublishStandardClasses();
// The published entry of a standard class, publishing them first; raises
// EClassNotFound for a class that is not one of them.
const TClassInfo& StandardClassInfo(const std::type_info& Type);
template <class T>
const TClassInfo& StandardClass() {
  return StandardClassInfo(typeid(T));
}
// The root of the class group of controls.
const TClassInfo& ControlClassGroup();

}  // namespace pantil
