// What the system offers besides windows: the beep and the metrics of the
// fixed screen.
#include "platform/pantil/forms.h"

namespace pantil {

void Beep() {
  if (Application) ++Application->beepCount_;
}

Integer GetSystemMetrics(Integer Index) {
  switch (Index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
      return 17;
    case SM_CYBORDER:
      return 1;
    case SM_CYCAPTION:
      return 22;
    case SM_CYSMCAPTION:
      return 16;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    default:
      return 0;
  }
}

}  // namespace pantil
