// The grid of the to-do list window: a draw grid that asks its owner for the
// hint of the cell under the mouse, so that a clipped text can show whole,
// and lets the owner repaint single cells and rows.
#pragma once

#include "platform/pantil/grids_drawgrid.h"

namespace tasknotes {

// Fills Info's hint text and cursor rectangle; an empty text shows no hint.
using TGridHintEvent = rtl::TEvent<void(rtl::TObject* Sender, pantil::THintInfo& Info)>;

class TTDStringGrid : public pantil::TDrawGrid {
 public:
  using pantil::TCustomGrid::InvalidateCell;
  using pantil::TCustomGrid::InvalidateRow;
  using pantil::TDrawGrid::TDrawGrid;

  void WndProc(pantil::TMessage& Message) override;

  TGridHintEvent OnHint;
};

}  // namespace tasknotes
