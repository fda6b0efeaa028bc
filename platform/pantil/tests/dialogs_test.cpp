/*
 * Checks message boxes, input boxes and the display of exceptions by running them modally without
 * a user. A ModalAnswerer stands in for the user: it either hands out listed results or receives
 * the form, works its controls and lets them set the result. It also records each question as
 * text. Runs without an answerer fall back to the default button and write to the log of the
 * fixture's ApplicationScope. An answerer must therefore exist before the call that opens the box,
 * because that call returns only when the box is closed.
 */
#include "platform/pantil/dialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include "testing/answerer.h"

namespace {

using namespace pantil;
using rtl::String;

class DialogsTest : public ::testing::Test {
 protected:
  testing::ApplicationScope app;
};

// Lists the names in the order of the form's control list, so comparing the result checks both
// which controls exist and the order they come in.
std::vector<String> ChildNames(const TWinControl& form) {
  std::vector<String> names;
  for (Integer i = 0; i < form.ControlCount(); ++i) names.push_back(form.Controls(i)->Name());
  return names;
}

TEST_F(DialogsTest, MessageDialogHasImageMessageAndButtonsInLibraryOrder) {
  std::unique_ptr<TMessageForm> dlg(
      CreateMessageDialog(u"Replace the file?", mtConfirmation, {mbCancel, mbNo, mbYes, mbHelp}));
  // The buttons were asked for as Cancel, No, Yes, Help; the set does not keep that order, and the
  // dialog lays them out in its own.
  EXPECT_EQ(ChildNames(*dlg), (std::vector<String>{u"Image", u"Message", u"Yes", u"No", u"Cancel", u"Help"}));
  EXPECT_EQ(dlg->Caption(), u"Confirm");
  EXPECT_EQ(dlg->Button(mbYes)->Caption(), u"&Yes");
  EXPECT_EQ(dlg->Button(mbNo)->ModalResult(), mrNo);
  EXPECT_TRUE(dlg->Button(mbYes)->Default());
  EXPECT_TRUE(dlg->Button(mbCancel)->Cancel());
  // Button gives null for a button the dialog was not created with, so callers must ask only for
  // those they requested or check the result.
  EXPECT_EQ(dlg->Button(mbOK), nullptr);
  EXPECT_EQ(dlg->ActiveControl(), dlg->Button(mbYes));

  // Buttons sit side by side below the text, inside the client area.
  const TButton* last = dlg->Button(mbHelp);
  EXPECT_EQ(dlg->Button(mbNo)->Top(), last->Top());
  EXPECT_GT(dlg->Button(mbNo)->Left(), dlg->Button(mbYes)->Left());
  const auto* message = dynamic_cast<TControl*>(dlg->FindComponent(u"Message"));
  ASSERT_NE(message, nullptr);
  // For whole pixels this means at or below the text's bottom edge: the buttons may touch the text
  // but not overlap it.
  EXPECT_GT(last->Top(), message->Top() + message->Height() - 1);
  EXPECT_GT(dlg->ClientHeight(), last->Top() + last->Height());
  EXPECT_GE(dlg->ClientWidth(), last->Left() + last->Width());
}

TEST_F(DialogsTest, CustomDialogHasNoImageAndTakesTheApplicationTitle) {
  Application->SetTitle(u"Tool");
  std::unique_ptr<TMessageForm> dlg(CreateMessageDialog(u"Done.", mtCustom, {mbOK}));
  EXPECT_EQ(ChildNames(*dlg), (std::vector<String>{u"Message", u"OK"}));
  EXPECT_EQ(dlg->Caption(), u"Tool");
  EXPECT_TRUE(dlg->Button(mbOK)->Default());
  // A single button is both the default and the cancel button, so Return and Escape both reach it.
  EXPECT_TRUE(dlg->Button(mbOK)->Cancel());
}

TEST_F(DialogsTest, LongTextWrapsAndWidensTheDialogUpToHalfTheScreen) {
  std::unique_ptr<TMessageForm> small(CreateMessageDialog(u"短", mtInformation, {mbOK}));
  const String longText(400, u'字');
  std::unique_ptr<TMessageForm> big(CreateMessageDialog(longText, mtInformation, {mbOK}));
  const auto* smallText = dynamic_cast<TControl*>(small->FindComponent(u"Message"));
  const auto* bigText = dynamic_cast<TControl*>(big->FindComponent(u"Message"));
  EXPECT_GT(big->Width(), small->Width());
  EXPECT_LE(bigText->Width(), Screen->Width() / 2);
  // The width stops at half the screen, so the rest of the 400 characters must go into height,
  // here at least four times that of the one-character message.
  EXPECT_GE(bigText->Height(), 4 * smallText->Height());
  EXPECT_GT(big->ClientHeight(), small->ClientHeight());
}

TEST_F(DialogsTest, AnswererTicksACheckBoxAddedBelowTheButtons) {
  TMessageForm* dlg = CreateMessageDialog(u"Delete the entry?", mtWarning, mbYesNo);
  std::unique_ptr<TMessageForm> owner(dlg);
  // The form passed as owner frees the check box, so nothing here deletes it.
  auto* check = new TCheckBox(dlg);
  check->SetName(u"DontAsk");
  check->SetParent(dlg);
  const TButton* no = dlg->Button(mbNo);
  check->SetBounds(8, no->Top() + no->Height() + 8, 200, 17);
  // The client area was sized for the dialog's own controls; it grows so that the box fits with 8
  // pixels below it.
  dlg->SetClientHeight(check->Top() + check->Height() + 8);

  testing::ModalAnswerer answers([](TCustomForm& form) {
    auto* box = dynamic_cast<TMessageForm*>(&form);
    EXPECT_NE(box, nullptr);
    EXPECT_EQ(box->DlgType(), mtWarning);
    EXPECT_EQ(box->Message(), u"Delete the entry?");
    dynamic_cast<TCheckBox*>(form.FindComponent(u"DontAsk"))->SimulateClick();
    box->Button(mbNo)->SimulateClick();
    // mrNone leaves the decision to the click on No, whose modal result ends the run.
    return mrNone;
  });
  EXPECT_EQ(dlg->ShowModal(), mrNo);
  EXPECT_TRUE(check->Checked());
  EXPECT_FALSE(dlg->Visible());
  // The recorded question names the dialog's buttons but not the check box that was added.
  EXPECT_EQ(answers.Questions(), (std::vector<String>{u"Warning \"Delete the entry?\" (Yes, No)"}));
}

TEST_F(DialogsTest, MessageDlgReturnsTheAnswerAndFreesTheDialog) {
  // Listed results are used up in order, one for each modal run.
  testing::ModalAnswerer answers({mrNo, mrCancel});
  EXPECT_EQ(MessageDlg(u"Save?", mtConfirmation, mbYesNoCancel, 0), mrNo);
  EXPECT_EQ(MessageDlg(u"Save?", mtConfirmation, mbYesNoCancel, 0), mrCancel);
  // No form is registered any more, so each call has freed the dialog it created.
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(DialogsTest, UnansweredBoxesTakeTheDefaultAndLog) {
  // With nobody to answer, Yes is the default of a Yes/No box; the fifth argument in the next call
  // makes it No.
  EXPECT_EQ(MessageDlg(u"Overwrite?", mtConfirmation, mbYesNo, 0), mrYes);
  EXPECT_EQ(MessageDlg(u"Overwrite?", mtConfirmation, mbYesNo, 0, mbNo), mrNo);
  ShowMessage(u"Finished");
  EXPECT_EQ(Application->MessageBox(u"Retry?", u"Copy", MB_RETRYCANCEL | MB_ICONWARNING), IDRETRY);
  ASSERT_EQ(app.Log().size(), 4u);
  EXPECT_EQ(app.Log()[0], u"Unanswered: Confirm \"Overwrite?\" (Yes, No) -> mrYes");
  EXPECT_EQ(app.Log()[1], u"Unanswered: Confirm \"Overwrite?\" (Yes, No) -> mrNo");
  EXPECT_NE(app.Log()[2].find(u"\"Finished\" (OK) -> mrOk"), String::npos);
  // Cancel is listed before Retry, which is the dialog's own button order. The log names the modal
  // result, while the caller got IDRETRY.
  EXPECT_EQ(app.Log()[3], u"Unanswered: Copy \"Retry?\" (Cancel, Retry) -> mrRetry");
}

TEST_F(DialogsTest, MessageBoxMapsFlagsToButtonsIconAndResult) {
  struct Case {
    rtl::Cardinal Flags;
    TMsgDlgButtons Buttons;
    TMsgDlgType Type;
    TMsgDlgBtn Default;
  };
  // Without a MB_DEFBUTTON flag the first button is the default. MB_DEFBUTTON2 on Yes/No picks No,
  // and MB_DEFBUTTON3 on Yes/No/Cancel picks Cancel. Without an icon flag the type is mtCustom.
  const Case cases[] = {
      {MB_OK, {mbOK}, mtCustom, mbOK},
      {MB_OKCANCEL | MB_ICONERROR, mbOKCancel, mtError, mbOK},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, mbYesNo, mtConfirmation, mbNo},
      {MB_YESNOCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON3, mbYesNoCancel, mtInformation, mbCancel},
      {MB_ABORTRETRYIGNORE | MB_ICONWARNING, mbAbortRetryIgnore, mtWarning, mbAbort},
  };
  for (const Case& c : cases) {
    testing::ModalAnswerer answers([&](TCustomForm& form) {
      auto& box = dynamic_cast<TMessageForm&>(form);
      EXPECT_EQ(box.Buttons(), c.Buttons) << c.Flags;
      EXPECT_EQ(box.DlgType(), c.Type) << c.Flags;
      EXPECT_EQ(box.Caption(), u"Title") << c.Flags;
      EXPECT_EQ(box.DefaultModalResult(), box.Button(c.Default)->ModalResult()) << c.Flags;
      // Returned even for boxes that have no Cancel button: the answerer's result is taken as it
      // is and reaches the caller as IDCANCEL.
      return mrCancel;
    });
    EXPECT_EQ(Application->MessageBox(u"Text", u"Title", c.Flags), IDCANCEL);
  }
}

TEST_F(DialogsTest, InputQueryTakesTheTypedTextOnlyOnOk) {
  testing::ModalAnswerer typing([](TCustomForm& form) {
    auto& query = dynamic_cast<TInputQueryForm&>(form);
    EXPECT_EQ(query.Prompt(), u"Name:");
    EXPECT_EQ(form.ActiveControl(), query.Edit());
    // From "abc", Backspace leaves "ab", Shift with X gives "abX", and the key press appends the
    // last character, which has no virtual key of its own. Return then triggers OK.
    query.Edit()->SimulateKey(VK_BACK);
    query.Edit()->SimulateKey('X', {ssShift});
    query.Edit()->SimulateKeyPress(u'名');
    query.Edit()->SimulateKey(VK_RETURN);
    return mrNone;
  });
  String value = u"abc";
  EXPECT_TRUE(InputQuery(u"New", u"Name:", value));
  EXPECT_EQ(value, u"abX名");
  // The bracketed text is the value before the typing started.
  EXPECT_EQ(typing.Questions(), (std::vector<String>{u"New \"Name:\" [abc]"}));
}

TEST_F(DialogsTest, InputBoxReturnsTheDefaultWhenCancelled) {
  testing::ModalAnswerer cancel([](TCustomForm& form) {
    dynamic_cast<TInputQueryForm&>(form).Edit()->SetText(u"ignored");
    // Escape goes to the focused control and cancels the form, so the text just set is dropped and
    // the caller's default comes back.
    form.ActiveControl()->SimulateKey(VK_ESCAPE);
    return mrNone;
  });
  EXPECT_EQ(InputBox(u"New", u"Name:", u"default"), u"default");
}

TEST_F(DialogsTest, ShownExceptionGoesThroughTheHookAsAnErrorBoxAndIsLogged) {
  testing::ModalAnswerer answers({mrOk});
  Application->SetTitle(u"Tool");
  try {
    throw rtl::EConvertError(u"'x' is not a valid integer value");
  } catch (...) {
    // The exception is not passed along, so this must be called inside the catch block, while it
    // is still the current one.
    Application->HandleException(nullptr);
  }
  // The thrown text has no full stop; both the box and the log show it with one added.
  EXPECT_EQ(answers.Questions(), (std::vector<String>{u"Tool \"'x' is not a valid integer value.\" (OK)"}));
  EXPECT_EQ(app.Log(), (std::vector<String>{u"Exception: 'x' is not a valid integer value."}));
}

TEST_F(DialogsTest, HandleExceptionPrefersOnExceptionAndDropsAbort) {
  std::vector<String> seen;
  Application->OnException = [&](rtl::TObject*, rtl::Exception* E) { seen.push_back(E->Message); };
  for (int i = 0; i < 2; ++i) {
    try {
      // The first round raises the silent abort, which reaches neither the handler nor the log.
      // The second reaches OnException, which takes the place of the box and the log entry.
      if (i == 0) rtl::Abort();
      throw rtl::Exception(u"boom");
    } catch (...) {
      Application->HandleException(nullptr);
    }
  }
  EXPECT_EQ(seen, (std::vector<String>{u"boom"}));
  EXPECT_TRUE(app.Log().empty());
}

}  // namespace
