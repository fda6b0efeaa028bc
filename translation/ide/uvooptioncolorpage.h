// The grid-colours page of the host's environment-options dialog. It edits
// a working copy of the colour schemes (the manager's colour editor), which
// replaces UVOColorSchemes only when the dialog closes with OK.
#pragma once

#include <memory>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/stdctrls.h"
#include "translation/ide/uvooptionpagebase.h"
#include "translation/manager/uvocoloreditor.h"

namespace uvohost {

class TUVOColorOptionPage : public TUVOOptionPage {
 public:
  explicit TUVOColorOptionPage(TComponent* AOwner);
  ~TUVOColorOptionPage() override;

  pantil::TComboBox* ColorSchemeComboBox;
  pantil::TListBox* ElementList;
  pantil::TPanel* ColorGrid;
  pantil::TGroupBox* SampleGroupBox;
  pantil::TPaintBox* SamplePaintBox;
  pantil::TBevel* SampleBevel;
  pantil::TCheckBox* cbUseColors;
  pantil::TActionList* ColorActionList;
  pantil::TAction* ColorSaveAction;
  pantil::TAction* ColorRemoveAction;
  pantil::TButton* ColorSaveButton;
  pantil::TButton* ColorRemoveButton;

  // The working copy, and the index of the scheme ElementList shows (-1:
  // none); both exist from PropertySheetCreate on.
  uvobase::TUVOColorSchemes& TempColorSchemes() const { return FEditor->TempColorSchemes(); }
  Integer CurrentlySelectedColor() const { return FEditor->CurrentlySelectedColor(); }

  // Takes the working copy and shows the selected scheme.
  void PropertySheetCreate(TObject* Sender) override;
  // The OK command runs UpdateOption.
  void PropertySheetBroadcast(TObject* Sender, pantil::TMessage& Msg) override;
  // Selects the first element when none is.
  void PropertySheetShow(TObject* Sender) override;
  // UVOColorSchemes takes the working copy, the shown scheme and the
  // use-colours switch, and is saved.
  void UpdateOption();

  void ColorSchemeComboBoxChange(TObject* Sender);
  void PanelClick(TObject* Sender);
  void ElementListDrawItem(pantil::TWinControl* Control, Integer Index, const pantil::TRect& Rect,
                           pantil::TOwnerDrawState State);
  void ElementListClick(TObject* Sender);
  void SamplePaintBoxPaint(TObject* Sender);
  void ColorSaveActionExecute(TObject* Sender);
  void ColorRemoveActionExecute(TObject* Sender);
  void ColorRemoveActionUpdate(TObject* Sender);

 private:
  std::unique_ptr<uvobase::TUVOColorSchemeEditor> FEditor;
};

namespace uvooptioncolorpage {
// Start-up registers the page class with the host; shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptioncolorpage

}  // namespace uvohost
