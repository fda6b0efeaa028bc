/*
 * Fills the filter list with its one UTF-8 entry and hands entries out by index, raising
 * EListError for an index outside the list.
 */
#include "platform/hostkit/core/filefilters.h"

#include "platform/rtl/exceptions.h"

namespace hostkit {

TFileFilterServices::TFileFilterServices() {
  filters_.push_back(rtl::MakeInterfaced<TFileFilter>(sUTF8FileFilterID, u"UTF-8"));
}

rtl::ComPtr<IWQEFileFilter> TFileFilterServices::GetFilter(rtl::Integer Index) {
  if (Index < 0 || Index >= GetFilterCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return filters_[static_cast<std::size_t>(Index)];
}

}  // namespace hostkit
