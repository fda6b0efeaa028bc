/*
 * Exercises the standard edit actions, which work on the edit that has the focus, and the cancel
 * message a form sends to its active control. Update decides from the selection, the clipboard and
 * the read-only state whether an action is enabled, and Execute then acts on the edit. The fixture
 * shows a form with an edit focused and a button to move the focus to.
 */
#include "platform/pantil/stdactns.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/pantil/clipbrd.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "testing/answerer.h"

namespace pantil {
namespace {

class EditActionTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the application exists before the form,
  // and the form before the controls it owns.
  EditActionTest() {
    edit->SetParent(form.get());
    edit->SetText(u"hello");
    other->SetParent(form.get());
    form->Show();
    form->SetActiveControl(edit);
  }

  testing::ApplicationScope app;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TEdit* edit = new TEdit(form.get());
  TButton* other = new TButton(form.get());
  TEditCopy copy{nullptr};
  TEditCut cut{nullptr};
  TEditPaste paste{nullptr};
};

TEST_F(EditActionTest, WorkOnTheFocusedEditOnlyWhenTheyCan) {
  // Paste must start with an empty clipboard, or its first Update would enable it.
  Clipboard().Clear();
  edit->SetSelStart(1);
  // Start 1 and length 3 select "ell" in "hello", so cutting leaves "ho" with the caret at 1,
  // where the later paste puts the text back.
  edit->SetSelLength(3);
  for (TEditAction* action : {static_cast<TEditAction*>(&copy), static_cast<TEditAction*>(&cut)}) {
    action->Update();
    EXPECT_TRUE(action->Enabled());
  }
  paste.Update();
  EXPECT_FALSE(paste.Enabled());
  EXPECT_TRUE(cut.Execute());
  EXPECT_EQ(edit->Text(), u"ho");
  EXPECT_EQ(Clipboard().AsText(), u"ell");
  copy.Update();
  EXPECT_FALSE(copy.Enabled());
  EXPECT_FALSE(copy.Execute());
  EXPECT_TRUE(paste.Execute());
  EXPECT_EQ(edit->Text(), u"hello");
  edit->SetReadOnly(true);
  edit->SelectAll();
  cut.Update();
  paste.Update();
  copy.Update();
  EXPECT_FALSE(cut.Enabled());
  EXPECT_FALSE(paste.Enabled());
  EXPECT_TRUE(copy.Enabled());
  // The focus on a control that is no edit.
  form->SetActiveControl(other);
  copy.Update();
  EXPECT_FALSE(copy.Enabled());
}

TEST_F(EditActionTest, AnOwnHandlerTakesThePlaceOfTheEdit) {
  int runs = 0;
  copy.OnExecute = [&](TObject*) { ++runs; };
  // The handler alone decides whether the action is enabled, whatever the edit holds.
  copy.OnUpdate = [&](TObject*) { copy.SetEnabled(true); };
  EXPECT_TRUE(copy.Execute());
  EXPECT_EQ(runs, 1);
}

// A control that records the messages it receives.
class TRecorder : public TWinControl {
 public:
  using TWinControl::TWinControl;
  int CancelModes = 0;

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_CANCELMODE) ++CancelModes;
    TWinControl::WndProc(Message);
  }
};

TEST(SendCancelModeTest, ReachesTheActiveControlUnlessItIsTheSender) {
  testing::ApplicationScope app;
  TForm form(nullptr);
  auto* recorder = new TRecorder(&form);
  recorder->SetParent(&form);
  form.Show();
  form.SetActiveControl(recorder);
  form.SendCancelMode(nullptr);
  // The sender is itself the active control here, so it gets no message and the count stays at 1.
  form.SendCancelMode(recorder);
  EXPECT_EQ(recorder->CancelModes, 1);
}

}  // namespace
}  // namespace pantil
