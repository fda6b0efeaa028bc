// Grids: the cell coordinates and ranges, options, draw and drag states,
// edit styles, messages and event types that every grid class shares.
#pragma once

#include "platform/pantil/controls.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stringlist.h"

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

// The options, in the class library's order: a set's bits are the values
// programs store (TGridOptions::FromBits).
enum TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
using TGridOptions = rtl::Set<TGridOption, 16>;

// How a cell is drawn: inside the selection, the focused current cell, a
// fixed (header) cell.
enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = rtl::Set<TGridDrawStateItem, 3>;

// What a press of the left button started and its release ends.
enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

// How a cell is edited: a plain text box, one with an ellipsis button, one
// with a drop-down pick list.
enum TEditStyle { esSimple, esEllipsis, esPickList };

inline const rtl::String SGridIndexOutOfRange = u"Grid index out of range";
inline const rtl::String SFixedColTooBig = u"Fixed column count must be less than column count";
inline const rtl::String SFixedRowTooBig = u"Fixed row count must be less than row count";
inline const rtl::String SInvalidStringGridOp = u"Cannot insert or delete rows from grid";

using rtl::EInvalidOperation;
RTL_DECLARE_EXCEPTION(EInvalidGridOperation, EInvalidOperation);

using TSelectCellEvent = rtl::TEvent<void(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect)>;
using TDrawCellEvent =
    rtl::TEvent<void(TObject* Sender, Integer ACol, Integer ARow, const TRect& Rect, TGridDrawState State)>;
using TGetEditEvent = rtl::TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;
using TSetEditEvent = rtl::TEvent<void(TObject* Sender, Integer ACol, Integer ARow, const String& Value)>;
using TMovedEvent = rtl::TEvent<void(TObject* Sender, Integer FromIndex, Integer ToIndex)>;
// Fills Items with the choices of the pick list of cell (ACol, ARow).
using TOnGetPickListItems = rtl::TEvent<void(Integer ACol, Integer ARow, rtl::TStrings* Items)>;

}  // namespace pantil
