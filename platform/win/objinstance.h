// Object instances: the window procedure made for an object's method, so that
// a window of the object's own (a timer or notification window) calls back
// into the object. Without windows nothing calls such a procedure; an
// instance keeps the method until it is freed.
#pragma once

#include <cstdint>

#include "platform/rtl/events.h"
#include "platform/rtl/system.h"

namespace win {

// Receives a message number and its two parameters; answers the message's result.
using TWndMethod = rtl::TEvent<std::intptr_t(rtl::Cardinal Msg, std::uintptr_t WParam, std::intptr_t LParam)>;

// A new instance for Method, to be released with FreeObjectInstance.
void* MakeObjectInstance(TWndMethod Method);
// Releases an instance made by MakeObjectInstance; null is ignored.
void FreeObjectInstance(void* ObjectInstance);

}  // namespace win
