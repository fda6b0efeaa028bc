#include "platform/browser/attribute.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/browser/dom.h"
#include "platform/rtl/utf8.h"

namespace browser {

static_assert(sizeof(Attribute) == 16, "an attribute is a name with its bits, and seven bytes or a block");

namespace {

// Value as UTF-8, a surrogate without its pair as the three bytes of its
// code (which no text read from a page holds).
std::string ToUtf8(StringView Value) {
  std::string utf8;
  utf8.reserve(Value.size());
  char bytes[4];
  for (std::size_t i = 0; i < Value.size(); ++i) {
    char32_t code = Value[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < Value.size() && Value[i + 1] >= 0xDC00 && Value[i + 1] <= 0xDFFF)
      code = 0x10000 + ((code - 0xD800) << 10) + (Value[++i] - 0xDC00);
    utf8.append(bytes, rtl::EncodeUtf8Char(bytes, code));
  }
  return utf8;
}

// The inverse of ToUtf8, for bytes it wrote or the parser gave: whole
// sequences.
String FromUtf8(std::string_view Utf8) {
  String value;
  value.reserve(Utf8.size());
  for (std::size_t i = 0; i < Utf8.size();) {
    const auto lead = static_cast<unsigned char>(Utf8[i++]);
    const int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t code = more == 0 ? lead : lead & (0x3F >> more);
    for (int k = 0; k < more && i < Utf8.size(); ++k) code = code << 6 | (static_cast<unsigned char>(Utf8[i++]) & 0x3F);
    if (code >= 0x10000) {
      value += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      value += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      value += static_cast<char16_t>(code);
    }
  }
  return value;
}

std::uintptr_t QuoteBits(char16_t Quote) {
  return Quote == u'"' ? 1 : Quote == u'\'' ? 2 : 0;
}

}  // namespace

Attribute::Attribute(Document& Owner, String Name, StringView Value, char16_t Quote)
    : name_(reinterpret_cast<std::uintptr_t>(&Owner.KeptName(std::move(Name)))) {
  SetValue(Value, Quote);
}

Attribute::Attribute(Document& Owner, String Name, std::string_view Utf8Value, char16_t Quote)
    : name_(reinterpret_cast<std::uintptr_t>(&Owner.KeptName(std::move(Name)))) {
  SetValue(Utf8Value, Quote);
}

Attribute::Attribute(KeptName Name, std::string_view Utf8Value, char16_t Quote)
    : name_(reinterpret_cast<std::uintptr_t>(Name.name)) {
  SetValue(Utf8Value, Quote);
}

Attribute::Attribute(Attribute&& Other) noexcept : name_(Other.name_) {
  std::copy(std::begin(Other.value_), std::end(Other.value_), value_);
  Other.name_ &= ~kOutOfPlace;
  Other.value_[kInPlace] = 0;
}

Attribute& Attribute::operator=(Attribute&& Other) noexcept {
  if (this != &Other) {
    Release();
    name_ = Other.name_;
    std::copy(std::begin(Other.value_), std::end(Other.value_), value_);
    Other.name_ &= ~kOutOfPlace;
    Other.value_[kInPlace] = 0;
  }
  return *this;
}

Attribute::~Attribute() {
  Release();
}

char16_t Attribute::Quote() const {
  const std::uintptr_t quote = name_ & kQuoteBits;
  return quote == 1 ? u'"' : quote == 2 ? u'\'' : 0;
}

std::string_view Attribute::Utf8Value() const {
  if ((name_ & kOutOfPlace) == 0) return {value_, static_cast<std::size_t>(value_[kInPlace])};
  const char* block = nullptr;
  std::memcpy(&block, value_, sizeof block);
  std::uint32_t size = 0;
  std::memcpy(&size, block, sizeof size);
  return {block + sizeof size, size};
}

String Attribute::Value() const {
  return FromUtf8(Utf8Value());
}

void Attribute::Release() {
  if ((name_ & kOutOfPlace) == 0) return;
  char* block = nullptr;
  std::memcpy(&block, value_, sizeof block);
  delete[] block;
  name_ &= ~kOutOfPlace;
}

void Attribute::SetValue(StringView Value, char16_t Quote) {
  SetValue(std::string_view(ToUtf8(Value)), Quote);
}

void Attribute::SetValue(std::string_view Utf8, char16_t Quote) {
  // Made before the old value goes, which a failed allocation leaves as it was.
  char value[kInPlace + 1]{};
  std::uintptr_t outOfPlace = 0;
  if (Utf8.size() > kInPlace) {
    const auto size = static_cast<std::uint32_t>(Utf8.size());
    char* block = new char[sizeof size + size];
    std::memcpy(block, &size, sizeof size);
    std::copy(Utf8.begin(), Utf8.end(), block + sizeof size);
    std::memcpy(value, &block, sizeof block);
    outOfPlace = kOutOfPlace;
  } else {
    std::copy(Utf8.begin(), Utf8.end(), value);
    value[kInPlace] = static_cast<char>(Utf8.size());
  }
  Release();
  std::copy(std::begin(value), std::end(value), value_);
  name_ = (name_ & ~kBits) | outOfPlace | QuoteBits(Quote);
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
