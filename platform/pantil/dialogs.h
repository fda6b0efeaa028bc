// Message dialogs and input boxes. Each box is a real form, built by
// CreateMessageDialog or the input-box builder and run modally, so an
// answerer (see SetModalAnswerer) sees it like any form: TMessageForm and
// TInputQueryForm tell what kind of box it is and what it says.
#pragma once

#include "platform/pantil/extctrls_image.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"

namespace pantil {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};
using TMsgDlgButtons = rtl::Set<TMsgDlgBtn, 16>;

inline constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline constexpr TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// The form CreateMessageDialog builds: an image "Image" (none for
// mtCustom), the label "Message", then one button per requested button in
// the order of TMsgDlgBtn, named "Yes", "No", "OK", "Cancel", "Abort",
// "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help", "Close".
class TMessageForm : public TForm {
 public:
  TMessageForm(TComponent* AOwner, const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               TMsgDlgBtn DefaultButton);

  TMsgDlgType DlgType() const { return dlgType_; }
  const String& Message() const { return message_; }
  TMsgDlgButtons Buttons() const { return buttons_; }
  // The button for Btn; null when the dialog has none.
  TButton* Button(TMsgDlgBtn Btn) const;

  String ModalQuestion() const override;

 private:
  TMsgDlgType dlgType_;
  String message_;
  TMsgDlgButtons buttons_;
};

// Builds (does not show) a message dialog owned by Application. The caption
// is the type's ("Warning", "Error", "Information", "Confirm"; mtCustom: the
// application's title). The default button (Default, focused) is
// DefaultButton when given, else OK, else Yes, else Retry; the Cancel button
// (Escape) is Cancel, else No, else OK. Help runs Application.HelpContext
// with the dialog's HelpContext. The text wraps at half the screen's width;
// the dialog is as wide as its widest row and just tall enough for the
// buttons: a caller may place a control below the last button (its bottom
// plus a margin) and grow ClientHeight. Raises EInvalidOperation for an
// empty Buttons.
TMessageForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
TMessageForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                  TMsgDlgBtn DefaultButton);

// Builds the dialog, runs it modally, frees it and returns the modal result
// (mrYes, mrCancel...). HelpCtx is the dialog's HelpContext.
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx);
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                        TMsgDlgBtn DefaultButton);
// A message with an OK button, captioned with the application's title.
void ShowMessage(const String& Msg);

// The form of InputBox and InputQuery: the label "Prompt", the edit "Value"
// and the buttons "OK" (default) and "Cancel".
class TInputQueryForm : public TForm {
 public:
  TInputQueryForm(TComponent* AOwner, const String& ACaption, const String& APrompt, const String& Value);

  const String& Prompt() const { return prompt_; }
  TEdit* Edit() const { return edit_; }

  String ModalQuestion() const override;

 private:
  String prompt_;
  TEdit* edit_;
};

// Asks for a line of text. OK stores the edit's text in Value and returns
// true; Cancel leaves Value alone and returns false.
bool InputQuery(const String& ACaption, const String& APrompt, String& Value);
// InputQuery returning the text, or ADefault when cancelled.
String InputBox(const String& ACaption, const String& APrompt, const String& ADefault);

}  // namespace pantil
