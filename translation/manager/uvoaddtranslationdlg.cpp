// The add-or-replace dialog and its process-wide instance.
#include "translation/manager/uvoaddtranslationdlg.h"

#include <memory>
#include <utility>

#include "platform/rtl/format.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {

namespace {

// Sole owner of the shared dialog. It stays empty until the first ShowAddTranslationDlg, and
// Finalize empties it again.
std::unique_ptr<TfrmAddTranslationDlg> frmAddTranslationDlg;

// The client width of 346 is kWidth plus a margin on either side: 8 + 330 + 8.
constexpr Integer kMargin = 8;
constexpr Integer kWidth = 330;

}  // namespace

// Builds the form in code instead of loading it from a resource. Every control gets the form as
// owner, so the raw pointers kept in the fields need no delete.
TfrmAddTranslationDlg::TfrmAddTranslationDlg(TComponent* AOwner) : TUVOTransactionDlg(AOwner) {
  SetName(u"frmAddTranslationDlg");
  SetCaption(sAddTranslationDlgCaption);
  SetBorderStyle(pantil::bsDialog);
  SetPosition(pantil::poScreenCenter);
  SetClientWidth(346);
  SetClientHeight(352);

  auto label = [&](const char16_t* Name, TWinControl* Parent, Integer Top, const String& Caption) {
    auto* l = new TLabel(this);
    l->SetName(Name);
    l->SetParent(Parent);
    l->SetBounds(kMargin, Top, kWidth, 13);
    l->SetCaption(Caption);
    return l;
  };
  auto edit = [&](const char16_t* Name, TWinControl* Parent, Integer Top) {
    auto* e = new TEdit(this);
    e->SetName(Name);
    e->SetParent(Parent);
    e->SetBounds(kMargin, Top, kWidth - 2 * kMargin, e->Height());
    // Read-only but still a tab stop, so the keyboard can reach a long text and scroll through it.
    e->SetReadOnly(true);
    e->SetTabStop(true);
    return e;
  };
  auto radio = [&](const char16_t* Name, Integer Left, const String& Caption) {
    auto* r = new TRadioButton(this);
    r->SetName(Name);
    r->SetParent(this);
    r->SetBounds(Left, 98, 120, 17);
    r->SetCaption(Caption);
    r->SetTabStop(true);
    return r;
  };
  // The lambda reads pgctrlSelectedAction when it is called, not when it is defined. It may
  // therefore stand above the creation of the page control, but must not be called before it.
  auto page = [&](const char16_t* Name) {
    auto* p = new TTabSheet(this);
    p->SetName(Name);
    p->SetPageControl(pgctrlSelectedAction);
    p->SetTabVisible(false);
    return p;
  };

  lblPrompt = label(u"lblPrompt", this, kMargin, sAddTranslationDlgPrompt);
  lblOrig = label(u"lblOrig", this, 28, String());
  edtOrig = edit(u"edtOrig", this, 44);
  lblSelect = label(u"lblSelect", this, 78, sAddTranslationDlgSelect);
  rbAdd = radio(u"rbAdd", kMargin, sAddTranslationDlgAdd);
  rbReplace = radio(u"rbReplace", 140, sAddTranslationDlgReplace);

  pgctrlSelectedAction = new TPageControl(this);
  pgctrlSelectedAction->SetName(u"pgctrlSelectedAction");
  pgctrlSelectedAction->SetParent(this);
  pgctrlSelectedAction->SetBounds(kMargin, 122, kWidth, 180);
  tabAddSelection = page(u"tabAddSelection");
  lblAddXlat = label(u"lblAddXlat", tabAddSelection, kMargin, String());
  edtAddXlat = edit(u"edtAddXlat", tabAddSelection, 24);
  tabReplaceSelection = page(u"tabReplaceSelection");
  lblSelectStr = label(u"lblSelectStr", tabReplaceSelection, kMargin, sAddTranslationDlgSelectStr);
  cboxRepXlats = new TComboBox(this);
  cboxRepXlats->SetName(u"cboxRepXlats");
  cboxRepXlats->SetParent(tabReplaceSelection);
  cboxRepXlats->SetStyle(pantil::csDropDownList);
  cboxRepXlats->SetBounds(kMargin, 24, kWidth - 2 * kMargin, cboxRepXlats->Height());
  cboxRepXlats->SetTabStop(true);
  lblSelectStr->SetFocusControl(cboxRepXlats);
  lblWithXlat = label(u"lblWithXlat", tabReplaceSelection, 56, String());
  edtReplaceXlat = edit(u"edtReplaceXlat", tabReplaceSelection, 72);

  CreateTransactionControls(this, 98, 314);
  // Makes one choice as an action and ties a radio button to it. Both radio buttons must exist
  // already, since the handler is set on them here.
  auto choice = [&](const char16_t* Name, const String& Caption, void (TfrmAddTranslationDlg::*Execute)(TObject*),
                    TRadioButton* Radio) {
    auto* a = new TAction(this);
    a->SetName(Name);
    a->SetActionList(ActionList);
    a->SetCaption(Caption);
    a->OnExecute = TNotifyEvent(this, Execute);
    // The radio button's own check runs its choice; a check made by the
    // choice itself runs nothing more.
    Radio->OnClick = [a](TObject*) {
      // Clicking rbReplace finds ReplaceSelection unchecked and executes it. ProcessSelectedAction
      // then marks the action before it checks the button, so a click raised by that check finds
      // the action checked and stops here.
      if (!a->Checked()) a->Execute();
    };
    return a;
  };
  AddSelection = choice(u"AddSelection", sAddSelectionCaption, &TfrmAddTranslationDlg::AddSelectionExecute, rbAdd);
  ReplaceSelection =
      choice(u"ReplaceSelection", sReplaceSelectionCaption, &TfrmAddTranslationDlg::ReplaceSelectionExecute, rbReplace);
  // Puts the result, actions, radio buttons and page in agreement from the start; it needs all of
  // them to exist.
  ProcessSelectedAction(this, saAdd);
}

