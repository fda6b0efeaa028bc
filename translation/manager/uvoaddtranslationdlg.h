// The add-or-replace dialog: the repository services show it in the middle
// of a batch when a new pair meets translations of its source text already
// stored, and the user adds the pair, replaces one of the stored
// translations by it, skips it or cancels the batch. One instance serves the
// process, created on first use.
#pragma once

#include <cstdint>

#include "platform/pantil/comctrls.h"
#include "translation/manager/uvotransactiondlg.h"
#include "translation/model/uvouihooks.h"
#include "translation/model/uvoutils_lists.h"

namespace uvobase {

using pantil::TComboBox;
using pantil::TEdit;
using pantil::TLabel;
using pantil::TPageControl;
using pantil::TRadioButton;
using pantil::TTabSheet;

inline const String sAddTranslationDlgCaption = u"添加翻译";
inline const String sAddTranslationDlgPrompt = u"翻译已存在此项:";
inline const String sAddTranslationDlgSelect = u"选择一项激活:";
inline const String sAddTranslationDlgAdd = u"添加(&A)";
inline const String sAddTranslationDlgReplace = u"替换(&R)";
inline const String sAddTranslationDlgSelectStr = u"替换资源库中的字符串(&P):";
inline const String sAddTranslationDlgWithXlat = u"与 %s:";
inline const String sAddSelectionCaption = u"添加";
inline const String sReplaceSelectionCaption = u"替换";

enum TSelectedAction : std::uint8_t { saAdd, saReplace };

class TfrmAddTranslationDlg : public TUVOTransactionDlg {
 public:
  explicit TfrmAddTranslationDlg(TComponent* AOwner);

  TLabel* lblPrompt = nullptr;
  TLabel* lblOrig = nullptr;
  // The source text.
  TEdit* edtOrig = nullptr;
  TLabel* lblSelect = nullptr;
  TRadioButton* rbAdd = nullptr;
  TRadioButton* rbReplace = nullptr;
  // One page per choice; the tabs are hidden, the choice switches them.
  TPageControl* pgctrlSelectedAction = nullptr;
  TTabSheet* tabAddSelection = nullptr;
  TLabel* lblAddXlat = nullptr;
  // The new translation.
  TEdit* edtAddXlat = nullptr;
  TTabSheet* tabReplaceSelection = nullptr;
  TLabel* lblSelectStr = nullptr;
  // The stored translations.
  TComboBox* cboxRepXlats = nullptr;
  TLabel* lblWithXlat = nullptr;
  // The new translation again.
  TEdit* edtReplaceXlat = nullptr;
  TAction* AddSelection = nullptr;
  TAction* ReplaceSelection = nullptr;

  // A locale sets its language's name into the labels and its grid font
  // into the text boxes of its language.
  void SetOrigLCID(LCID Value);
  LCID GetOrigLCID() const { return FOrigLCID; }
  void SetXlatLCID(LCID Value);
  LCID GetXlatLCID() const { return FXlatLCID; }
  void SetOrigStr(const String& Value) { edtOrig->SetText(Value); }
  String GetOrigStr() const { return edtOrig->Text(); }
  // Into both text boxes of the new translation.
  void SetXlatStr(const String& Value);
  String GetXlatStr() const { return edtAddXlat->Text(); }
  // Chooses the stored translation equal to Value, else the first one.
  void SetStringToReplace(const String& Value);
  String GetStringToReplace() const { return cboxRepXlats->Text(); }
  // The list's strings become the stored translations, the first one chosen.
  void AssignStrings(const ComPtr<IUVOWideStrings>& List);
  // Makes Action the answer of the run and shows its page.
  void ProcessSelectedAction(TObject* Sender, TSelectedAction Action);

 protected:
  // Every show starts with the add choice.
  void DoShow() override;
  void Activate() override;

 private:
  void AddSelectionExecute(TObject* Sender);
  void ReplaceSelectionExecute(TObject* Sender);

  LCID FOrigLCID = 0;
  LCID FXlatLCID = 0;
};

// Shows the dialog for a pair and answers trAdd, trReplace (StringToReplace
// then holds the stored translation chosen), trSkip or trCancel. Buttons
// missing from Buttons are disabled.
TTransactionResult ShowAddTranslationDlg(const String& OrigStr, LCID OrigLCID,
                                         const ComPtr<IUVOWideStrings>& Translations, const String& XlatStr,
                                         String& StringToReplace, LCID XlatLCID, TAddDlgButtons Buttons);

namespace uvoaddtranslationdlg {
// Start-up makes the dialog the repository services' add-or-replace
// dialog; shutdown takes it back and frees it.
void Initialize();
void Finalize();
}  // namespace uvoaddtranslationdlg

}  // namespace uvobase
