/*
 * Asks the processor on the first call of each function and keeps the answer in a local static.
 */
#include "platform/rtl/cpu.h"

namespace rtl {

#ifdef RTL_X86
bool HasSsse3() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3") != 0);
  return has;
}

bool HasAvx2() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return has;
}
#endif

}  // namespace rtl
