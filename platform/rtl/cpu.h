// What the processor can do beyond the instructions the libraries are built
// for: code built for more is called only where it runs.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define RTL_X86 1
#endif

namespace rtl {

#ifdef RTL_X86
// Asked of the processor once each.
bool HasSsse3();
bool HasAvx2();
#endif

}  // namespace rtl
