#include "platform/browser/attribute.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/browser/dom.h"
#include "platform/rtl/utf8.h"

namespace browser {

static_assert(sizeof(Attribute) == 16, "an attribute is a name with its bits, and seven bytes or a block");
static_assert(std::is_trivially_copyable_v<Attribute>, "a list moves its attributes as bytes");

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
  SetValue(Owner, Value, Quote);
}

Attribute::Attribute(Document& Owner, String Name, std::string_view Utf8Value, char16_t Quote)
    : name_(reinterpret_cast<std::uintptr_t>(&Owner.KeptName(std::move(Name)))) {
  SetValue(Owner, Utf8Value, Quote);
}

Attribute::Attribute(Document& Owner, KeptName Name, std::string_view Utf8Value, char16_t Quote)
    : name_(reinterpret_cast<std::uintptr_t>(Name.name)) {
  SetValue(Owner, Utf8Value, Quote);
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

void Attribute::Release(Document& Owner) {
  if ((name_ & kOutOfPlace) == 0) return;
  const std::string_view value = Utf8Value();
  Owner.FreeBlock(const_cast<char*>(value.data()) - sizeof(std::uint32_t), sizeof(std::uint32_t) + value.size());
  name_ &= ~kOutOfPlace;
}

void Attribute::SetValue(Document& Owner, StringView Value, char16_t Quote) {
  SetValue(Owner, std::string_view(ToUtf8(Value)), Quote);
}

void Attribute::SetValue(Document& Owner, std::string_view Utf8, char16_t Quote) {
  // Made before the old value goes, which a failed allocation leaves as it was.
  char value[kInPlace + 1]{};
  std::uintptr_t outOfPlace = 0;
  if (Utf8.size() > kInPlace) {
    const auto size = static_cast<std::uint32_t>(Utf8.size());
    auto* block = static_cast<char*>(Owner.NewBlock(sizeof size + size));
    std::memcpy(block, &size, sizeof size);
    std::copy(Utf8.begin(), Utf8.end(), block + sizeof size);
    std::memcpy(value, &block, sizeof block);
    outOfPlace = kOutOfPlace;
  } else {
    std::copy(Utf8.begin(), Utf8.end(), value);
    value[kInPlace] = static_cast<char>(Utf8.size());
  }
  Release(Owner);
  std::copy(std::begin(value), std::end(value), value_);
  name_ = (name_ & ~kBits) | outOfPlace | QuoteBits(Quote);
}

void AttributeList::Clear(Document& Owner) {
  if (block_ == nullptr) return;
  for (Attribute& a : *this) a.Release(Owner);
  Owner.FreeBlock(block_, Bytes(block_->capacity));
  block_ = nullptr;
}

void AttributeList::reserve(Document& Owner, std::size_t Count) {
  if (Count <= (block_ != nullptr ? block_->capacity : 0)) return;
  auto* grown =
      new (Owner.NewBlock(Bytes(Count))) Block{static_cast<std::uint32_t>(size()), static_cast<std::uint32_t>(Count)};
  if (block_ != nullptr) {
    std::memcpy(static_cast<void*>(grown + 1), Items(), size() * sizeof(Attribute));
    Owner.FreeBlock(block_, Bytes(block_->capacity));
  }
  block_ = grown;
}

void AttributeList::MakeRoom(Document& Owner) {
  const std::size_t count = size();
  if (block_ == nullptr || count == block_->capacity) reserve(Owner, count + count / 2 + 1);
}

void AttributeList::Insert(std::size_t Index, const Attribute& Made) {
  Attribute* items = Items();
  std::memmove(static_cast<void*>(items + Index + 1), items + Index, (size() - Index) * sizeof(Attribute));
  std::memcpy(static_cast<void*>(items + Index), &Made, sizeof(Attribute));
  ++block_->size;
}

void AttributeList::erase(Document& Owner, const Attribute* At) {
  Attribute* items = Items();
  const auto index = static_cast<std::size_t>(At - items);
  items[index].Release(Owner);
  std::memmove(static_cast<void*>(items + index), items + index + 1, (size() - index - 1) * sizeof(Attribute));
  --block_->size;
}

}  // namespace browser
