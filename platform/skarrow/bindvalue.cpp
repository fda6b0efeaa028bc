/*
 * Implements the strict casts of TValue and the counted holder that carries a value as IValue. The
 * TryAs methods look for one exact alternative of the variant and leave the output alone when it
 * is absent; the As methods go through Cast, which turns a false answer into an exception.
 */
#include "platform/skarrow/bindvalue.h"

namespace skarrow {

namespace {

class TValueHolder : public TImplements<TInterfacedObject, IValue> {
 public:
  explicit TValueHolder(TValue Value) : value_(std::move(Value)) {}
  TValue GetValue() override { return value_; }

 private:
  TValue value_;
};

// The value of a successful TryAs call.
template <class T>
T Cast(const TValue& Value, bool (TValue::*TryAs)(T&) const) {
  // T follows from the TryAs method passed in, so one template serves text, integer and floating
  // casts.
  T result{};
  if (!(Value.*TryAs)(result)) throw EInvalidCast(u"Invalid class typecast");
  return result;
}

}  // namespace

bool TValue::TryAsString(String& Value) const {
  const auto* text = std::get_if<String>(&data_);
  if (text) Value = *text;
  return text;
}

bool TValue::TryAsInteger(Integer& Value) const {
  const auto* number = std::get_if<Integer>(&data_);
  if (number) Value = *number;
  return number;
}

bool TValue::TryAsExtended(double& Value) const {
  if (const auto* number = std::get_if<double>(&data_)) {
    Value = *number;
    return true;
  }
  // An integer 3 reads as 3.0 here, but the reverse fails: AsInteger on 3.0 raises.
  Integer whole = 0;
  if (!TryAsInteger(whole)) return false;
  Value = whole;
  return true;
}

bool TValue::TryAsBoolean(bool& Value) const {
  const auto* truth = std::get_if<bool>(&data_);
  if (truth) Value = *truth;
  return truth;
}

bool TValue::TryAsPicture(const pantil::TPicture*& Value) const {
  const auto* picture = std::get_if<std::shared_ptr<const pantil::TPicture>>(&data_);
  // The pointer is borrowed: it stays valid only while some value or other owner still shares the
  // picture.
  if (picture) Value = picture->get();
  return picture;
}

String TValue::AsString() const {
  return Cast(*this, &TValue::TryAsString);
}

Integer TValue::AsInteger() const {
  return Cast(*this, &TValue::TryAsInteger);
}

double TValue::AsExtended() const {
  return Cast(*this, &TValue::TryAsExtended);
}

ComPtr<IValue> MakeValue(TValue Value) {
  return ComPtr<IValue>(new TValueHolder(std::move(Value)));
}

}  // namespace skarrow
