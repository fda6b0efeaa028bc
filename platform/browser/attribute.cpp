#include "platform/browser/attribute.h"

#include <algorithm>
#include <utility>

#include "platform/browser/dom.h"

namespace browser {

Attribute::Attribute(Document& Owner, String Name, StringView Value, char16_t Quote)
    : name_(&Owner.KeptName(std::move(Name))), quote_(Quote) {
  SetValue(Value, Quote);
}

Attribute::Attribute(Attribute&& Other) noexcept
    : name_(Other.name_), value_(Other.value_), size_(Other.size_), quote_(Other.quote_) {
  Other.size_ = 0;
}

Attribute& Attribute::operator=(Attribute&& Other) noexcept {
  if (this != &Other) {
    Release();
    name_ = Other.name_;
    value_ = Other.value_;
    size_ = Other.size_;
    quote_ = Other.quote_;
    Other.size_ = 0;
  }
  return *this;
}

Attribute::~Attribute() {
  Release();
}

void Attribute::Release() {
  if (!InPlace()) delete[] value_.outOfPlace;
  size_ = 0;
}

void Attribute::SetValue(StringView Value, char16_t Quote) {
  // Made before the old value goes, which a failed allocation leaves as it was.
  Storage value{};
  if (Value.size() > kInPlace) {
    value.outOfPlace = new char16_t[Value.size()];
    std::copy(Value.begin(), Value.end(), value.outOfPlace);
  } else {
    std::copy(Value.begin(), Value.end(), value.inPlace);
  }
  Release();
  value_ = value;
  size_ = static_cast<std::uint32_t>(Value.size());
  quote_ = Quote;
}

}  // namespace browser
