// Painting the translation grid: cells in the colours of the selected scheme
// and the fonts of their columns, a status marker in the fixed column of
// every data row, the sort marker in a header, lines where rows or columns
// are hidden; and the row heights the column fonts need.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvoconst.h"

namespace uvobase {

using pantil::TCanvas;
using pantil::TColor;

namespace {

// The scheme cells are painted with; null while colouring by scheme is off.
const TUVOColorScheme* ColoringScheme() {
  if (!UVOColorSchemes || !UVOColorSchemes->UseColors()) return nullptr;
  return SelectedColorsScheme();
}

// The colour role of a row's status marker.
TUVOColor StatusRole(const String& Status) {
  if (AnsiSameText(Status, SStatusUntranslated)) return iclUntranslatedItemColor;
  if (AnsiSameText(Status, SStatusTranslated)) return iclTranslatedItemColor;
  if (AnsiSameText(Status, SStatusAutoTranslated)) return iclAuto_TranslatedItemColor;
  return iclUnusedItemColor;
}

// A line that marks hidden rows or columns: silver, or grey on a silver
// brush so that it shows.
void DrawHiddenMark(TCanvas& Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  const bool silver = pantil::ColorToRGB(Canvas.Brush().Color()) == pantil::clSilver;
  Canvas.Pen().SetColor(silver ? pantil::clGray : pantil::clSilver);
  Canvas.MoveTo(X1, Y1);
  Canvas.LineTo(X2, Y2);
}

}  // namespace

void TUVOGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (Designing()) {
    TUVOCustomGrid::DrawCell(ACol, ARow, ARect, AState);
    return;
  }
  const String text = Cells(ACol, ARow);
  if (AState.Contains(pantil::gdFixed))
    DrawFixedCell(ACol, ARow, ARect, text);
  else if (ColWidths(ACol) >= 0)
    DrawDataCell(ACol, ARow, ARect, AState, text);
  else
    DrawHiddenMark(*Canvas(), ARect.Right, ARect.Top, ARect.Right, ARect.Bottom);
  pantil::TCustomDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TUVOGrid::DrawFixedCell(Integer ACol, Integer ARow, const TRect& ARect, const String& Text) {
  TCanvas& canvas = *Canvas();
  if (ARow < 1 || FStatusCol == -1 || ColoringScheme() == nullptr || RowHeights(ARow) < 0) {
    canvas.SetFont(*UVOGridDefaultFont);
    canvas.Brush().SetColor(pantil::clBtnFace);
    canvas.TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Text);
  } else {
    DrawStatusMarker(ARow, ARect, Text);
  }
  if (ARow == 0) DrawSortMarker(ACol, ARect);
  canvas.Brush().SetColor(pantil::clBlack);
  canvas.FrameRect(pantil::Rect(ARect.Left - 1, ARect.Top - 1, ARect.Right + 1, ARect.Bottom + 1));
}

// The marker is measured in the font its text is written in, so that its
// size does not depend on the cell painted before it.
void TUVOGrid::DrawStatusMarker(Integer ARow, const TRect& ARect, const String& Text) {
  TCanvas& canvas = *Canvas();
  canvas.FillRect(ARect);
  const TColor pen = canvas.Pen().Color();
  canvas.Brush().SetColor(ColoringScheme()->GetColor(StatusRole(Cells(FStatusCol, ARow))));
  canvas.Pen().SetColor(pantil::clBlack);
  canvas.SetFont(*UVOGridDefaultFont);
  const Integer left = ARect.Left + 3;
  const Integer top = ARect.Top + 3;
  const Integer right = left + canvas.TextHeight(u"1") - 1;
  canvas.Rectangle(left, top, right, top + right - left);
  canvas.Pen().SetColor(pen);
  canvas.Brush().SetColor(pantil::clBtnFace);
  canvas.TextOut(right + 3, top, Text);
}

void TUVOGrid::DrawSortMarker(Integer ACol, const TRect& ARect) {
  const TBaseColDef* def = ColDef(ACol);
  if (def == nullptr || def->SortDirection() == sdNone) return;
  TRect marker = pantil::Rect(ARect.Right - ARect.Height() + 4, ARect.Top + 4, ARect.Right - 4, ARect.Bottom - 4);
  if (ColWidths(ACol) < marker.Width()) return;
  const Integer captionEnd = Canvas()->TextWidth(def->Caption()) + ARect.Left + PPI96(5, 96);
  if (captionEnd > marker.Left) {
    const Integer width = marker.Width();
    marker.Left = captionEnd;
    marker.Right = captionEnd + width;
  }
  DrawSortTriangle(marker, def->SortDirection() == sdUp);
}

