// A value of one of a few kinds, chosen at run time: what a property of a
// component stream holds when it is read or written without knowing its
// type. Empty (unassigned) and Null (no value) are kinds of their own.
#pragma once

#include <utility>
#include <variant>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace rtl {

// A variant asked for a value of another kind than it holds.
RTL_DECLARE_EXCEPTION(EVariantTypeCastError, Exception);

enum TVarType : Word {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varBoolean = 0x000B,
  varShortInt = 0x0010,
  varInt64 = 0x0014,
  varUString = 0x0102,
  // An array of variants.
  varArray = 0x200C
};

class Variant {
 public:
  Variant() = default;
  static Variant Null() { return Variant(varNull, std::monostate()); }
  Variant(bool Value) : type_(varBoolean), value_(Value) {}
  Variant(Integer Value) : type_(varInteger), value_(static_cast<Int64>(Value)) {}
  Variant(const String& Value) : type_(varUString), value_(Value) {}
  Variant(const char16_t* Value) : Variant(String(Value)) {}
  Variant(std::vector<Variant> Items) : type_(varArray), value_(std::move(Items)) {}
  // Integer kinds (varShortInt, varSmallint, varInteger, varInt64).
  static Variant OfInteger(TVarType Type, Int64 Value) { return Variant(Type, Value); }
  // Floating kinds (varSingle, varDouble, varDate).
  static Variant OfFloat(TVarType Type, double Value) { return Variant(Type, Value); }
  // Value is the amount times 10000.
  static Variant OfCurrency(Int64 Value) { return Variant(varCurrency, Value); }

  TVarType VarType() const { return type_; }
  bool IsEmpty() const { return type_ == varEmpty; }
  bool IsNull() const { return type_ == varNull; }
  // The value of the kind the type names; another kind raises
  // EVariantTypeCastError.
  bool AsBoolean() const { return Get<bool>(); }
  // Integer kinds, and the currency amount times 10000.
  Int64 AsInt64() const { return Get<Int64>(); }
  double AsDouble() const { return Get<double>(); }
  const String& AsString() const { return Get<String>(); }
  const std::vector<Variant>& AsArray() const { return Get<std::vector<Variant>>(); }

  friend bool operator==(const Variant& a, const Variant& b) = default;

 private:
  using TValue = std::variant<std::monostate, bool, Int64, double, String, std::vector<Variant>>;
  Variant(TVarType Type, TValue V) : type_(Type), value_(std::move(V)) {}
  template <class T>
  const T& Get() const;

  TVarType type_ = varEmpty;
  TValue value_;
};

template <class T>
const T& Variant::Get() const {
  if (const T* value = std::get_if<T>(&value_)) return *value;
  throw EVariantTypeCastError(u"The variant holds no value of the kind asked for");
}

}  // namespace rtl
