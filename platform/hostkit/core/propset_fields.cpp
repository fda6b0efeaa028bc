// The typed fields: their text forms, ranges and stored forms.
#include <algorithm>

#include "platform/hostkit/core/propset.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

// --- TBooleanPropField ---

String TBooleanPropField::AsString() const {
  return Value() ? u"True" : u"False";
}

std::optional<bool> TBooleanPropField::Parse(const String& Text) const {
  // "1" and "0" also serve stored DWORDs, which Load turns into decimal text. A stored 2 matches
  // neither list, so the field takes its default.
  for (const char16_t* yes : {u"True", u"Yes", u"1"}) {
    if (rtl::SameText(Text, yes)) return true;
  }
  for (const char16_t* no : {u"False", u"No", u"0"}) {
    if (rtl::SameText(Text, no)) return false;
  }
  return std::nullopt;
}

void TBooleanPropField::Save(win::TRegistry& Registry) const {
  Registry.WriteBool(ValueName(), Value());
}

// --- TIntegerPropField ---

void TIntegerPropField::SetRange(Integer MinValue, Integer MaxValue) {
  // Only stores the bounds. The current value is not checked again; the range counts from the next
  // SetValue or load.
  minValue_ = MinValue;
  maxValue_ = MaxValue;
}

String TIntegerPropField::AsString() const {
  return rtl::IntToStr(Value());
}

std::optional<Integer> TIntegerPropField::Parse(const String& Text) const {
  Integer value = 0;
  if (!rtl::TryStrToInt(Text, value)) return std::nullopt;
  return value;
}

void TIntegerPropField::Validate(const Integer& Value) const {
  // Two zero bounds mean no range, while a single zero is a real bound: with 0 to 10, both -1 and
  // 11 are refused.
  if ((minValue_ != 0 || maxValue_ != 0) && (Value < minValue_ || Value > maxValue_))
    throw EPropertyError(SPropOutOfRange, {ValueName(), minValue_, maxValue_});
}

void TIntegerPropField::Save(win::TRegistry& Registry) const {
  Registry.WriteInteger(ValueName(), Value());
}

// --- TStringPropField ---

void TStringPropField::Save(win::TRegistry& Registry) const {
  Registry.WriteString(ValueName(), Value());
}

// --- TEnumPropField ---

void TEnumPropField::SetValues(const std::vector<String>& Lines) {
  // The new list is built aside and moved in after the last line has parsed, so a throw halfway
  // leaves values_ untouched.
  std::vector<TEnumValue> values;
  for (const String& line : Lines) {
    // The first '=' splits the line: "Add=1" has it at 3, giving the name "Add" and the number 1.
    // "=1" is refused for its empty name, and "Add=x" for its number.
    const size_t separator = line.find(u'=');
    TEnumValue value;
    if (separator == String::npos || separator == 0 ||
        !rtl::TryStrToInt(rtl::StringView(line).substr(separator + 1), value.Number))
      throw EPropertyError(SInvalidEnumLine, {line});
    value.Name = line.substr(0, separator);
    values.push_back(std::move(value));
  }
  values_ = std::move(values);
}

const TEnumPropField::TEnumValue& TEnumPropField::ValueAt(Integer Index) const {
  if (Index < 0 || Index >= ValueCount()) throw EPropertyError(SEnumIndexError, {ValueName(), Index});
  return values_[static_cast<size_t>(Index)];
}

const String& TEnumPropField::ValueNames(Integer Index) const {
  return ValueAt(Index).Name;
}

Integer TEnumPropField::ValueNumbers(Integer Index) const {
  return ValueAt(Index).Number;
}

Integer TEnumPropField::IndexOfNumber(Integer Number) const {
  // The first match wins when numbers repeat: with "A=1" and "B=1", the value 1 is at index 0,
  // even after SetValueIndex(1).
  const auto found =
      std::find_if(values_.begin(), values_.end(), [Number](const TEnumValue& v) { return v.Number == Number; });
  return found == values_.end() ? -1 : static_cast<Integer>(found - values_.begin());
}

Integer TEnumPropField::ValueIndex() const {
  return IndexOfNumber(Value());
}

void TEnumPropField::SetValueIndex(Integer Index) {
  // ValueAt checks the index before anything changes, and SetValue then tells observers and
  // OnChange as for any other change.
  SetValue(ValueAt(Index).Number);
}

String TEnumPropField::AsString() const {
  const Integer index = ValueIndex();
  return index >= 0 ? ValueNames(index) : rtl::IntToStr(Value());
}

std::optional<Integer> TEnumPropField::Parse(const String& Text) const {
  // Names are tried before numbers, so with a line "2=7" the text "2" gives 7. This holds for a
  // stored DWORD 2 as well, since it arrives here as text.
  for (const TEnumValue& value : values_) {
    if (rtl::SameText(value.Name, Text)) return value.Number;
  }
  Integer number = 0;
  if (!rtl::TryStrToInt(Text, number)) return std::nullopt;
  // The number may be missing from the list here; Validate refuses it later, in SetValue or
  // LoadText.
  return number;
}

void TEnumPropField::Validate(const Integer& Value) const {
  if (!values_.empty() && IndexOfNumber(Value) < 0) throw EPropertyError(SNotAnEnumValue, {Value, ValueName()});
}

void TEnumPropField::Save(win::TRegistry& Registry) const {
  // Stores the number and not the index or name, so reordering or renaming the list leaves stored
  // values readable.
  Registry.WriteInteger(ValueName(), Value());
}

}  // namespace hostkit
