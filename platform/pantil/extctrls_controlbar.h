// The control bar: a band that holds toolbars side by side and one below the
// other, each in a band of its own that the user can drag. With AutoSize its
// height follows the bands it holds.
#pragma once

#include <vector>

#include "platform/pantil/extctrls_panels.h"

namespace pantil {

// How a band is drawn: its frame is drawn only while bpoFrame is set.
enum TBandPaintOption { bpoGrabber, bpoFrame, bpoGradient, bpoRoundRect };
using TBandPaintOptions = rtl::Set<TBandPaintOption, 4>;
using TBandPaintEvent =
    rtl::TEvent<void(TObject* Sender, TControl* Control, TCanvas* Canvas, TRect& ARect, TBandPaintOptions& Options)>;

class TControlBar : public TCustomPanel {
 public:
  // No bevel; not a dock site.
  explicit TControlBar(TComponent* AOwner);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);
  // Whether toolbars may be docked into the bar by dragging.
  bool DockSite() const { return dockSite_; }
  void SetDockSite(bool Value) { dockSite_ = Value; }

  // Asked for each band as it is drawn; may take options away.
  TBandPaintEvent OnBandPaint;
  // The options each band of the last Paint was drawn with, in the order of
  // the controls.
  const std::vector<TBandPaintOptions>& PaintedBands() const { return painted_; }

  // Brings the height in line with the bands while AutoSize is set: the
  // lowest bottom of a visible band.
  void AdjustSize();

 protected:
  void Paint() override;

 private:
  bool autoSize_ = false;
  bool dockSite_ = false;
  std::vector<TBandPaintOptions> painted_;
};

}  // namespace pantil
