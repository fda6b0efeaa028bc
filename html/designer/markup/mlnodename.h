// A node's name in half a word. The names of tags and attributes repeat all
// over a page, so each distinct one is kept once, shared by every node of
// that name; a name that is content (a text's, a comment's) is the node's
// own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/rtl/system.h"

namespace markdesk {

// Whether two names are the same, the case of ASCII letters ignored (as
// rtl::SameText compares), inline: the builder and the writers compare a
// name with lists of names and markers at every node.
inline bool SameName(rtl::StringView A, rtl::StringView B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    const char16_t a = A[i];
    const char16_t b = B[i];
    if (a == b) continue;
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
    if (upper(a) != upper(b)) return false;
  }
  return true;
}

class TNodeName {
 public:
  TNodeName() = default;
  ~TNodeName() { Release(); }
  TNodeName(const TNodeName&) = delete;
  TNodeName& operator=(const TNodeName&) = delete;

  // Read for every name compared while a page is built and written: the
  // node's own String and a shared entry both begin with the text.
  const rtl::String& Text() const {
    return number_ ? *reinterpret_cast<const rtl::String*>(Entry(number_) & ~kOwn) : NoName();
  }
  // The hash of the name (markup::Hash), 0 for no name: a shared name works
  // it out once for all its nodes.
  rtl::Integer Hash() const;
  // Shared: kept once for all nodes; else the node's own copy.
  void Assign(rtl::StringView Text, bool Shared);
  void Clear();

 private:
  // A node keeps its name's number, half a pointer, which a table turns
  // into the name: a shared entry, or the node's own String, which the low
  // bit tells apart (both are aligned, so the bit is free). 0 is no name.
  // The table's pages stay where they are made, so that a name is read
  // without a lock while other threads add names.
  static constexpr std::uintptr_t kOwn = 1;
  static constexpr unsigned kPageBits = 12;
  static constexpr std::uint32_t kPageSize = 1U << kPageBits;
  static constexpr std::uint32_t kPages = 1U << 16;
  friend class TNameNumbers;
  static std::atomic<std::atomic<std::uintptr_t>*> pages_[kPages];

  static std::uintptr_t Entry(std::uint32_t Number) {
    return pages_[Number >> kPageBits].load(std::memory_order_acquire)[Number & (kPageSize - 1)].load(
        std::memory_order_relaxed);
  }
  static const rtl::String& NoName();
  void Release();

  std::uint32_t number_ = 0;
};

}  // namespace markdesk
