// The repository editor's table commands: find, the context menu, copying,
// editing, fonts, the language tool bar, sorting by a header click and the
// grid's events.
#include <memory>

#include "platform/pantil/clipbrd.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/win/collation.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvorepositoryframe.h"
#include "translation/manager/uvorepositoryframe_texts.h"
#include "translation/manager/uvorepositorysearchform.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

using namespace pantil;

// Turns the user's actions on the repository table into calls on the grid and its repository.
// Searching, copying and font changes start from the grid's current column and row, often after a
// check of the focus or the empty state. A search leaves its text in FSearchText and its hit
// selected in the cell editor, and a repeated search goes on from there. The context menu and the
// font dialog carry a language's ordinal in a Tag, which a later handler reads back. Header clicks
// change the sort state, and the language buttons are kept in step with the columns shown.
bool TRepositoryFrame::EditorFocused() const {
  const TInplaceEdit* editor = UVORepositoryGrid->InplaceEditor();
  return editor != nullptr && editor->Visible() && UVORepositoryGrid->EditorMode();
}

bool TRepositoryFrame::GridOrEditorFocused() const {
  return UVORepositoryGrid->Focused() || EditorFocused();
}

// The options are saved only when the dialog is accepted. Cancelling loads the stored values
// again, so no option changed in the dialog stays in force, and FSearchText keeps the previous
// text for the next repeat.
void TRepositoryFrame::FindRepositoryExecute(TObject*) {
  if (!GridOrEditorFocused() || UVORepositoryGrid->Empty()) return;
  auto* form = CreateForm<TfrmRepositorySearchForm>(this);
  // Owns the form, so it is destroyed on every way out, an exception included.
  const std::unique_ptr<TfrmRepositorySearchForm> owned(form);
  form->TextToFind->LoadHistory();
  form->TextToFind->FillTextBox();
  if (const TUVORpsColDef* def = UVORepositoryGrid->RpsColDef(UVORepositoryGrid->Col())) {
    const TFont* font = UVOGridFonts->GetFont(def->LocaleID());
    // Compares pointers, not font properties: only a language with a font object of its own
    // changes the text box.
    if (font != UVOGridDefaultFont.get()) {
      const Integer before = form->TextToFind->Height();
      form->TextToFind->SetFont(*font);
      // A larger font can make the text box taller. If it grows from 21 to 29, the form gains 8 in
      // height and the panel moves down by 8, so the box does not cover it.
      const Integer grown = form->TextToFind->Height() - before;
      if (grown > 0) {
        form->SetClientHeight(form->ClientHeight() + grown);
        form->Panel->SetTop(form->Panel->Top() + grown);
      }
    }
  }
  TUVOINTOptionProps& options = *UVOINTOptionProps;
  const bool found = form->ShowModal() == mrOk;
  if (found) {
    FSearchText = form->TextToFind->Text();
    form->TextToFind->UpdateHistory();
    options.RepositorySearchPropSet->SavePropValues();
  } else {
    options.RepositorySearchPropSet->LoadPropValues();
  }
  if (found) Find(false);
}

// Needs no focus, unlike the first search. Without an earlier search text Find returns at once.
void TRepositoryFrame::FindNextRepositoryExecute(TObject*) {
  if (!UVORepositoryGrid->Empty()) Find(true);
}

