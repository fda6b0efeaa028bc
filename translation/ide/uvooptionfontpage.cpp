/*
 * Lets the user choose grid fonts on an options page, with the shared font editor doing the work
 * behind the controls. The constructor builds the controls and the font dialog, and
 * PropertySheetCreate then measures the grid, makes the editor and fills the rows. The OK command
 * applies the editor's fonts, and PropertySheetDestroy frees the editor.
 */
#include "translation/ide/uvooptionfontpage.h"

#include "translation/manager/uvocommon.h"
#include "translation/manager/uvooptioncontrols.h"

namespace uvohost {

using namespace pantil;

namespace {

const String kFontPageClassName = u"TUVOFontOptionPage";
// The columns' widths as designed: language, font, size.
constexpr Integer kDesignedWidths[3] = {166, 166, 46};

}  // namespace

TUVOFontOptionPage::TUVOFontOptionPage(TComponent* AOwner)
    : TUVOOptionPage(AOwner, u"翻译工具选项.字体", 7313, 350, 200) {
  const uvobase::TUVOFontOptionControls c = uvobase::BuildFontOptions(this, this);
  GridFontsGroup = c.GridFontsGroup;
  GridFontsGrid = c.GridFontsGrid;
  GridFontsSample = c.GridFontsSample;
  FontButton = c.FontButton;
  for (Integer col = 0; col < 3; ++col) GridFontsGrid->SetColWidths(col, kDesignedWidths[col]);
  GridFontsGrid->OnSelectCell = TSelectCellEvent(this, &TUVOFontOptionPage::GridFontsGridSelectCell);
  FontButton->OnClick = TNotifyEvent(this, &TUVOFontOptionPage::FontButtonClick);
  FontDialog1 = new TFontDialog(this);
  FontDialog1->SetName(u"FontDialog1");
  FontDialog1->Font()->SetName(u"Tahoma");
  FontDialog1->Font()->SetHeight(-11);
  FontDialog1->OnShow = TNotifyEvent(this, &TUVOFontOptionPage::FontDialog1Show);
}

TUVOFontOptionPage::~TUVOFontOptionPage() = default;

void TUVOFontOptionPage::PropertySheetCreate(TObject*) {
  // This has to come first, because the border width read back below enters both the column and
  // the height calculation.
  SetPageBorderWidth(GetSystemMetrics(SM_CYBORDER));
  const Integer border = PageBorderWidth();
  TStringGrid& grid = *GridFontsGrid;
  // The row height follows the height of the grid's font plus a small scaled margin. It must be
  // settled before the row pitch is worked out below.
  grid.SetDefaultRowHeight(MeasureText(*grid.Font(), u"|").cy + uvobase::PPI96(4, 96));
  FEditor = std::make_unique<uvobase::TUVOGridFontEditor>(
      uvobase::TUVOGridFontControls{GridFontsGrid, GridFontsSample, FontDialog1});
  const Integer line = grid.GridLineWidth();
  const Integer available = grid.Width() - GetSystemMetrics(SM_CYVSCROLL) - 4 * line - 2 * border;
  const Integer designed = kDesignedWidths[0] + kDesignedWidths[1] + kDesignedWidths[2];
  // Each column keeps its share of the designed 378 pixels. At the designed widths, 340 available
  // pixels give 149, 149 and 41.
  for (Integer col = 0; col < 3; ++col) grid.SetColWidths(col, MulDiv(grid.ColWidths(col), available, designed));
  const Integer pitch = grid.DefaultRowHeight() + line;
  // The height is cut down to whole rows. With a line of 1, a border of 1 and a pitch of 21, a
  // height of 155 holds 152 / 21 = 7 rows and becomes 1 + 147 + 2 = 150.
  grid.SetHeight(line + pitch * ((grid.Height() - line - 2 * border) / pitch) + 2 * border);
  // The rows must be filled before the sample can show the font of the current one.
  FEditor->FillGrid();
  FEditor->UpdateSample(grid.Row());
}

void TUVOFontOptionPage::PropertySheetBroadcast(TObject*, TMessage& Msg) {
  if (Msg.Msg == WM_COMMAND && Msg.WParam == 1) UpdateOption();
}

void TUVOFontOptionPage::PropertySheetDestroy(TObject*) {
  FEditor.reset();
}

void TUVOFontOptionPage::UpdateOption() {
  FEditor->Apply();
}

void TUVOFontOptionPage::GridFontsGridSelectCell(TObject*, Integer, Integer ARow, bool&) {
  // The grid can report a selection while no editor exists, before PropertySheetCreate or after
  // PropertySheetDestroy.
  if (FEditor) FEditor->UpdateSample(ARow);
}

void TUVOFontOptionPage::FontButtonClick(TObject* Sender) {
  if (dynamic_cast<TButton*>(Sender)) FEditor->ChooseFont();
}

void TUVOFontOptionPage::FontDialog1Show(TObject*) {
  FEditor->FontDialogShow();
}

namespace uvooptionfontpage {

void Initialize() {
  RegisterOptionPage<TUVOFontOptionPage>(kFontPageClassName);
}

void Finalize() {
  UnregisterOptionPage(kFontPageClassName);
}

}  // namespace uvooptionfontpage

}  // namespace uvohost
