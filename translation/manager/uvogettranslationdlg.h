// The pick-a-translation dialog: the repository services show it in the
// middle of a batch when the repository holds several translations of a
// source text, and the user takes one (editing its comment when offered),
// skips the text or cancels the batch. One instance serves the process,
// created on first use.
#pragma once

#include "platform/pantil/extctrls.h"
#include "translation/manager/uvotransactiondlg.h"
#include "translation/model/uvouihooks.h"
#include "translation/model/uvoutils_lists.h"

namespace uvobase {

using pantil::TComboBox;
using pantil::TEdit;
using pantil::TLabel;
using pantil::TPanel;

inline const String sGetTranslationDlgCaption = u"获取翻译";
inline const String sGetTranslationDlgPrompt = u"对于此项存在多种翻译。选择一个，然后单击确定。";
inline const String sGetTranslationDlgComment = u"注释:";

class TfrmGetTransaltionDlg : public TUVOTransactionDlg {
 public:
  explicit TfrmGetTransaltionDlg(TComponent* AOwner);
  ~TfrmGetTransaltionDlg() override;

  TPanel* pnlEdit = nullptr;
  TLabel* lblPrompt = nullptr;
  TLabel* lblOrig = nullptr;
  // The source text.
  TEdit* edtOrig = nullptr;
  TLabel* lblXlat = nullptr;
  // The repository's translations.
  TComboBox* cboxXlat = nullptr;
  TLabel* Label1 = nullptr;
  TEdit* edtComment = nullptr;
  TPanel* pnlControl = nullptr;

  // A locale sets its language's name into the label and its grid font
  // into the text box.
  void SetOrigLCID(LCID Value);
  void SetXlatLCID(LCID Value);
  void SetOrigStr(const String& Value) { edtOrig->SetText(Value); }
  String GetOrigStr() const { return edtOrig->Text(); }
  void SetComment(const String& Value) { edtComment->SetText(Value); }
  String GetComment() const { return edtComment->Text(); }
  void SetCommentEnabled(bool Value);
  bool GetCommentEnabled() const { return edtComment->Enabled(); }
  // The translation chosen.
  String GetTranslation() const { return cboxXlat->Text(); }
  // The list's strings become the choices, the first one chosen.
  void AssignStrings(const ComPtr<IUVOWideStrings>& List);
  // The text boxes take the grid fonts of their languages.
  void DoFontChanged(TObject* Sender);

 protected:
  // Every show answers afresh.
  void DoShow() override;
  void Activate() override;
  void ActionOKExecute(TObject* Sender) override;

 private:
  void ActionOKUpdate(TObject* Sender);
  void cboxXlatChange(TObject* Sender);

  LCID FOrigLCID = 0;
  LCID FXlatLCID = 0;
};

// Shows the dialog for the repository services' current call: its source
// text, locales, comment and translations; the choice goes back into
// FXlatStr (and the edited comment into FComment when offered). trOK for
// take, trSkip, trCancel; trNone without the services.
TTransactionResult ShowGetTranslationDlg();

namespace uvogettranslationdlg {
// Start-up makes the dialog the repository services' pick-a-translation
// dialog; shutdown takes it back and frees it.
void Initialize();
void Finalize();
}  // namespace uvogettranslationdlg

}  // namespace uvobase
