// The input dialog: creates a form input of a chosen type, or edits one; a
// caption typed for a new input is written right after it.
#pragma once

#include <memory>

#include "html/dialogs/basehtmltagdlg.h"
#include "html/dialogs/htmlselecturldlg.h"

namespace markpanels {

class THTMLInputDialog : public TBaseHTMLTagDialog {
 public:
  explicit THTMLInputDialog(TComponent* AOwner);

  String GetDefaultAttributes() override;
  void LoadAttributes() override;
  void SetHTMLTag(const String& Tag) override;

  // A new type: the element is made again with it, and the values shown are
  // written into the new element.
  void _typeSelect(TObject* Sender);
  // Shows the page of the chosen type's settings.
  void UpdatePageControl();
  void CaptionEditChange(TObject* Sender);
  void _alignChange(TObject* Sender);
  void SelectImageURLActionExecute(TObject* Sender);
  void SelectImageMapURLActionExecute(TObject* Sender);

  pantil::TButton* SelectImageURLButton;
  pantil::TButton* SelectImageMapURLButton;

  TSelectURLDialog* SelectImageURLDialog() const { return FSelectImageURLDlg; }
  TSelectURLDialog* SelectImageMapURLDialog() const { return FSelectImageMapURLDlg; }

  pantil::TComboBox* _type;
  pantil::TEdit* _name;
  pantil::TEdit* _value;
  pantil::TEdit* _tabindex;
  pantil::TUpDown* TabIndexUpDown;
  pantil::TEdit* _alt;
  pantil::TEdit* _class;
  pantil::TEdit* _style;
  pantil::TTabSheet* CheckInputTab;
  pantil::TTabSheet* ImageInputTab;
  pantil::TTabSheet* BlankTab;
  pantil::TEdit* _maxlength;
  pantil::TUpDown* MaxLengthUpDown;
  pantil::TCheckBox* _readonly;
  pantil::TCheckBox* _checked;
  pantil::TEdit* CaptionEdit;
  pantil::TEdit* _src;
  pantil::TEdit* _usemap;
  pantil::TCheckBox* _ismap;
  pantil::TComboBox* _align;

 protected:
  void FormShow(TObject* Sender) override;

 private:
  std::unique_ptr<MarkupPointer> FStartPos;
  std::unique_ptr<MarkupPointer> FEndPos;
  bool FUndoCaption = false;
  TSelectURLDialog* FSelectImageURLDlg;
  TSelectURLDialog* FSelectImageMapURLDlg;
};

// The dialog the HTML designer creates and frees; this unit never does.
extern THTMLInputDialog* HTMLInputDialog;

}  // namespace markpanels
