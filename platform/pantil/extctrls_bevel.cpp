/*
 * Paints a bevel from one-pixel lines in two colours. Paint picks the colour order from the style,
 * then draws the shape through BevelBox or BevelLine, which leave the canvas pen in the last
 * colour used.
 */
#include "platform/pantil/extctrls_bevel.h"

#include <utility>

namespace pantil {

namespace {

// The top and left edges of Box in TopLeft, the bottom and right edges in
// BottomRight; Box's right and bottom are its last pixels.
void BevelBox(TCanvas& Canvas, const TRect& Box, TColor TopLeft, TColor BottomRight) {
  Canvas.Pen().SetColor(TopLeft);
  Canvas.Polyline({{Box.Left, Box.Bottom}, {Box.Left, Box.Top}, {Box.Right, Box.Top}});
  Canvas.Pen().SetColor(BottomRight);
  // Drawn second, so the top right corner takes this colour. Ending at Left - 1 takes the stroke
  // through the bottom left corner as well, since a line leaves out its end point, as in GDI.
  Canvas.Polyline({{Box.Right, Box.Top}, {Box.Right, Box.Bottom}, {Box.Left - 1, Box.Bottom}});
}

void BevelLine(TCanvas& Canvas, TColor Color, TPoint From, TPoint To) {
  Canvas.Pen().SetColor(Color);
  Canvas.MoveTo(From.X, From.Y);
  Canvas.LineTo(To.X, To.Y);
}

}  // namespace

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 50, 50);
}

void TBevel::Paint() {
  TCanvas& canvas = *Canvas();
  TColor first = clBtnShadow;
  TColor second = clBtnHighlight;
  if (style_ == bsRaised) std::swap(first, second);
  const Integer w = Width();
  const Integer h = Height();
  switch (shape_) {
    case bsBox:
      BevelBox(canvas, Rect(0, 0, w - 1, h - 1), first, second);
      break;
    case bsFrame:
      BevelBox(canvas, Rect(1, 1, w - 1, h - 1), second, second);
      // Drawn over the inner box, so the first colour wins where the two cross: at 50 x 50, the
      // pixels (48, 1) and (1, 48).
      BevelBox(canvas, Rect(0, 0, w - 2, h - 2), first, first);
      break;
    case bsTopLine:
      BevelLine(canvas, first, {0, 0}, {w, 0});
      BevelLine(canvas, second, {0, 1}, {w, 1});
      break;
    case bsBottomLine:
      // With a height of 50 the two lines are rows 48 and 49, the last ones inside the control.
      BevelLine(canvas, first, {0, h - 2}, {w, h - 2});
      BevelLine(canvas, second, {0, h - 1}, {w, h - 1});
      break;
    case bsLeftLine:
      BevelLine(canvas, first, {0, 0}, {0, h});
      BevelLine(canvas, second, {1, 0}, {1, h});
      break;
    case bsRightLine:
      BevelLine(canvas, first, {w - 2, 0}, {w - 2, h});
      BevelLine(canvas, second, {w - 1, 0}, {w - 1, h});
      break;
    case bsSpacer:
      break;
  }
}

}  // namespace pantil
