#include "platform/pantil/masks.h"

#include "platform/rtl/sysutils.h"

namespace pantil {

namespace {

// Whether C is in the set that starts after '[' at Pos; Pos moves past ']'.
// False for a set that is not closed.
bool InSet(rtl::StringView Mask, std::size_t& Pos, rtl::Char C, bool& Closed) {
  bool negate = false;
  if (Pos < Mask.size() && Mask[Pos] == u'!') {
    negate = true;
    ++Pos;
  }
  bool found = false;
  while (Pos < Mask.size() && Mask[Pos] != u']') {
    const rtl::Char low = Mask[Pos];
    rtl::Char high = low;
    if (Pos + 2 < Mask.size() && Mask[Pos + 1] == u'-' && Mask[Pos + 2] != u']') {
      high = Mask[Pos + 2];
      Pos += 2;
    }
    found = found || (C >= low && C <= high);
    ++Pos;
  }
  Closed = Pos < Mask.size();
  if (Closed) ++Pos;
  return found != negate;
}

}  // namespace

bool MatchesMask(rtl::StringView Filename, rtl::StringView Mask) {
  const rtl::String name = rtl::AnsiUpperCase(Filename);
  const rtl::String mask = rtl::AnsiUpperCase(Mask);
  // Backtracking to the last '*' is enough: a later star can only stretch
  // what an earlier one would.
  std::size_t n = 0;
  std::size_t m = 0;
  std::size_t starMask = rtl::String::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == u'*') {
      starMask = ++m;
      starName = n;
      continue;
    }
    if (m < mask.size()) {
      std::size_t next = m + 1;
      bool matched = false;
      if (mask[m] == u'[') {
        bool closed = false;
        matched = InSet(mask, next, name[n], closed) && closed;
      } else {
        matched = mask[m] == u'?' || mask[m] == name[n];
      }
      if (matched) {
        m = next;
        ++n;
        continue;
      }
    }
    if (starMask == rtl::String::npos) return false;
    m = starMask;
    n = ++starName;
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

}  // namespace pantil
