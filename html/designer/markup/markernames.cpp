#include "html/designer/markup/markernames.h"

#include "html/designer/markup/mlnodename.h"

namespace markdesk {

namespace {

// Whether Name is a marker's name after none or more "q"s: a name the page
// writes so is carried.
bool IsCarriedWhenThePages(rtl::StringView Name) {
  for (std::size_t i = 0; i < Name.size(); ++i) {
    if (IsMarkerName(Name.substr(i))) return true;
    if (Name[i] != u'q' && Name[i] != u'Q') return false;
  }
  return false;
}

}  // namespace

bool IsMarkerName(rtl::StringView Name) {
  // Asked of every name the builder and the writers meet: compared inline.
  return Name.size() >= kMarkerPrefix.size() && SameName(Name.substr(0, kMarkerPrefix.size()), kMarkerPrefix);
}

rtl::String CarriedName(rtl::StringView PageName) {
  return IsCarriedWhenThePages(PageName) ? u"q" + rtl::String(PageName) : rtl::String(PageName);
}

rtl::String PageName(rtl::StringView Name) {
  return rtl::String(PageNameIn(Name));
}

rtl::StringView PageNameIn(rtl::StringView Name) {
  return (Name.starts_with(u'q') || Name.starts_with(u'Q')) && IsCarriedWhenThePages(Name.substr(1)) ? Name.substr(1)
                                                                                                     : Name;
}

}  // namespace markdesk
