// The grid-fonts page of the host's environment-options dialog: a font per
// system language, edited on a working copy (the manager's grid-font
// editor) that reaches UVOGridFonts only when the dialog closes with OK.
#pragma once

#include <memory>

#include "platform/pantil/dialogs_font.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/grids.h"
#include "platform/pantil/stdctrls.h"
#include "translation/ide/uvooptionpagebase.h"
#include "translation/manager/uvogridfonteditor.h"

namespace uvohost {

class TUVOFontOptionPage : public TUVOOptionPage {
 public:
  explicit TUVOFontOptionPage(TComponent* AOwner);
  ~TUVOFontOptionPage() override;

  pantil::TGroupBox* GridFontsGroup;
  pantil::TStringGrid* GridFontsGrid;
  pantil::TPanel* GridFontsSample;
  pantil::TButton* FontButton;
  pantil::TFontDialog* FontDialog1;

  // The working copy and the language of a grid row (from 1), as an index of
  // UVOLanguages; from PropertySheetCreate to PropertySheetDestroy.
  uvobase::TUVOGridFonts& TempGridFonts() const { return FEditor->TempGridFonts(); }
  Integer RowToLangIndex(Integer Row) const { return FEditor->RowToLangIndex(Row); }

  // Sizes the grid to whole rows and its columns to its width, lists the
  // languages sorted by name and takes the working copy.
  void PropertySheetCreate(TObject* Sender) override;
  // The OK command runs UpdateOption.
  void PropertySheetBroadcast(TObject* Sender, pantil::TMessage& Msg) override;
  // Frees the working copy.
  void PropertySheetDestroy(TObject* Sender) override;
  // UVOGridFonts takes the working fonts, saves them and announces the change.
  void UpdateOption();

  void GridFontsGridSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  // Only from the button.
  void FontButtonClick(TObject* Sender);
  void FontDialog1Show(TObject* Sender);

 private:
  std::unique_ptr<uvobase::TUVOGridFontEditor> FEditor;
};

namespace uvooptionfontpage {
// Start-up registers the page class with the host; shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptionfontpage

}  // namespace uvohost
