/*
 * Instantiates here the two list templates that the header declares extern.
 */
#include "platform/rtl/stringlist.h"

#include "platform/rtl/stringlist_core_impl.h"

namespace rtl {

template class TStringsCore<TStringTraits, TStrings>;
template class TStringListCore<TStringList, TStrings>;

}  // namespace rtl
