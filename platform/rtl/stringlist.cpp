#include "platform/rtl/stringlist.h"

#include "platform/rtl/stringlist_core_impl.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

Integer TStringTraits::Compare(const String& s1, const String& s2, bool caseSensitive) {
  return caseSensitive ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

template class TStringsCore<TStringTraits, TStrings>;
template class TStringListCore<TStringList, TStrings>;

}  // namespace rtl
