#include "platform/browser/attribute.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/browser/dom.h"

namespace browser {

static_assert(sizeof(Attribute) == 24, "an attribute is a name, seven characters or a block, and two bytes");

Attribute::Attribute(Document& Owner, String Name, StringView Value, char16_t Quote)
    : name_(&Owner.KeptName(std::move(Name))), quote_(static_cast<std::uint8_t>(Quote)) {
  SetValue(Value, Quote);
}

Attribute::Attribute(Attribute&& Other) noexcept : name_(Other.name_), placed_(Other.placed_), quote_(Other.quote_) {
  std::copy(std::begin(Other.value_), std::end(Other.value_), value_);
  Other.placed_ = 0;
}

Attribute& Attribute::operator=(Attribute&& Other) noexcept {
  if (this != &Other) {
    Release();
    name_ = Other.name_;
    std::copy(std::begin(Other.value_), std::end(Other.value_), value_);
    placed_ = Other.placed_;
    quote_ = Other.quote_;
    Other.placed_ = 0;
  }
  return *this;
}

Attribute::~Attribute() {
  Release();
}

Attribute::OutOfPlace Attribute::Longer() const {
  static_assert(sizeof(OutOfPlace::data) + sizeof(OutOfPlace::size) <= sizeof(value_));
  OutOfPlace longer;
  std::memcpy(&longer.data, value_, sizeof longer.data);
  std::memcpy(&longer.size, reinterpret_cast<const char*>(value_) + sizeof longer.data, sizeof longer.size);
  return longer;
}

StringView Attribute::Value() const {
  if (placed_ != kOutOfPlace) return {value_, placed_};
  const OutOfPlace longer = Longer();
  return {longer.data, longer.size};
}

void Attribute::Release() {
  if (placed_ == kOutOfPlace) delete[] Longer().data;
  placed_ = 0;
}

void Attribute::SetValue(StringView Value, char16_t Quote) {
  // Made before the old value goes, which a failed allocation leaves as it was.
  char16_t value[kInPlace]{};
  std::uint8_t placed = 0;
  if (Value.size() > kInPlace) {
    const OutOfPlace longer{new char16_t[Value.size()], static_cast<std::uint32_t>(Value.size())};
    std::copy(Value.begin(), Value.end(), longer.data);
    std::memcpy(value, &longer.data, sizeof longer.data);
    std::memcpy(reinterpret_cast<char*>(value) + sizeof longer.data, &longer.size, sizeof longer.size);
    placed = kOutOfPlace;
  } else {
    std::copy(Value.begin(), Value.end(), value);
    placed = static_cast<std::uint8_t>(Value.size());
  }
  Release();
  std::copy(std::begin(value), std::end(value), value_);
  placed_ = placed;
  quote_ = static_cast<std::uint8_t>(Quote);
}

AttributeList::~AttributeList() {
  if (block_ == nullptr) return;
  std::destroy(begin(), end());
  ::operator delete(block_);
}

void AttributeList::reserve(std::size_t Count) {
  if (Count <= (block_ != nullptr ? block_->capacity : 0)) return;
  auto* grown = new (::operator new(sizeof(Block) + Count * sizeof(Attribute)))
      Block{static_cast<std::uint32_t>(size()), static_cast<std::uint32_t>(Count)};
  if (block_ != nullptr) {
    std::uninitialized_move(begin(), end(), reinterpret_cast<Attribute*>(grown + 1));
    std::destroy(begin(), end());
    ::operator delete(block_);
  }
  block_ = grown;
}

void AttributeList::Insert(std::size_t Index, Attribute&& Made) {
  const std::size_t count = size();
  if (block_ == nullptr || count == block_->capacity) reserve(count + count / 2 + 1);
  Attribute* items = Items();
  if (Index == count) {
    new (items + count) Attribute(std::move(Made));
  } else {
    new (items + count) Attribute(std::move(items[count - 1]));
    std::move_backward(items + Index, items + count - 1, items + count);
    items[Index] = std::move(Made);
  }
  ++block_->size;
}

void AttributeList::erase(const Attribute* At) {
  Attribute* items = Items();
  const auto index = static_cast<std::size_t>(At - items);
  std::move(items + index + 1, items + size(), items + index);
  std::destroy_at(items + size() - 1);
  --block_->size;
}

}  // namespace browser
