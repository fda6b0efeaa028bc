// Published properties and the class registry: what the component reader and
// writer know of a class. A class is registered with its name, its base's
// entry, a factory for components and its own published properties; an
// object finds its entry by its dynamic type.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/rtl/classes.h"
#include "platform/rtl/variants.h"

namespace pantil {

using namespace rtl;

// tkChar: one UTF-16 character, carried as its ordinal; tkWString: a wide
// string, carried as a string like tkString.
enum TTypeKind { tkInteger, tkInt64, tkFloat, tkEnumeration, tkString, tkClass, tkMethod, tkChar, tkWString };

// Every kind a property's type may be declared with, by the run-time
// library's ordinals, for code that walks properties by kind; the streaming
// kinds above carry a value, these say what the type is.
enum TRttiTypeKind {
  rtkUnknown,
  rtkInteger,
  rtkChar,
  rtkEnumeration,
  rtkFloat,
  rtkString,
  rtkSet,
  rtkClass,
  rtkMethod,
  rtkWChar,
  rtkLString,
  rtkWString,
  rtkVariant,
  rtkArray,
  rtkRecord,
  rtkInterface,
  rtkInt64,
  rtkDynArray,
  rtkUString,
  rtkClassRef,
  rtkPointer,
  rtkProcedure
};
enum TMemberVisibility { mvPrivate, mvProtected, mvPublic, mvPublished };

struct TPropInfo {
  // UTF-8.
  std::string Name;
  TTypeKind Kind = tkInteger;
  // tkEnumeration: the names by ordinal (False and True for Boolean).
  std::vector<std::string> EnumNames;
  // The scalar kinds: an integer (the ordinal of an enumeration), a float or
  // a string.
  std::function<Variant(TPersistent&)> Get;
  std::function<void(TPersistent&, const Variant&)> Set;
  // tkClass: the object the property holds, which may be null.
  std::function<TPersistent*(TPersistent&)> GetObject;
  // tkClass, set for a component reference: makes the property refer to
  // the component given (null: none). A stream carries a reference as the
  // component's name, not as the component's properties.
  std::function<void(TPersistent&, TComponent*)> SetObject;
  // The property's type by name: an integer type's name finds its
  // identifier converters (typinfo.h), a class type's name its class.
  std::string TypeName;
  // Whether the value belongs in a form file; unset: always.
  std::function<bool(TPersistent&)> Stored;
  // Properties the class library does not stream still tell their kind
  // and reach: a property of lower visibility, or one whose type the
  // streaming kind does not name (a set, a variant, an ANSI string).
  TMemberVisibility Visibility = mvPublished;
  TRttiTypeKind DeclaredKind = rtkUnknown;
  // A value can be written (a class-typed property holds its object).
  bool Writable() const { return static_cast<bool>(Set); }
};

// DeclaredKind when set, else the kind Kind streams: a string is a Unicode
// string, a character a wide character.
TRttiTypeKind RttiTypeKind(const TPropInfo& Prop);

struct TClassInfo {
  std::string ClassName;
  const TClassInfo* Parent = nullptr;
  std::vector<TPropInfo> Props;
  // A new instance owned by Owner; unset for a class that cannot be created
  // (the reader raises EAbstractError for it).
  std::function<TComponent*(TComponent* Owner)> Create;
};

// Registers Info for the dynamic type Type; the entry stays where it is until
// it is unregistered, so Parent pointers to it stay valid.
const TClassInfo& RegisterClassInfo(const std::type_info& Type, TClassInfo Info);
void UnregisterClassInfo(const std::type_info& Type);
// Null when the object's dynamic type is not registered.
const TClassInfo* GetClassInfo(const TObject& Obj);
// By class name, ignoring case; null when none is registered.
const TClassInfo* FindClassInfo(std::string_view ClassName);
// The entry of a type; null when it is not registered.
const TClassInfo* GetClassInfo(const std::type_info& Type);
// The property of Class or one of its bases, ignoring case; null when none.
const TPropInfo* GetPropInfo(const TClassInfo& Class, std::string_view Name);

}  // namespace pantil
