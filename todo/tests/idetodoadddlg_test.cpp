/*
 * Drives the add and edit dialog of to-do items without a user and checks what it writes. An
 * answerer stands in for the person at each modal form: it fills the controls, presses OK and
 * hands back the form's result, while the fixture counts message boxes. The editing tests parse a
 * small source, edit its first item and compare the whole text afterwards; the adding tests check
 * the comment text that Add returns, which is empty after a cancel.
 */
#include "todo/idetodoadddlg.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/utf8.h"
#include "testing/startedunits.h"
#include "todo/tasknotes.h"
#include "todo/tests/todotesting.h"

namespace tasknotes {
namespace {

using testing_todo::HostWithDocument;

// Answers the dialog with the given values and OK; message boxes with OK.
struct TAnswer {
  String Text;
  // Text, as typed into the edit box, so a test can also enter a priority the dialog must refuse.
  String Priority;
  String Owner;
  String Category;
  bool Checked = false;
};

class AddToDoItemFormTest : public ::testing::Test {
 protected:
  // The returned answerer owns a copy of Answers and uses one for each showing of the dialog. It
  // also holds the fixture's this pointer, so it must not outlive the test.
  testing::ModalAnswerer Answer(std::vector<TAnswer> Answers) {
    return testing::ModalAnswerer([this, Answers, next = std::size_t{0}](pantil::TCustomForm& Form) mutable {
      auto* dialog = dynamic_cast<TAddToDoItemForm*>(&Form);
      // Any form other than the dialog is taken for a message box, counted and closed with OK.
      if (!dialog) {
        ++errorBoxes_;
        return pantil::mrOk;
      }
      // With no answers left the dialog is cancelled, which ends a dialog that refused its input
      // and stayed open.
      if (next == Answers.size()) return pantil::mrCancel;
      const TAnswer& answer = Answers[next++];
      dialog->Memo->SetText(answer.Text);
      dialog->PriorityEdit->SetText(answer.Priority);
      dialog->cbOwner->SetText(answer.Owner);
      dialog->cbCategory->SetText(answer.Category);
      dialog->CheckedBox->SetChecked(answer.Checked);
      seen_.push_back(dialog->Memo->Text() + u"|" + dialog->cbOwner->Text());
      dialog->OKButton->Click();
      // Taken from the form after the click, so an OK that the dialog refused is not reported as
      // accepted.
      return dialog->ModalResult() == pantil::mrOk ? pantil::mrOk : Form.ModalResult();
    });
  }

