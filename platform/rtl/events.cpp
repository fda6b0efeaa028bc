/*
 * Defines the counter behind callable handlers' identities; the first is 1.
 */
#include "platform/rtl/events.h"

namespace rtl::detail {

std::atomic<unsigned long long> EventSerial{0};

}  // namespace rtl::detail
