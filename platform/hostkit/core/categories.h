// The host's property categories: named groups of published properties per
// component class, which design packages fill and the host's tools ask.
// A property registered for a class belongs to the category for that class
// and every class published below it. Outside the host the hidden-category
// hooks stand in for the host's store of categories the user hid.
#pragma once

#include <functional>

#include "platform/rtl/system.h"

namespace hostkit {

using rtl::String;

// The name of the category of properties a translator localizes.
inline const String sLocalizableCategoryName = u"Localizable";

void RegisterPropertyInCategory(const String& Category, const String& ClassName, const String& PropName);
// Removes what was registered for the class (a design package unloading).
void UnregisterPropertiesOfClass(const String& ClassName);
// Names compare ignoring case.
bool IsPropertyInCategory(const String& Category, const String& ClassName, const String& PropName);

// Read and write the hidden categories; unset inside the host.
extern std::function<String()> HiddenCategoriesReader;
extern std::function<void(const String&)> HiddenCategoriesWriter;

}  // namespace hostkit
