// An attribute of an element, and an element's list of them. Pages hold many
// of them (the designer marks most elements with several), so an attribute
// is kept small: its name is the one its document keeps for every attribute
// and element of that name, and a short value is held in place of the
// pointer to a longer one; an element's attributes are one block behind one
// pointer. The blocks come from the document's arena, as its nodes do, and
// the list frees them: it is told the document whenever it changes. The
// designer marks many elements with the same attributes: elements read from
// one parse whose lists are equal share one block, and a list copies its
// attributes apart before it changes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/rtl/system.h"

namespace browser {

using rtl::String;
using rtl::StringView;

class Document;

// Owned by its list, which moves it as bytes and frees its value.
class Attribute {
 public:
  // The name of an attribute of the same document (what its Name() gives),
  // which the document keeps already: nothing to copy or look up, for the
  // names a page writes on most of its tags.
  struct KeptName {
    const String* name;
  };

  const String& Name() const { return *reinterpret_cast<const String*>(name_ & ~kBits); }
  String Value() const;
  // The quote the page wrote the value in ('"' or '\''; 0 for a name
  // written without a value), which writing it back keeps where the value
  // allows; a value set is written in '"'.
  char16_t Quote() const;

 private:
  friend class Document;
  friend class AttributeList;
  friend class AttributeListPool;
  // Name lower case, but as written on foreign and unknown elements.
  Attribute(Document& Owner, String Name, StringView Value, char16_t Quote = u'"');
  // The value given as UTF-8, as the parser reads it.
  Attribute(Document& Owner, String Name, std::string_view Utf8Value, char16_t Quote);
  Attribute(Document& Owner, KeptName Name, std::string_view Utf8Value, char16_t Quote);

  // The value is held as UTF-8, half the room of most text, in which a
  // surrogate without its pair is kept as the three bytes of its code, so
  // that the value reads back as set. Most values of a page are short: a
  // tag's spelling, a line break or two, a number. Those are held in place,
  // their length in the last byte; a longer one is held in a block of its
  // own behind a pointer, its length first.
  static constexpr std::size_t kInPlace = 7;
  // The kept name is a String, whose address leaves its low bits free: they
  // hold the quote and whether the value is out of place.
  static constexpr std::uintptr_t kQuoteBits = 3;
  static constexpr std::uintptr_t kOutOfPlace = 4;
  static constexpr std::uintptr_t kBits = 7;
  std::string_view Utf8Value() const;
  // The same attribute with a value of its own.
  Attribute Copy(Document& Owner) const;
  void SetValue(Document& Owner, StringView Value, char16_t Quote);
  void SetValue(Document& Owner, std::string_view Utf8, char16_t Quote);
  void Release(Document& Owner);

  std::uintptr_t name_;
  char value_[kInPlace + 1]{};
};

// The attributes of one element in their order. Most elements of a page have
// a few, many none: the list is one pointer, to a block holding its count,
// its room, the number of lists sharing it and the attributes. Its element
// frees it (Clear) with the document it belongs to. Only the list changes
// its attributes, so that a shared block is copied apart first: it hands
// out none to change.
class AttributeList {
 public:
  AttributeList() = default;
  AttributeList(const AttributeList&) = delete;
  AttributeList& operator=(const AttributeList&) = delete;

  std::size_t size() const { return block_ != nullptr ? block_->size : 0; }
  bool empty() const { return size() == 0; }
  const Attribute* begin() const { return Items(); }
  const Attribute* end() const { return Items() + size(); }
  const Attribute& operator[](std::size_t Index) const { return Items()[Index]; }

  // Room for Count attributes in all.
  void reserve(Document& Owner, std::size_t Count);
  // An attribute made from Args put before At (end() for last).
  template <class... Args>
  void emplace(Document& Owner, const Attribute* At, Args&&... Made) {
    const auto index = static_cast<std::size_t>(At - begin());
    MakeRoom(Owner);
    Insert(index, Attribute(Owner, std::forward<Args>(Made)...));
  }
  template <class... Args>
  void emplace_back(Document& Owner, Args&&... Made) {
    emplace(Owner, end(), std::forward<Args>(Made)...);
  }
  void erase(Document& Owner, const Attribute* At);
  // The value of the attribute At, and its quote.
  void SetValue(Document& Owner, const Attribute* At, StringView Value, char16_t Quote);
  // Every attribute gone, and the block unless another list shares it.
  void Clear(Document& Owner);

 private:
  friend class AttributeListPool;
  struct Block {
    std::uint32_t size;
    std::uint32_t capacity;
    std::uint32_t sharers;
    // The attributes that follow are aligned for their pointer.
    std::uint32_t unused = 0;
  };
  static_assert(alignof(Attribute) <= sizeof(Block));
  static std::size_t Bytes(std::size_t Capacity) { return sizeof(Block) + Capacity * sizeof(Attribute); }
  Attribute* Items() const { return block_ != nullptr ? reinterpret_cast<Attribute*>(block_ + 1) : nullptr; }
  // Room for one more.
  void MakeRoom(Document& Owner);
  // A block of the list's own, with room for Capacity, when it shares one.
  void Own(Document& Owner, std::size_t Capacity);
  bool Shared() const { return block_ != nullptr && block_->sharers > 1; }
  // Made put at Index, where there is room.
  void Insert(std::size_t Index, const Attribute& Made);

  Block* block_ = nullptr;
};

// The distinct attribute lists of the elements read from one parse, for an
// element to take the block of an earlier list equal to its own: a page
// costs one block for each distinct set of attributes, as many of its
// elements carry the same ones.
class AttributeListPool {
 public:
  // List shares the block of an equal list given before, its own freed;
  // else its block is the one later equal lists share. The lists given
  // must neither change nor go while the pool lives.
  void Share(Document& Owner, AttributeList& List);
  // As Share, the list kept under Layout, a number its reader gives every
  // list it would make alike, so that those take its block without being
  // made (KnownShared).
  void Share(Document& Owner, AttributeList& List, std::uint64_t Layout);
  // List, empty, takes the block kept under Layout: false when none is.
  bool KnownShared(std::uint64_t Layout, AttributeList& List);

 private:
  struct Hash {
    std::size_t operator()(const AttributeList::Block* B) const;
  };
  struct Equal {
    bool operator()(const AttributeList::Block* A, const AttributeList::Block* B) const;
  };
  std::unordered_set<AttributeList::Block*, Hash, Equal> blocks_;
  std::unordered_map<std::uint64_t, AttributeList::Block*> layouts_;
};

}  // namespace browser
