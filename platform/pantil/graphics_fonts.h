// Fonts, pens and brushes, and the one measure of text that every control,
// canvas and dialog layout uses.
#pragma once

#include "platform/pantil/graphics_colors.h"
#include "platform/pantil/graphics_geometry.h"
#include "platform/rtl/classes.h"

namespace pantil {

// Character sets of fonts.
using TFontCharset = rtl::Byte;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset MAC_CHARSET = 77;
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;
inline constexpr TFontCharset HANGEUL_CHARSET = 129;
inline constexpr TFontCharset JOHAB_CHARSET = 130;
inline constexpr TFontCharset GB2312_CHARSET = 134;
inline constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
inline constexpr TFontCharset GREEK_CHARSET = 161;
inline constexpr TFontCharset TURKISH_CHARSET = 162;
inline constexpr TFontCharset VIETNAMESE_CHARSET = 163;
inline constexpr TFontCharset HEBREW_CHARSET = 177;
inline constexpr TFontCharset ARABIC_CHARSET = 178;
inline constexpr TFontCharset BALTIC_CHARSET = 186;
inline constexpr TFontCharset RUSSIAN_CHARSET = 204;
inline constexpr TFontCharset THAI_CHARSET = 222;
inline constexpr TFontCharset EASTEUROPE_CHARSET = 238;
inline constexpr TFontCharset OEM_CHARSET = 255;

// Text alignment belongs to the base classes; the controls name it as their own.
using rtl::taCenter;
using rtl::taLeftJustify;
using rtl::TAlignment;
using rtl::taRightJustify;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = rtl::Set<TFontStyle, 4>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// The state of a font, a pen and a brush as plain values: what a canvas
// records with each call.
struct TFontData {
  rtl::String Name;
  // Negative: the character height in pixels; positive: the cell height.
  rtl::Integer Height = 0;
  TFontPitch Pitch = fpDefault;
  TFontStyles Style;
  TFontCharset Charset = DEFAULT_CHARSET;
  rtl::Integer Orientation = 0;
  TColor Color = clWindowText;
  friend bool operator==(const TFontData&, const TFontData&) = default;
};
struct TPenData {
  TColor Color = clBlack;
  rtl::Integer Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  friend bool operator==(const TPenData&, const TPenData&) = default;
};
struct TBrushData {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  friend bool operator==(const TBrushData&, const TBrushData&) = default;
};

// The class library's default font: Tahoma, 8 points (height -11 at 96 dots
// per inch), default character set, window-text colour.
inline constexpr const char16_t* DefFontName = u"Tahoma";
inline constexpr rtl::Integer DefFontHeight = -11;
// The screen's resolution, which turns points into pixels.
inline constexpr rtl::Integer ScreenPixelsPerInch = 96;

// A * B / C rounded to the nearest integer, halves away from zero; -1 when C is 0.
rtl::Integer MulDiv(rtl::Integer A, rtl::Integer B, rtl::Integer C);

// Fires OnChange after every change of its state.
class TGraphicsObject : public rtl::TPersistent {
 public:
  rtl::TNotifyEvent OnChange;

 protected:
  void Changed();
};

class TFont : public TGraphicsObject {
 public:
  TFont();

  const TFontData& Data() const { return data_; }

  const rtl::String& Name() const { return data_.Name; }
  // An empty name is ignored.
  void SetName(const rtl::String& Value);
  rtl::Integer Height() const { return data_.Height; }
  void SetHeight(rtl::Integer Value);
  // Points: -MulDiv(Height, 72, PixelsPerInch); setting it sets Height to
  // -MulDiv(Size, PixelsPerInch, 72).
  rtl::Integer Size() const;
  void SetSize(rtl::Integer Value);
  TFontStyles Style() const { return data_.Style; }
  void SetStyle(TFontStyles Value);
  TColor Color() const { return data_.Color; }
  void SetColor(TColor Value);
  TFontCharset Charset() const { return data_.Charset; }
  void SetCharset(TFontCharset Value);
  TFontPitch Pitch() const { return data_.Pitch; }
  void SetPitch(TFontPitch Value);
  rtl::Integer Orientation() const { return data_.Orientation; }
  void SetOrientation(rtl::Integer Value);
  // Changing the resolution keeps Height, so Size follows it.
  rtl::Integer PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(rtl::Integer Value) { pixelsPerInch_ = Value; }

  // From another font: every property; a font of another resolution keeps
  // its size in points. OnChange fires once.
  void Assign(const rtl::TPersistent& Source) override;

 private:
  template <typename T>
  void Set(T& field, const T& value);

  TFontData data_;
  rtl::Integer pixelsPerInch_ = ScreenPixelsPerInch;
};

class TPen : public TGraphicsObject {
 public:
  const TPenData& Data() const { return data_; }

  TColor Color() const { return data_.Color; }
  void SetColor(TColor Value);
  rtl::Integer Width() const { return data_.Width; }
  void SetWidth(rtl::Integer Value);
  TPenStyle Style() const { return data_.Style; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return data_.Mode; }
  void SetMode(TPenMode Value);

  void Assign(const rtl::TPersistent& Source) override;

 private:
  TPenData data_;
};

class TBrush : public TGraphicsObject {
 public:
  const TBrushData& Data() const { return data_; }

  TColor Color() const { return data_.Color; }
  // A clear brush that gets a colour becomes solid.
  void SetColor(TColor Value);
  TBrushStyle Style() const { return data_.Style; }
  void SetStyle(TBrushStyle Value);

  void Assign(const rtl::TPersistent& Source) override;

 private:
  TBrushData data_;
};

// The extent of Text written in Font, the same for every caller and every
// run. The character height h is |Height| (the default font's when Height is
// 0); a line is h + (h + 2) / 5 pixels high. A character advances
// (h + 1) / 2 pixels, or (6h + 5) / 10 in a bold font; East Asian wide and
// full-width characters (CJK ideographs, kana, Hangul, full-width forms)
// advance twice that; combining marks and zero-width characters do not
// advance. A surrogate pair is one character. Empty text has width 0 and the
// line height.
TSize MeasureText(const TFontData& Font, rtl::StringView Text);
inline TSize MeasureText(const TFont& Font, rtl::StringView Text) {
  return MeasureText(Font.Data(), Text);
}

}  // namespace pantil
