/*
 * Keeps one program-wide number, 1 at first; the setter stores 0 as 0 and -3, say, as 1.
 */
#include "platform/browser/positioning.h"

namespace browser {

namespace {

rtl::Integer defaultPositioning = 1;

}  // namespace

void SetDefaultPositioning(rtl::Integer Value) {
  defaultPositioning = Value == 0 ? 0 : 1;
}

rtl::Integer GetDefaultPositioning() {
  return defaultPositioning;
}

}  // namespace browser
