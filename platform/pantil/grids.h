// Grids: controls that show cells in columns and rows, with fixed (header)
// rows and columns, per-column widths and per-row heights, a current cell
// and a selection, an in-place editor, column and row moving and sizing with
// the mouse, and keyboard navigation.
//
// TCustomGrid holds all the behaviour; TCustomDrawGrid (and TDrawGrid) adds
// the events through which an owner paints, edits and vetoes; TStringGrid
// stores a text and an object per cell. TInplaceEdit is the editor a grid
// opens over its current cell, TInplaceEditList the one with an ellipsis
// button or a drop-down pick list.
//
// Nothing is painted on a screen: Paint calls DrawCell for every cell in
// view on the recording canvas, and repaint requests are recorded
// (Invalidated). Geometry follows only from the widths, heights, grid-line
// width and the client size, so tests can compute where every cell lies.
// Input arrives as messages (the Simulate* calls of TControl and
// TWinControl); while the in-place editor shows, the grid hands its keyboard
// messages to the editor, which counts as focused in its place.
//
// This header is the face: each class has its own (grids_types.h for what
// they share, grids_inplace.h, grids_customgrid.h, grids_drawgrid.h,
// grids_stringgrid.h), for code that needs one of them only.
#pragma once

#include "platform/pantil/grids_customgrid.h"
#include "platform/pantil/grids_drawgrid.h"
#include "platform/pantil/grids_inplace.h"
#include "platform/pantil/grids_stringgrid.h"
#include "platform/pantil/grids_types.h"
