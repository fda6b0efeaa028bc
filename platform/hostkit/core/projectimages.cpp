/*
 * Maps lower-case file extensions to image indexes, so ".HTM" and ".htm" share one entry and a
 * later registration replaces an earlier one.
 */
#include "platform/hostkit/core/projectimages.h"

#include <map>

#include "platform/hostkit/core/host.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

std::map<rtl::String, rtl::Integer>& Images() {
  static std::map<rtl::String, rtl::Integer> images;
  return images;
}

}  // namespace

void RegisterDefaultImageIndex(const rtl::String& Extension, rtl::Integer ImageIndex) {
  // The empty map tells that no clean-up is pending: the first registration asks for it, and so
  // does the first one after a clean-up.
  if (Images().empty()) AtHostEnd([] { Images().clear(); });
  Images()[rtl::AnsiLowerCase(Extension)] = ImageIndex;
}

rtl::Integer DefaultImageIndex(const rtl::String& Extension) {
  const auto it = Images().find(rtl::AnsiLowerCase(Extension));
  return it == Images().end() ? -1 : it->second;
}

}  // namespace hostkit
