// Message dialogs, laid out from the text metrics of their font as the class
// library lays them out: margins, spacing and button sizes in dialog units
// (a quarter of the average character width, an eighth of the line height).
#include "platform/pantil/dialogs.h"

#include <algorithm>
#include <memory>

#include "platform/pantil/consts.h"
#include "platform/pantil/dialogunits.h"
#include "platform/pantil/graphics_fonts.h"

namespace pantil {

namespace {

// Caption points at the shared string instead of copying it, so the table can be set up without
// reading the string; the text is read when a dialog needs it.
struct TButtonInfo {
  const char16_t* Name;
  const String* Caption;
  TModalResult Result;
};

// In TMsgDlgBtn order.
const TButtonInfo kButtons[] = {{u"Yes", &SMsgDlgYes, mrYes},
                                {u"No", &SMsgDlgNo, mrNo},
                                {u"OK", &SMsgDlgOK, mrOk},
                                {u"Cancel", &SMsgDlgCancel, mrCancel},
                                {u"Abort", &SMsgDlgAbort, mrAbort},
                                {u"Retry", &SMsgDlgRetry, mrRetry},
                                {u"Ignore", &SMsgDlgIgnore, mrIgnore},
                                {u"All", &SMsgDlgAll, mrAll},
                                {u"NoToAll", &SMsgDlgNoToAll, mrNoToAll},
                                {u"YesToAll", &SMsgDlgYesToAll, mrYesToAll},
                                {u"Help", &SMsgDlgHelp, mrNone},
                                {u"Close", &SMsgDlgClose, mrClose}};

// Indexed by TMsgDlgType. There is no entry for mtCustom, so callers must rule it out before
// indexing.
const String* const kCaptions[] = {&SMsgDlgWarning, &SMsgDlgError, &SMsgDlgInformation, &SMsgDlgConfirm};

constexpr Integer kIconSize = 32;

// The result need not be in Buttons: for Abort and Ignore alone it is mbRetry, which matches no
// button, so none becomes the default.
TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons Buttons) {
  if (Buttons.Contains(mbOK)) return mbOK;
  if (Buttons.Contains(mbYes)) return mbYes;
  return mbRetry;
}

// Falls back to mbOK even when Buttons lacks it; then no button is marked as Cancel.
TMsgDlgBtn CancelButtonOf(TMsgDlgButtons Buttons) {
  if (Buttons.Contains(mbCancel)) return mbCancel;
  if (Buttons.Contains(mbNo)) return mbNo;
  return mbOK;
}

// A caption as it reads: accelerator marks dropped.
String Plain(const String& Caption) {
  String plain;
  for (size_t i = 0; i < Caption.size(); ++i) {
    // Skips the mark and keeps the character after it, so "&Yes" gives "Yes" and "A&&B" gives
    // "A&B". A mark at the very end has nothing to skip to and stays.
    if (Caption[i] == u'&' && i + 1 < Caption.size()) ++i;
    plain += Caption[i];
  }
  return plain;
}

}  // namespace