void TfrmAddTranslationDlg::SetOrigLCID(LCID Value) {
  FOrigLCID = Value;
  UseGridFont(*edtOrig, Value);
  lblOrig->SetCaption(LangLabel(Value));
}

// Covers the three controls that show text in the translation language. The casts give the braced
// list one common element type, without which the loop would not compile.
void TfrmAddTranslationDlg::SetXlatLCID(LCID Value) {
  FXlatLCID = Value;
  for (pantil::TControl* control :
       {static_cast<pantil::TControl*>(edtAddXlat), static_cast<pantil::TControl*>(cboxRepXlats),
        static_cast<pantil::TControl*>(edtReplaceXlat)})
    UseGridFont(*control, Value);
  lblAddXlat->SetCaption(LangLabel(Value));
  lblWithXlat->SetCaption(Format(sAddTranslationDlgWithXlat, {LCIDToLangName(Value)}));
}

// GetXlatStr reads only the box on the add page, so the two boxes have to be filled together to
// stay equal.
void TfrmAddTranslationDlg::SetXlatStr(const String& Value) {
  edtAddXlat->SetText(Value);
  edtReplaceXlat->SetText(Value);
}

// Takes the first exact match. With the items A, B, B, the value B gives index 1 and an unknown
// value gives 0; an empty list gives -1, no selection. Call it after AssignStrings, which replaces
// the items and resets the selection.
void TfrmAddTranslationDlg::SetStringToReplace(const String& Value) {
  const rtl::TStrings& items = cboxRepXlats->Items();
  Integer index = items.Count() > 0 ? 0 : -1;
  for (Integer i = 0; i < items.Count(); ++i) {
    if (items.Strings(i) == Value) {
      index = i;
      break;
    }
  }
  cboxRepXlats->SetItemIndex(index);
}

void TfrmAddTranslationDlg::AssignStrings(const ComPtr<IUVOWideStrings>& List) {
  // The dialog is reused, so the translations of the previous pair have to go first. List is used
  // without a null check and must be set.
  cboxRepXlats->Items().Clear();
  for (Integer i = 0; i < List->GetCount(); ++i) cboxRepXlats->Items().Add(List->Get(i));
  cboxRepXlats->SetItemIndex(cboxRepXlats->Items().Count() > 0 ? 0 : -1);
}

