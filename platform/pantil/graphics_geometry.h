// Points, sizes and rectangles in pixels, as the drawing calls and the
// controls' bounds take them.
#pragma once

#include "platform/rtl/system.h"

namespace pantil {

struct TPoint {
  rtl::Integer X = 0;
  rtl::Integer Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  rtl::Integer cx = 0;
  rtl::Integer cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Right and Bottom lie just outside the rectangle, as in every drawing call.
struct TRect {
  rtl::Integer Left = 0;
  rtl::Integer Top = 0;
  rtl::Integer Right = 0;
  rtl::Integer Bottom = 0;

  constexpr rtl::Integer Width() const { return Right - Left; }
  constexpr rtl::Integer Height() const { return Bottom - Top; }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(rtl::Integer X, rtl::Integer Y) {
  return {X, Y};
}
constexpr TRect Rect(rtl::Integer Left, rtl::Integer Top, rtl::Integer Right, rtl::Integer Bottom) {
  return {Left, Top, Right, Bottom};
}
// The rectangle of the given width and height whose top-left corner is (ALeft, ATop).
constexpr TRect Bounds(rtl::Integer ALeft, rtl::Integer ATop, rtl::Integer AWidth, rtl::Integer AHeight) {
  return {ALeft, ATop, ALeft + AWidth, ATop + AHeight};
}
// True when P lies inside R (Right and Bottom excluded).
constexpr bool PtInRect(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

}  // namespace pantil
