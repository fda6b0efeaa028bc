/*
 * Stores attribute values compactly and lets equal attribute lists share one block. A value enters
 * through SetValue, which turns it into UTF-8 and puts it either inside the attribute or in a
 * block from the document; Utf8Value finds it again by a bit kept in the name pointer. Attributes
 * have no destructor, so the lists release values by hand and move attributes as plain bytes. A
 * list that changes calls Own first, which copies a shared block apart. The pool finds equal lists
 * by hash and counts the lists using each block.
 */
#include "platform/browser/attribute.h"

#include <algorithm>
#include <cstring>
#include <functional>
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
    // Only a high surrogate followed by a low one is joined: D83D DE00 becomes 0x10000 + 0xF400 +
    // 0x200 = 0x1F600. One at the very end has no partner and is encoded alone.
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
    // The lead byte gives the number of bytes to follow, and the shifted mask strips its marker
    // bits. For E2 82 AC, two follow, E2 & 0x0F is 2, and the loop builds 0x82 and then 0x20AC.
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

// The address of the kept name has its low bits clear, so the attribute starts out as in place and
// SetValue finds no old block to free.
Attribute::Attribute(Document& Owner, String Name, StringView Value, char16_t Quote)
    : name_(reinterpret_cast<std::uintptr_t>(&Owner.KeptName(std::move(Name)))) {
  SetValue(Owner, Value, Quote);
}

Attribute::Attribute(Document& Owner, String Name, std::string_view Utf8Value, char16_t Quote)
    : name_(reinterpret_cast<std::uintptr_t>(&Owner.KeptName(std::move(Name)))) {
  SetValue(Owner, Utf8Value, Quote);
}

// The name must be one the same document keeps, since lists are compared by the name's address and
// not by its text.
Attribute::Attribute(Document& Owner, KeptName Name, std::string_view Utf8Value, char16_t Quote)
    : name_(reinterpret_cast<std::uintptr_t>(Name.name)) {
  SetValue(Owner, Utf8Value, Quote);
}

char16_t Attribute::Quote() const {
  const std::uintptr_t quote = name_ & kQuoteBits;
  return quote == 1 ? u'"' : quote == 2 ? u'\'' : 0;
}

// The view points into the attribute itself for a short value and into its block for a long one,
// so it holds only until the attribute is moved or its value set or released.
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
  // The block starts four bytes before the text, at its length, and is given back with the same
  // size it was requested with.
  Owner.FreeBlock(const_cast<char*>(value.data()) - sizeof(std::uint32_t), sizeof(std::uint32_t) + value.size());
  // With the bit cleared a second call does nothing. The bytes of the old pointer stay behind, so
  // the attribute needs a new value before it is read again.
  name_ &= ~kOutOfPlace;
}

Attribute Attribute::Copy(Document& Owner) const {
  Attribute copy = *this;
  if ((name_ & kOutOfPlace) != 0) {
    // The copy still holds the original's pointer. Without clearing the bit, SetValue would
    // release the block that the original goes on using.
    copy.name_ &= ~kOutOfPlace;
    copy.SetValue(Owner, Utf8Value(), Quote());
  }
  return copy;
}

void Attribute::SetValue(Document& Owner, StringView Value, char16_t Quote) {
  SetValue(Owner, std::string_view(ToUtf8(Value)), Quote);
}

void Attribute::SetValue(Document& Owner, std::string_view Utf8, char16_t Quote) {
  // Made before the old value goes, which a failed allocation leaves as it was.
  char value[kInPlace + 1]{};
  std::uintptr_t outOfPlace = 0;
  // Seven bytes still fit in place, with the length in the eighth. Eight bytes go to a block of 4
  // + 8 = 12.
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
  // By now the new value is complete in the local buffer, so Utf8 may even be a view of the value
  // being released.
  Release(Owner);
  std::copy(std::begin(value), std::end(value), value_);
  name_ = (name_ & ~kBits) | outOfPlace | QuoteBits(Quote);
}

void AttributeList::Clear(Document& Owner) {
  if (block_ == nullptr) return;
  // The other lists still use the attributes, so a shared block only loses one sharer. The last
  // list releases each long value before the block that points to it.
  if (Shared()) {
    --block_->sharers;
  } else {
    for (std::size_t i = 0; i < size(); ++i) Items()[i].Release(Owner);
    Owner.FreeBlock(block_, Bytes(block_->capacity));
  }
  block_ = nullptr;
}

// Does nothing for a block that is not shared, whatever the Capacity; otherwise Capacity must be
// at least the present size.
void AttributeList::Own(Document& Owner, std::size_t Capacity) {
  if (!Shared()) return;
  const std::size_t count = size();
  auto* copy = new (Owner.NewBlock(Bytes(Capacity))) Block{0, static_cast<std::uint32_t>(Capacity), 1};
  auto* items = reinterpret_cast<Attribute*>(copy + 1);
  try {
    // The copy's own size counts the finished attributes, so a failed allocation releases exactly
    // those, and the list keeps its old block untouched.
    for (; copy->size < count; ++copy->size) {
      const Attribute made = Items()[copy->size].Copy(Owner);
      std::memcpy(static_cast<void*>(items + copy->size), &made, sizeof(Attribute));
    }
  } catch (...) {
    for (std::size_t i = 0; i < copy->size; ++i) items[i].Release(Owner);
    Owner.FreeBlock(copy, Bytes(Capacity));
    throw;
  }
  --block_->sharers;
  block_ = copy;
}

