// Grids: the draw grid, through whose events an owner paints, edits and
// vetoes.
#pragma once

#include "platform/pantil/grids_customgrid.h"

namespace pantil {

// The grid with the owner's events: each virtual of TCustomGrid that an
// owner takes part in raises its event.
class TCustomDrawGrid : public TCustomGrid {
 public:
  explicit TCustomDrawGrid(TComponent* AOwner);
  ~TCustomDrawGrid() override;

  TSelectCellEvent OnSelectCell;
  TDrawCellEvent OnDrawCell;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;
  TNotifyEvent OnTopLeftChanged;

 protected:
  // OnSelectCell, starting from true.
  bool SelectCell(Integer ACol, Integer ARow) override;
  // OnDrawCell.
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  // OnGetEditText, starting from the empty text.
  String GetEditText(Integer ACol, Integer ARow) override;
  // OnSetEditText.
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  // OnColumnMoved, OnRowMoved, OnTopLeftChanged after the grid's handling.
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;
  void TopLeftChanged() override;
};

class TDrawGrid : public TCustomDrawGrid {
 public:
  explicit TDrawGrid(TComponent* AOwner);
};

}  // namespace pantil
