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

// A published reference of T to a component of class V (TypeName): Get
// answers it, Set makes T refer to one; a component of another class makes
// it refer to none.
template <class T, class V>
pantil::TPropInfo ComponentReferenceProp(const char* Name, const char* TypeName, V* (T::*Get)() const,
                                         void (T::*Set)(V*)) {
  pantil::TPropInfo prop;
  prop.Name = Name;
  prop.Kind = pantil::tkClass;
  prop.TypeName = TypeName;
  prop.GetObject = [Get](TPersistent& Obj) -> TPersistent* { return (static_cast<T&>(Obj).*Get)(); };
  prop.SetObject = [Set](TPersistent& Obj, TComponent* Value) { (static_cast<T&>(Obj).*Set)(dynamic_cast<V*>(Value)); };
  return prop;
}

// The class reference of T (a framework class).
template <class T>
const TClassInfo* BindClassOf() {
  PublishBindComponentClasses();
  return pantil::GetClassInfo(typeid(T));
}

}  // namespace skarrow
