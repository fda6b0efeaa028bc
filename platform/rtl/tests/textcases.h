// A table of texts made by the code under test and the texts expected of
// them, each case named in the failure it reports.
#ifndef PLATFORM_RTL_TESTS_TEXTCASES_H
#define PLATFORM_RTL_TESTS_TEXTCASES_H

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/system.h"
#include "platform/rtl/utf8.h"

namespace rtl {

struct TextCase {
  const char* name;
  String actual;
  String expected;
};

inline void ExpectAll(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StringToUtf8(c.actual), StringToUtf8(c.expected));
  }
}

}  // namespace rtl

#endif
