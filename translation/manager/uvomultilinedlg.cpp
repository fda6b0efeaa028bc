// The multi-line editor: its controls, showing and hiding, loading and
// writing back rows, stepping between them and the status bar.
#include "translation/manager/uvomultilinedlg.h"

#include "platform/pantil/menus_shortcut.h"
#include "platform/pantil/messages.h"
#include "platform/rtl/format.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {

using namespace pantil;

// Builds one reusable modal form and runs it over a grid's current row. ShowMultilineDlg hands
// over the grid and its columns, FormShow loads the row, and edits stay in reXlat until DumpToGrid
// writes them to the grid. Step chains that write-back with a row move and a reload. The grid's
// own Row is the only record of the position, so loading, saving and the captions all read it
// afresh. The handlers use FUVOGrid unchecked, so it must be set before the form is shown.
std::unique_ptr<TfrmUVOMultiLineDlg> frmUVOMultiLineDlg;

namespace {

constexpr Integer kMultiLineHelpContext = 7105;

// A null Hint falls back to Caption, a ShortCut of 0 assigns no key and an Image of -1 shows no
// picture.
struct TActionText {
  const char16_t* Name;
  const char16_t* Caption;
  const char16_t* Hint;
  TShortCut ShortCut;
  Integer Image;
};

}  // namespace

