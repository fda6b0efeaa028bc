#include "html/designer/markup/markernames.h"

namespace markdesk {

namespace {

constexpr rtl::StringView kMarkerPrefix = u"quor_";

// Whether Name, past its leading "_"s, begins with the markers' prefix.
bool ReadsAsMarkerAfterUnderscores(rtl::StringView Name) {
  const std::size_t start = Name.find_first_not_of(u'_');
  return start != rtl::StringView::npos && IsMarkerName(Name.substr(start));
}

}  // namespace

bool IsMarkerName(rtl::StringView Name) {
  return Name.size() >= kMarkerPrefix.size() && rtl::SameText(Name.substr(0, kMarkerPrefix.size()), kMarkerPrefix);
}

rtl::String CarriedName(rtl::StringView PageName) {
  return ReadsAsMarkerAfterUnderscores(PageName) ? u"_" + rtl::String(PageName) : rtl::String(PageName);
}

rtl::String PageName(rtl::StringView Name) {
  return Name.starts_with(u'_') && ReadsAsMarkerAfterUnderscores(Name) ? rtl::String(Name.substr(1))
                                                                         : rtl::String(Name);
}

}  // namespace markdesk
