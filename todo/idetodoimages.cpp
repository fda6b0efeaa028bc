#include "todo/idetodoimages.h"

#include "platform/pantil/graphics_images.h"

namespace tasknotes {

namespace {

constexpr rtl::Integer Size = 16;
constexpr pantil::TColor Transparent = pantil::clFuchsia;

// Draws image Index of the row: a box, ticked or not, black when the item
// can be edited and grey when not; an exclamation mark; a triangle pointing
// up or down.
void DrawImage(pantil::TCanvas& Canvas, rtl::Integer Index) {
  const rtl::Integer x0 = Index * Size;
  auto put = [&](rtl::Integer X, rtl::Integer Y, pantil::TColor Color) { Canvas.SetPixels(x0 + X, Y, Color); };
  if (Index <= imgUncheckedReadOnly) {
    const pantil::TColor frame = Index < imgCheckedReadOnly ? pantil::clBlack : pantil::clGray;
    for (rtl::Integer i = 2; i <= 13; ++i) {
      put(i, 2, frame);
      put(i, 13, frame);
      put(2, i, frame);
      put(13, i, frame);
    }
    if (Index == imgCheckedEditable || Index == imgCheckedReadOnly)
      for (rtl::Integer i = 0; i < 3; ++i) {
        put(5 + i, 7 + i, frame);
        put(8 + i, 8 - i, frame);
      }
  } else if (Index == imgPriority) {
    for (rtl::Integer y = 2; y <= 10; ++y) put(7, y, pantil::clRed);
    put(7, 13, pantil::clRed);
  } else if (Index == imgSortAscending || Index == imgSortDescending) {
    for (rtl::Integer row = 0; row < 4; ++row) {
      const rtl::Integer y = Index == imgSortAscending ? 6 + row : 9 - row;
      for (rtl::Integer x = 7 - row; x <= 8 + row; ++x) put(x, y, pantil::clGray);
    }
  }
}

}  // namespace

void MakeToDoImages(pantil::TImageList& List) {
  pantil::TBitmap strip;
  strip.SetSize(10 * Size, Size);
  for (rtl::Integer y = 0; y < Size; ++y)
    for (rtl::Integer x = 0; x < 10 * Size; ++x) strip.Canvas().SetPixels(x, y, Transparent);
  for (rtl::Integer i = 0; i < 10; ++i) DrawImage(strip.Canvas(), i);
  List.SetSize(Size, Size);
  List.AddMasked(strip, Transparent);
}

}  // namespace tasknotes