// Actions come before the buttons and menu item that link to them, and the panels before the boxes
// they hold. The form events are attached last, so FormResize cannot run before the list and
// panels it reads exist.
TfrmUVOMultiLineDlg::TfrmUVOMultiLineDlg(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"frmUVOMultiLineDlg");
  SetCaption(sMultiLineCaption);
  SetBounds(0, 0, 484, 443);
  Constraints().SetMinWidth(350);
  Constraints().SetMinHeight(350);
  SetPosition(poScreenCenter);
  SetBorderIcons({biSystemMenu, biMaximize});
  // The form sees keys before the focused box does, which lets FormKeyDown and FormKeyPress take
  // Alt+Enter, F11 and Esc.
  SetKeyPreview(true);
  SetHelpContext(kMultiLineHelpContext);

  ImageList1 = new TImageList(this);
  ToolBarActionList = new TActionList(this);
  const auto action = [this](const TActionText& Text, void (TfrmUVOMultiLineDlg::*Execute)(TObject*)) {
    auto* result = new TAction(this);
    result->SetName(Text.Name);
    result->SetActionList(ToolBarActionList);
    result->SetCaption(Text.Caption);
    result->SetHint(Text.Hint ? Text.Hint : Text.Caption);
    result->SetShortCut(Text.ShortCut);
    result->SetImageIndex(Text.Image);
    result->OnExecute = TNotifyEvent(this, Execute);
    return result;
  };
  Previous =
      action({u"Previous", u"上一行", nullptr, ShortCut(VK_F7, {ssAlt}), 0}, &TfrmUVOMultiLineDlg::PreviousExecute);
  Next = action({u"Next", u"下一行", nullptr, ShortCut(VK_F8, {ssAlt}), 1}, &TfrmUVOMultiLineDlg::NextExecute);
  TileAcross = action({u"TileAcross", u"Tile 交叉", nullptr, ShortCut(VK_F3, {ssShift}), 2},
                      &TfrmUVOMultiLineDlg::TileAcrossExecute);
  TileDown = action({u"TileDown", u"Tile 向下", nullptr, ShortCut(VK_F4, {ssShift}), 3},
                    &TfrmUVOMultiLineDlg::TileDownExecute);
  // Alt+Enter appears only in the hint here; FormKeyDown handles the key itself, as FormKeyPress
  // does Esc for Close.
  Save = action({u"Save", u"保存", u"保存 （Alt+Enter）", 0, 4}, &TfrmUVOMultiLineDlg::SaveExecute);
  Close = action({u"Close", u"关闭", u"关闭 （Esc）", 0, 5}, &TfrmUVOMultiLineDlg::CloseExecute);
  ShowFontDlg =
      action({u"ShowFontDlg", u"字体", nullptr, ShortCut(u'F', {ssCtrl}), 6}, &TfrmUVOMultiLineDlg::ShowFontDlgExecute);
  FontWordWrap = action({u"FontWordWrap", u"自动换行", nullptr, ShortCut(u'W', {ssCtrl}), 7},
                        &TfrmUVOMultiLineDlg::FontWordWrapExecute);
  ToggleTextLabels =
      action({u"ToggleTextLabels", u"文本标签(&L)", nullptr, 0, -1}, &TfrmUVOMultiLineDlg::ToggleTextLabelsExecute);
  Previous->OnUpdate = TNotifyEvent(this, &TfrmUVOMultiLineDlg::NavigateUpdate);
  Next->OnUpdate = TNotifyEvent(this, &TfrmUVOMultiLineDlg::NavigateUpdate);
  Save->OnUpdate = TNotifyEvent(this, &TfrmUVOMultiLineDlg::SaveUpdate);
  // Matches the initial FTileType of ttDown. Tile returns early when the layout is unchanged, so
  // the first FormShow would not disable this action.
  TileDown->SetEnabled(false);

  popTextLabels = new TPopupMenu(this);
  TextLabelsItem = new TMenuItem(this);
  TextLabelsItem->SetAction(ToggleTextLabels);
  popTextLabels->Items()->Add(TextLabelsItem);

  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName(u"ToolBar1");
  ToolBar1->SetParent(this);
  ToolBar1->SetAlign(alTop);
  ToolBar1->SetBorderWidth(1);
  ToolBar1->SetButtonWidth(25);
  ToolBar1->SetButtonHeight(24);
  ToolBar1->SetShowHint(true);
  ToolBar1->SetImages(ImageList1);
  ToolBar1->SetPopupMenu(popTextLabels);
  // A null Action makes a separator.
  const auto button = [this](const String& Name, TAction* Action) {
    auto* result = new TToolButton(this);
    result->SetName(Name);
    result->SetParent(ToolBar1);
    if (Action)
      result->SetAction(Action);
    else
      result->SetStyle(tbsSeparator);
    return result;
  };
  btnPrev = button(u"btnPrev", Previous);
  btnNext = button(u"btnNext", Next);
  button(u"ToolButton1", nullptr);
  btnTileVertical = button(u"btnTileVertical", TileAcross);
  btnTileHorizontal = button(u"btnTileHorizontal", TileDown);
  button(u"ToolButton2", nullptr);
  btnOK = button(u"btnOK", Save);
  btnCancel = button(u"btnCancel", Close);
  button(u"ToolButton3", nullptr);
  btnFont = button(u"btnFont", ShowFontDlg);
  tbWordWrap = button(u"tbWordWrap", FontWordWrap);
  tbWordWrap->SetStyle(tbsCheck);

  StatusBar = new TStatusBar(this);
  StatusBar->SetName(u"StatusBar");
  StatusBar->SetParent(this);
  // Panel 0 shows the row position, 1 and 2 the carets of the source and translation boxes, and 3
  // the read-only mark.
  for (Integer i = 0; i < 4; ++i) StatusBar->Panels().Add()->SetWidth(50);
  UVOListView1 = new TUVOListView(this);
  UVOListView1->SetName(u"UVOListView1");
  UVOListView1->SetParent(this);
  UVOListView1->SetAlign(alBottom);
  UVOListView1->SetHeight(38);
  UVOListView1->SetViewStyle(vsReport);
  // Owner drawing lets UVOListView1DrawItem paint each cell in the font of its own grid column.
  UVOListView1->SetOwnerDraw(true);
  UVOListView1->SetReadOnly(true);
  UVOListView1->SetColumnClick(false);
  UVOListView1->SetTabStop(false);
  UVOListView1->OnDrawItem = TLVDrawItemEvent(this, &TfrmUVOMultiLineDlg::UVOListView1DrawItem);
  Label1 = new TLabel(this);
  Label1->SetParent(this);
  Label1->SetAlign(alBottom);
  Label1->SetCaption(u"附加信息:");

  pnlC = new TPanel(this);
  pnlC->SetName(u"pnlC");
  pnlC->SetParent(this);
  pnlC->SetAlign(alClient);
  pnlC->SetBevelOuter(bvNone);
  // Label and Box are references to the form's members, so each call fills in one pair as well as
  // returning its panel.
  const auto textPanel = [this](const String& Name, TLabel*& Label, TUVORichEdit*& Box) {
    auto* panel = new TPanel(this);
    panel->SetName(Name);
    panel->SetParent(pnlC);
    panel->SetBevelOuter(bvNone);
    Label = new TLabel(this);
    Label->SetParent(panel);
    Label->SetAlign(alTop);
    Box = new TUVORichEdit(this);
    Box->SetParent(panel);
    Box->SetAlign(alClient);
    Box->SetScrollBars(ssBoth);
    Box->SetTabStop(true);
    return panel;
  };
  pnlOrig = textPanel(u"pnlOrig", lblOrig, reOrig);
  pnlOrig->SetAlign(alTop);
  pnlOrig->SetHeight(188);
  reOrig->SetName(u"reOrig");
  reOrig->SetReadOnly(true);
  Splitter1 = new TSplitter(this);
  Splitter1->SetParent(pnlC);
  Splitter1->SetBeveled(true);
  Splitter1->SetAlign(alTop);
  // Controls aligned to the top stack in order of their Top, so 188 + 1 = 189 puts the splitter
  // beneath the source panel.
  Splitter1->SetTop(pnlOrig->Height() + 1);
  Splitter1->SetHeight(3);
  pnlXlat = textPanel(u"pnlXlat", lblXlat, reXlat);
  pnlXlat->SetAlign(alClient);
  reXlat->SetName(u"reXlat");
  // Loading text can raise this event too, so FillUpRichEdits clears the flag after setting the
  // text.
  reXlat->OnChange = [this](TObject*) { reXlat->SetModified(true); };

  FontDialog = new TFontDialog(this);
  ApplicationEvents1 = new TApplicationEvents(this);
  ApplicationEvents1->OnIdle = TIdleEvent(this, &TfrmUVOMultiLineDlg::ApplicationEvents1Idle);

  // Creation.
  ApplyWordWrap();
  FAddlInfoHeightDiff = PPI96(30, 96);
  FScrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  OnShow = TNotifyEvent(this, &TfrmUVOMultiLineDlg::FormShow);
  OnHide = TNotifyEvent(this, &TfrmUVOMultiLineDlg::FormHide);
  OnActivate = TNotifyEvent(this, &TfrmUVOMultiLineDlg::FormActivate);
  OnResize = TNotifyEvent(this, &TfrmUVOMultiLineDlg::FormResize);
  OnKeyDown = TKeyEvent(this, &TfrmUVOMultiLineDlg::FormKeyDown);
  OnKeyPress = TKeyPressEvent(this, &TfrmUVOMultiLineDlg::FormKeyPress);
}

