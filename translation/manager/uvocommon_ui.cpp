// Small user-interface helpers: scaling, status panels, coordinates, the
// selected tree node, waiting while messages run, and the tree's images.
#include "platform/rtl/clock.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocommon.h"

namespace uvobase {

using namespace pantil;

Integer PPI96(Integer Value, Integer Base) {
  return MulDiv(Value, Screen ? Screen->PixelsPerInch() : ScreenPixelsPerInch, Base);
}

void SetPanelText(TStatusBar* StatusBar, const String& Text, Integer Index) {
  TStatusPanel& panel = *StatusBar->Panels().Items(Index);
  if (Text.empty()) {
    if (panel.Text().empty() && panel.Width() == 0) return;
    panel.SetText(Text);
    panel.SetWidth(0);
    return;
  }
  if (panel.Text() == Text && panel.Width() != 0) return;
  panel.SetText(Text);
  panel.SetWidth(MeasureText(*StatusBar->Font(), Text).cx + PPI96(10, 96));
}

TRect SourceRectToTargetRect(const TControl* Source, const TControl* Target, const TRect& R) {
  const TPoint topLeft = Target->ScreenToClient(Source->ClientToScreen(R.TopLeft()));
  const TPoint bottomRight = Target->ScreenToClient(Source->ClientToScreen(R.BottomRight()));
  return Rect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
}

TGridCoord ToGridCoord(Integer Col, Integer Row) {
  return {Col, Row};
}

String FloatToPercentString(double Value) {
  return FloatToStrF(Value, TFloatFormat::ffFixed, 3, 2);
}

Char LowCase(Char Ch) {
  return Ch >= u'A' && Ch <= u'Z' ? static_cast<Char>(Ch + (u'a' - u'A')) : Ch;
}

String GetSelectedPath() {
  if (!GlobalParentTreeView || !GlobalParentTreeView->Selected()) return String();
  const auto* info = static_cast<const TNodeInfo*>(GlobalParentTreeView->Selected()->Data());
  return info ? info->Path : String();
}

void Delay(Cardinal Milliseconds) {
  const Cardinal start = GetTickCount();
  const UInt64 until = UInt64{start} + Milliseconds;
  // Past the end of the tick count the target cannot be told from the start
  // any more; waiting for the next tick is the most that is safe.
  const bool beyond = until > UInt64{0xFFFFFFFF};
  for (;;) {
    if (Application) Application->ProcessMessages();
    const Cardinal now = GetTickCount();
    if (beyond ? now != start : now >= until || now < start) return;
    Sleep(1);
  }
}

void UpdateGlobalTreeViewImages(bool Refresh) {
  if (!GlobalParentTreeView) return;
  TTreeNodes& nodes = GlobalParentTreeView->Items();
  // Ends the update however the refresh ends.
  class TNodesUpdate {
   public:
    explicit TNodesUpdate(TTreeNodes& Nodes) : nodes_(Nodes) { nodes_.BeginUpdate(); }
    ~TNodesUpdate() { nodes_.EndUpdate(); }
    TNodesUpdate(const TNodesUpdate&) = delete;
    TNodesUpdate& operator=(const TNodesUpdate&) = delete;

   private:
    TTreeNodes& nodes_;
  };
  const TNodesUpdate update(nodes);
  UVOFileTypes->UpdateBitmaps();
  if (Refresh && GlobalUpdateTMImages) GlobalUpdateTMImages(nullptr);
}

}  // namespace uvobase
