// What the class library tells of a published property beyond what the
// component reader needs: the names of an enumeration, the identifier
// converters of integer types (colours, cursors), whether a value belongs in
// a form file, and setting a property from text.
#pragma once

#include <functional>
#include <string_view>

#include "platform/pantil/classes_published.h"
#include "platform/rtl/exceptions.h"

namespace pantil {

RTL_DECLARE_EXCEPTION(EPropertyConvertError, Exception);
RTL_DECLARE_EXCEPTION(EVariantTypeCastError, Exception);

using TIdentToInt = std::function<bool(StringView Ident, Integer& Value)>;
using TIntToIdent = std::function<bool(Integer Value, String& Ident)>;

// Registers the converters of the integer type TypeName, replacing earlier
// ones of that type.
void RegisterIntegerConsts(std::string_view TypeName, TIdentToInt IdentToInt, TIntToIdent IntToIdent);
void UnregisterIntegerConsts(std::string_view TypeName);
// The converter of Prop's type; null when it is no integer type or has none.
const TIdentToInt* FindIdentToInt(const TPropInfo& Prop);
const TIntToIdent* FindIntToIdent(const TPropInfo& Prop);

// The name of an enumeration's ordinal Value; empty outside the type.
String GetEnumName(const TPropInfo& Prop, Integer Value);
// The ordinal of Name, letter case ignored; -1 when the type has no such
// name.
Integer GetEnumValue(const TPropInfo& Prop, StringView Name);

// Whether the value of Prop is written with Instance.
bool IsStoredProp(TPersistent& Instance, const TPropInfo& Prop);
// The same for the property named PropName; false when the class of
// Instance has none.
bool IsStoredProp(TPersistent& Instance, std::string_view PropName);

// Sets Prop from text: integers as decimal numbers (or through the type's
// identifier converter), enumerations by name, floating numbers in the
// user's format and strings as they are. Raises EPropertyConvertError for a
// name the enumeration lacks, for an object or event property and for a
// property without setter, and EVariantTypeCastError for text that is no
// number.
void SetPropValue(TPersistent& Instance, const TPropInfo& Prop, const String& Value);

}  // namespace pantil
