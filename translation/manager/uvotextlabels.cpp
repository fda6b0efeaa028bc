/*
 * Switches a tool bar between captioned and picture-only buttons, then sizes the bar to fit them.
 * The caller must keep HeightHold between calls, since hiding the captions restores the height
 * stored when they were shown.
 */
#include "translation/manager/uvotextlabels.h"

#include <algorithm>

#include "platform/pantil/graphics_fonts.h"
#include "translation/manager/uvocommon.h"

namespace uvobase {

using namespace pantil;

void ShowTextLabels(TToolBar& Bar, bool Labels, Integer& HeightHold) {
  if (Labels) {
    // Read before the captions appear, as they can change the button height.
    HeightHold = Bar.ButtonHeight();
    Bar.SetShowCaptions(true);
    Integer widest = 0;
    for (Integer i = 0; i < Bar.ButtonCount(); ++i)
      widest = std::max(widest, MeasureText(*Bar.Font(), Bar.Buttons(i)->Caption()).cx);
    Bar.SetButtonWidth(widest + PPI96(4, 96));
  } else {
    Bar.SetShowCaptions(false);
    Bar.SetButtonHeight(HeightHold);
    Bar.SetButtonWidth(Bar.ButtonHeight());
  }
  Bar.SetWidth(Bar.ButtonCount() * Bar.ButtonWidth() + 2 * Bar.BorderWidth());
  Bar.SetHeight(Bar.ButtonHeight() + PPI96(8, 96));
  Bar.SetShowHint(!Labels);
}

}  // namespace uvobase
