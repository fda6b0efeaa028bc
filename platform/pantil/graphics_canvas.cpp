/*
 * Records drawing calls instead of painting them. Each drawing method adds a record that carries
 * the current font, pen and brush, fills in the fields its call uses, and then fires OnChange, so
 * a handler finds the finished record at the end of the list. The pen position is the one piece of
 * drawing state that calls pass on to each other. Pixel access goes through two virtual methods
 * which a canvas with real pixels overrides.
 */
#include "platform/pantil/graphics_canvas.h"

#include "platform/pantil/graphics_images.h"

namespace pantil {

// Font, pen and brush are stored as data, so later changes to them do not alter earlier records.
// The returned reference is valid only until the next record is added, as the vector may move its
// elements.
TCanvasRecord& TCanvas::Record(TCanvasCall Call) {
  TCanvasRecord& record = records_.emplace_back();
  record.Call = Call;
  record.Font = font_.Data();
  record.Pen = pen_.Data();
  record.Brush = brush_.Data();
  return record;
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::TextOut(rtl::Integer X, rtl::Integer Y, rtl::StringView Text) {
  auto& record = Record(ccTextOut);
  record.Points = {{X, Y}};
  record.Text = Text;
  Changed();
}

void TCanvas::TextRect(const TRect& Rect, rtl::Integer X, rtl::Integer Y, rtl::StringView Text) {
  auto& record = Record(ccTextRect);
  record.Rect = Rect;
  record.Points = {{X, Y}};
  record.Text = Text;
  Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
  Record(ccFillRect).Rect = Rect;
  Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
  Record(ccFrameRect).Rect = Rect;
  Changed();
}

void TCanvas::Rectangle(rtl::Integer X1, rtl::Integer Y1, rtl::Integer X2, rtl::Integer Y2) {
  // The qualified name picks the function that builds a rectangle.
  Rectangle(pantil::Rect(X1, Y1, X2, Y2));
}

void TCanvas::Rectangle(const TRect& Rect) {
  Record(ccRectangle).Rect = Rect;
  Changed();
}

void TCanvas::Ellipse(rtl::Integer X1, rtl::Integer Y1, rtl::Integer X2, rtl::Integer Y2) {
  Ellipse(pantil::Rect(X1, Y1, X2, Y2));
}

void TCanvas::Ellipse(const TRect& Rect) {
  Record(ccEllipse).Rect = Rect;
  Changed();
}

void TCanvas::MoveTo(rtl::Integer X, rtl::Integer Y) {
  penPos_ = {X, Y};
  Record(ccMoveTo).Points = {penPos_};
  Changed();
}

void TCanvas::LineTo(rtl::Integer X, rtl::Integer Y) {
  // The record needs the old pen position as its start, so the pen moves only afterwards:
  // MoveTo(1, 2) and LineTo(5, 6) record (1, 2) to (5, 6).
  Record(ccLineTo).Points = {penPos_, {X, Y}};
  penPos_ = {X, Y};
  Changed();
}

// Neither starts from the pen position nor moves it.
void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  Record(ccPolyline).Points = Points;
  Changed();
}

// Only class name and size are noted, so the record does not depend on the graphic's lifetime.
void TCanvas::Draw(rtl::Integer X, rtl::Integer Y, const TGraphic& Graphic) {
  auto& record = Record(ccDraw);
  record.Points = {{X, Y}};
  record.GraphicClass = Graphic.ClassName();
  record.GraphicSize = {Graphic.Width(), Graphic.Height()};
  Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, const TGraphic& Graphic) {
  auto& record = Record(ccStretchDraw);
  record.Rect = Rect;
  record.GraphicClass = Graphic.ClassName();
  record.GraphicSize = {Graphic.Width(), Graphic.Height()};
  Changed();
}

// The source canvas is ignored; its rectangle alone is recorded.
void TCanvas::CopyRect(const TRect& Dest, const TCanvas&, const TRect& Source) {
  auto& record = Record(ccCopyRect);
  record.Rect = Dest;
  record.Source = Source;
  Changed();
}

void TCanvas::ImageListDraw(rtl::Integer X, rtl::Integer Y, const rtl::TObject& ImageList, TSize ImageSize,
                            rtl::Integer Index, bool Enabled) {
  auto& record = Record(ccImageListDraw);
  record.Points = {{X, Y}};
  record.GraphicClass = ImageList.ClassName();
  record.GraphicSize = ImageSize;
  record.ImageIndex = Index;
  record.Enabled = Enabled;
  Changed();
}

// The write is recorded with the colour as passed in, even when the pixel lies outside a bitmap
// and SetPixel drops it.
void TCanvas::SetPixels(rtl::Integer X, rtl::Integer Y, TColor Color) {
  auto& record = Record(ccPixel);
  record.Points = {{X, Y}};
  record.Color = Color;
  // The pixel is written before OnChange fires, so a handler already reads the new colour.
  SetPixel(X, Y, Color);
  Changed();
}

// The default for a canvas without pixels: reads give CLR_INVALID, and the matching SetPixel does
// nothing.
TColor TCanvas::GetPixel(rtl::Integer, rtl::Integer) const {
  return CLR_INVALID;
}

void TCanvas::SetPixel(rtl::Integer, rtl::Integer, TColor) {}

}  // namespace pantil
