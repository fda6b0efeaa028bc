/*
 * Runs the filter dialog modally and checks its effect on the shared to-do list. An answerer plays
 * the user: it is called with the form while EditFilter waits, changes the checks or clicks
 * buttons, and returns the modal result. EditFilter(0) works on the categories and EditFilter(1)
 * on the owners. A name hidden by the dialog ends with a RefCount of -1 in the list's table, and
 * the item count follows.
 */
#include "todo/idetodofilter.h"

#include <gtest/gtest.h>

#include "platform/pantil/dialogs.h"
#include "todo/tests/listfixture.h"

namespace tasknotes {
namespace {

using testing_todo::ToDoListTest;

TEST_F(ToDoListTest, TheFilterDialogHidesTheUncheckedNamesAndCollatesAgain) {
  OpenProject("{ TODO -cUI: a } { TODO -cCore: b }");
  std::vector<String> listed;
  {
    const testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
      auto& dialog = dynamic_cast<TToDoFilterDlg&>(Form);
      for (Integer i = 0; i < dialog.CheckList->Items().Count(); ++i) {
        listed.push_back(dialog.CheckList->Items().Strings(i));
        dialog.CheckList->SetChecked(i, dialog.CheckList->Items().Strings(i) != u"UI");
      }
      return pantil::mrOk;
    });
    TToDoFilterDlg dialog(nullptr);
    dialog.EditFilter(0);
    EXPECT_EQ(dialog.Label1->Caption(), u"按类别筛选(&F):");
  }
  // The source names UI first, yet the dialog lists Core first.
  EXPECT_EQ(listed, (std::vector<String>{u"Core", u"UI"}));
  ASSERT_EQ(ToDoList()->GetItemCount(), 1);
  EXPECT_EQ(TrimText(ToDoList()->GetItem(0)->GetText()), u"b");
  EXPECT_EQ(ToDoList()->FCategories.Find(u"UI")->RefCount, -1);

  // Cancelling changes nothing; showing all brings the category back.
  {
    // Answers with cancel and leaves the checks alone, so UI must stay hidden and the count at 1.
    const testing::ModalAnswerer cancel(std::vector<pantil::TModalResult>{pantil::mrCancel});
    TToDoFilterDlg dialog(nullptr);
    dialog.EditFilter(0);
  }
  EXPECT_EQ(ToDoList()->GetItemCount(), 1);
  {
    const testing::ModalAnswerer answerer([](pantil::TCustomForm& Form) {
      dynamic_cast<TToDoFilterDlg&>(Form).btnShowAll->Click();
      return pantil::mrOk;
    });
    TToDoFilterDlg dialog(nullptr);
    dialog.EditFilter(0);
  }
  EXPECT_EQ(ToDoList()->GetItemCount(), 2);
}

TEST_F(ToDoListTest, WithNoNamesTheFilterDialogOffersToAddOneHidden) {
  OpenProject("{ TODO: a }");
  bool addShown = false, showAllEnabled = true, addHidden = false;
  String prompt;
  // Clicking btnAdd opens the name query inside this same callback, which is then entered again
  // for the second form. The query is therefore tested for first.
  const testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    if (auto* query = dynamic_cast<pantil::TInputQueryForm*>(&Form)) {
      prompt = query->Caption();
      query->Edit()->SetText(u"Later");
      return pantil::mrOk;
    }
    auto& dialog = dynamic_cast<TToDoFilterDlg&>(Form);
    addShown = dialog.btnAdd->Visible();
    showAllEnabled = dialog.btnShowAll->Enabled();
    dialog.btnAdd->Click();
    addHidden = !dialog.btnAdd->Visible();
    EXPECT_EQ(dialog.CheckList->Items().Count(), 1);
    EXPECT_FALSE(dialog.CheckList->Checked(0));
    return pantil::mrOk;
  });
  TToDoFilterDlg dialog(nullptr);
  dialog.EditFilter(1);
  EXPECT_TRUE(addShown);
  EXPECT_FALSE(showAllEnabled);
  EXPECT_TRUE(addHidden);
  EXPECT_EQ(prompt, u"添加所有者");
  ASSERT_NE(ToDoList()->FOwners.Find(u"Later"), nullptr);
  EXPECT_EQ(ToDoList()->FOwners.Find(u"Later")->RefCount, -1);
  // The item has no owner, so hiding "Later" does not hide it.
  EXPECT_EQ(ToDoList()->GetItemCount(), 1);
}

}  // namespace
}  // namespace tasknotes
