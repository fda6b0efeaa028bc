/*
 * Colours the label's text as highlighted on mouse enter if FAutoHiLight is set, and calls the
 * owner's enter and leave handlers after the base class.
 */
#include "translation/manager/uvocontrols_small.h"

namespace uvobase {

using namespace pantil;

void TUVOLabel::WndProc(TMessage& Message) {
  TLabel::WndProc(Message);
  if (Message.Msg == CM_MOUSEENTER) {
    if (FAutoHiLight && Font()->Color() != clHighlight) Font()->SetColor(clHighlight);
    if (OnMouseEnter) OnMouseEnter(this);
  } else if (Message.Msg == CM_MOUSELEAVE) {
    if (Font()->Color() != clWindowText) Font()->SetColor(clWindowText);
    if (OnMouseLeave) OnMouseLeave(this);
  }
}

}  // namespace uvobase
