// A node's name in one pointer. The names of tags and attributes repeat all
// over a page, so each distinct one is kept once, shared by every node of
// that name; a name that is content (a text's, a comment's) is the node's
// own.
#pragma once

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
  const rtl::String& Text() const { return bits_ ? *reinterpret_cast<const rtl::String*>(bits_ & ~kOwn) : NoName(); }
  // The hash of the name (markup::Hash), 0 for no name: a shared name works
  // it out once for all its nodes.
  rtl::Integer Hash() const;
  // Shared: kept once for all nodes; else the node's own copy.
  void Assign(rtl::StringView Text, bool Shared);
  void Clear();

 private:
  // The low bit tells the node's own String from a shared entry; both are
  // aligned, so the bit is free. Null is no name.
  static constexpr std::uintptr_t kOwn = 1;

  static const rtl::String& NoName();
  void Release();

  std::uintptr_t bits_ = 0;
};

}  // namespace markdesk
