/*
 * Compares a GUID in the contract's form with a library one, field by field after conversion; null
 * matches nothing.
 */
#include "restools/compiler/rescomp_com.h"

#include <algorithm>
#include <iterator>

namespace rescomp {

bool SameGuid(const TRcGuid* a, const rtl::TGUID& b) {
  if (a == nullptr) return false;
  const TRcGuid rc = ToRcGuid(b);
  return a->Data1 == rc.Data1 && a->Data2 == rc.Data2 && a->Data3 == rc.Data3 &&
         std::equal(std::begin(rc.Data4), std::end(rc.Data4), a->Data4);
}

}  // namespace rescomp
