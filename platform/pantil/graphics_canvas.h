// A canvas that paints nothing and records every drawing call with the pen,
// brush and font in force, so that tests can see what was painted. A
// bitmap's canvas also reads and writes the bitmap's pixels through Pixels;
// its other calls are only recorded.
#pragma once

#include <vector>

#include "platform/pantil/graphics_fonts.h"

namespace pantil {

class TGraphic;

enum TCanvasCall {
  ccTextOut,
  ccTextRect,
  ccFillRect,
  ccFrameRect,
  ccRectangle,
  ccEllipse,
  ccMoveTo,
  ccLineTo,
  ccPolyline,
  ccDraw,
  ccStretchDraw,
  ccCopyRect,
  ccPixel,
  ccImageListDraw
};

// One drawing call and the state it was made in.
struct TCanvasRecord {
  TCanvasCall Call = ccTextOut;
  // The rectangle of the call: the clip rectangle of TextRect, the bounds of
  // the shapes, the destination of StretchDraw and CopyRect.
  TRect Rect;
  // CopyRect's source rectangle.
  TRect Source;
  // The text position of TextOut and TextRect, the target of MoveTo, the
  // start and end of LineTo, the points of Polyline, the position of Draw,
  // the pixel of a pixel write.
  std::vector<TPoint> Points;
  rtl::String Text;
  // The colour of a pixel write.
  TColor Color = clNone;
  // Class name and size of the graphic of Draw and StretchDraw, or of the
  // image list and its images.
  rtl::String GraphicClass;
  TSize GraphicSize;
  // The image an image list drew, and whether it was drawn enabled.
  rtl::Integer ImageIndex = -1;
  bool Enabled = true;
  TFontData Font;
  TPenData Pen;
  TBrushData Brush;
};

class TCanvas : public rtl::TPersistent {
 public:
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& Value) { font_.Assign(Value); }
  TPen& Pen() { return pen_; }
  const TPen& Pen() const { return pen_; }
  void SetPen(const TPen& Value) { pen_.Assign(Value); }
  TBrush& Brush() { return brush_; }
  const TBrush& Brush() const { return brush_; }
  void SetBrush(const TBrush& Value) { brush_.Assign(Value); }

  TPoint PenPos() const { return penPos_; }
  void SetPenPos(TPoint Value) { penPos_ = Value; }

  void TextOut(rtl::Integer X, rtl::Integer Y, rtl::StringView Text);
  // Text at (X, Y), clipped to Rect.
  void TextRect(const TRect& Rect, rtl::Integer X, rtl::Integer Y, rtl::StringView Text);
  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  void Rectangle(rtl::Integer X1, rtl::Integer Y1, rtl::Integer X2, rtl::Integer Y2);
  void Rectangle(const TRect& Rect);
  void Ellipse(rtl::Integer X1, rtl::Integer Y1, rtl::Integer X2, rtl::Integer Y2);
  void Ellipse(const TRect& Rect);
  void MoveTo(rtl::Integer X, rtl::Integer Y);
  // A line from the pen position to (X, Y), which becomes the pen position.
  void LineTo(rtl::Integer X, rtl::Integer Y);
  void Polyline(const std::vector<TPoint>& Points);
  void Draw(rtl::Integer X, rtl::Integer Y, const TGraphic& Graphic);
  void StretchDraw(const TRect& Rect, const TGraphic& Graphic);
  void CopyRect(const TRect& Dest, const TCanvas& Canvas, const TRect& Source);
  // What an image list's Draw leaves on a canvas: image Index of ImageList
  // (whose images are ImageSize) at (X, Y).
  void ImageListDraw(rtl::Integer X, rtl::Integer Y, const rtl::TObject& ImageList, TSize ImageSize, rtl::Integer Index,
                     bool Enabled);

  // A bitmap's canvas reads and writes the bitmap (CLR_INVALID outside it,
  // writes outside it ignored); any other canvas has no pixels to read and
  // only records writes.
  TColor Pixels(rtl::Integer X, rtl::Integer Y) const { return GetPixel(X, Y); }
  void SetPixels(rtl::Integer X, rtl::Integer Y, TColor Color);

  // Measured in the canvas's font with MeasureText.
  rtl::Integer TextWidth(rtl::StringView Text) const { return TextExtent(Text).cx; }
  rtl::Integer TextHeight(rtl::StringView Text) const { return TextExtent(Text).cy; }
  TSize TextExtent(rtl::StringView Text) const { return MeasureText(font_, Text); }

  // The drawing calls made since the canvas was made or last cleared.
  const std::vector<TCanvasRecord>& Records() const { return records_; }
  void ClearRecords() { records_.clear(); }

  // Fires after every drawing call.
  rtl::TNotifyEvent OnChange;

 protected:
  virtual TColor GetPixel(rtl::Integer X, rtl::Integer Y) const;
  virtual void SetPixel(rtl::Integer X, rtl::Integer Y, TColor Color);

 private:
  TCanvasRecord& Record(TCanvasCall Call);
  void Changed();

  TFont font_;
  TPen pen_;
  TBrush brush_;
  TPoint penPos_;
  std::vector<TCanvasRecord> records_;
};

}  // namespace pantil
