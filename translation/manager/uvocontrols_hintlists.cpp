// List box and status bar that show a cut-off text in full as a hint over
// it.
#include "platform/pantil/forms.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvobase {

using namespace pantil;

namespace {

// Hints that follow the mouse from item to item at once.
void SwitchHintsOn(TControl& Control) {
  Control.SetShowHint(true);
  if (Application) Application->SetHintPause(0);
}

// The hint of Control's area R that shows Text: over R when Text (measured
// on Canvas) does not fit it, else none.
void ShowCutOffText(TControl& Control, TCanvas& Canvas, THintInfo& HintInfo, const TRect& R, const String& Text) {
  HintInfo.HintControl = &Control;
  HintInfo.CursorRect = R;
  if (HintInfo.CursorPos.Y > R.Bottom) return;
  HintInfo.HintStr = Text;
  const TSize extent = Canvas.TextExtent(Text);
  if (extent.cx > R.Width() || R.Top + extent.cy > Control.ClientHeight()) {
    const TPoint corner = Control.ClientToScreen(R.TopLeft());
    HintInfo.HintPos = {corner.X - 2, corner.Y - 2};
    HintInfo.HideTimeout = -1;
  } else {
    HintInfo.HintStr.clear();
  }
}

}  // namespace

THintListBox::THintListBox(TComponent* AOwner) : TListBox(AOwner) {
  SwitchHintsOn(*this);
}

void THintListBox::WndProc(TMessage& Message) {
  TListBox::WndProc(Message);
  if (Message.Msg != CM_HINTSHOW) return;
  auto& info = *reinterpret_cast<THintInfo*>(Message.LParam);
  const Integer index = ItemAtPos(info.CursorPos);
  if (index < 0 || Items().Strings(index).empty()) return;
  ShowCutOffText(*this, *Canvas(), info, ItemRect(index), Items().Strings(index));
}

THintStatusBar::THintStatusBar(TComponent* AOwner) : TStatusBar(AOwner) {
  SwitchHintsOn(*this);
}

void THintStatusBar::WndProc(TMessage& Message) {
  TStatusBar::WndProc(Message);
  if (Message.Msg != CM_HINTSHOW || FOrig.empty()) return;
  ShowCutOffText(*this, *Canvas(), *reinterpret_cast<THintInfo*>(Message.LParam), ClientRect(), FOrig);
}

}  // namespace uvobase