void TUVOGrid::DrawDataCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState, const String& Text) {
  TCanvas& canvas = *Canvas();
  if (RowHeights(ARow) < 0 && ShowRow(ARow + 1)) {
    DrawHiddenMark(canvas, ARect.Left, ARect.Bottom, ARect.Right, ARect.Bottom);
    return;
  }
  const TBaseColDef* def = ColDef(ACol);
  canvas.SetFont(def != nullptr ? *def->Font() : *UVOGridDefaultFont);
  const bool selected = (AState.Contains(pantil::gdSelected) && !IsRangeSelectOn()) || Selected(ARow);
  const bool readOnly = def == nullptr || def->EditType() == etNone;
  if (const TUVOColorScheme* scheme = ColoringScheme()) {
    const TUVOColor background = selected   ? iclSelectionBackground
                                 : readOnly ? iclNon_EditBackgroundColor
                                            : iclEditBackgroundColor;
    // Each background role is followed by the role of its text.
    canvas.Brush().SetColor(scheme->GetColor(background));
    canvas.Font().SetColor(scheme->GetColor(static_cast<TUVOColor>(background + 1)));
  } else if (selected) {
    canvas.Brush().SetColor(pantil::clHighlight);
    canvas.Font().SetColor(pantil::clHighlightText);
  } else {
    canvas.Brush().SetColor(readOnly ? pantil::clGray : Color());
  }
  canvas.Brush().SetStyle(pantil::bsSolid);
  canvas.TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Text);
  if (pantil::ColorToRGB(canvas.Brush().Color()) == pantil::clSilver) {
    const TColor brush = canvas.Brush().Color();
    canvas.Brush().SetColor(pantil::clGray);
    canvas.FrameRect(pantil::Rect(ARect.Left + 1, ARect.Top, ARect.Right + 1, ARect.Bottom));
    canvas.Brush().SetColor(brush);
  }
}

void TUVOGrid::DrawSortTriangle(const TRect& R, bool Up) {
  TCanvas& canvas = *Canvas();
  const TColor pen = canvas.Pen().Color();
  const Integer mid = (R.Left + R.Right) / 2;
  if (Up) {
    canvas.Pen().SetColor(pantil::clBtnShadow);
    canvas.MoveTo(R.Left, R.Bottom);
    canvas.LineTo(mid, R.Top);
    canvas.Pen().SetColor(pantil::clBtnHighlight);
    canvas.MoveTo(R.Left, R.Bottom);
    canvas.LineTo(R.Right, R.Bottom);
    canvas.LineTo(mid, R.Top);
  } else {
    canvas.Pen().SetColor(pantil::clBtnHighlight);
    canvas.MoveTo(R.Left, R.Top);
    canvas.LineTo(R.Right, R.Top);
    canvas.LineTo(mid, R.Bottom);
    canvas.Pen().SetColor(pantil::clBtnShadow);
    canvas.MoveTo(R.Left, R.Top);
    canvas.LineTo(mid, R.Bottom);
  }
  canvas.Pen().SetColor(pen);
}

Integer TUVOGrid::RowHeightFor(const pantil::TFont& Font) {
  Canvas()->SetFont(Font);
  return Canvas()->TextHeight(u"|") + PPI96(4, 96);
}

void TUVOGrid::AdjustRowHeight() {
  const Integer headerHeight = RowHeightFor(*UVOGridDefaultFont);
  Integer height = headerHeight;
  for (Integer col = 0; col < FColDefs->Count(); ++col)
    height = std::max(height, RowHeightFor(*FColDefs->Items(col)->Font()));
  if (height == DefaultRowHeight()) {
    InvalidateGrid();
  } else {
    // The default height goes to every row; rows hidden by filtering stay
    // hidden.
    std::vector<std::pair<Integer, Integer>> hidden;
    for (Integer row = 0; row < RowCount(); ++row)
      if (RowHeights(row) < 0) hidden.emplace_back(row, RowHeights(row));
    SetDefaultRowHeight(height);
    for (const auto& [row, rowHeight] : hidden) SetRowHeights(row, rowHeight);
  }
  SetRowHeights(0, headerHeight);
  Canvas()->SetFont(*UVOGridDefaultFont);
}

void TUVOGrid::Loaded() {
  TUVOCustomGrid::Loaded();
  SetDefaultRowHeight(Canvas()->TextHeight(u"|") + PPI96(4, 96));
}

void TUVOGrid::DoFontChanged(TObject*) {
  AdjustRowHeight();
}

}  // namespace uvobase
