/*
 * Runs the window's editing commands by key, by action and by direct call, then checks that
 * collection, visible rows, selection and the host's modified count agree. All tests but the last
 * open on a binding with a single format item; the last works on a grid's columns in the tree.
 * Counts and heights are read before a command and compared as differences, so the set-up before
 * them does not matter.
 */
#include <gtest/gtest.h>

#include "bindcompexpredit_fixture.h"
#include "platform/pantil/clipbrd.h"

namespace wirebench::testing {

namespace {

// The expression items binding: collections 格式 and 清除, one item each;
// the window opens on 格式.
class BindCompExprCmdsTest : public BindCompExprEditTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since MakeBinding comes from it.
    BindCompExprEditTest::SetUp();
    items_ = &MakeBinding<TBindExprItems>();
  }
  TBindCompExprDesigner& OpenOnFormat() {
    TBindCompExprDesigner& window = Open(*items_);
    // The list gets the focus because the tests send it keys, and inserting is expected to leave
    // it there.
    window.ListView1->SetFocus();
    return window;
  }
  Integer SelectedRow(const TBindCompExprDesigner& Window) const {
    const pantil::TListItem* row = Window.ListView1->Selected();
    // No selection gives -1, which keeps an empty list apart from row 0.
    return row ? row->Index() : -1;
  }
  TBindExprItems* items_ = nullptr;
};

TEST_F(BindCompExprCmdsTest, InsAddsAnItemAndDeletingKeepsASensibleRowSelected) {
  TBindCompExprDesigner& window = OpenOnFormat();
  window.ListView1->SimulateKey(pantil::VK_INSERT);
  window.ListView1->SimulateKey(pantil::VK_INSERT);
  EXPECT_EQ(items_->FormatExpressions.Count(), 3);
  EXPECT_EQ(window.ListView1->Items().Count(), 3);
  // One item was there and two were inserted, so the newest is at index 2 and is the selected one.
  EXPECT_EQ(SelectedRow(window), 2);
  EXPECT_TRUE(window.ListView1->Focused());
  {
    ::testing::ModalAnswerer answers({pantil::mrNo, pantil::mrYes});
    // With true the user is asked first: No leaves three items, Yes leaves two. With false the
    // item goes without a question.
    window.DeleteExpression(true);
    EXPECT_EQ(items_->FormatExpressions.Count(), 3);
    window.DeleteExpression(true);
    EXPECT_EQ(items_->FormatExpressions.Count(), 2);
    EXPECT_EQ(answers.Questions().size(), 2u);
  }
  // Deleting the last row selects the one before it: from row 2 to 1, then to 0, then to none when
  // the list is empty.
  EXPECT_EQ(SelectedRow(window), 1);
  window.DeleteExpression(false);
  EXPECT_EQ(SelectedRow(window), 0);
  window.DeleteExpression(false);
  EXPECT_EQ(window.ListView1->Items().Count(), 0);
  EXPECT_EQ(SelectedRow(window), -1);
  // Without a row there is no item to save typed text into, so the memo is disabled.
  EXPECT_FALSE(window.MemoControl->Enabled());
}

TEST_F(BindCompExprCmdsTest, MovingStopsAtTheEndsWithoutMarkingTheModuleModified) {
  TBindCompExprDesigner& window = OpenOnFormat();
  window.AddExpression();
  // Adding selects the new item, so the first row is selected again before the moves.
  ExprEditSelectRow(window, 0);
  TCollectionItem* first = items_->FormatExpressions.Items(0);
  const Integer modified = hostDesigner_->ModifiedCount();
  window.ListView1->SimulateKey(pantil::VK_UP, {pantil::ssCtrl});
  EXPECT_EQ(hostDesigner_->ModifiedCount(), modified);
  window.ListView1->SimulateKey(pantil::VK_DOWN, {pantil::ssCtrl});
  // The pointer is compared, which shows that the same item object moved and was not replaced by a
  // copy.
  EXPECT_EQ(items_->FormatExpressions.Items(1), first);
  EXPECT_EQ(SelectedRow(window), 1);
  EXPECT_EQ(hostDesigner_->ModifiedCount(), modified + 1);
  // The item is already last, so this move changes nothing and the host is not told.
  window.MoveExpressionDown();
  EXPECT_EQ(hostDesigner_->ModifiedCount(), modified + 1);
}

