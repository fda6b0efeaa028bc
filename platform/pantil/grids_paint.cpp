// Painting: DrawCell for every cell in view, on the recording canvas.
#include "platform/pantil/grids_customgrid.h"

namespace pantil {

// Paints the cells in view, row by row. For each cell it works out the rectangle and the state,
// fills the background if default drawing is on, and then calls DrawCell on top. The selection and
// the active state are read once at the start, so the cells of one pass agree on them.
void TCustomGrid::Paint() {
  const TGridRect sel = Selection();
  const bool active = IsActiveControl();
  ForEachInView(false, [&](Integer row, Integer y) {
    ForEachInView(true, [&](Integer col, Integer x) {
      const TRect rect = Bounds(x, y, cols_.Size(col), rows_.Size(row));
      const TGridDrawState state = DrawStateOf(col, row, sel, active);
      if (defaultDrawing_) DefaultDraw(rect, state);
      DrawCell(col, row, rect, state);
    });
  });
}

void TCustomGrid::ForEachInView(bool Columns, const std::function<void(Integer Index, Integer Pos)>& Visit) const {
  const TGridAxis& axis = AxisOf(Columns);
  const Integer extent = ClientExtent(Columns);
  // Summed in 64 bits; the cast below fits because pos is less than the client extent there.
  rtl::Int64 pos = 0;
  // Hidden items take no room but are visited, with a start and no extent,
  // so that a painter can mark where they are.
  auto visit = [&](Integer Index) {
    if (pos >= extent) return false;
    Visit(Index, static_cast<Integer>(pos));
    pos += axis.Room(Index);
    return true;
  };
  // The scrolled items follow the fixed ones without a gap, as pos runs on: with 2 fixed rows and
  // row 10 first, the order is 0, 1, 10, 11.
  for (Integer i = 0; i < FixedOf(Columns); ++i) {
    if (!visit(i)) return;
  }
  for (Integer i = FirstOf(Columns); i < axis.Count(); ++i) {
    if (!visit(i)) return;
  }
}

TGridDrawState TCustomGrid::DrawStateOf(Integer ACol, Integer ARow, const TGridRect& Sel, bool Active) const {
  // A fixed cell is neither selected nor focused, even if the selection covers it.
  if (ACol < fixedCols_ || ARow < fixedRows_) return {gdFixed};
  TGridDrawState state;
  if (ACol >= Sel.Left && ACol <= Sel.Right && ARow >= Sel.Top && ARow <= Sel.Bottom) state.Include(gdSelected);
  if (Active && ACol == Col() && ARow == Row()) state.Include(gdFocused);
  return state;
}

void TCustomGrid::DefaultDraw(const TRect& Rect, TGridDrawState State) {
  TCanvas* canvas = Canvas();
  canvas->SetFont(*Font());
  // The focused cell keeps the plain colour inside a selection unless one of the two options asks
  // for the highlight.
  const bool highlight =
      State.Contains(gdSelected) &&
      (!State.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) || options_.Contains(goRowSelect));
  if (State.Contains(gdFixed)) {
    canvas->Brush().SetColor(fixedColor_);
  } else if (highlight) {
    canvas->Brush().SetColor(clHighlight);
    canvas->Font().SetColor(clHighlightText);
  } else {
    canvas->Brush().SetColor(Color());
  }
  // A hidden cell has nothing to fill, but the brush and font are set for the DrawCell that
  // follows.
  if (Rect.Width() > 0 && Rect.Height() > 0) canvas->FillRect(Rect);
}

}  // namespace pantil