  // Declared before units_, so it is built first and is still there when the units are torn down.
  testing::ApplicationScope app_;
  testing::TStartedUnits units_{PackageUnits(), "IDEToDoAddDlg"};
  int errorBoxes_ = 0;
  std::vector<String> seen_;
};

TEST_F(AddToDoItemFormTest, EditingWritesEveryChangedFieldIntoTheSourceWithoutCorruptingIt) {
  HostWithDocument host("begin\n  // TODO -oAnn: x\nend.\n");
  const auto manager = host.ParsedManager();
  const auto answerer = Answer({{u" y", u"2", u"Bob", u"UI", true}});
  manager->GetItem(0)->Edit();
  EXPECT_EQ(host.Text(), "begin\n  // DONE 2 -cUI -oBob: y\nend.\n");
}

TEST_F(AddToDoItemFormTest, ATextALineCommentCannotHoldIsRefusedWithAMessage) {
  HostWithDocument host("begin\n  // TODO: x\nend.\n");
  const auto manager = host.ParsedManager();
  {
    // Written as typed, "lines" would fall on a line of its own outside the "//" comment and
    // become source code.
    const auto answerer = Answer({{u"two\r\nlines", u"0", u"", u""}});
    EXPECT_FALSE(AddToDoItemForm().Edit(manager->GetItem(0)));
  }
  EXPECT_EQ(errorBoxes_, 1);
  EXPECT_EQ(host.Text(), "begin\n  // TODO: x\nend.\n");
  // One line is written.
  const auto answerer = Answer({{u" one line", u"0", u"", u""}});
  EXPECT_TRUE(AddToDoItemForm().Edit(manager->GetItem(0)));
  EXPECT_EQ(host.Text(), "begin\n  // TODO: one line\nend.\n");
}

// An owner or category the comment cannot hold as typed is refused with a
// message and the source left alone; one it can hold reads back as typed.
TEST_F(AddToDoItemFormTest, AnOwnerOrCategoryIsWrittenSoThatItReadsBackAsTypedOrRefused) {
  struct TCase {
    const char* source;
    const char16_t* owner;
    const char16_t* category;
    bool accepted;
  };
  // A colon in an owner or category would end the options early and start the text, and a closer
  // of the comment's own form would end the comment. The last two cases pass because "*)" is
  // harmless between braces and "}" is harmless between "(*" and "*)".
  const TCase cases[] = {
      {"// TODO: x\n", u"team:ui", u"", false},     {"// TODO: x\n", u"", u"a:b", false},
      {"{ TODO: x }\n", u"a}b", u"", false},        {"(* TODO: x *)\n", u"", u"x*)", false},
      {"{ TODO: x }\n", u"Ann Lee", u"a*)b", true}, {"(* TODO: x *)\n", u"a}b", u"UI", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.source + rtl::StringToUtf8(String(u" ") + c.owner + u" " + c.category));
    const std::string source = std::string("begin\n  ") + c.source + "end.\n";
    HostWithDocument host(source);
    const auto manager = host.ParsedManager();
    // The fixture lives through the whole loop, so the count starts anew for each case.
    errorBoxes_ = 0;
    const auto answerer = Answer({{u" x", u"0", c.owner, c.category}});
    EXPECT_EQ(AddToDoItemForm().Edit(manager->GetItem(0)), c.accepted);
    EXPECT_EQ(errorBoxes_, c.accepted ? 0 : 1);
    if (!c.accepted) {
      EXPECT_EQ(host.Text(), source);
      continue;
    }
    // A fresh parse of the edited text, so the values compared come from the source and not from
    // the item that was edited.
    const auto reread = host.ParsedManager();
    ASSERT_EQ(reread->GetItemCount(), 1) << host.Text();
    EXPECT_EQ(reread->GetItem(0)->GetOwner(), c.owner) << host.Text();
    EXPECT_EQ(reread->GetItem(0)->GetCategory(), c.category) << host.Text();
    EXPECT_EQ(reread->GetItem(0)->GetText(), u" x") << host.Text();
  }
}

TEST_F(AddToDoItemFormTest, APriorityOutOfRangeKeepsTheDialogOpenAndAddRemembersTheValues) {
  TAddToDoItemForm& dialog = AddToDoItemForm();
  {
    // Priority 9 brings up one message box and leaves the dialog open; its next showing finds no
    // answer and is cancelled, so Add returns an empty string.
    const auto answerer = Answer({{u"call back", u"9", u"Ann", u"UI"}});
    EXPECT_EQ(dialog.Add(), u"");
    EXPECT_EQ(errorBoxes_, 1);
  }
  {
    const auto answerer = Answer({{u"call back", u"3", u"Ann", u"UI"}});
    EXPECT_EQ(dialog.Add(), u"TODO 3 -oAnn -cUI: call back");
  }
  seen_.clear();
  {
    // Types nothing: it records what the dialog shows on opening, then cancels.
    const auto answerer = testing::ModalAnswerer([this](pantil::TCustomForm& Form) {
      auto& add = dynamic_cast<TAddToDoItemForm&>(Form);
      seen_.push_back(add.Memo->Text() + u"|" + add.PriorityEdit->Text() + u"|" + add.cbCategory->Text());
      return pantil::mrCancel;
    });
    EXPECT_EQ(dialog.Add(), u"");
  }
  // The 3 comes from the accepted call, not the 9 of the refused one.
  EXPECT_EQ(seen_, std::vector<String>{u"call back|3|UI"});
}

TEST_F(AddToDoItemFormTest, TheDialogStepsThePriorityCancelsOnEscapeAndShowsItsHelp) {
  TAddToDoItemForm& dialog = AddToDoItemForm();
  EXPECT_EQ(dialog.Constraints().MinWidth(), 389);
  EXPECT_EQ(dialog.Constraints().MinHeight(), 211);
  pantil::Application->SetHelpFile(u"tasknotes.hlp");
  // Counted beforehand so that only the request made by this test's click is checked.
  const std::size_t helpBefore = pantil::Application->HelpRequests().size();
  String added = u"not run";
  {
    const auto answerer = testing::ModalAnswerer([&](pantil::TCustomForm&) {
      dialog.PriorityUpDown->Click(pantil::btNext);
      dialog.PriorityUpDown->Click(pantil::btNext);
      // Seven clicks upward in all, enough to pass 5 from any start at 0 or above.
      for (int i = 0; i < 5; ++i) dialog.PriorityUpDown->Click(pantil::btNext);
      dialog.HelpButton->Click();
      dialog.Memo->SetText(u"typed");
      dialog.OKButton->Click();
      return dialog.ModalResult();
    });
    added = dialog.Add();
  }
  // With no owner or category set, their options are left out altogether.
  EXPECT_EQ(added, u"TODO 5: typed") << "the arrows stop at 5";
  // Stops the test here if no request was recorded, before back() is called on the list.
  ASSERT_EQ(pantil::Application->HelpRequests().size(), helpBefore + 1);
  EXPECT_EQ(pantil::Application->HelpRequests().back().Data, 6013);
  const auto answerer = testing::ModalAnswerer([&](pantil::TCustomForm&) {
    rtl::Char key = pantil::VK_ESCAPE;
    dialog.Memo->OnKeyPress(dialog.Memo, key);
    return dialog.ModalResult();
  });
  EXPECT_EQ(dialog.Add(), u"");
}

}  // namespace
}  // namespace tasknotes