TEST_F(BindCompExprCmdsTest, MultiLineModeGrowsTheWindowAndALineBreakPastedSwitchesToIt) {
  TBindCompExprDesigner& window = OpenOnFormat();
  const Integer height = window.Height();
  window.actMultilineExpr->Execute();
  EXPECT_TRUE(window.MultilineExpressions());
  EXPECT_EQ(window.MemoControl->Height(), 63);
  // The growth is checked against the height at the start, and switching back must take away
  // exactly the same amount.
  EXPECT_EQ(window.Height(), height + 84);
  window.actMultilineExpr->Execute();
  EXPECT_EQ(window.Height(), height);
  EXPECT_FALSE(window.actMultilineExpr->Checked());

  pantil::Clipboard().SetAsText(u"a\r\nb");
  window.MemoSource->SetFocus();
  window.MemoSource->SelectAll();
  window.MemoSource->SimulateKey(u'V', {pantil::ssCtrl});
  // The break has to survive the paste, so the window changes mode instead of dropping it. The
  // text also counts as modified, as typing would make it.
  EXPECT_EQ(window.MemoSource->Text(), u"a\r\nb");
  EXPECT_TRUE(window.MultilineExpressions());
  EXPECT_TRUE(window.MemoSource->Modified());
}

TEST_F(BindCompExprCmdsTest, HiddenHeaderPanelsStayHiddenInTheNextWindow) {
  TBindCompExprDesigner& window = OpenOnFormat();
  window.DescriptionsAction->Execute();
  EXPECT_FALSE(window.PanelExpressionsLabel->Visible());
  window.Close();
  // The first window must be gone before the next is opened, because the same binding would
  // otherwise get the existing window back.
  pantil::Application->ProcessMessages();
  TBindCompExprDesigner& next = OpenOnFormat();
  EXPECT_FALSE(next.DescriptionsAction->Checked());
  EXPECT_FALSE(next.PanelCollectionsLabel->Visible());
}

TEST_F(BindCompExprCmdsTest, TypingInTheExpressionListMovesToTheInspector) {
  TBindCompExprDesigner& window = OpenOnFormat();
  window.ListView1->SimulateKeyPress(u'a');
  window.ListView1->SimulateKeyPress(Char(229));
  // The letter is passed on unchanged while character 229 arrives as 0; in both cases an edit in
  // the inspector is started.
  EXPECT_EQ(hostDesigner_->ModalEdits(), (std::vector<Char>{u'a', Char(0)}));
  EXPECT_EQ(hostDesigner_->ModalEditReturn(), &window);
}

TEST_F(BindCompExprEditTest, ColumnsAreAddedMovedAndDeletedInTheTree) {
  TBindGridLink& grid = MakeBinding<TBindGridLink>();
  TBindCompExprDesigner& window = Open(grid);
  // Only top-level nodes are walked. The loop also ends on null when no node has the text, which
  // the assertion after it catches.
  pantil::TTreeNode* columns = window.TreeViewCollections->Items().GetFirstNode();
  while (columns && columns->Text() != u"列") columns = columns->GetNextSibling();
  ASSERT_NE(columns, nullptr);
  window.TreeViewCollections->SetSelected(columns);
  EXPECT_TRUE(window.AddCollectionCmd->Visible());
  EXPECT_TRUE(window.AddCollectionCmd->Update() && window.AddCollectionCmd->Enabled());
  EXPECT_TRUE(window.AddCollectionCmd->Execute());
  ASSERT_EQ(grid.ColumnExpressions.Count(), 2);
  TCollectionItem* added = grid.ColumnExpressions.Items(1);
  ASSERT_NE(window.TreeViewCollections->Selected(), nullptr);
  // A node's data is the collection item it stands for. Comparing it shows that the new column,
  // and not merely some node, is selected.
  EXPECT_EQ(window.TreeViewCollections->Selected()->Data(), static_cast<TObject*>(added));

  const Integer modified = hostDesigner_->ModifiedCount();
  window.MoveCollectionItemUp();
  EXPECT_EQ(added->Index(), 0);
  window.MoveCollectionItemUp();  // already first: the module is still told
  // Both moves count here, unlike moves in the expression list, where one at the end reports
  // nothing.
  EXPECT_EQ(hostDesigner_->ModifiedCount(), modified + 2);
  EXPECT_EQ(window.TreeViewCollections->Selected()->Data(), static_cast<TObject*>(added));

  window.DeleteCollectionItem(false);
  ASSERT_EQ(grid.ColumnExpressions.Count(), 1);
  // The next sibling, the remaining column, is selected now.
  EXPECT_EQ(window.TreeViewCollections->Selected()->Data(), static_cast<TObject*>(grid.ColumnExpressions.Items(0)));
}

}  // namespace

}  // namespace wirebench::testing
