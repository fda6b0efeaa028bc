// The binding engine's values: what an evaluation reports. A value is empty
// or carries a type name and one of text, integer or floating number; the
// engine hands it over as IValue, a counted reference.
#pragma once

#include <optional>
#include <variant>

#include "platform/rtl/interfaces.h"

namespace skarrow {

using namespace rtl;

class TValue {
 public:
  TValue() = default;
  static TValue From(String Text) { return TValue(u"string", std::move(Text)); }
  static TValue From(Integer Number) { return TValue(u"Integer", Number); }
  static TValue From(double Number) { return TValue(u"Double", Number); }

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(data_); }
  // Empty for an empty value.
  const String& TypeName() const { return typeName_; }
  // Each raises EInvalidCast "Invalid class typecast" for a value of
  // another kind; a number is shown as text, an integer widens.
  String AsString() const;
  Integer AsInteger() const;
  double AsExtended() const;

 private:
  template <class T>
  TValue(String TypeName, T Data) : typeName_(std::move(TypeName)), data_(std::move(Data)) {}

  String typeName_;
  std::variant<std::monostate, String, Integer, double> data_;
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
