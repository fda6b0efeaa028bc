// The table options dialog: the HTML table's layout and its columns' edited
// on a private copy, previewed in a browser control from a temporary file of
// its own, and on OK given to the package's table and kept in the settings
// file.
#pragma once

#include <array>
#include <memory>

#include "platform/browser/webbrowser.h"
#include "platform/pantil/comctrls_pages.h"
#include "platform/pantil/comctrls_updown.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/extctrls_radiogroup.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_lists.h"
#include "todo/idetodotable.h"

namespace tasknotes {

class TTableOptionsDlg : public pantil::TForm {
 public:
  explicit TTableOptionsDlg(rtl::TComponent* AOwner);
  ~TTableOptionsDlg() override;

  // Shows the table's layout; on OK the table takes the edited one.
  void Edit();

  pantil::TPanel* BrowserPanel;
  browser::TWebBrowserEx* Browser;
  pantil::TPageControl* PageControl;
  pantil::TTabSheet* TableSheet;
  pantil::TTabSheet* ColumnsSheet;
  // The table tab.
  pantil::TEdit* edCaption;
  pantil::TEdit* edBorder;
  pantil::TEdit* edTableWidth;
  pantil::TEdit* edCellSpacing;
  pantil::TEdit* edCellPadding;
  pantil::TPanel* BackgroundColorPanel;
  pantil::TButton* btnBackgroundColor;
  pantil::TRadioGroup* rgTableAlign;
  // The columns tab.
  pantil::TListBox* ColList;
  pantil::TRadioGroup* rgAlign;
  pantil::TRadioGroup* rgVAlign;
  pantil::TEdit* edFontSize;
  pantil::TEdit* edFontFace;
  pantil::TCheckBox* cbBold;
  pantil::TCheckBox* cbItalic;
  pantil::TPanel* FontColorPanel;
  pantil::TButton* btnFontColor;
  pantil::TEdit* edTitle;
  pantil::TEdit* edHeight;
  pantil::TEdit* edWidth;
  pantil::TCheckBox* cbWrap;
  pantil::TCheckBox* cbVisible;
  pantil::TButton* btnPreview;
  pantil::TButton* btnOK;
  pantil::TButton* btnCancel;
  pantil::TButton* btnApply;
  pantil::TButton* btnHelp;

  THTMLTable& TempTable() { return *FTempTable; }
  // The preview's file, named on the first preview; removed when the dialog
  // closes.
  const String& FileName() const { return FFileName; }

 private:
  pantil::TEdit* NumberEdit(pantil::TWinControl* Parent, const String& Name, Integer Min, Integer Max);
  pantil::TRadioGroup* AlignGroup(pantil::TWinControl* Parent, const String& Caption,
                                  std::initializer_list<String> Items);
  void FormShow(rtl::TObject* Sender);
  void FormClose(rtl::TObject* Sender, pantil::TCloseAction& Action);
  void PageControlChange(rtl::TObject* Sender);
  void ColListClick(rtl::TObject* Sender);
  void btnApplyClick(rtl::TObject* Sender);
  void btnPreviewClick(rtl::TObject* Sender);
  void btnOKClick(rtl::TObject* Sender);
  void ControlChanged(rtl::TObject* Sender);
  // The "..." button beside a colour panel.
  pantil::TButton* ColorButton(pantil::TWinControl* Parent, const String& Name, pantil::TPanel* Panel);

  void ReadData();
  void SaveData();
  // The table tab from FTempTable.
  void ShowTable();
  // The shown column takes the controls' values.
  void StoreColumn();
  void ShowColumn(THTMLColumn* Column);
  // The controls' values into FTempTable; raises the conversion error for
  // a table value that is not a whole number.
  void Apply();
  // Writes FTempTable to the preview file and shows it.
  void Preview();

  std::unique_ptr<THTMLTable> FTempTable;
  std::array<std::unique_ptr<THTMLColumn>, 6> FListColumns;
  THTMLColumn* FColumn = nullptr;
  String FFileName;
  Integer FDefaultWidth = 0;
  // The controls are being made or filled: their changes are not the user's.
  bool filling_ = true;
};

// The dialog, made on first use and kept until the package unloads.
TTableOptionsDlg& TableOptionsDlg();
void FinalizeIDEToDoTableOpts();

}  // namespace tasknotes
