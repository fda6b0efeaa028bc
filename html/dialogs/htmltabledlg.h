// The table dialog: creates a table of Rows × Cols cells or edits one, with
// the table's attributes and settings that apply to every cell of a new table.
#pragma once

#include "html/dialogs/basehtmltagdlg.h"
#include "html/dialogs/webcolordlg.h"

namespace markpanels {

inline const String sNoTable = u"成员没有 <table>";

class THTMLTableDialog : public TBaseHTMLTagDialog {
 public:
  explicit THTMLTableDialog(TComponent* AOwner);

  void AddColor(const String& Name, Integer ImageIndex) override;
  void ElementCreated() override;
  String GetAttribute(TComponent* Component) override;
  String GetInnerHTML() override;
  void LoadAttributes() override;
  void SetElement(Element* Value) override;

  // Brings the table's rows (cells of every row) in step with Rows (Cols).
  void UpdateRows();
  void UpdateCells();
  // Writes the cell settings into every cell.
  void RefreshCells();
  void RowsEditChange(TObject* Sender);
  void ColsEditChange(TObject* Sender);
  void CellBgColorComboChange(TObject* Sender);
  void WidthComboSelect(TObject* Sender);
  // A colour chosen in the host's colour dialog, opened by Button: selects
  // (or types) it in the combo box that button serves.
  void WebColorDlg1Accept(TComponent* Button, const String& SelectedColor);
  // A "..." button: the web colour dialog, for the combo box of that button.
  void MoreColorsActionExecute(TObject* Sender);
  void BrowseImageActionAccept(const String& FileName) override;

  pantil::TEdit* RowsEdit;
  pantil::TUpDown* Rows;
  pantil::TEdit* ColsEdit;
  pantil::TUpDown* Cols;
  pantil::TEdit* _width;
  pantil::TUpDown* WidthUpDown;
  pantil::TComboBox* WidthCombo;
  pantil::TEdit* _height;
  pantil::TUpDown* HeightUpDown;
  pantil::TEdit* _border;
  pantil::TUpDown* BorderUpDown;
  pantil::TEdit* _cellspacing;
  pantil::TUpDown* CellSpacingUpDown;
  pantil::TEdit* _cellpadding;
  pantil::TUpDown* CellPaddingUpDown;
  pantil::TComboBox* _align;
  pantil::TComboBox* _bgcolor;
  pantil::TComboBox* _bordercolor;
  pantil::TComboBox* _bordercolorlight;
  pantil::TComboBox* _bordercolordark;
  pantil::TComboBox* _background;
  pantil::TButton* BgBrowseButton;
  pantil::TEdit* _summary;
  pantil::TEdit* _class;
  pantil::TEdit* _style;
  pantil::TGroupBox* CellAttrGroup;
  pantil::TComboBox* CellBgColorCombo;
  pantil::TComboBox* CellBorderColorCombo;
  pantil::TComboBox* CellAlignCombo;
  pantil::TCheckBox* CellWrapText;
  pantil::TButton* BgButton;
  pantil::TButton* BorderButton;
  pantil::TButton* HighlightButton;
  pantil::TButton* ShadowButton;
  pantil::TButton* CellBgBtn;
  pantil::TButton* CellBorderBtn;
  TWebColorDlg* WebColorDlg1;

 protected:
  void FormShow(TObject* Sender) override;

 private:
  pantil::TComboBox* AddColorCombo(pantil::TWinControl* Parent, const String& Name);
  bool Percent() const { return WidthCombo->ItemIndex() == 1; }
  void CreateRows(Element& Table);
  void CreateCells(Element& Row);
  void UpdateCell(Element& Cell);
};

// The dialog the HTML designer creates and frees; this unit never does.
extern THTMLTableDialog* HTMLTableDialog;

}  // namespace markpanels