// Walks the positions of the sort column's index but reads the texts of the current column, so any
// language can be searched in the order the rows are shown. It stops at the first match and does
// not wrap around: reaching either end shows the message.
void TRepositoryFrame::Find(bool Next) {
  if (FSearchText.empty()) return;
  TUVORepositoryGrid& grid = *UVORepositoryGrid;
  const TUVORpsColDef* def = grid.RpsColDef(grid.Col());
  const ComPtr<IUVORepositoryIndex> index = grid.SortIndex();
  if (def == nullptr || !index) return;
  const TUVOINTOptionProps& options = *UVOINTOptionProps;
  const bool forward = options.RepositorySearchForward->Value();
  const String& text = FSearchText;
  const auto length = static_cast<Integer>(text.size());
  const Integer row = grid.Row();
  Integer startRow = row;
  Integer offset = 0;
  // Without an open editor a new search includes the current row, and a repeat starts one row
  // further. With the editor open the search stays in the current row and starts at the selection:
  // with SelStart 4, a repeat begins at offset 5 and so passes the hit it stands on.
  if (!EditorFocused()) {
    if (Next) startRow = forward ? row + 1 : row - 1;
  } else {
    offset = grid.InplaceEditor()->SelStart() + (Next ? 1 : 0);
  }
  const bool up = grid.SDir() == sdUp;
  const Integer count = grid.RowCount() - grid.FixedRows();
  // Forward always walks down the table, whichever way it is sorted.
  const Integer step = up == forward ? 1 : -1;
  // With ten records sorted descending, row 1 is position 9. A forward search then steps by -1
  // through 8, 7 and so on, and ends at -1.
  const Integer end = step == 1 ? count : -1;
  const win::DWORD flags = options.RepositorySearchCaseSensitive->Value() ? 0 : win::NORM_IGNORECASE;
  const bool wholeWords = options.RepositorySearchWholeWords->Value();
  // The offset counts for the starting row only; later rows are searched from their first
  // character. The range test also ends the loop at once when a repeat starts beyond the first or
  // last row.
  for (Integer pos = up ? startRow - grid.FixedRows() : grid.RowCount() - 1 - startRow;
       pos != end && pos >= 0 && pos < count; pos += step, offset = 0) {
    const String value = index->GetR(pos)->Get(def->FLangTag);
    const auto size = static_cast<Integer>(value.size());
    // The sizes are signed, so a value shorter than the search text gives a negative limit and no
    // comparison.
    for (Integer i = offset; i <= size - length; ++i) {
      // The comparison follows the column's locale; 2 is the CompareString result for equal.
      if (UVOCompareStringW(def->LocaleID(), flags, value.data() + i, length, text.data(), length) != 2) continue;
      if (wholeWords && !IsWholeWordW(value, i, i + length + 1)) continue;
      // The row is set before the editor opens, so that the editor shows the cell with the hit.
      grid.SetRow(grid.PosToRow(pos));
      // The grid makes its cell editor only while it has the focus (F3 may
      // come from the toolbar or the menu).
      if (!grid.Focused() && grid.CanFocus()) grid.SetFocus();
      grid.SetEditorMode(true);
      if (TInplaceEdit* editor = grid.InplaceEditor()) {
        // This selection is also the bookmark: the next Find(true) reads its start.
        editor->SetSelStart(i);
        editor->SetSelLength(length);
      }
      return;
    }
  }
  Application->MessageBox(Format(SStringNotFound, {text}), sInformation, MB_OK | MB_ICONINFORMATION);
}

// P is in the grid's client coordinates. The ordinal goes into DeleteLang's Tag here, and
// DeleteLangExecute reads it from its Sender; -1 stands for no column.
void TRepositoryFrame::ShowGridPopupMenu(const TPoint& P) {
  const TUVORpsColDef* def = UVORepositoryGrid->RpsColDef(UVORepositoryGrid->Col());
  const Integer ordinal = def != nullptr ? def->EnumOrd() : -1;
  DeleteLang->SetTag(ordinal);
  const ComPtr<IUVORepositoryLangList> langs = UVORepositoryGrid->Repository()->GetLangList();
  if (ordinal >= 0 && ordinal < langs->GetCount())
    DeleteLangMenu->SetCaption(Format(sRpsDeleteLangMenu, {langs->GetLangName(ordinal)}));
  const TPoint screen = UVORepositoryGrid->ClientToScreen(P);
  GridPopupMenu->Popup(screen.X, screen.Y);
}

namespace {

// A menu opened without the mouse has no click point, so it appears at the corner of the current
// cell.
TPoint CellCorner(TUVORepositoryGrid& Grid) {
  const TRect cell = Grid.CellRect(Grid.Col(), Grid.Row());
  return TPoint{cell.Left, cell.Top};
}

}  // namespace

void TRepositoryFrame::UVORepositoryGridContextPopup(TObject*, TPoint, bool& Handled) {
  // While a cell is being edited, the request is left unhandled for others to answer.
  if (UVORepositoryGrid->Empty() || EditorFocused()) return;
  ShowGridPopupMenu(CellCorner(*UVORepositoryGrid));
  Handled = true;
}

