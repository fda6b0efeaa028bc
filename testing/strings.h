// The lines of a string list, for comparing with an expected list.
#pragma once

#include <vector>

#include "platform/rtl/stringlist.h"

namespace testing {

using Lines = std::vector<rtl::String>;

inline Lines LinesOf(const rtl::TStrings& list) {
  Lines lines;
  for (rtl::Integer i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  return lines;
}

}  // namespace testing
