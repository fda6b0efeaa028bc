// Class references of the framework's components: each class is published
// with the class library, under its name, with its base and a constructor
// taking the owner, so design packages can register it and the designer can
// create it by class.
#pragma once

#include <typeinfo>

#include "platform/skarrow/bindgrids.h"

namespace skarrow {

// Publishes every framework class once; later calls do nothing.
void PublishBindComponentClasses();

// The class reference of T (a framework class).
template <class T>
const TClassInfo* BindClassOf() {
  PublishBindComponentClasses();
  return pantil::GetClassInfo(typeid(T));
}

}  // namespace skarrow