void TRepositoryFrame::UVORepositoryGridKeyDown(TObject*, Word& Key, TShiftState Shift) {
  // The mask drops everything but Shift, Alt and Ctrl, so Alt+F10 matches while Shift+Alt+F10 does
  // not. Clearing Key keeps the keystroke from being processed further.
  if (Key == VK_F10 && (Shift * TShiftState{ssShift, ssAlt, ssCtrl}) == TShiftState{ssAlt} &&
      !UVORepositoryGrid->Empty()) {
    ShowGridPopupMenu(CellCorner(*UVORepositoryGrid));
    Key = 0;
  }
}

void TRepositoryFrame::UVORepositoryGridMouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button == mbRight && !UVORepositoryGrid->Empty()) ShowGridPopupMenu(TPoint{X, Y});
}

// With the grid focused the whole cell text is copied; in the editor only the selected part is.
void TRepositoryFrame::CopyCellExecute(TObject*) {
  if (UVORepositoryGrid->Focused())
    Clipboard().SetAsText(UVORepositoryGrid->Cells(UVORepositoryGrid->Col(), UVORepositoryGrid->Row()));
  else if (EditorFocused())
    UVORepositoryGrid->InplaceEditor()->CopyToClipboard();
}

void TRepositoryFrame::EditRepositoryExecute(TObject*) {
  UVORepositoryGrid->SetEditorMode(true);
}

void TRepositoryFrame::ChangeFontExecute(TObject*) {
  if (!UVORepositoryGrid->Focused()) return;
  const TUVORpsColDef* def = UVORepositoryGrid->RpsColDef(UVORepositoryGrid->Col());
  if (def == nullptr) return;
  // The ordinal is the language's place in the repository's list. It stays right when columns have
  // been moved, which the column number would not.
  const Integer ordinal = def->EnumOrd();
  const win::LCID locale = LangTagToLCID(UVORepositoryGrid->Repository()->GetLangList()->GetLang(ordinal));
  // FontDialogShow takes the language name for the title from this Tag, so it must be set before
  // Execute.
  FontDialog->SetTag(ordinal);
  FontDialog->SetFont(UVOGridFonts->GetFont(locale));
  if (!FontDialog->Execute()) return;
  UVOGridFonts->Add(locale)->Assign(*FontDialog->Font());
  UVOGridFonts->Save(locale);
  UVOGridFonts->FontChanged();
}