void AttributeList::reserve(Document& Owner, std::size_t Count) {
  if (Shared()) return Own(Owner, std::max(Count, size()));
  if (Count <= (block_ != nullptr ? block_->capacity : 0)) return;
  auto* grown = new (Owner.NewBlock(Bytes(Count)))
      Block{static_cast<std::uint32_t>(size()), static_cast<std::uint32_t>(Count), 1};
  if (block_ != nullptr) {
    // Moving the bytes hands the long values over to the new block, so the old block is freed
    // without releasing them.
    std::memcpy(static_cast<void*>(grown + 1), Items(), size() * sizeof(Attribute));
    Owner.FreeBlock(block_, Bytes(block_->capacity));
  }
  block_ = grown;
}

void AttributeList::MakeRoom(Document& Owner) {
  const std::size_t count = size();
  // Grows by half and one more, giving room for 1, 2, 4, 7, 11 attributes. A shared block is
  // replaced even when it has room, as the insertion would show in the other lists.
  if (block_ == nullptr || count == block_->capacity || Shared()) reserve(Owner, count + count / 2 + 1);
}

// Index may equal the size, which appends. The list takes over Made's value along with its bytes,
// so the caller must not release it.
void AttributeList::Insert(std::size_t Index, const Attribute& Made) {
  Attribute* items = Items();
  std::memmove(static_cast<void*>(items + Index + 1), items + Index, (size() - Index) * sizeof(Attribute));
  std::memcpy(static_cast<void*>(items + Index), &Made, sizeof(Attribute));
  ++block_->size;
}

void AttributeList::erase(Document& Owner, const Attribute* At) {
  // Taken before Own, which may move the list to another block and leave At pointing into the old
  // one.
  const auto index = static_cast<std::size_t>(At - begin());
  Own(Owner, size());
  Attribute* items = Items();
  items[index].Release(Owner);
  std::memmove(static_cast<void*>(items + index), items + index + 1, (size() - index - 1) * sizeof(Attribute));
  --block_->size;
}

void AttributeList::SetValue(Document& Owner, const Attribute* At, StringView Value, char16_t Quote) {
  const auto index = static_cast<std::size_t>(At - begin());
  Own(Owner, size());
  Items()[index].SetValue(Owner, Value, Quote);
}

std::size_t AttributeListPool::Hash::operator()(const AttributeList::Block* B) const {
  std::size_t hash = B->size;
  for (const Attribute* a = reinterpret_cast<const Attribute*>(B + 1), *end = a + B->size; a != end; ++a) {
    // The name's address and the quote count, but not where the value is stored, in line with
    // Equal. Multiplying by 31 makes the order of the attributes matter.
    const std::size_t one = std::hash<std::string_view>()(a->Utf8Value()) ^ (a->name_ & ~Attribute::kOutOfPlace);
    hash = hash * 31 + one;
  }
  return hash;
}

bool AttributeListPool::Equal::operator()(const AttributeList::Block* A, const AttributeList::Block* B) const {
  if (A->size != B->size) return false;
  const auto* a = reinterpret_cast<const Attribute*>(A + 1);
  const auto* b = reinterpret_cast<const Attribute*>(B + 1);
  return std::equal(a, a + A->size, b, [](const Attribute& X, const Attribute& Y) {
    // The name kept once by the document, the quote, and the value.
    return (X.name_ & ~Attribute::kOutOfPlace) == (Y.name_ & ~Attribute::kOutOfPlace) &&
           X.Utf8Value() == Y.Utf8Value();
  });
}

void AttributeListPool::Share(Document& Owner, AttributeList& List) {
  if (List.block_ == nullptr || List.empty()) return;
  const auto [kept, added] = blocks_.insert(List.block_);
  // The first list of its kind lends its block to the pool, which keeps the pointer without
  // counting as a sharer.
  if (added) return;
  List.Clear(Owner);
  List.block_ = *kept;
  ++List.block_->sharers;
}

void AttributeListPool::Share(Document& Owner, AttributeList& List, std::uint64_t Layout) {
  Share(Owner, List);
  // An empty list may have no block; then nothing is kept for Layout and KnownShared goes on
  // returning false for it. A Layout already known keeps its first block.
  if (List.block_ != nullptr) layouts_.emplace(Layout, List.block_);
}

bool AttributeListPool::KnownShared(std::uint64_t Layout, AttributeList& List) {
  const auto known = layouts_.find(Layout);
  if (known == layouts_.end()) return false;
  // Overwrites the pointer without freeing anything, which is why List has to come in without a
  // block.
  List.block_ = known->second;
  ++List.block_->sharers;
  return true;
}

}  // namespace browser
