/*
 * Keeps the registered classes in one list and searches it from the front, by exact dynamic type
 * or by name. Registering a type again replaces its entry, and removing an entry also removes the
 * class's group. Property lookup starts at a class and follows the Parent pointers, which point at
 * other entries in the list.
 */
#include "platform/pantil/classes_published.h"

#include <algorithm>
#include <list>
#include <typeindex>
#include <utility>

#include "platform/pantil/classes_groups.h"

namespace pantil {

namespace {

struct TPublishedEntry {
  std::type_index Type;
  TClassInfo Info;
};

// A list, so that entries never move while others come and go.
std::list<TPublishedEntry>& PublishedClasses() {
  static std::list<TPublishedEntry> classes;
  return classes;
}

// Folds ASCII letters only; the bytes of other UTF-8 characters must be equal.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
         });
}

}  // namespace

const TClassInfo& RegisterClassInfo(const std::type_info& Type, TClassInfo Info) {
  // Ends an earlier entry of the type, and with it the pointers to that entry, such as the Parent
  // of a descendant.
  UnregisterClassInfo(Type);
  PublishedClasses().push_back({std::type_index(Type), std::move(Info)});
  return PublishedClasses().back().Info;
}

void UnregisterClassInfo(const std::type_info& Type) {
  // An entry made later at the same address must not find this one's group.
  if (const TClassInfo* info = GetClassInfo(Type)) ForgetClassGroupOf(*info);
  // Comes after the group is forgotten, since info points into the entry removed here.
  PublishedClasses().remove_if([&](const TPublishedEntry& entry) { return entry.Type == std::type_index(Type); });
}

// Matches the exact dynamic type: an object of an unregistered descendant gives null even when its
// base is registered.
const TClassInfo* GetClassInfo(const TObject& Obj) {
  for (const TPublishedEntry& entry : PublishedClasses())
    if (entry.Type == std::type_index(typeid(Obj))) return &entry.Info;
  return nullptr;
}

const TClassInfo* GetClassInfo(const std::type_info& Type) {
  for (const TPublishedEntry& entry : PublishedClasses())
    if (entry.Type == std::type_index(Type)) return &entry.Info;
  return nullptr;
}

const TClassInfo* FindClassInfo(std::string_view ClassName) {
  for (const TPublishedEntry& entry : PublishedClasses())
    if (SameName(entry.Info.ClassName, ClassName)) return &entry.Info;
  return nullptr;
}

// A class's own properties come before those of its bases, so a property declared again hides the
// inherited one.
const TPropInfo* GetPropInfo(const TClassInfo& Class, std::string_view Name) {
  for (const TClassInfo* info = &Class; info; info = info->Parent)
    for (const TPropInfo& prop : info->Props)
      if (SameName(prop.Name, Name)) return &prop;
  return nullptr;
}

TRttiTypeKind RttiTypeKind(const TPropInfo& Prop) {
  if (Prop.DeclaredKind != rtkUnknown) return Prop.DeclaredKind;
  switch (Prop.Kind) {
    case tkInteger:
      return rtkInteger;
    case tkInt64:
      return rtkInt64;
    case tkFloat:
      return rtkFloat;
    case tkEnumeration:
      return rtkEnumeration;
    case tkString:
      return rtkUString;
    case tkClass:
      return rtkClass;
    case tkMethod:
      return rtkMethod;
    case tkChar:
      return rtkWChar;
    case tkWString:
      return rtkWString;
  }
  return rtkUnknown;
}

}  // namespace pantil
