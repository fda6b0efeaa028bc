// A node's name in one pointer. The names of tags and attributes repeat all
// over a page, so each distinct one is kept once, shared by every node of
// that name; a name that is content (a text's, a comment's) is the node's
// own.
#pragma once

#include <cstdint>

#include "platform/rtl/system.h"

namespace markdesk {

class TNodeName {
 public:
  TNodeName() = default;
  ~TNodeName() { Release(); }
  TNodeName(const TNodeName&) = delete;
  TNodeName& operator=(const TNodeName&) = delete;

  const rtl::String& Text() const;
  // Shared: kept once for all nodes; else the node's own copy.
  void Assign(rtl::StringView Text, bool Shared);
  void Clear();

 private:
  // The low bit tells the node's own String from a shared entry; both are
  // aligned, so the bit is free. Null is no name.
  static constexpr std::uintptr_t kOwn = 1;

  void Release();

  std::uintptr_t bits_ = 0;
};

}  // namespace markdesk
