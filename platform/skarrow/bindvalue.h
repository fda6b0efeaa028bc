// The binding engine's values: what an evaluation reports. A value is empty
// or carries a type name and one of text, integer, floating number,
// truth value or picture; the engine hands it over as IValue, a counted reference. Its
// typed casts are strict, as the engine's are: text is no number, a number
// is no text, and only an integer widens to a floating number.
#pragma once

#include <memory>
#include <variant>

#include "platform/rtl/interfaces.h"

namespace pantil {
class TPicture;
}

namespace skarrow {

using namespace rtl;

class TValue {
 public:
  TValue() = default;
  static TValue From(String Text) { return TValue(u"string", std::move(Text)); }
  // Text, not the truth value a pointer would convert to.
  static TValue From(const char16_t* Text) { return From(String(Text)); }
  static TValue From(Integer Number) { return TValue(u"Integer", Number); }
  static TValue From(double Number) { return TValue(u"Double", Number); }
  static TValue From(bool Truth) { return TValue(u"Boolean", Truth); }
  // The value shares the picture with whoever made it.
  static TValue From(std::shared_ptr<const pantil::TPicture> Picture) {
    return TValue(u"TPicture", std::move(Picture));
  }

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(data_); }
  // Empty for an empty value.
  const String& TypeName() const { return typeName_; }
  // Each is false for a value of another kind.
  bool TryAsString(String& Value) const;
  bool TryAsInteger(Integer& Value) const;
  bool TryAsExtended(double& Value) const;
  bool TryAsBoolean(bool& Value) const;
  bool TryAsPicture(const pantil::TPicture*& Value) const;
  // Each raises EInvalidCast "Invalid class typecast" where its TryAs is
  // false.
  String AsString() const;
  Integer AsInteger() const;
  double AsExtended() const;

 private:
  template <class T>
  TValue(String TypeName, T Data) : typeName_(std::move(TypeName)), data_(std::move(Data)) {}

  String typeName_;
  std::variant<std::monostate, String, Integer, double, bool, std::shared_ptr<const pantil::TPicture>> data_;
};

struct IValue : IInterface {
  static constexpr TGUID IID = GUID("{0E3A7C54-61B1-4F0E-9D36-7B2C81A5D402}");
  using Inherited = IInterface;
  virtual TValue GetValue() = 0;

 protected:
  ~IValue() = default;
};

// A counted IValue holding Value.
ComPtr<IValue> MakeValue(TValue Value);

}  // namespace skarrow
