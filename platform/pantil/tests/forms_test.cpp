/*
 * Checks the life of a form: showing, modal runs, closing, release, focus, keys and its place in
 * Screen and Application. Most tests use one small options form and drive it through simulated
 * clicks and keys. During ShowModal an answerer acts on the form, and the result comes from its
 * return value or from the button it pressed. Closing asks OnCloseQuery first and then OnClose,
 * whose action decides what happens to the form. Release and the end of the program take effect
 * only when messages are processed, so those tests look before and after ProcessMessages.
 */
#include "platform/pantil/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pantil/stdctrls.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;
using rtl::String;

class FormsTest : public ::testing::Test {
 protected:
  // A new fixture is built for each test, so the log sizes checked below count that test's entries
  // alone.
  testing::ApplicationScope app;
};

// A dialog with OK and Cancel buttons and a check box, built in its
// constructor as the system's forms are.
class TOptionsForm : public TForm {
 public:
  explicit TOptionsForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"Options");
    // Added first so that it takes the focus when the form is shown; several tests send their keys
    // to it on that ground.
    Check = Add<TCheckBox>(u"Check");
    Ok = Add<TButton>(u"OkButton");
    Ok->SetModalResult(mrOk);
    Ok->SetDefault(true);
    Cancel = Add<TButton>(u"CancelButton");
    Cancel->SetModalResult(mrCancel);
    Cancel->SetCancel(true);
  }

  TCheckBox* Check;
  TButton* Ok;
  TButton* Cancel;

 private:
  template <class T>
  T* Add(const String& name) {
    // The form is both owner and parent, so it frees the control, and the raw pointers above are
    // valid as long as the form lives and the control is not deleted by hand.
    auto* control = new T(this);
    control->SetName(name);
    control->SetParent(this);
    return control;
  }
};

TEST_F(FormsTest, ButtonsWithAModalResultEndTheModalRun) {
  TOptionsForm* form = CreateForm<TOptionsForm>(Application);
  std::vector<std::string> events;
  form->OnShow = [&](rtl::TObject*) { events.push_back("show"); };
  form->OnActivate = [&](rtl::TObject*) { events.push_back("activate"); };
  form->OnHide = [&](rtl::TObject*) { events.push_back("hide"); };
  form->OnClose = [&](rtl::TObject*, TCloseAction& action) {
    events.push_back("close");
    EXPECT_EQ(action, caHide);
  };
  testing::ModalAnswerer answers([&](TCustomForm& f) {
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.Modal());
    EXPECT_EQ(Screen->ActiveForm(), &f);
    // The first control that takes the focus has it.
    EXPECT_TRUE(form->Check->Focused());
    form->Check->SimulateKey(VK_SPACE);
    form->Ok->SimulateClick();
    // mrNone leaves the result that the click on OK has set.
    return mrNone;
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_TRUE(form->Check->Checked());
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->Modal());
  // OnClose comes before the hiding because it may still change the action.
  EXPECT_EQ(events, (std::vector<std::string>{"show", "activate", "close", "hide"}));
}

