// What the system offers besides windows: the beep and the metrics of the
// fixed screen.
#include "platform/pantil/forms.h"

namespace pantil {

void Beep() {
  if (Application) ++Application->beepCount_;
}

Integer GetSystemMetrics(Integer Index) {
  if (Index == SM_CYBORDER) return 1;
  return Index == SM_CXVSCROLL || Index == SM_CYHSCROLL || Index == SM_CYVSCROLL ? 17 : 0;
}

}  // namespace pantil
