// The pick-a-translation dialog and its process-wide instance.
#include "translation/manager/uvogettranslationdlg.h"

#include <memory>
#include <utility>

#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvorepositoryservice.h"

namespace uvobase {

using pantil::alBottom;
using pantil::alClient;
using pantil::bvNone;
using pantil::csDropDownList;

namespace {

// The single instance, created at the first showing, reused afterwards and freed by Finalize. It
// is created without an owner, so this pointer alone deletes it.
std::unique_ptr<TfrmGetTransaltionDlg> frmGetTranslationDlg;

}  // namespace

TfrmGetTransaltionDlg::TfrmGetTransaltionDlg(TComponent* AOwner) : TUVOTransactionDlg(AOwner) {
  SetName(u"frmGetTransaltionDlg");
  SetCaption(sGetTranslationDlgCaption);
  SetBorderStyle(pantil::bsDialog);
  SetPosition(pantil::poScreenCenter);
  SetClientWidth(347);
  SetClientHeight(273);

  pnlEdit = new TPanel(this);
  pnlEdit->SetName(u"pnlEdit");
  pnlEdit->SetParent(this);
  pnlEdit->SetCaption(String());
  pnlEdit->SetBevelOuter(bvNone);
  pnlEdit->SetAlign(alClient);

  lblPrompt = new TLabel(this);
  lblPrompt->SetName(u"lblPrompt");
  lblPrompt->SetParent(pnlEdit);
  lblPrompt->SetWordWrap(true);
  lblPrompt->SetBounds(8, 8, 331, 26);
  lblPrompt->SetCaption(sGetTranslationDlgPrompt);

  // Places a label at Top and answers the top of the control below it, 16 further down. The next
  // label starts 32 below that control's top, so labels stand at 40, 88 and 136 and their controls
  // at 56, 104 and 152.
  auto textBox = [&](const char16_t* LabelName, TLabel*& Label, Integer Top) {
    Label = new TLabel(this);
    Label->SetName(LabelName);
    Label->SetParent(pnlEdit);
    Label->SetBounds(8, Top, 331, 13);
    return Top + 16;
  };
  const Integer origTop = textBox(u"lblOrig", lblOrig, 40);
  edtOrig = new TEdit(this);
  edtOrig->SetName(u"edtOrig");
  edtOrig->SetParent(pnlEdit);
  // Passing the control's own height back keeps the height it was created with.
  edtOrig->SetBounds(8, origTop, 331, edtOrig->Height());
  edtOrig->SetReadOnly(true);
  edtOrig->SetColor(pantil::clBtnFace);

  const Integer xlatTop = textBox(u"lblXlat", lblXlat, origTop + 32);
  cboxXlat = new TComboBox(this);
  cboxXlat->SetName(u"cboxXlat");
  cboxXlat->SetParent(pnlEdit);
  // In this style the user can only pick from the list, so the text is empty exactly when nothing
  // is selected, which ActionOKUpdate relies on.
  cboxXlat->SetStyle(csDropDownList);
  cboxXlat->SetBounds(8, xlatTop, 331, cboxXlat->Height());
  cboxXlat->SetTabStop(true);
  cboxXlat->OnChange = TNotifyEvent(this, &TfrmGetTransaltionDlg::cboxXlatChange);

  const Integer commentTop = textBox(u"Label1", Label1, xlatTop + 32);
  Label1->SetCaption(sGetTranslationDlgComment);
  edtComment = new TEdit(this);
  edtComment->SetName(u"edtComment");
  edtComment->SetParent(pnlEdit);
  edtComment->SetBounds(8, commentTop, 331, edtComment->Height());
  edtComment->SetTabStop(true);

  pnlControl = new TPanel(this);
  pnlControl->SetName(u"pnlControl");
  pnlControl->SetParent(this);
  pnlControl->SetCaption(String());
  pnlControl->SetBevelOuter(bvNone);
  pnlControl->SetHeight(41);
  pnlControl->SetAlign(alBottom);
  CreateTransactionControls(pnlControl, 98, 8);
  ActionOK->OnUpdate = TNotifyEvent(this, &TfrmGetTransaltionDlg::ActionOKUpdate);
  // Runs the update handler at once, so OK starts disabled while the list is still empty.
  ActionOK->Update();

  if (UVOGridFonts) {
    // The event reports later changes only; this direct call applies the fonts in force now.
    DoFontChanged(this);
    UVOGridFonts->AddFontChangeEvent(TNotifyEvent(this, &TfrmGetTransaltionDlg::DoFontChanged));
  }
}

TfrmGetTransaltionDlg::~TfrmGetTransaltionDlg() {
  // Without this the font service would go on calling a destroyed dialog. The service may already
  // be gone at shutdown, hence the test.
  if (UVOGridFonts) UVOGridFonts->RemoveFontChangeEvent(TNotifyEvent(this, &TfrmGetTransaltionDlg::DoFontChanged));
}

// The locale is kept as well as applied, because DoFontChanged needs it to choose the font again.
void TfrmGetTransaltionDlg::SetOrigLCID(LCID Value) {
  FOrigLCID = Value;
  lblOrig->SetCaption(LangLabel(Value));
  UseGridFont(*edtOrig, Value);
}

void TfrmGetTransaltionDlg::SetXlatLCID(LCID Value) {
  FXlatLCID = Value;
  lblXlat->SetCaption(LangLabel(Value));
  UseGridFont(*cboxXlat, Value);
}

void TfrmGetTransaltionDlg::SetCommentEnabled(bool Value) {
  Label1->SetEnabled(Value);
  edtComment->SetEnabled(Value);
  edtComment->SetColor(Value ? pantil::clWindow : pantil::clBtnFace);
}

// Replaces the choices of the previous showing and selects the first, or nothing (-1) when the
// list is empty. List must not be null.
void TfrmGetTransaltionDlg::AssignStrings(const ComPtr<IUVOWideStrings>& List) {
  cboxXlat->Items().Clear();
  for (Integer i = 0; i < List->GetCount(); ++i) cboxXlat->Items().Add(List->Get(i));
  cboxXlat->SetItemIndex(cboxXlat->Items().Count() > 0 ? 0 : -1);
  // Selecting an item in code does not fire OnChange, so the state of OK is refreshed here.
  ActionOK->Update();
}

void TfrmGetTransaltionDlg::DoFontChanged(TObject*) {
  if (UVOGridCommentFont) edtComment->SetFont(*UVOGridCommentFont);
  UseGridFont(*edtOrig, FOrigLCID);
  UseGridFont(*cboxXlat, FXlatLCID);
}

void TfrmGetTransaltionDlg::DoShow() {
  // The instance is reused, so the answer of the last showing has to be wiped before this one
  // starts.
  FTransResult = trNone;
  TUVOTransactionDlg::DoShow();
}

void TfrmGetTransaltionDlg::Activate() {
  TUVOTransactionDlg::Activate();
  // A control that cannot take the focus must not be made active, as the form would raise an
  // exception.
  if (cboxXlat->CanFocus()) SetActiveControl(cboxXlat);
}

void TfrmGetTransaltionDlg::ActionOKExecute(TObject* Sender) {
  // The answer is recorded before the base class handles the click.
  FTransResult = trOK;
  TUVOTransactionDlg::ActionOKExecute(Sender);
}

void TfrmGetTransaltionDlg::ActionOKUpdate(TObject*) {
  ActionOK->SetEnabled(!cboxXlat->Text().empty());
}

void TfrmGetTransaltionDlg::cboxXlatChange(TObject*) {
  ActionOK->Update();
}

// Input and output both travel through the repository services: the fields are copied into the
// dialog, it runs modally, and the texts are copied back. Without the services nothing is shown
// and the answer is trNone.
TTransactionResult ShowGetTranslationDlg() {
  if (!UVORepositoryServices) return trNone;
  TUVORepositoryServices& services = *UVORepositoryServices;
  if (!frmGetTranslationDlg) frmGetTranslationDlg.reset(pantil::CreateForm<TfrmGetTransaltionDlg>(nullptr));
  TfrmGetTransaltionDlg& dlg = *frmGetTranslationDlg;
  // The dialog keeps its state between showings, so every field is set anew each time.
  dlg.SetOrigLCID(services.FOrigLCID);
  dlg.SetXlatLCID(services.FXlatLCID);
  dlg.SetOrigStr(services.FOrigStr);
  dlg.ActionSkip->SetEnabled(services.FSkipEnabled);
  dlg.SetComment(services.FComment);
  dlg.SetCommentEnabled(services.FCommentEnabled);
  dlg.AssignStrings(services.FTargetStrings);
  dlg.ShowModal();
  // The text goes back whichever way the dialog was closed; only the returned result tells the
  // answers apart.
  services.FXlatStr = dlg.GetTranslation();
  // With the comment disabled, the services keep the comment they had.
  if (dlg.GetCommentEnabled()) services.FComment = dlg.GetComment();
  return dlg.TransResult();
}

namespace uvogettranslationdlg {

namespace {
// The hook start-up found, which shutdown puts back.
TGetTranslationDlgFunc FoundGetTranslationDlgFunc = nullptr;
}  // namespace

void Initialize() {
  // Installs this dialog as the hook and remembers the former one in a single step. A second call
  // without Finalize would remember this dialog itself and lose the original.
  FoundGetTranslationDlgFunc = std::exchange(GetTranslationDlgFunc, &ShowGetTranslationDlg);
}

void Finalize() {
  // The hook is put back before the dialog is freed, so that no later call through it creates a
  // new instance.
  GetTranslationDlgFunc = std::exchange(FoundGetTranslationDlgFunc, nullptr);
  frmGetTranslationDlg.reset();
}

}  // namespace uvogettranslationdlg

}  // namespace uvobase
