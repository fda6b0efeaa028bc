/*
 * Converts between property values and text with the help of the property's type information.
 * Converters for integer types sit in one process-wide map keyed by type name; the Find functions
 * look there, and SetPropValue tries a converter before it parses a number. SetPropValue turns the
 * text into a variant suited to the property's kind and hands it to the property's setter, raising
 * an exception when the text or the kind does not fit.
 */
#include "platform/pantil/typinfo.h"

#include <map>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/variants.h"

namespace pantil {

namespace {

struct TIntegerConsts {
  TIdentToInt IdentToInt;
  TIntToIdent IntToIdent;
};

// Type names as the class library spells them; they compare exactly.
std::map<std::string, TIntegerConsts, std::less<>>& IntegerConsts() {
  // Built on first use, so converters can be registered from static initializers of other sources.
  // The transparent comparison lets find take a string_view without building a string.
  static std::map<std::string, TIntegerConsts, std::less<>> consts;
  return consts;
}

const TIntegerConsts* FindConsts(const TPropInfo& Prop) {
  // Only tkInteger has converters; a tkInt64 property gets null here and is read as a plain
  // number.
  if (Prop.Kind != tkInteger) return nullptr;
  const auto found = IntegerConsts().find(Prop.TypeName);
  return found == IntegerConsts().end() ? nullptr : &found->second;
}

}  // namespace

void RegisterIntegerConsts(std::string_view TypeName, TIdentToInt IdentToInt, TIntToIdent IntToIdent) {
  IntegerConsts().insert_or_assign(std::string(TypeName), TIntegerConsts{std::move(IdentToInt), std::move(IntToIdent)});
}

void UnregisterIntegerConsts(std::string_view TypeName) {
  // A name that was never registered is ignored. Erasing ends the life of the pointers that
  // FindIdentToInt and FindIntToIdent gave out for this type.
  if (const auto found = IntegerConsts().find(TypeName); found != IntegerConsts().end()) IntegerConsts().erase(found);
}

const TIdentToInt* FindIdentToInt(const TPropInfo& Prop) {
  const TIntegerConsts* consts = FindConsts(Prop);
  // A type may be registered with one direction only; an empty function counts as no converter.
  // The result points into the map and is not the caller's to free.
  return consts && consts->IdentToInt ? &consts->IdentToInt : nullptr;
}

const TIntToIdent* FindIntToIdent(const TPropInfo& Prop) {
  const TIntegerConsts* consts = FindConsts(Prop);
  return consts && consts->IntToIdent ? &consts->IntToIdent : nullptr;
}

String GetEnumName(const TPropInfo& Prop, Integer Value) {
  if (Value < 0 || static_cast<std::size_t>(Value) >= Prop.EnumNames.size()) return String();
  return Utf8ToString(Prop.EnumNames[static_cast<std::size_t>(Value)]);
}

Integer GetEnumValue(const TPropInfo& Prop, StringView Name) {
  for (std::size_t i = 0; i < Prop.EnumNames.size(); ++i)
    if (SameText(Utf8ToString(Prop.EnumNames[i]), Name)) return static_cast<Integer>(i);
  return -1;
}

bool IsStoredProp(TPersistent& Instance, const TPropInfo& Prop) {
  // A property without a Stored function counts as stored.
  return !Prop.Stored || Prop.Stored(Instance);
}

bool IsStoredProp(TPersistent& Instance, std::string_view PropName) {
  const TClassInfo* info = GetClassInfo(Instance);
  const TPropInfo* prop = info ? GetPropInfo(*info, PropName) : nullptr;
  return prop && IsStoredProp(Instance, *prop);
}

void SetPropValue(TPersistent& Instance, const TPropInfo& Prop, const String& Value) {
  const String name = Utf8ToString(Prop.Name);
  if (!Prop.Set) throw EPropertyConvertError(Format(u"Property %s is read-only", {name}));
  switch (Prop.Kind) {
    case tkInteger:
    case tkInt64: {
      Int64 number = 0;
      Integer ident = 0;
      // Text the converter refuses still gets a chance as a number, so both an identifier and "12"
      // can set such a property. Without a converter only the number is tried.
      if (const TIdentToInt* convert = FindIdentToInt(Prop); convert && (*convert)(Value, ident))
        number = ident;
      else if (!TryStrToInt64(Value, number))
        throw EVariantTypeCastError(u"Could not convert variant of type (String) into type (Integer)");
      return Prop.Set(Instance, Variant::OfInteger(varInt64, number));
    }
    case tkFloat: {
      double number = 0;
      if (!TryStrToFloat(Value, number))
        throw EVariantTypeCastError(u"Could not convert variant of type (String) into type (Double)");
      return Prop.Set(Instance, Variant::OfFloat(varDouble, number));
    }
    case tkEnumeration: {
      const Integer ordinal = GetEnumValue(Prop, Value);
      if (ordinal < 0) throw EPropertyConvertError(Format(u"Invalid property value %s for %s", {Value, name}));
      return Prop.Set(Instance, Variant::OfInteger(varInteger, ordinal));
    }
    case tkString:
    case tkWString:
      return Prop.Set(Instance, Variant(Value));
    case tkChar:
      // Empty or longer text leaves the switch and meets the exception at the end, as object and
      // event properties do.
      if (Value.size() != 1) break;
      // The character travels as its ordinal: "A" is set as 65.
      return Prop.Set(Instance, Variant::OfInteger(varInteger, Value[0]));
    case tkClass:
    case tkMethod:
      break;
  }
  throw EPropertyConvertError(Format(u"Invalid property value %s for %s", {Value, name}));
}

}  // namespace pantil