// Returns without showing anything when there is no grid or when either text column is a fixed
// one: with one fixed column, an OrigCol of 0 is refused. The range selection has been cleared by
// then. IdCol is not tested, since -1 is a valid value.
void ShowMultilineDlg(const String& Caption, TUVOGrid* Grid, Integer OrigCol, Integer XlatCol, Integer IdCol,
                      const TIdleEvent& Event) {
  if (!Grid) return;
  Grid->ClearRangeSelection(false);
  if (OrigCol < Grid->FixedCols() || XlatCol < Grid->FixedCols()) return;
  // There is no owner component, so the unique_ptr alone decides the form's lifetime. The form is
  // kept between openings, and with it the word-wrap choice.
  if (!frmUVOMultiLineDlg) frmUVOMultiLineDlg = std::make_unique<TfrmUVOMultiLineDlg>(nullptr);
  TfrmUVOMultiLineDlg& dialog = *frmUVOMultiLineDlg;
  Grid->SetCol(XlatCol);
  dialog.SetCaption(Caption);
  // Must precede the column setters: they copy fonts through FUVOGrid, which would still be null
  // on first use or the previous grid later.
  dialog.FUVOGrid = Grid;
  dialog.SetOrigCol(OrigCol);
  dialog.SetXlatCol(XlatCol);
  dialog.SetIdCol(IdCol);
  dialog.FIdleEvent = Event;
  // Blocks until SaveExecute or CloseExecute sets a modal result, or the window is closed.
  dialog.ShowModal();
}

void TfrmUVOMultiLineDlg::SetOrigCol(Integer ACol) {
  FOrigCol = ACol;
  GridFontToMemoFont(ACol, reOrig);
}

void TfrmUVOMultiLineDlg::SetXlatCol(Integer ACol) {
  FXlatCol = ACol;
  GridFontToMemoFont(ACol, reXlat);
}

void TfrmUVOMultiLineDlg::SetIdCol(Integer ACol) {
  FIdCol = ACol;
}

// Without a grid, or with a column outside the definitions such as -1, the memo keeps the font it
// has.
void TfrmUVOMultiLineDlg::GridFontToMemoFont(Integer ACol, TMemo* Memo) {
  if (!FUVOGrid || ACol < 0 || ACol >= FUVOGrid->ColDefs()->Count()) return;
  Memo->SetFont(*FUVOGrid->ColDefs()->Items(ACol)->Font());
}

