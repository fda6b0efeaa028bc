// The multi-line editor's view: the status bar, the additional-information
// list, fonts, focus tracking, layouts, word wrap and text labels.
#include "platform/pantil/messages.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvomultilinedlg.h"
#include "translation/manager/uvotextlabels.h"

namespace uvobase {

using namespace pantil;

// Keeps the dialog's display in step with the grid, the carets and the focus. Idle time refits the
// list height and rewrites the caret panels, while a focus change sets FInOrig, which the
// read-only mark and the font dialog then follow. List cells carry their grid column number, and
// both measuring and drawing look up fonts through it. A chosen font goes to its box first and
// then to the grid's shared fonts. Layout changes go through Tile, which keeps FTileType and the
// two tile actions in agreement.
void TfrmUVOMultiLineDlg::UpdateStatusBar() {
  SetPanelText(StatusBar, Format(sMultiLineStatus, {FUVOGrid->DisplayIndex(FUVOGrid->Row()), FUVOGrid->RowCount() - 1}),
               0);
  SetPanelText(StatusBar, FInOrig ? sMultiLineReadOnly : String(), 3);
}

// The edit messages count lines and characters from zero, hence the added ones. A caret at 12 on
// the second line, which starts at 10, gives "2:3" after the label; four selected characters
// append " : 4".
String TfrmUVOMultiLineDlg::CaretText(TUVORichEdit& Box, const TLabel& Label) const {
  const auto start = static_cast<WPARAM>(Box.SelStart());
  const auto line = static_cast<Integer>(Box.Perform(EM_LINEFROMCHAR, start, 0));
  const auto lineStart = static_cast<Integer>(Box.Perform(EM_LINEINDEX, static_cast<WPARAM>(line), 0));
  String text = Label.Caption() + u" " + IntToStr(line + 1) + u":" + IntToStr(Box.SelStart() - lineStart + 1);
  if (Box.SelLength() > 0) text += u" : " + IntToStr(Box.SelLength());
  return text;
}

void TfrmUVOMultiLineDlg::ApplicationEvents1Idle(TObject*, bool&) {
  // Idle events can also arrive while the form is hidden.
  if (!Visible() || !FUVOGrid) return;
  AdjustListViewHeight();
  SetPanelText(StatusBar, CaretText(*reOrig, *lblOrig), 1);
  SetPanelText(StatusBar, CaretText(*reXlat, *lblXlat), 2);
}

// Fits the list to its single row. A label height of 17 starts h at 18; a tallest text of 20
// raises it to 20, and an FAddlInfoHeightDiff of 30 makes 50. The scroll bar's height is added
// only when the columns are wider than the list.
void TfrmUVOMultiLineDlg::AdjustListViewHeight() {
  if (UVOListView1->Items().Count() == 0) return;
  const TListItem& item = *UVOListView1->Items().Item(0);
  TCanvas& canvas = *UVOListView1->Canvas();
  Integer h = item.DisplayRect(drLabel).Height() + 1;
  const auto measure = [&](const String& Text, Integer Col) {
    canvas.Font().Assign(*ColumnFont(Col));
    h = std::max(h, canvas.TextHeight(Text));
  };
  measure(item.Caption(), static_cast<Integer>(reinterpret_cast<std::intptr_t>(item.Data())));
  for (Integer i = 0; i < item.SubItems().Count(); ++i)
    measure(item.SubItems().Strings(i),
            static_cast<Integer>(reinterpret_cast<std::intptr_t>(item.SubItems().Objects(i))));
  // Measuring left the last cell's font on the canvas, so the list's own is put back.
  canvas.Font().Assign(*UVOListView1->Font());
  h += FAddlInfoHeightDiff;
  Integer range = 0;
  for (Integer i = 0; i < UVOListView1->Columns().Count(); ++i) range += UVOListView1->Columns().Items(i)->Width();
  if (UVOListView1->ClientWidth() < range) h += FScrollBarHeight;
  // This runs on every idle step, so an unchanged height must not cause a repaint.
  if (h == UVOListView1->Height()) return;
  UVOListView1->SetHeight(h);
  UVOListView1->Invalidate();
}

void TfrmUVOMultiLineDlg::FormResize(TObject*) {
  AdjustListViewHeight();
  // Takes 30 pixels from the source panel when the translation is nearly squeezed out: in the
  // stacked layout, a height of 20 becomes 50.
  if (pnlXlat->Height() < 30) pnlOrig->SetHeight(pnlOrig->Height() - 30);
}

void TfrmUVOMultiLineDlg::UVOListView1DrawItem(TListView*, TListItem* Item, const TRect& Rect, TOwnerDrawState) {
  TCanvas& canvas = *UVOListView1->Canvas();
  TRect r = Rect;
  // Extends painting below the row, since the list is made taller than its text.
  r.Bottom += 100;
  canvas.Font().Assign(*ColumnFont(static_cast<Integer>(reinterpret_cast<std::intptr_t>(Item->Data()))));
  canvas.TextRect(r, r.Left + 2, r.Top + 2, Item->Caption());
  Integer left = r.Left;
  // Column 0 holds the caption, so sub-item i belongs to column i + 1. With widths 80 and 60,
  // sub-item 0 starts 80 pixels in and is 60 wide.
  for (Integer i = 0; i < Item->SubItems().Count() && i + 1 < UVOListView1->Columns().Count(); ++i) {
    left += UVOListView1->Columns().Items(i)->Width();
    const TRect cell{left, r.Top, left + UVOListView1->Columns().Items(i + 1)->Width(), r.Bottom};
    canvas.Font().Assign(
        *ColumnFont(static_cast<Integer>(reinterpret_cast<std::intptr_t>(Item->SubItems().Objects(i)))));
    canvas.TextRect(cell, left + 4, r.Top + 2, Item->SubItems().Strings(i));
  }
}

// --- Fonts ---

void TfrmUVOMultiLineDlg::ShowFontDlgExecute(TObject*) {
  // The font applies to the box that had focus last, as recorded in FInOrig; cancelling the dialog
  // changes nothing.
  TUVORichEdit* box = FInOrig ? reOrig : reXlat;
  const Integer col = FInOrig ? FOrigCol : FXlatCol;
  FontDialog->SetFont(box->Font());
  if (!FontDialog->Execute()) return;
  box->SetFont(*FontDialog->Font());
  MemoFontToGridFont(box, col);
  UVOListView1->Invalidate();
}

// Stores the font under the column's language, not the column. A column with no language, where
// lcid stays 0, changes the default grid font instead. FontChanged is called in both cases. ACol
// must be a valid column, as it is not checked here.
void TfrmUVOMultiLineDlg::MemoFontToGridFont(TMemo* Memo, Integer ACol) {
  const TBaseColDef& def = *FUVOGrid->ColDefs()->Items(ACol);
  LCID lcid = 0;
  switch (def.LCIDType()) {
    case LCIDOrig:
      lcid = FUVOGrid->OrigLCID();
      break;
    case LCIDXlat:
      lcid = FUVOGrid->XlatLCID();
      break;
    case LCIDCustom:
      lcid = def.LocaleID();
      break;
    default:
      break;
  }
  if (lcid != 0) {
    UVOGridFonts->Add(lcid)->Assign(*Memo->Font());
    UVOGridFonts->Save(lcid);
  } else {
    UVOGridDefaultFont->Assign(*Memo->Font());
  }
  UVOGridFonts->FontChanged();
}

// --- Focus ---

void TfrmUVOMultiLineDlg::ActiveControlChange(TObject* Sender) {
  // Focus on any control other than the source box counts as being in the translation.
  FInOrig = ActiveControl() == reOrig;
  StatusBar->Panels().Items(1)->SetBevel(FInOrig ? pbRaised : pbLowered);
  StatusBar->Panels().Items(2)->SetBevel(FInOrig ? pbLowered : pbRaised);
  (FInOrig ? lblOrig : lblXlat)->Font()->SetColor(clHighlight);
  (FInOrig ? lblXlat : lblOrig)->Font()->SetColor(UVOGridDefaultFont->Color());
  // Passes the event on to the handler FormShow replaced, so the rest of the application still
  // follows focus.
  if (FHoldActiveControlChange) FHoldActiveControlChange(Sender);
  if (FUVOGrid) UpdateStatusBar();
}

// --- Layouts ---

void TfrmUVOMultiLineDlg::Tile(TTileType Type) {
  if (FTileType == Type) return;
  FTileType = Type;
  TileAcross->SetEnabled(Type != ttAccross);
  TileDown->SetEnabled(Type != ttDown);
  // Holds back realignment until both panels and the splitter are in place, so half-finished
  // positions are never laid out.
  pnlC->DisableAlign();
  pnlXlat->SetAlign(alNone);
  if (Type == ttAccross) {
    pnlOrig->SetAlign(alLeft);
    // With pnlC 480 wide, the source panel gets 240, the splitter starts at 241 and the
    // translation at 244. These positions give the order in which the left-aligned controls and
    // the remainder are placed.
    pnlOrig->SetWidth(pnlC->Width() / 2);
    Splitter1->SetCursor(crHSplit);
    Splitter1->SetBounds(pnlOrig->Width() + 1, 0, 3, pnlC->Height());
    Splitter1->SetAlign(alLeft);
    pnlXlat->SetLeft(Splitter1->Left() + Splitter1->Width());
  } else {
    pnlOrig->SetAlign(alTop);
    pnlOrig->SetHeight(pnlC->Height() / 2);
    Splitter1->SetCursor(crVSplit);
    Splitter1->SetBounds(0, pnlOrig->Height() + 1, pnlC->Width(), 3);
    Splitter1->SetAlign(alTop);
    pnlXlat->SetTop(Splitter1->Top() + Splitter1->Height());
  }
  // Comes last so the translation takes the space left by the other two.
  pnlXlat->SetAlign(alClient);
  pnlC->EnableAlign();
}

void TfrmUVOMultiLineDlg::TileAcrossExecute(TObject*) {
  Tile(ttAccross);
}

void TfrmUVOMultiLineDlg::TileDownExecute(TObject*) {
  Tile(ttDown);
}

// --- Word wrap and text labels ---

void TfrmUVOMultiLineDlg::ApplyWordWrap() {
  reOrig->SetWordWrap(FWordWrap);
  reXlat->SetWordWrap(FWordWrap);
  // Sets the button from FWordWrap, so it shows the right state from construction onwards.
  tbWordWrap->SetDown(FWordWrap);
}

void TfrmUVOMultiLineDlg::FontWordWrapExecute(TObject*) {
  FWordWrap = !FWordWrap;
  ApplyWordWrap();
}

void TfrmUVOMultiLineDlg::ToggleTextLabelsExecute(TObject*) {
  // The new state must be set first, because the next line passes it to ShowTextLabels.
  ToggleTextLabels->SetChecked(!ToggleTextLabels->Checked());
  ShowTextLabels(*ToolBar1, ToggleTextLabels->Checked(), FButtonHeightHold);
}

namespace uvomultilinedlg {

// Harmless if the dialog was never made. Deleting the form also frees the components it owns.
void Finalize() {
  frmUVOMultiLineDlg.reset();
}

}  // namespace uvomultilinedlg

}  // namespace uvobase