void TRepositoryFrame::FontDialogShow(TObject*) {
  const String name =
      UVORepositoryGrid->Repository()->GetLangList()->GetLangName(static_cast<Integer>(FontDialog->Tag()));
  const String caption = Format(sUVOGridFontDialogCaption, {name});
  // The title can be set only once the dialog has a window, hence in its show event. The message
  // is sent synchronously, so the local string lives long enough.
  Application->SendMessage(FontDialog->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
}

void TRepositoryFrame::DeleteLangExecute(TObject* Sender) {
  const auto* component = dynamic_cast<const TComponent*>(Sender);
  const ComPtr<IUVORepository>& repository = UVORepositoryGrid->Repository();
  // A Sender that is null or no component counts as -1 and is ignored, as is an ordinal outside
  // the language list.
  const Integer ordinal = component != nullptr ? static_cast<Integer>(component->Tag()) : -1;
  if (ordinal < 0 || ordinal >= repository->GetLangCount()) return;
  const ComPtr<IUVORepositoryLangList> langs = repository->GetLangList();
  if (MessageDlg(Format(sRpsDeleteLang, {langs->GetLangName(ordinal)}), mtConfirmation, mbYesNo, 0) == mrYes)
    repository->DeleteLanguage(langs->GetLang(ordinal));
}

// Button 0 stands for all languages and button n for column n - 1, in the order the columns are
// shown. The click and hide handlers rely on this offset of one.
void TRepositoryFrame::UVORepositoryGridInitToolBar(TObject*) {
  LangToolBar->ClearButtons();
  TUVORepositoryGrid& grid = *UVORepositoryGrid;
  if (grid.Empty() || grid.RpsColDefs().Count() == 0) {
    LangToolBar->SetVisible(false);
    return;
  }
  LangToolBar->SetVisible(true);
  LangToolBar->AddButton(sRpsAll);
  LangToolBar->SetAllOfTheAbove(0);
  bool all = true;
  for (Integer col = 0; col < grid.RpsColDefs().Count(); ++col) {
    const Integer button = LangToolBar->AddButton(LCIDToLangName(grid.RpsColDef(col)->LocaleID()));
    // A hidden column is recognised by a width below 1.
    const bool shown = grid.ColWidths(col) >= 1;
    LangToolBar->Button(button)->SetDown(shown);
    all = all && shown;
  }
  LangToolBar->Button(0)->SetDown(all);
}

// A column that is hidden is shown, otherwise it is hidden. When the grid refuses to hide it, the
// button is pressed again, so that it still matches the column.
void TRepositoryFrame::LangToolBarButtonClick(TObject*, Integer Index, bool&) {
  if (Index < 1) return;
  TUVORepositoryGrid& grid = *UVORepositoryGrid;
  const Integer col = Index - 1;
  if (col < grid.ColCount() && grid.ColWidths(col) < 1)
    grid.ShowColumn(col);
  else if (!grid.HideColumn(col))
    LangToolBar->Button(Index)->SetDown(true);
}

void TRepositoryFrame::HideColumnExecute(TObject*) {
  TUVORepositoryGrid& grid = *UVORepositoryGrid;
  if (!grid.Focused()) return;
  const Integer col = grid.Col();
  if (!grid.HideColumn(col)) return;
  // This command does not come from a language button, so the column's button and the one for all
  // languages are released here.
  if (TToolButton* button = LangToolBar->Button(col + 1)) button->SetDown(false);
  if (TToolButton* all = LangToolBar->Button(0)) all->SetDown(false);
}

void TRepositoryFrame::HideColumnUpdate(TObject*) {
  HideColumn->SetEnabled(UVORepositoryGrid->GetShownColCount() != 1);
}

void TRepositoryFrame::UVORepositoryGridFixedColClick(TObject*, Integer ACol, TShiftState, Integer, Integer, Integer,
                                                      Integer) {
  TUVORepositoryGrid& grid = *UVORepositoryGrid;
  grid.BeginUpdate();
  // Closes the bracket on the early returns below as well.
  const rtl::TScopeExit closed([&grid] { grid.EndUpdate(); });
  ComPtr<IUVORepositoryRecord> current;
  // The record must be fetched before the sort state changes, because RecordAt finds it through
  // the old column and direction.
  if (!grid.Empty()) current = grid.RecordAt(grid.Row());
  if (grid.Repository()->GetLangCount() < 1) return;
  TUVORpsColDef* def = grid.RpsColDef(ACol);
  if (def == nullptr) return;
  // A newly chosen column starts ascending; a click on the present sort column reverses it.
  if (ACol != grid.SCol()) {
    if (TUVORpsColDef* old = grid.RpsColDef(grid.SCol())) old->SetSortDirection(sdNone);
    grid.SetSortCol(ACol);
    def->SetSortDirection(sdUp);
  } else {
    def->SetSortDirection(def->SortDirection() == sdUp ? sdDown : sdUp);
  }
  // Must precede PosToRow, which depends on the direction: with eleven rows, one of them the
  // header, position 2 is row 3 ascending and row 8 descending.
  grid.SetSDir(def->SortDirection());
  Integer pos = 0;
  if (current && grid.Repository()->FindRecord(current, def->FLangTag, pos)) grid.SetRow(grid.PosToRow(pos));
}

void TRepositoryFrame::UVORepositorySelectCell(TObject*, Integer, Integer ARow, bool& CanSelect) {
  // Checks the cell being left, which is still the current one here; ARow is the row to be
  // entered.
  CanSelect = UVORepositoryGrid->ValidateCell(UVORepositoryGrid->Col(), UVORepositoryGrid->Row());
  if (CanSelect) UpdateStatusBar(ARow);
}

// An invalid cell takes the focus back, so it cannot be left by moving to another control.
void TRepositoryFrame::UVORepositoryExit(TObject*) {
  if (!UVORepositoryGrid->ValidateCell(UVORepositoryGrid->Col(), UVORepositoryGrid->Row()))
    UVORepositoryGrid->SetFocus();
}

void TRepositoryFrame::UVORepositoryGridEmpty(TObject*, bool Empty) {
  FindButton->SetEnabled(!Empty);
}

}  // namespace uvobase