// Works in two passes: the first measures the buttons and the text to fix the client size, the
// second creates the controls at positions worked out from those measures. The button width must
// be final before the first button is placed, since all buttons share it.
TMessageForm::TMessageForm(TComponent* AOwner, const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                           TMsgDlgBtn DefaultButton)
    : TForm(AOwner), dlgType_(DlgType), message_(Msg), buttons_(Buttons) {
  // The layout needs at least one button: with none, the group width below would come out negative
  // by one spacing.
  if (Buttons.Empty()) throw rtl::EInvalidOperation(SNoButtons);
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetCaption(DlgType == mtCustom ? (Application ? Application->Title() : String()) : *kCaptions[DlgType]);

  const TFontData& font = Font()->Data();
  const TDialogUnits units = DialogUnits(font);
  const Integer horzMargin = units.Horz(8);
  const Integer vertMargin = units.Vert(8);
  const Integer horzSpacing = units.Horz(10);
  const Integer vertSpacing = units.Vert(10);
  const Integer buttonSpacing = units.Horz(4);
  const Integer buttonHeight = units.Vert(14);
  Integer buttonWidth = units.Horz(50);
  Integer buttonCount = 0;
  // Relies on the enum running without gaps from mbYes to mbClose, in step with the rows of
  // kButtons.
  for (int b = mbYes; b <= mbClose; ++b) {
    if (!Buttons.Contains(static_cast<TMsgDlgBtn>(b))) continue;
    ++buttonCount;
    // Widens every button to the longest caption plus 8 pixels; shorter captions leave the minimum
    // width standing.
    buttonWidth = std::max(buttonWidth, MeasureText(font, Plain(*kButtons[b].Caption)).cx + 8);
  }

  // The text wraps at half the screen's width.
  const TSize text = TextBlockExtent(font, Msg, Screen ? Screen->Width() / 2 : 960);
  const bool icon = DlgType != mtCustom;
  const Integer iconTextWidth = text.cx + (icon ? kIconSize + horzSpacing : 0);
  const Integer iconTextHeight = icon ? std::max(kIconSize, text.cy) : text.cy;
  // One spacing fewer than buttons: three buttons 75 wide with spacing 6 take 3 * 75 + 6 * 2 =
  // 237.
  const Integer buttonGroupWidth = buttonCount * buttonWidth + buttonSpacing * (buttonCount - 1);
  SetClientWidth(std::max(iconTextWidth, buttonGroupWidth) + horzMargin * 2);
  SetClientHeight(iconTextHeight + buttonHeight + vertSpacing + vertMargin * 2);
  // Comes after the client size is set, because the centring uses the resulting outer Width and
  // Height.
  if (Screen) SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());

  if (icon) {
    auto* image = new TImage(this);
    image->SetName(u"Image");
    image->SetParent(this);
    image->SetBounds(horzMargin, vertMargin, kIconSize, kIconSize);
  }
  auto* label = new TLabel(this);
  label->SetName(u"Message");
  label->SetParent(this);
  label->SetWordWrap(true);
  // With an icon the label starts at margin + 32 + spacing; without one the two widths are equal
  // and it starts at the margin.
  label->SetBounds(iconTextWidth - text.cx + horzMargin, vertMargin, text.cx, text.cy);
  label->SetCaption(Msg);

  // Centres the row of buttons: a client width of 300 and a group of 237 start it at 31.
  Integer x = (ClientWidth() - buttonGroupWidth) / 2;
  const TMsgDlgBtn cancelButton = CancelButtonOf(Buttons);
  for (int b = mbYes; b <= mbClose; ++b) {
    const auto btn = static_cast<TMsgDlgBtn>(b);
    if (!Buttons.Contains(btn)) continue;
    auto* button = new TButton(this);
    button->SetName(kButtons[b].Name);
    button->SetParent(this);
    button->SetCaption(*kButtons[b].Caption);
    button->SetModalResult(kButtons[b].Result);
    button->SetCancel(btn == cancelButton);
    button->SetBounds(x, iconTextHeight + vertMargin + vertSpacing, buttonWidth, buttonHeight);
    if (btn == DefaultButton) {
      button->SetDefault(true);
      SetActiveControl(button);
    }
    if (btn == mbHelp) {
      // Help carries mrNone and acts through this handler instead. The help context is read at the
      // click, so it may be set after the form is built, as MessageDlg does.
      button->OnClick = [this](TObject*) {
        if (Application) Application->HelpContext(HelpContext());
      };
    }
    x += buttonWidth + buttonSpacing;
  }
}

// Finds the button by the name the constructor gave it, so renaming a button makes this return
// null.
TButton* TMessageForm::Button(TMsgDlgBtn Btn) const {
  return buttons_.Contains(Btn) ? dynamic_cast<TButton*>(FindComponent(kButtons[Btn].Name)) : nullptr;
}

// Puts the dialog on one line for whoever answers it, such as: Confirm "Save?" (Yes, No), with the
// accelerator marks taken out of the captions.
String TMessageForm::ModalQuestion() const {
  String buttons;
  for (int b = mbYes; b <= mbClose; ++b) {
    if (!buttons_.Contains(static_cast<TMsgDlgBtn>(b))) continue;
    if (!buttons.empty()) buttons += u", ";
    buttons += Plain(*kButtons[b].Caption);
  }
  return Caption() + u" \"" + message_ + u"\" (" + buttons + u")";
}

TMessageForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  return CreateMessageDialog(Msg, DlgType, Buttons, DefaultButtonOf(Buttons));
}

TMessageForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                  TMsgDlgBtn DefaultButton) {
  if (!Application) throw rtl::EInvalidOperation(SNotStarted);
  // Application is the owner, but a caller that wants the dialog gone sooner deletes it, as
  // MessageDlg does.
  return new TMessageForm(Application, Msg, DlgType, Buttons, DefaultButton);
}

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx) {
  return MessageDlg(Msg, DlgType, Buttons, HelpCtx, DefaultButtonOf(Buttons));
}

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                        TMsgDlgBtn DefaultButton) {
  // Frees the dialog on every way out, also when ShowModal throws.
  std::unique_ptr<TMessageForm> dialog(CreateMessageDialog(Msg, DlgType, Buttons, DefaultButton));
  dialog->SetHelpContext(HelpCtx);
  return dialog->ShowModal();
}

void ShowMessage(const String& Msg) {
  // mtCustom gives a dialog without an icon; the sole OK button is both the default and the Cancel
  // button.
  MessageDlg(Msg, mtCustom, {mbOK}, 0);
}

}  // namespace pantil
