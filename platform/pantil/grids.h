// Grids: the cell coordinates and cell ranges that grids and their users
// exchange.
#pragma once

#include "platform/rtl/system.h"

namespace pantil {

// Column X, row Y.
struct TGridCoord {
  rtl::Integer X = 0;
  rtl::Integer Y = 0;
  friend constexpr bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Columns Left to Right and rows Top to Bottom, both ends included.
struct TGridRect {
  rtl::Integer Left = 0;
  rtl::Integer Top = 0;
  rtl::Integer Right = 0;
  rtl::Integer Bottom = 0;

  constexpr TGridCoord TopLeft() const { return {Left, Top}; }
  constexpr TGridCoord BottomRight() const { return {Right, Bottom}; }
  friend constexpr bool operator==(const TGridRect&, const TGridRect&) = default;
};

}  // namespace pantil
