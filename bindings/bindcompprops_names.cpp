/*
 * Works out which properties of a component a binding could name as a member. A recursive walk
 * gathers the properties of a class, base classes first, and hands them one by one to a callback,
 * which decides whether a class-typed property is entered and whether the level goes on. The names
 * class runs this walk twice over: once to find out whether there is any suitable property,
 * stopping at the first, and once to collect the names into a list that is kept for later calls.
 * Both callbacks refuse to descend, so the names found are the component's own and inherited ones.
 */
#include <algorithm>

#include "bindings/bindcompprops.h"

namespace wirebench {

namespace {

using TPropList = std::vector<const pantil::TPropInfo*>;
using TTypeList = std::vector<const pantil::TClassInfo*>;

// Ancestors go in at the front, so for C derived from B derived from A the order is A, B, C. A
// property declared again in a derived class appears once per declaration, and a null Type gives
// an empty list. The pointers refer into the class infos themselves.
TPropList PropertiesOf(const pantil::TClassInfo* Type) {
  TTypeList chain;
  for (; Type; Type = Type->Parent) chain.insert(chain.begin(), Type);
  TPropList props;
  for (const pantil::TClassInfo* cls : chain)
    for (const pantil::TPropInfo& prop : cls->Props) props.push_back(&prop);
  return props;
}

// Visited and Ancestors are taken by value, so what one branch adds is not seen by its siblings: a
// type may be walked under two properties, but not inside itself.
void WalkPropertyNames(const pantil::TClassInfo* Type, const pantil::TPropInfo* Entering, TTypeList Visited,
                       TPropList Ancestors, const TEnumeratePropertyNamesProc& Proc,
                       TDataBindingComponentPropertyNames* Names) {
  const TPropList props = PropertiesOf(Type);
  if (props.empty() || std::find(Visited.begin(), Visited.end(), Type) != Visited.end()) return;
  if (Entering) Ancestors.push_back(Entering);
  Visited.push_back(Type);
  for (const pantil::TPropInfo* prop : props) {
    TTypeList visited = Visited;
    TPropList ancestors = Ancestors;
    bool descend = true;
    // Returning here ends only this level. The level above learns nothing of it and goes on with
    // its next property.
    if (!Proc(Names, *prop, visited.front(), descend, ancestors)) return;
    if (descend && prop->Kind == pantil::tkClass)
      WalkPropertyNames(pantil::FindClassInfo(prop->TypeName), prop, std::move(visited), std::move(ancestors), Proc,
                        Names);
  }
}

bool CountsAsBindable(const pantil::TPropInfo& Prop) {
  if (!Prop.Writable() || Prop.Visibility == pantil::mvPrivate || Prop.Visibility == pantil::mvProtected) return false;
  switch (pantil::RttiTypeKind(Prop)) {
    case pantil::rtkInteger:
    case pantil::rtkChar:
    case pantil::rtkEnumeration:
    case pantil::rtkFloat:
    case pantil::rtkString:
    case pantil::rtkSet:
    case pantil::rtkWChar:
    case pantil::rtkLString:
    case pantil::rtkWString:
    case pantil::rtkVariant:
    case pantil::rtkInt64:
    case pantil::rtkUString:
      return true;
    default:
      return false;
  }
}

}  // namespace

void EnumeratePropertyNames(const pantil::TClassInfo* Type, const TEnumeratePropertyNamesProc& Proc,
                            TDataBindingComponentPropertyNames* Names) {
  if (Type) WalkPropertyNames(Type, nullptr, {}, {}, Proc, Names);
}

void EnumeratePropertyNames(TObject* Object, const TEnumeratePropertyNamesProc& Proc,
                            TDataBindingComponentPropertyNames* Names) {
  if (Object) EnumeratePropertyNames(pantil::GetClassInfo(*Object), Proc, Names);
}

bool TDataBindingComponentPropertyNames::HasProperties() {
  FHasProperties = false;
  EnumeratePropertyNames(
      FComponent,
      [](TDataBindingComponentPropertyNames* Names, const pantil::TPropInfo& Prop, const pantil::TClassInfo*,
         bool& Descend, const TPropList&) {
        Descend = false;
        if (!CountsAsBindable(Prop)) return true;
        // One hit is enough. As nothing is descended into, returning false ends the whole walk.
        Names->FHasProperties = true;
        return false;
      },
      this);
  return FHasProperties;
}

std::vector<String> TDataBindingComponentPropertyNames::PropertyNames() {
  // The list is filled once and then reused; UpdatePropertyNames is the way to refresh it. A null
  // component leaves it empty.
  if (!FList) {
    FList = std::make_unique<TStringList>();
    UpdatePropertyNames();
  }
  std::vector<String> names;
  for (Integer i = 0; i < FList->Count(); ++i) names.push_back(FList->Strings(i));
  return names;
}

void TDataBindingComponentPropertyNames::UpdatePropertyNames() {
  if (!FList) FList = std::make_unique<TStringList>();
  FList->Clear();
  EnumeratePropertyNames(
      FComponent,
      [](TDataBindingComponentPropertyNames* Names, const pantil::TPropInfo& Prop, const pantil::TClassInfo*,
         bool& Descend, const TPropList& Ancestors) {
        Descend = false;
        if (!CountsAsBindable(Prop)) return true;
        String path;
        for (const pantil::TPropInfo* ancestor : Ancestors) path += Utf8ToString(ancestor->Name) + u".";
        path += Utf8ToString(Prop.Name);
        // A property redeclared in a derived class arrives more than once, so a name already
        // listed is skipped and keeps its base-first position.
        if (Names->FList->IndexOf(path) < 0) Names->FList->Add(path);
        return true;
      },
      this);
}

}  // namespace wirebench
