/*
 * Works from grid rows to fonts: a row gives an index of UVOLanguages, the index a locale, and the
 * locale a font in the temporary registry. The constructor builds that row map, which filling the
 * grid, the sample and the font dialog all rely on. ChooseFont changes the copy and then refreshes
 * grid and sample, while the dialog's Tag carries the language from ChooseFont to FontDialogShow.
 */
#include "translation/manager/uvogridfonteditor.h"

#include <algorithm>

#include "platform/pantil/forms.h"
#include "platform/pantil/messages.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {

using namespace pantil;

TUVOGridFontEditor::TUVOGridFontEditor(const TUVOGridFontControls& Controls)
    : FControls(Controls), FTempGridFonts(std::make_unique<TUVOGridFonts>()) {
  UVOGridFonts->CopyTo(*FTempGridFonts);
  for (Integer i = 0; i < UVOLanguages->Count(); ++i) {
    const String name = UVOLanguages->GetName(i);
    // Inserting before the first greater name keeps the map sorted at each step and puts an equal
    // name after those already there.
    const auto before = std::find_if(FRowToLangIndexMap.begin(), FRowToLangIndexMap.end(), [&](Integer Other) {
      return AnsiCompareStr(UVOLanguages->GetName(Other), name) > 0;
    });
    FRowToLangIndexMap.insert(before, i);
  }
  // A filler for the header row, put in after the sorting, so that grid row 1 is the first
  // language and lookups need no offset.
  FRowToLangIndexMap.insert(FRowToLangIndexMap.begin(), 0);
  FControls.GridFontsGrid->SetRowCount(UVOLanguages->Count() + 1);
}

TFont* TUVOGridFontEditor::RowFont(Integer Row) const {
  return FTempGridFonts->GetFont(UVOLanguages->GetLCID(RowToLangIndex(Row)));
}

void TUVOGridFontEditor::FillGrid() {
  TStringGrid& grid = *FControls.GridFontsGrid;
  grid.SetCells(0, 0, sUVOGridFontLabelLang);
  grid.SetCells(1, 0, sUVOGridFontLabelFont);
  grid.SetCells(2, 0, sUVOGridFontLabelSize);
  for (Integer row = 1; row < grid.RowCount(); ++row) {
    const TFont* font = RowFont(row);
    grid.SetCells(0, row, UVOLanguages->GetName(RowToLangIndex(row)));
    grid.SetCells(1, row, font->Name());
    grid.SetCells(2, row, IntToStr(font->Size()));
  }
}

void TUVOGridFontEditor::UpdateSample(Integer Row) {
  if (Row < 1 || Row >= FControls.GridFontsGrid->RowCount()) return;
  FControls.GridFontsSample->Font()->Assign(*RowFont(Row));
}

void TUVOGridFontEditor::ChooseFont() {
  TStringGrid& grid = *FControls.GridFontsGrid;
  TFontDialog& dialog = *FControls.FontDialog;
  const TGridRect selection = grid.Selection();
  dialog.SetFont(RowFont(grid.Row()));
  dialog.SetTag(selection.Top == selection.Bottom ? RowToLangIndex(grid.Row()) : -1);
  if (!dialog.Execute()) return;
  // A selection from row 0 to row 3 changes rows 1 to 3. Add gives the language an entry of its
  // own; RowFont may return the shared default font, and assigning to that would change other
  // languages too.
  for (Integer row = std::max(selection.Top, 1); row <= selection.Bottom; ++row)
    FTempGridFonts->Add(UVOLanguages->GetLCID(RowToLangIndex(row)))->Assign(*dialog.Font());
  FillGrid();
  UpdateSample(grid.Row());
}

void TUVOGridFontEditor::FontDialogShow() {
  TFontDialog& dialog = *FControls.FontDialog;
  if (dialog.Tag() == -1) return;
  const String caption = Format(sUVOGridFontDialogCaption, {UVOLanguages->GetName(static_cast<Integer>(dialog.Tag()))});
  SendMessage(dialog.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
}

void TUVOGridFontEditor::Apply() {
  // Listeners are called last, once the fonts are merged and written.
  UVOGridFonts->Merge(*FTempGridFonts);
  UVOGridFonts->SaveAll();
  UVOGridFonts->FontChanged();
}

}  // namespace uvobase