// Leaves out the columns already shown in the two boxes and the caption. FormShow uses this test
// for the headers and SetAdditionalInfo for the cells, so a change here affects both.
bool TfrmUVOMultiLineDlg::ListedColumn(Integer ACol) const {
  return ACol != FXlatCol && ACol != FOrigCol && ACol != FIdCol && FUVOGrid->ShowCol(ACol);
}

TFont* TfrmUVOMultiLineDlg::ColumnFont(Integer ACol) const {
  const TBaseColDefs& defs = *FUVOGrid->ColDefs();
  return ACol >= 0 && ACol < defs.Count() ? defs.Items(ACol)->Font() : UVOListView1->Font();
}

// --- Showing and hiding ---

void TfrmUVOMultiLineDlg::FormShow(TObject*) {
  // Keeps the application's earlier focus handler so that ActiveControlChange can pass events on
  // to it and FormHide can put it back.
  FHoldActiveControlChange = Screen->OnActiveControlChange;
  Screen->OnActiveControlChange = TNotifyEvent(this, &TfrmUVOMultiLineDlg::ActiveControlChange);
  FUVOGrid->SetInMultipleLineEditor(true);
  reOrig->FCodePage = static_cast<Integer>(LCIDToCodePage(FUVOGrid->OrigLCID()));
  reXlat->FCodePage = static_cast<Integer>(LCIDToCodePage(FUVOGrid->XlatLCID()));
  GridFontToMemoFont(FOrigCol, reOrig);
  GridFontToMemoFont(FXlatCol, reXlat);
  // The form is reused, so headers left from the last opening must go before this grid's are
  // added.
  UVOListView1->Columns().Clear();
  UVOListView1->SetHintCols(String());
  for (Integer col = FUVOGrid->FixedCols(); col < FUVOGrid->ColCount(); ++col) {
    if (!ListedColumn(col)) continue;
    TListColumn* column = UVOListView1->Columns().Add();
    column->SetCaption(FUVOGrid->Cells(col, 0));
    column->SetWidth(FUVOGrid->ColWidths(col));
  }
  FillUpRichEdits();
  // Each opening starts with the boxes stacked, even if the last one ended side by side.
  Tile(ttDown);
  UVOListView1->SetInfoTips(false);
}

void TfrmUVOMultiLineDlg::FormHide(TObject*) {
  Screen->OnActiveControlChange = FHoldActiveControlChange;
  FUVOGrid->SetInMultipleLineEditor(false);
  FUVOGrid->UpdateEditorMode(FXlatCol, FUVOGrid->Row(), true);
  // Focus returns to the grid only if its form is active and the grid can take it; setting focus
  // to a hidden or disabled control raises an exception.
  const TCustomForm* form = GetParentForm(FUVOGrid);
  if (form && form->Active() && FUVOGrid->CanFocus()) FUVOGrid->SetFocus();
}

void TfrmUVOMultiLineDlg::FormActivate(TObject*) {
  if (reXlat->CanFocus()) SetActiveControl(reXlat);
}

// --- Rows ---

void TfrmUVOMultiLineDlg::FillUpRichEdits() {
  // Row 0 of the grid holds the column headers, which become the labels above the boxes.
  const Integer row = FUVOGrid->Row();
  reOrig->Clear();
  reOrig->SetText(FUVOGrid->Cells(FOrigCol, row));
  lblOrig->SetCaption(FUVOGrid->Cells(FOrigCol, 0));
  reXlat->Clear();
  reXlat->SetText(FUVOGrid->Cells(FXlatCol, row));
  // Has to follow SetText, whose change event may set the flag; otherwise Save would be enabled
  // before the user has typed.
  reXlat->SetModified(false);
  lblXlat->SetCaption(FUVOGrid->Cells(FXlatCol, 0));
  SetAdditionalInfo();
}

// The first listed column becomes the item's caption and later ones its sub-items, each tagged
// with its grid column number so the view can find its font. With columns 1 to 5, identifier 1,
// source 2 and translation 3, column 4 is the caption and 5 is sub-item 0. If no column is listed,
// the list stays empty.
void TfrmUVOMultiLineDlg::SetAdditionalInfo() {
  TListItems& items = UVOListView1->Items();
  items.Clear();
  const Integer row = FUVOGrid->Row();
  TListItem* item = nullptr;
  for (Integer col = 1; col < FUVOGrid->ColCount(); ++col) {
    if (!ListedColumn(col)) continue;
    const String text = FUVOGrid->Cells(col, row);
    const auto tag = reinterpret_cast<void*>(static_cast<std::intptr_t>(col));
    if (!item) {
      item = items.Add();
      item->SetCaption(text);
      item->SetData(tag);
    } else {
      item->SubItems().AddObject(text.empty() ? sMultiLineEmpty : text, static_cast<TObject*>(tag));
    }
  }
}

