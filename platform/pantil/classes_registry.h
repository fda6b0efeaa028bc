// The class registry: the classes a form stream may name, found by name.
// Publishing a class (classes_published.h) makes its properties known;
// registering it here makes it creatable by name, until it is unregistered
// again (a design package registers its classes when loaded and unregisters
// them when unloaded).
//
// Classes fall into groups: a group is started with its root class and holds
// the registered classes that descend from that root; the others belong to
// the default group. A lookup by name sees the default group and the active
// group, so classes of one family (the controls) are found only while their
// group is active.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/pantil/classes_published.h"
#include "platform/rtl/exceptions.h"

namespace pantil {

RTL_DECLARE_EXCEPTION(EClassNotFound, EFilerError);

// Registers AClass in its group. Registering a class again does nothing;
// another class of a name already registered raises EFilerError
// "A class named <name> already exists".
void RegisterClass(const TClassInfo& AClass);
void RegisterClasses(std::initializer_list<const TClassInfo*> AClasses);
// Nothing when AClass is not registered.
void UnRegisterClass(const TClassInfo& AClass);
void UnRegisterClasses(std::initializer_list<const TClassInfo*> AClasses);

// The registered class of that name, letter case ignored, in the default or
// the active group; null when none.
const TClassInfo* GetClass(std::string_view ClassName);
// As GetClass; raises EClassNotFound "Class <name> not found" when none.
const TClassInfo& FindClass(std::string_view ClassName);

// Starts a group for AClass and its descendants registered from now on.
// Starting a group twice does nothing.
void StartClassGroup(const TClassInfo& AClass);
// Makes the group AClass belongs to active and answers the root of the group
// that was active before (null: none); null activates none.
const TClassInfo* ActivateClassGroup(const TClassInfo* AClass);

}  // namespace pantil
