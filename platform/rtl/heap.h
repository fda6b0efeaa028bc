// The process's heap as the system sees it.
#pragma once

namespace rtl {

// Gives the heap's free room back to the system. The heap keeps what was
// freed, scattered among what lives on, where blocks of a page's size cannot
// use it: the process would hold it beside them. A walk over the whole heap,
// worth it around blocks of a page's size, not a tag's.
void ReturnFreeHeap();

}  // namespace rtl
