#include "todo/idetodofilter.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(listed, (std::vector<String>{u"Core", u"UI"}));
  ASSERT_EQ(ToDoList()->GetItemCount(), 1);
  EXPECT_EQ(TrimText(ToDoList()->GetItem(0)->GetText()), u"b");
  EXPECT_EQ(ToDoList()->FCategories.Find(u"UI")->RefCount, -1);

  // Cancelling changes nothing; showing all brings the category back.
  {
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

}  // namespace
}  // namespace tasknotes