// The cell is written before OnSelectCell is asked, so a refusal leaves the new text in the grid.
// FIdleEvent runs whether or not the text was accepted.
bool TfrmUVOMultiLineDlg::DumpToGrid() {
  FUVOGrid->SetCol(FXlatCol);
  const Integer row = FUVOGrid->Row();
  FUVOGrid->SetCells(FXlatCol, row, reXlat->Text());
  // Stays true when the grid has no OnSelectCell handler, so the text then counts as accepted.
  bool accepted = true;
  if (FUVOGrid->OnSelectCell) FUVOGrid->OnSelectCell(this, FXlatCol, row, accepted);
  // A refused text stays marked as modified, which keeps Save enabled for another try.
  reXlat->SetModified(!accepted);
  if (FIdleEvent) {
    bool done = true;
    FIdleEvent(this, done);
  }
  return accepted;
}

bool TfrmUVOMultiLineDlg::Navigate(Integer Delta) {
  const Integer current = FUVOGrid->Row();
  // With one fixed row and a RowCount of 10, targets run from 1 to 9; stepping on from 9 gives 9
  // again and returns false. The grid needs at least one data row, because clamp requires its
  // lower bound not to exceed the upper.
  const Integer target = std::clamp(current + Delta, FUVOGrid->FixedRows(), FUVOGrid->RowCount() - 1);
  if (target == current) return false;
  FUVOGrid->SetRow(target);
  return true;
}

void TfrmUVOMultiLineDlg::Step(Integer Delta) {
  // A refused text stops the move, so the user stays on the row to correct it. On the first or
  // last row the text is still written, but nothing is reloaded.
  if (DumpToGrid() && Navigate(Delta)) FillUpRichEdits();
}

void TfrmUVOMultiLineDlg::PreviousExecute(TObject*) {
  Step(-1);
}

void TfrmUVOMultiLineDlg::NextExecute(TObject*) {
  Step(+1);
}

// Serves both Previous and Next and sets both each time, along with the caption and status bar, so
// they follow a row change without Step updating them.
void TfrmUVOMultiLineDlg::NavigateUpdate(TObject*) {
  const Integer row = FUVOGrid->Row();
  Previous->SetEnabled(FUVOGrid->FixedRows() < row);
  Next->SetEnabled(FUVOGrid->RowCount() - 1 > row);
  // With a header of ID and a cell of 42, the caption reads "ID - 42".
  SetCaption(FIdCol == -1 ? sMultiLineCaption
                          : Format(sMultiLineIdCaption, {FUVOGrid->Cells(FIdCol, 0), FUVOGrid->Cells(FIdCol, row)}));
  UpdateStatusBar();
}

void TfrmUVOMultiLineDlg::SaveExecute(TObject*) {
  // A refused text keeps the dialog open.
  if (DumpToGrid()) SetModalResult(mrOk);
}

void TfrmUVOMultiLineDlg::SaveUpdate(TObject*) {
  Save->SetEnabled(reXlat->Modified());
}

void TfrmUVOMultiLineDlg::CloseExecute(TObject*) {
  // Drops only the unsaved text of the current row; rows already written by Step keep their new
  // text.
  SetModalResult(mrCancel);
}

void TfrmUVOMultiLineDlg::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
  // Shift must be exactly Alt, so Ctrl+Alt+Enter passes through. Zeroing Key keeps the box from
  // handling it as well.
  if (Key == VK_RETURN && Shift == TShiftState{ssAlt}) {
    Key = 0;
    // Calls the handler directly, so it writes back and closes even while the Save action is
    // disabled.
    SaveExecute(this);
  } else if (Key == VK_F11) {
    Key = 0;
    SetWindowState(WindowState() == wsMaximized ? wsNormal : wsMaximized);
  }
}

void TfrmUVOMultiLineDlg::FormKeyPress(TObject*, Char& Key) {
  if (Key != u'\x1B') return;
  Key = 0;
  Close->Execute();
}

}  // namespace uvobase
