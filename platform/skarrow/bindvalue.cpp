#include "platform/skarrow/bindvalue.h"

#include "platform/rtl/sysutils.h"

namespace skarrow {

namespace {

class TValueHolder : public TImplements<TInterfacedObject, IValue> {
 public:
  explicit TValueHolder(TValue Value) : value_(std::move(Value)) {}
  TValue GetValue() override { return value_; }

 private:
  TValue value_;
};

[[noreturn]] void InvalidCast() {
  throw EInvalidCast(u"Invalid class typecast");
}

}  // namespace

String TValue::AsString() const {
  if (const auto* text = std::get_if<String>(&data_)) return *text;
  if (const auto* number = std::get_if<Integer>(&data_)) return IntToStr(*number);
  if (const auto* number = std::get_if<double>(&data_)) return FloatToStr(*number);
  InvalidCast();
}

Integer TValue::AsInteger() const {
  if (const auto* number = std::get_if<Integer>(&data_)) return *number;
  InvalidCast();
}

double TValue::AsExtended() const {
  if (const auto* number = std::get_if<double>(&data_)) return *number;
  if (const auto* number = std::get_if<Integer>(&data_)) return *number;
  InvalidCast();
}

ComPtr<IValue> MakeValue(TValue Value) {
  return ComPtr<IValue>(new TValueHolder(std::move(Value)));
}

}  // namespace skarrow
