// The language font pop-up: lists the default font and the font of every
// language that has one, so that a user can pick one for a search pattern.
#pragma once

#include <memory>

#include "platform/pantil/comctrls.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "translation/manager/uvocommon.h"

namespace uvobase {

inline const String sSelectFontCaption = u"选择一种字体";
inline const String sSelectFontDefault = u"<默认>";
inline const String sSelectFontSample = u"AaBbYyZz";

class TfrmSelectFontDlg : public pantil::TForm {
 public:
  // The list's data of the default row.
  static constexpr Integer DefaultRowData = 0x7FFFFFFF;

  explicit TfrmSelectFontDlg(TComponent* AOwner);
  // Clears frmSelectFontDlg.
  ~TfrmSelectFontDlg() override;

  pantil::TListView* LangFontListView;
  pantil::TPanel* pnlSample;
  pantil::TPanel* pnlBottom;
  pantil::TButton* OtherButton;
  pantil::TButton* btnOK;
  pantil::TButton* btnCancel;
  pantil::TButton* btnHelp;

  // Places the dialog just below a button whose top-left screen corner is
  // Pt and whose size is W x H, kept within the work area, fills the list
  // and shows it modally. Font is the text box's current font.
  void ShowUp(pantil::TPoint Pt, Integer W, Integer H, pantil::TFont* Font);
  // The font chosen last.
  pantil::TFont* Font() const { return FFont.get(); }
  TSelectFontEvent FOnSelectFont;

  void FormShow(TObject* Sender);
  void LangFontListViewSelectItem(TObject* Sender, pantil::TListItem* Item, bool Selected);
  // OK, a double click or Enter in the list.
  void Choose(TObject* Sender);
  void btnHelpClick(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, pantil::TShiftState Shift);

 protected:
  // A change of the desktop work area closes the dialog.
  void WndProc(pantil::TMessage& Message) override;

 private:
  void FillList();
  // The font of a list item: its entry's, or the default font.
  pantil::TFont* ItemFont(const pantil::TListItem& Item) const;
  Cardinal ItemLCID(const pantil::TListItem& Item) const;

  std::unique_ptr<pantil::TFont> FFont;
  bool FInListView = false;
  pantil::TRect FWorkRect;
};

extern TfrmSelectFontDlg* frmSelectFontDlg;

}  // namespace uvobase
