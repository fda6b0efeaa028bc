// The transaction dialogs' buttons, actions and keys.
#include "translation/manager/uvotransactiondlg.h"

#include <algorithm>

#include "platform/pantil/menus_shortcut.h"
#include "platform/rtl/format.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {

using pantil::mrCancel;
using pantil::mrOk;

// Ties three buttons to three actions and turns clicks, Enter and Escape into one answer. Each
// link copies its action's caption and enabled state to the button and also serves KeyPress as the
// lookup from button to action. Focus changes keep FButton current, and the actions set the modal
// result that closes the dialog. CreateTransactionControls has to run before the dialog is shown,
// since DoShow and KeyPress use what it makes.
TUVOButtonActionLink::TUVOButtonActionLink(TButton& Button, TAction& Action) : button_(Button) {
  SetAction(&Action);
  button_.SetCaption(Action.Caption());
  button_.SetEnabled(Action.Enabled());
}

void TUVOButtonActionLink::SetCaption(const String& Value) {
  button_.SetCaption(Value);
}

void TUVOButtonActionLink::SetEnabled(bool Value) {
  button_.SetEnabled(Value);
}

TUVOTransactionDlg::TUVOTransactionDlg(TComponent* AOwner) : TForm(AOwner) {
  // Key preview brings keys to the form before the focused control, which KeyPress depends on.
  SetKeyPreview(true);
}

// The links let go of their actions before the actions go with the form.
TUVOTransactionDlg::~TUVOTransactionDlg() = default;

// The form owns the buttons while Parent shows them. With a width of 75 and a gap of 8 they start
// at Left, Left + 83 and Left + 166.
void TUVOTransactionDlg::CreateTransactionControls(TWinControl* Parent, Integer Left, Integer Top) {
  constexpr Integer kWidth = 75;
  constexpr Integer kHeight = 25;
  constexpr Integer kGap = 8;
  auto button = [&](const char16_t* Name, Integer Index) {
    auto* b = new TButton(this);
    b->SetName(Name);
    b->SetParent(Parent);
    b->SetBounds(Left + Index * (kWidth + kGap), Top, kWidth, kHeight);
    b->SetTabStop(true);
    b->OnEnter = TNotifyEvent(this, &TUVOTransactionDlg::ButtonEnter);
    b->OnExit = TNotifyEvent(this, &TUVOTransactionDlg::ButtonExit);
    return b;
  };
  btnOK = button(u"btnOK", 0);
  btnOK->SetDefault(true);
  btnSkip = button(u"btnSkip", 1);
  btnCancel = button(u"btnCancel", 2);

  ActionList = new TActionList(this);
  ActionList->SetName(u"ActionList");
  auto action = [&](const char16_t* Name, const String& Caption, void (TUVOTransactionDlg::*Execute)(TObject*)) {
    auto* a = new TAction(this);
    a->SetName(Name);
    a->SetActionList(ActionList);
    a->SetCaption(Caption);
    a->OnExecute = TNotifyEvent(this, Execute);
    return a;
  };
  ActionOK = action(u"ActionOK", sTransactionOK, &TUVOTransactionDlg::ActionOKExecute);
  ActionSkip = action(u"ActionSkip", sTransactionSkip, &TUVOTransactionDlg::ActionSkipExecute);
  ActionCancel = action(u"ActionCancel", sTransactionCancel, &TUVOTransactionDlg::ActionCancelExecute);
  ActionCancel->SetShortCut(pantil::ShortCut(pantil::VK_ESCAPE, {}));
  LinkButton(*btnOK, *ActionOK);
  LinkButton(*btnSkip, *ActionSkip);
  LinkButton(*btnCancel, *ActionCancel);
}

void TUVOTransactionDlg::LinkButton(TButton& Button, TAction& Action) {
  links_.push_back(std::make_unique<TUVOButtonActionLink>(Button, Action));
  // The handler keeps a reference to Action, so the action has to live as long as the button; the
  // form owns both.
  Button.OnClick = [&Action](TObject*) { Action.Execute(); };
}

String TUVOTransactionDlg::LangLabel(LCID ALCID) {
  return Format(sTransactionLangLabel, {LCIDToLangName(ALCID)});
}

void TUVOTransactionDlg::UseGridFont(pantil::TControl& Control, LCID ALCID) {
  if (UVOGridFonts) Control.SetFont(*UVOGridFonts->GetFont(ALCID));
}

void TUVOTransactionDlg::DoShow() {
  FButton = btnOK;
  TForm::DoShow();
}

void TUVOTransactionDlg::DoHide() {
  // The close box ends the dialog without running ActionCancel, so the answer is taken from the
  // modal result.
  if (ModalResult() == mrCancel) FTransResult = trCancel;
  TForm::DoHide();
}

void TUVOTransactionDlg::KeyPress(Char& Key) {
  TForm::KeyPress(Key);
  if (Key == u'\r') {
    // With FButton null no link matches, and Enter passes on with Key unchanged.
    const auto link = std::find_if(links_.begin(), links_.end(),
                                   [&](const auto& Link) { return FButton && &Link->Button() == FButton; });
    if (link != links_.end()) {
      Key = 0;
      (*link)->Execute();
    }
  } else if (Key == u'\x1b') {
    Key = 0;
    ActionCancel->Execute();
  }
}

void TUVOTransactionDlg::ActionOKExecute(TObject*) {
  SetModalResult(mrOk);
}

void TUVOTransactionDlg::ActionSkipExecute(TObject*) {
  // Skip closes with mrOk just as OK does, so callers need TransResult to tell them apart.
  FTransResult = trSkip;
  SetModalResult(mrOk);
}

void TUVOTransactionDlg::ActionCancelExecute(TObject*) {
  FTransResult = trCancel;
  SetModalResult(mrCancel);
}

void TUVOTransactionDlg::ButtonEnter(TObject* Sender) {
  FButton = static_cast<TButton*>(Sender);
}

void TUVOTransactionDlg::ButtonExit(TObject* Sender) {
  // Clears only its own entry: an exit that arrives after another button was entered leaves that
  // button recorded.
  if (FButton == Sender) FButton = nullptr;
}

}  // namespace uvobase
