#include "platform/rtl/utf16scan.h"
#include "platform/xml/xmldom.h"

namespace xml {

bool NeedsSpaceKept(StringView text) {
  if (text.empty()) return false;
  if (text.front() == u' ' || text.back() == u' ') return true;
  // Every text of a file being saved comes here, and nearly none needs it.
  return rtl::FindBreakOrTwoBlanks(text) != text.size();
}

}  // namespace xml
