// An attribute of an element, and an element's list of them. Pages hold many
// of them (the designer marks most elements with several), so an attribute
// is kept small: its name is the one its document keeps for every attribute
// and element of that name, and a short value is held in place of the
// pointer to a longer one; an element's attributes are one block behind one
// pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/rtl/system.h"

namespace browser {

using rtl::String;
using rtl::StringView;

class Document;

class Attribute {
 public:
  // Name lower case, but as written on foreign and unknown elements.
  Attribute(Document& Owner, String Name, StringView Value, char16_t Quote = u'"');
  Attribute(Attribute&& Other) noexcept;
  Attribute& operator=(Attribute&& Other) noexcept;
  Attribute(const Attribute&) = delete;
  Attribute& operator=(const Attribute&) = delete;
  ~Attribute();

  const String& Name() const { return *name_; }
  StringView Value() const;
  // The quote the page wrote the value in ('"' or '\''; 0 for a name
  // written without a value), which writing it back keeps where the value
  // allows; a value set is written in '"'.
  char16_t Quote() const { return quote_; }

 private:
  friend class Document;
  // Most values of a page are short: a tag's spelling, a line break or two,
  // a number. Those are held in place; a longer one is held in a block of
  // its own, whose address and length take the room of the characters.
  static constexpr std::uint8_t kInPlace = 7;
  static constexpr std::uint8_t kOutOfPlace = 0xFF;
  struct OutOfPlace {
    char16_t* data;
    std::uint32_t size;
  };
  OutOfPlace Longer() const;
  void SetValue(StringView Value, char16_t Quote);
  void Release();

  const String* name_;
  char16_t value_[kInPlace]{};
  // Characters held in place, or kOutOfPlace.
  std::uint8_t placed_ = 0;
  // '"', '\'' or 0, as the page wrote it.
  std::uint8_t quote_;
};

// The attributes of one element in their order. Most elements of a page have
// a few, many none: the list is one pointer, to a block holding its count,
// its room and the attributes.
class AttributeList {
 public:
  AttributeList() = default;
  AttributeList(const AttributeList&) = delete;
  AttributeList& operator=(const AttributeList&) = delete;
  ~AttributeList();

  std::size_t size() const { return block_ != nullptr ? block_->size : 0; }
  bool empty() const { return size() == 0; }
  const Attribute* begin() const { return Items(); }
  const Attribute* end() const { return Items() + size(); }
  Attribute* begin() { return Items(); }
  Attribute* end() { return Items() + size(); }
  const Attribute& operator[](std::size_t Index) const { return Items()[Index]; }

  // Room for Count attributes in all.
  void reserve(std::size_t Count);
  // An attribute made from Args put before At (end() for last).
  template <class... Args>
  void emplace(const Attribute* At, Args&&... Made) {
    Insert(static_cast<std::size_t>(At - begin()), Attribute(std::forward<Args>(Made)...));
  }
  template <class... Args>
  void emplace_back(Args&&... Made) {
    Insert(size(), Attribute(std::forward<Args>(Made)...));
  }
  void erase(const Attribute* At);

 private:
  struct Block {
    std::uint32_t size;
    std::uint32_t capacity;
  };
  static_assert(alignof(Attribute) <= sizeof(Block));
  Attribute* Items() const { return block_ != nullptr ? reinterpret_cast<Attribute*>(block_ + 1) : nullptr; }
  void Insert(std::size_t Index, Attribute&& Made);

  Block* block_ = nullptr;
};

}  // namespace browser
