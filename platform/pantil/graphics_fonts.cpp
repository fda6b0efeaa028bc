/*
 * Keeps the state of fonts, pens and brushes as plain data and works out how much room a text
 * takes. A setter here that would change nothing returns early; otherwise it stores the value and
 * calls Changed, while Assign from an object of the same kind copies the whole data and notifies
 * once, even if nothing differs. MeasureText works from Unicode character properties and the font
 * data alone, without a real font.
 */
#include "platform/pantil/graphics_fonts.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace pantil {

rtl::Integer MulDiv(rtl::Integer A, rtl::Integer B, rtl::Integer C) {
  if (C == 0) return -1;
  const rtl::Int64 product = static_cast<rtl::Int64>(A) * B;
  // Rounding works on magnitudes and the sign is put back afterwards, because integer division
  // drops the fraction toward zero: -792 / 96 becomes (792 + 48) / 96 = 8, then -8.
  const rtl::Int64 half = std::llabs(C) / 2;
  const bool negative = (product < 0) != (C < 0);
  const rtl::Int64 magnitude = (std::llabs(product) + half) / std::llabs(C);
  const rtl::Int64 result = negative ? -magnitude : magnitude;
  // A result that does not fit gives -1 too, the same answer as for a zero C.
  if (result > std::numeric_limits<rtl::Integer>::max() || result < std::numeric_limits<rtl::Integer>::min()) return -1;
  return static_cast<rtl::Integer>(result);
}

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

// --- TFont ---

TFont::TFont() {
  data_.Name = DefFontName;
  data_.Height = DefFontHeight;
}

template <typename T>
void TFont::Set(T& field, const T& value) {
  if (field == value) return;
  field = value;
  // The field is already stored, so a handler that reads the font sees the new value.
  Changed();
}

void TFont::SetName(const rtl::String& Value) {
  if (!Value.empty()) Set(data_.Name, Value);
}
void TFont::SetHeight(rtl::Integer Value) {
  Set(data_.Height, Value);
}
rtl::Integer TFont::Size() const {
  // Height -11 at 96 dots per inch gives 8 points and SetSize(8) gives back -11, but -10 also
  // rounds to 8 points.
  return -MulDiv(data_.Height, 72, pixelsPerInch_);
}
void TFont::SetSize(rtl::Integer Value) {
  SetHeight(-MulDiv(Value, pixelsPerInch_, 72));
}
void TFont::SetStyle(TFontStyles Value) {
  Set(data_.Style, Value);
}
void TFont::SetColor(TColor Value) {
  Set(data_.Color, Value);
}
void TFont::SetCharset(TFontCharset Value) {
  Set(data_.Charset, Value);
}
void TFont::SetPitch(TFontPitch Value) {
  Set(data_.Pitch, Value);
}
void TFont::SetOrientation(rtl::Integer Value) {
  Set(data_.Orientation, Value);
}

void TFont::Assign(const rtl::TPersistent& Source) {
  const auto* font = dynamic_cast<const TFont*>(&Source);
  if (font == nullptr) return TGraphicsObject::Assign(Source);
  data_ = font->data_;
  // Goes through points, as this font keeps its own resolution: -11 at 96 is 8 points, which is
  // -21 at 192.
  if (font->pixelsPerInch_ != pixelsPerInch_) data_.Height = -MulDiv(font->Size(), pixelsPerInch_, 72);
  Changed();
}

// --- TPen ---

void TPen::SetColor(TColor Value) {
  if (data_.Color == Value) return;
  data_.Color = Value;
  Changed();
}
void TPen::SetWidth(rtl::Integer Value) {
  if (data_.Width == Value) return;
  data_.Width = Value;
  Changed();
}
void TPen::SetStyle(TPenStyle Value) {
  if (data_.Style == Value) return;
  data_.Style = Value;
  Changed();
}
void TPen::SetMode(TPenMode Value) {
  if (data_.Mode == Value) return;
  data_.Mode = Value;
  Changed();
}
void TPen::Assign(const rtl::TPersistent& Source) {
  const auto* pen = dynamic_cast<const TPen*>(&Source);
  if (pen == nullptr) return TGraphicsObject::Assign(Source);
  data_ = pen->data_;
  Changed();
}

// --- TBrush ---

void TBrush::SetColor(TColor Value) {
  // A clear brush goes on even for the same colour, since it must still turn solid. For a clear
  // brush of a given colour, set bsClear last.
  if (data_.Color == Value && data_.Style != bsClear) return;
  data_.Color = Value;
  if (data_.Style == bsClear) data_.Style = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle Value) {
  if (data_.Style == Value) return;
  data_.Style = Value;
  Changed();
}
void TBrush::Assign(const rtl::TPersistent& Source) {
  const auto* brush = dynamic_cast<const TBrush*>(&Source);
  if (brush == nullptr) return TGraphicsObject::Assign(Source);
  data_ = brush->data_;
  Changed();
}

// --- Text measure ---

namespace {

// How many advances a character takes: 0, 1 or 2.
int AdvancesOf(UChar32 c) {
  // Tested before the width, since some marks, such as U+3099, are also East Asian wide and would
  // count as 2.
  switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR:
      return 0;
    default:
      break;
  }
  const int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

}  // namespace

TSize MeasureText(const TFontData& Font, rtl::StringView Text) {
  // Heights beyond any real font's are held at kMaxHeight, so that no
  // measure overflows.
  constexpr rtl::Int64 kMaxHeight = 0x7FFF;
  const rtl::Int64 h = Font.Height == 0 ? -DefFontHeight : std::min<rtl::Int64>(std::llabs(Font.Height), kMaxHeight);
  // Height 11 gives an advance of 6, or 7 in bold.
  const rtl::Int64 advance = Font.Style.Contains(fsBold) ? (6 * h + 5) / 10 : (h + 1) / 2;
  rtl::Int64 advances = 0;
  const auto length = static_cast<int32_t>(Text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // Moves i past one or two code units, so the loop has no step of its own.
    U16_NEXT(Text.data(), i, length, c);
    advances += AdvancesOf(c);
  }
  const rtl::Int64 width = std::min<rtl::Int64>(advances * advance, std::numeric_limits<rtl::Integer>::max());
  return {static_cast<rtl::Integer>(width), static_cast<rtl::Integer>(h + (h + 2) / 5)};
}

}  // namespace pantil
