// An object that counts how many of its kind are alive, so that a test sees
// which list frees it and when.
#ifndef PLATFORM_RTL_TESTS_COUNTED_H
#define PLATFORM_RTL_TESTS_COUNTED_H

#include "platform/rtl/tobject.h"

namespace rtl {

struct TCounted : TObject {
  explicit TCounted(int& alive) : alive_(alive) { ++alive_; }
  ~TCounted() override { --alive_; }
  int& alive_;
};

}  // namespace rtl

#endif
