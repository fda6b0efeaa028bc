// The options dialog of the stand-alone translation manager: preferences,
// the repository, colour schemes and grid fonts, and the pages translator
// packages register. General options are bound to the option sets of
// UVOINTOptionProps; colours and fonts are edited on private copies. All of
// it is applied, or the option sets reloaded, when the dialog is freed.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/core/propctrls.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/dialogs_font.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/grids.h"
#include "platform/pantil/stdctrls.h"
#include "translation/manager/uvocoloreditor.h"
#include "translation/manager/uvogridfonteditor.h"
#include "translation/manager/uvooptioncontrols.h"

namespace uvobase {

using namespace rtl;

inline const String sUVOExtOptionPageCaption = u"翻译工具选项";
inline const String sUVOExtOptionPageHelp = u"帮助(&H)";
inline const String sUVOExtOptionPageEnvironment = u"参数选择";
inline const String sUVOExtOptionPageRepository = u"资源库";
inline const String sUVOExtOptionPageColor = u"颜色";
inline const String sUVOExtOptionPageFont = u"字体";
inline const String sUVOExtOptionPageProgram = u" 程序 ";
inline const String sUVOExtOptionPageResDLLWizard = u" 资源 DLL 向导 ";
inline const String sUVOExtOptionPageExternalTM = u" 外部翻译管理器 ";
inline const String sUVOExtOptionPageTM = u" 翻译管理器 ";
inline const String sUVOExtOptionPageRepositoryTitle = u"资源库文件";
inline const String sUVOExtOptionPageOpen = u"打开";
inline const String sUVOExtOptionPageExeFilter = u"Exe文件(*.exe)|*.exe|所有文件(*.*)|*.*";

// A translator package's option form: its first page control's tab sheets
// join the dialog. Registered as a factory of such forms.
using TOptionPageClass = pantil::TForm* (*)(TComponent* AOwner);

// Appends PageClass to the registry (registration order is page order).
void RegisterOptionPage(TOptionPageClass PageClass);
// Removes the first registration of PageClass; an unknown class changes
// nothing.
void UnregisterOptionPage(TOptionPageClass PageClass);

class TfrmUVOExtOptionPage : public pantil::TForm, public TUVOGeneralOptionControls {
 public:
  explicit TfrmUVOExtOptionPage(TComponent* AOwner);
  // The dialog's closing: the packages' forms take the modal result; after
  // OK the repository file, the options, the translated status, the colours
  // and the fonts are applied, each whatever became of the others (a
  // failure is shown and the next one goes on); otherwise the option sets
  // are reloaded. Nothing escapes.
  ~TfrmUVOExtOptionPage() override;

  pantil::TButton* OKButton;
  pantil::TButton* CancelButton;
  pantil::TButton* HelpButton;
  pantil::TPageControl* PageControl1;
  pantil::TTabSheet* EnvironmentPage;
  pantil::TTabSheet* RepositoryPage;
  pantil::TTabSheet* ColorPage;
  pantil::TTabSheet* FontPage;
  pantil::TGroupBox* RepositoryGroup;
  hostkit::TPropHistoryComboBox* RepositoryFilenameComboBox;
  pantil::TButton* RepositoryBrowse;
  hostkit::TPropRadioGroup* DuplicateActionGroup;
  hostkit::TPropRadioGroup* MultipleFindActionGroup;
  pantil::TComboBox* ColorSchemeComboBox;
  pantil::TListBox* ElementList;
  pantil::TPanel* ColorGrid;
  pantil::TGroupBox* SampleGroupBox;
  pantil::TPaintBox* SamplePaintBox;
  pantil::TBevel* SampleBevel;
  pantil::TCheckBox* cbUseColors;
  pantil::TButton* ColorSaveButton;
  pantil::TButton* ColorRemoveButton;
  pantil::TGroupBox* GridFontsGroup;
  pantil::TStringGrid* GridFontsGrid;
  pantil::TPanel* GridFontsSample;
  pantil::TButton* FontButton;
  pantil::TOpenDialog* OpenDialog;
  pantil::TFontDialog* FontDialog;
  pantil::TOpenDialog* OpenDialog1;
  pantil::TActionList* ColorActionList;
  pantil::TAction* ColorSaveAction;
  pantil::TAction* ColorRemoveAction;

  // The copies the colour and font pages edit.
  TUVOColorSchemes& TempColorSchemes() const { return FColorEditor->TempColorSchemes(); }
  TUVOGridFonts& TempGridFonts() const { return FFontEditor->TempGridFonts(); }
  // The index of the scheme ElementList shows; -1 when none.
  Integer CurrentlySelectedColor() const { return FColorEditor->CurrentlySelectedColor(); }
  // The language of a font grid row (from 1), as an index of UVOLanguages.
  Integer RowToLangIndex(Integer Row) const { return FFontEditor->RowToLangIndex(Row); }

  // The scheme change of the combo box.
  void ColorSchemeComboBoxChange(TObject* Sender);
  // A click on a palette panel.
  void ColorPanelClick(TObject* Sender);
  // Each element line: a swatch of its colour, then its name.
  void ElementListDrawItem(pantil::TWinControl* Control, Integer Index, const pantil::TRect& Rect,
                           pantil::TOwnerDrawState State);
  void ElementListClick(TObject* Sender);
  // The sample of the colours now in ElementList.
  void SamplePaintBoxPaint(TObject* Sender);
  // Switching to the colour page focuses the element list; entering the
  // page control while it shows the colour page focuses the scheme box.
  void PageControl1Change(TObject* Sender);
  void PageControl1Enter(TObject* Sender);
  void ColorSaveActionExecute(TObject* Sender);
  void ColorRemoveActionExecute(TObject* Sender);
  void ColorRemoveActionUpdate(TObject* Sender);
  void GridFontsGridSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void FontButtonClick(TObject* Sender);
  void RepositoryBrowseClick(TObject* Sender);
  void btnEditorClick(TObject* Sender);
  void HelpButtonClick(TObject* Sender);

 private:
  void BuildEnvironmentPage();
  void BuildRepositoryPage();
  void BuildColorPage();
  void BuildFontPage();
  void BuildButtonsAndDialogs();
  // Sizes the font grid to whole rows and its columns to its width.
  void InitFontGrid();
  void TakeInOptionPages();
  void FontDialogShow(TObject* Sender);

  // The closing step after OK.
  void ApplyRepositoryFile();

  std::unique_ptr<TUVOGridFontEditor> FFontEditor;
  std::unique_ptr<TUVOColorSchemeEditor> FColorEditor;
};

namespace uvoextoptionpage {
// Start-up creates the option page registry; shutdown frees it.
void Initialize();
void Finalize();
}  // namespace uvoextoptionpage

}  // namespace uvobase