// The one place where the choice changes, which keeps five things in step: the result, the two
// actions, the radio buttons and the visible page. For saReplace the result is trReplace, only
// ReplaceSelection is checked and tabReplaceSelection is shown. Sender is not used.
void TfrmAddTranslationDlg::ProcessSelectedAction(TObject*, TSelectedAction Action) {
  const bool add = Action == saAdd;
  FTransResult = add ? trAdd : trReplace;
  // Both actions are marked before the radio button is checked below, because the button's click
  // handler looks at the action's mark to decide whether to run it.
  AddSelection->SetChecked(add);
  ReplaceSelection->SetChecked(!add);
  (add ? rbAdd : rbReplace)->SetChecked(true);
  pgctrlSelectedAction->SetActivePage(add ? tabAddSelection : tabReplaceSelection);
}

void TfrmAddTranslationDlg::DoShow() {
  // The form outlives each run, so without this a second show would open with the choice and
  // result of the one before.
  ProcessSelectedAction(this, saAdd);
  TUVOTransactionDlg::DoShow();
}

void TfrmAddTranslationDlg::Activate() {
  TUVOTransactionDlg::Activate();
  // Focus goes to the add button to match the choice DoShow makes, and only if the button can take
  // it at that moment.
  if (rbAdd->CanFocus()) SetActiveControl(rbAdd);
}

void TfrmAddTranslationDlg::AddSelectionExecute(TObject* Sender) {
  ProcessSelectedAction(Sender, saAdd);
  // The label above the radio buttons follows the choice, so its focus target is the button now in
  // force.
  lblSelect->SetFocusControl(rbAdd);
}

void TfrmAddTranslationDlg::ReplaceSelectionExecute(TObject* Sender) {
  ProcessSelectedAction(Sender, saReplace);
  lblSelect->SetFocusControl(rbReplace);
}

TTransactionResult ShowAddTranslationDlg(const String& OrigStr, LCID OrigLCID,
                                         const ComPtr<IUVOWideStrings>& Translations, const String& XlatStr,
                                         String& StringToReplace, LCID XlatLCID, TAddDlgButtons Buttons) {
  // Created without an owner, so that the unique_ptr alone frees it.
  if (!frmAddTranslationDlg) frmAddTranslationDlg.reset(pantil::CreateForm<TfrmAddTranslationDlg>(nullptr));
  TfrmAddTranslationDlg& dlg = *frmAddTranslationDlg;
  dlg.SetOrigLCID(OrigLCID);
  dlg.SetXlatLCID(XlatLCID);
  dlg.SetOrigStr(OrigStr);
  dlg.SetXlatStr(XlatStr);
  // The list has to be filled before SetStringToReplace searches it; in the other order the search
  // would run over the previous pair's translations and AssignStrings would then select the first
  // item.
  dlg.AssignStrings(Translations);
  dlg.SetStringToReplace(StringToReplace);
  // All three buttons are set on every call, since the shared form still carries the states of the
  // last one.
  dlg.ActionOK->SetEnabled(Buttons.Contains(adbOK));
  dlg.ActionSkip->SetEnabled(Buttons.Contains(adbSkip));
  dlg.ActionCancel->SetEnabled(Buttons.Contains(adbCancel));
  dlg.ShowModal();
  // Written back whatever the answer was, so the caller's string may change even on trAdd, trSkip
  // or trCancel. If the string passed in was not in the list, the first item was preselected and
  // comes back unless the user picks another. Only trReplace gives the value a meaning.
  StringToReplace = dlg.GetStringToReplace();
  return dlg.TransResult();
}

namespace uvoaddtranslationdlg {

namespace {
// The hook start-up found, which shutdown puts back.
TAddTranslationDlgFunc FoundAddTranslationDlgFunc = nullptr;
}  // namespace

void Initialize() {
  // The exchange installs the dialog and keeps the previous hook in one step. Run it once per
  // Finalize: a second call would save this dialog's own function as the hook to restore.
  FoundAddTranslationDlgFunc = std::exchange(AddTranslationDlgFunc, &ShowAddTranslationDlg);
}

void Finalize() {
  // The hook is put back before the form is freed, so from then on a call through it no longer
  // leads here and cannot create the form anew.
  AddTranslationDlgFunc = std::exchange(FoundAddTranslationDlgFunc, nullptr);
  frmAddTranslationDlg.reset();
}

}  // namespace uvoaddtranslationdlg

}  // namespace uvobase
