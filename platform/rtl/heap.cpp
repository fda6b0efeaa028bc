/*
 * Has glibc trim its heap; does nothing with other C libraries.
 */
#include "platform/rtl/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rtl {

void ReturnFreeHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace rtl