TEST_F(FormsTest, ReturnAndEscapeClickTheDefaultAndCancelButtons) {
  auto form = std::make_unique<TOptionsForm>(nullptr);
  testing::ModalAnswerer answers([&](TCustomForm&) {
    // The check box has no use for Escape, so the form passes it on to the cancel button; Return
    // below goes to the default button in the same way.
    form->Check->SimulateKey(VK_ESCAPE);
    return mrNone;
  });
  EXPECT_EQ(form->ShowModal(), mrCancel);
  // Made while the first answerer still exists; the newest one is asked, otherwise Escape would be
  // sent again and the run would give mrCancel.
  testing::ModalAnswerer enter([&](TCustomForm&) {
    form->Check->SimulateKey(VK_RETURN);
    return mrNone;
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
}

TEST_F(FormsTest, AnsweredResultWinsAndAnAnswerWithoutResultCancels) {
  auto form = std::make_unique<TOptionsForm>(nullptr);
  testing::ModalAnswerer answers({mrYes, mrNone});
  EXPECT_EQ(form->ShowModal(), mrYes);
  // The second listed answer is mrNone and no button was pressed, so the run ends as cancelled.
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_THROW(
      {
        form->Show();
        form->ShowModal();
      },
      rtl::EInvalidOperation);
}

TEST_F(FormsTest, UnansweredRunTakesTheDefaultButtonAndLogs) {
  auto form = std::make_unique<TOptionsForm>(nullptr);
  EXPECT_EQ(form->ShowModal(), mrOk);
  // Once no button is the default, an unanswered run ends with mrCancel.
  form->Ok->SetDefault(false);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(app.Log(), (std::vector<String>{u"Unanswered: TOptionsForm \"Options\" -> mrOk",
                                            u"Unanswered: TOptionsForm \"Options\" -> mrCancel"}));
}

TEST_F(FormsTest, CloseQueryRefusalAsksAgain) {
  auto form = std::make_unique<TOptionsForm>(nullptr);
  int queries = 0;
  // The first query counts to 1 and refuses, as the box is unchecked; the second counts to 2 and
  // allows it. That is why two answers are needed for one ShowModal.
  form->OnCloseQuery = [&](rtl::TObject*, bool& canClose) { canClose = ++queries > 1 || form->Check->Checked(); };
  testing::ModalAnswerer answers({mrOk, mrOk});
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(queries, 2);
  EXPECT_EQ(answers.Questions().size(), 2u);
}

TEST_F(FormsTest, FormThatNeverClosesRaisesInsteadOfHanging) {
  auto form = std::make_unique<TOptionsForm>(nullptr);
  form->OnClose = [](rtl::TObject*, TCloseAction& action) { action = caNone; };
  EXPECT_THROW(form->ShowModal(), rtl::EInvalidOperation);
  EXPECT_FALSE(form->Visible());
  // With caNone each unanswered attempt leaves the form open and logs a line; after ten of them
  // the run gives up, hides the form and raises.
  EXPECT_EQ(app.Log().size(), 10u);
}

TEST_F(FormsTest, CloseRunsCloseQueryAndCarriesOutTheAction) {
  struct Case {
    bool CanClose;
    TCloseAction Action;
    bool VisibleAfter;
    bool FreedAfterMessages;
  };
  // When the query refuses, the action has no effect, so the first form stays visible despite
  // caHide.
  const Case cases[] = {{false, caHide, true, false},
                        {true, caHide, false, false},
                        {true, caNone, true, false},
                        {true, caMinimize, true, false},
                        {true, caFree, true, true}};
  for (const Case& c : cases) {
    // A raw pointer, because the caFree case deletes the form itself and a smart pointer would
    // delete it a second time.
    TOptionsForm* form = CreateForm<TOptionsForm>(Application);
    bool destroyed = false;
    form->OnDestroy = [&](rtl::TObject*) { destroyed = true; };
    form->OnCloseQuery = [&](rtl::TObject*, bool& canClose) { canClose = c.CanClose; };
    form->OnClose = [&](rtl::TObject*, TCloseAction& action) { action = c.Action; };
    form->Show();
    form->Close();
    EXPECT_EQ(form->Visible(), c.VisibleAfter) << c.Action;
    if (c.Action == caMinimize) {
      EXPECT_EQ(form->WindowState(), wsMinimized);
    }
    // caFree releases: the form lives until messages are processed.
    EXPECT_FALSE(destroyed);
    Application->ProcessMessages();
    EXPECT_EQ(destroyed, c.FreedAfterMessages) << c.Action;
    // The forms that did not free themselves are removed here; destroyed must still be in scope,
    // since OnDestroy writes to it.
    if (!destroyed) delete form;
  }
}

TEST_F(FormsTest, ClosingTheMainFormTerminates) {
  TOptionsForm* main = nullptr;
  Application->CreateForm(main);
  EXPECT_EQ(Application->MainForm(), main);
  main->Show();
  main->Close();
  // Closing the main form does not hide it; it asks the application to end, which happens when the
  // messages are processed.
  EXPECT_TRUE(main->Visible());
  EXPECT_FALSE(Application->Terminated());
  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
  delete main;
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(FormsTest, ReleaseFromAHandlerOfTheFormIsSafe) {
  TOptionsForm* form = CreateForm<TOptionsForm>(Application);
  bool destroyed = false;
  form->OnDestroy = [&](rtl::TObject*) { destroyed = true; };
  form->Ok->OnClick = [&](rtl::TObject*) {
    form->Release();
    // Release only puts the deletion off, so the handler may go on using the form until it
    // returns.
    form->SetCaption(u"still alive inside the handler");
  };
  form->Ok->SimulateClick();
  EXPECT_FALSE(destroyed);
  // Read now, because the form pointer is no longer valid after the messages are processed.
  const HWND handle = form->Handle();
  Application->ProcessMessages();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(FormsTest, OnCreateRunsAfterConstructionAndFormsRegisterWithScreen) {
  struct TProbe : TForm {
    explicit TProbe(TComponent* AOwner) : TForm(AOwner) {
      // Set before the caption, so created becomes true only if the event waits until the
      // constructor has finished.
      OnCreate = [this](rtl::TObject*) { created = Caption() == u"built"; };
      SetCaption(u"built");
    }
    bool created = false;
  };
  TProbe* first = CreateForm<TProbe>(Application);
  TProbe* second = CreateForm<TProbe>(Application);
  EXPECT_TRUE(first->created);
  ASSERT_EQ(Screen->FormCount(), 2);
  EXPECT_EQ(Screen->Forms(1), second);
  EXPECT_THROW(Screen->Forms(2), rtl::EListError);
  first->Show();
  second->Show();
  EXPECT_EQ(Screen->ActiveForm(), second);
  second->Hide();
  // Hiding the active form hands activation back to the other visible one.
  EXPECT_EQ(Screen->ActiveForm(), first);
  EXPECT_TRUE(first->Active());
}

TEST_F(FormsTest, KeyPreviewSeesKeysFirstAndCanSwallowThem) {
  auto form = std::make_unique<TOptionsForm>(nullptr);
  std::vector<std::string> seen;
  form->SetKeyPreview(true);
  form->OnKeyDown = [&](rtl::TObject*, rtl::Word& key, TShiftState shift) {
    seen.push_back("form:" + std::to_string(key) + (shift.Contains(ssCtrl) ? "+ctrl" : ""));
    // A key set to 0 is swallowed: the check box gets neither a key-down nor a key-press for F1.
    if (key == VK_F1) key = 0;
  };
  form->Check->OnKeyDown = [&](rtl::TObject*, rtl::Word& key, TShiftState) {
    seen.push_back("check:" + std::to_string(key));
  };
  form->Check->OnKeyPress = [&](rtl::TObject*, rtl::Char& key) {
    seen.push_back(std::string("press:") + static_cast<char>(key));
  };
  form->Check->SimulateKey(VK_F1);
  form->Check->SimulateKey('A', {ssCtrl});
  form->Check->SimulateKey('B');
  // F1 is 112 and stops at the form. Ctrl+A, 65, reaches both key-down handlers but gives no
  // press. B, 66, without Shift arrives as the press "b".
  EXPECT_EQ(seen, (std::vector<std::string>{"form:112", "form:65+ctrl", "check:65", "form:66", "check:66", "press:b"}));
}

TEST_F(FormsTest, SetFocusMovesTheActiveControlWithEnterAndExit) {
  auto form = std::make_unique<TOptionsForm>(nullptr);
  std::vector<std::string> seen;
  form->Check->OnExit = [&](rtl::TObject*) { seen.push_back("exit check"); };
  form->Ok->OnEnter = [&](rtl::TObject*) { seen.push_back("enter ok"); };
  form->Show();
  EXPECT_TRUE(form->Check->Focused());
  form->Ok->SetFocus();
  EXPECT_TRUE(form->Ok->Focused());
  EXPECT_EQ(Screen->ActiveControl(), form->Ok);
  EXPECT_EQ(seen, (std::vector<std::string>{"exit check", "enter ok"}));
  form->Cancel->SetEnabled(false);
  EXPECT_THROW(form->Cancel->SetFocus(), rtl::EInvalidOperation);
  // OK still has the focus after the failed attempt above; deleting it clears the active control
  // and leaves no stale pointer.
  delete form->Ok;
  EXPECT_EQ(form->ActiveControl(), nullptr);
}

TEST_F(FormsTest, HelpRequestsAreRecorded) {
  // Without a help file the request fails and is not recorded, so only the two later ones are
  // counted.
  EXPECT_FALSE(Application->HelpContext(10));
  Application->SetHelpFile(u"tool.chm");
  EXPECT_TRUE(Application->HelpContext(120));
  EXPECT_TRUE(Application->HelpCommand(HELP_FINDER, 0));
  ASSERT_EQ(Application->HelpRequests().size(), 2u);
  EXPECT_EQ(Application->HelpRequests()[0].HelpFile, u"tool.chm");
  EXPECT_EQ(Application->HelpRequests()[0].Command, HELP_CONTEXT);
  EXPECT_EQ(Application->HelpRequests()[0].Data, 120);
  EXPECT_EQ(Application->HelpRequests()[1].Command, HELP_FINDER);
}

TEST_F(FormsTest, ScreenIsFixed) {
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
  EXPECT_EQ(Screen->WorkAreaRect(), Rect(0, 0, Screen->Width(), Screen->Height() - 40));
  EXPECT_GT(Screen->Fonts()->IndexOf(u"Tahoma"), -1);
  const TCursor saved = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  Screen->SetCursor(saved);
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(FormsTest, ScreenCenterPositionsTheFormWhenShown) {
  auto form = std::make_unique<TOptionsForm>(nullptr);
  form->SetBounds(0, 0, 400, 300);
  form->SetPosition(poScreenCenter);
  form->Show();
  // The form is centred on the whole screen, at 760, 390. The work area, 40 pixels shorter, would
  // give 370 for the top.
  EXPECT_EQ(form->BoundsRect(), Bounds((1920 - 400) / 2, (1080 - 300) / 2, 400, 300));
}

}  // namespace
