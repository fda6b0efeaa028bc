// Editing the translation grid's fonts per language on a working copy, as
// the options dialog of the stand-alone manager and the host's font option
// page both do: a grid of the system languages sorted by name with their
// fonts, a sample and a font dialog. The copy reaches UVOGridFonts only
// through Apply, so a cancelled dialog changes nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/dialogs_font.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/grids.h"
#include "translation/manager/uvogridfonts.h"

namespace uvobase {

// The controls the editor works on; they belong to the caller's form.
struct TUVOGridFontControls {
  pantil::TStringGrid* GridFontsGrid = nullptr;
  pantil::TPanel* GridFontsSample = nullptr;
  pantil::TFontDialog* FontDialog = nullptr;
};

class TUVOGridFontEditor {
 public:
  // Takes a copy of UVOGridFonts and gives the grid a header row and one row
  // per system language, sorted by name (locale-aware, letter case
  // counting; equal names keep their order). Sizing the grid is the
  // caller's.
  explicit TUVOGridFontEditor(const TUVOGridFontControls& Controls);

  TUVOGridFonts& TempGridFonts() const { return *FTempGridFonts; }
  // The language of a grid row (from 1), as an index of UVOLanguages.
  Integer RowToLangIndex(Integer Row) const { return FRowToLangIndexMap.at(static_cast<std::size_t>(Row)); }
  // The copy's font for a row's language.
  pantil::TFont* RowFont(Integer Row) const;

  // Header, and per row the language's name, font name and size.
  void FillGrid();
  // The sample takes the font of a row's language; the header row or a row
  // outside the grid changes nothing.
  void UpdateSample(Integer Row);
  // The font dialog, started with the current row's font: on OK every
  // selected row's language takes its font. With one row selected the
  // dialog is told that row's language (its Tag), else -1.
  void ChooseFont();
  // While the dialog shows: its caption names the language of its Tag,
  // unless the Tag is -1.
  void FontDialogShow();
  // UVOGridFonts takes the copy's fonts, saves them and announces the change.
  void Apply();

 private:
  TUVOGridFontControls FControls;
  std::unique_ptr<TUVOGridFonts> FTempGridFonts;
  std::vector<Integer> FRowToLangIndexMap;
};

}  // namespace uvobase
