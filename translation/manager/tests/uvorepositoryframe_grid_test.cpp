/*
 * Checks how the repository grid's rows, columns, sort order and current row follow the process's
 * repository. The tests make the frame, add English and German pairs straight to the repository,
 * then call the frame's handlers or simulate the Delete key and compare what the grid shows.
 * Nothing refreshes the grid by hand, so the repository's own notifications have to bring each
 * change to it. Row 0 is the header and data starts at row 1; column 0 is English, column 1
 * German. An answerer must exist before the step that asks a question.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/controls.h"
#include "translation/manager/tests/uvorepositoryframe_fixture.h"

namespace uvobase::testrepository {
namespace {

using namespace pantil;

using RepositoryGridTest = RepositoryFrameTest;

// The texts of one column, data rows in order.
std::vector<String> Column(TUVORepositoryGrid& Grid, Integer ACol) {
  std::vector<String> texts;
  // Starts at 1 to leave out the header. An empty grid still has a row 1, so it would yield one
  // entry, not none.
  for (Integer row = 1; row < Grid.RowCount(); ++row) texts.push_back(Grid.Cells(ACol, row));
  return texts;
}

TEST_F(RepositoryGridTest, AnEmptyRepositoryShowsOneHeaderCellThatFillsTheGrid) {
  MakeFrame();
  EXPECT_TRUE(Grid().Empty());
  EXPECT_EQ(Grid().ColCount(), 1);
  // The header and a hidden row of height 0. One record gives the same count, so Empty() and not
  // RowCount() tells the two states apart.
  EXPECT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(Grid().RowHeights(1), 0);
  EXPECT_EQ(Grid().Cells(0, 0), u"空");
  EXPECT_EQ(Grid().ColWidths(0), Grid().Width());
  EXPECT_FALSE(Grid().CanFocus());
  EXPECT_FALSE(frame_->FindButton->Enabled());
}

TEST_F(RepositoryGridTest, RowsAndColumnsFollowAddedChangedAndDeletedRecords) {
  MakeFrame();
  Add(u"Open", u"Öffnen");
  ASSERT_FALSE(Grid().Empty()) << "the first record fills the grid";
  EXPECT_EQ(Grid().ColCount(), 2);
  EXPECT_EQ(Grid().RowCount(), 2);
  EXPECT_TRUE(frame_->FindButton->Enabled());
  Add(u"Close", u"Schließen");
  Add(u"Save", u"Speichern");
  EXPECT_EQ(Column(Grid(), 0), (std::vector<String>{u"Close", u"Open", u"Save"}));
  EXPECT_EQ(Column(Grid(), 1), (std::vector<String>{u"Schließen", u"Öffnen", u"Speichern"}));

  // The current record stays current when a record is added before it.
  Grid().SetRow(2);
  // "Apply" sorts first and pushes "Open" from row 2 to row 3, so the current row number has to
  // change for the record to stay current.
  Add(u"Apply", u"Anwenden");
  EXPECT_EQ(Grid().Row(), 3);
  EXPECT_EQ(Grid().Cells(0, Grid().Row()), u"Open");

  // Editing the sort text of the current record moves it; the row follows.
  Grid().SetEditorMode(true);
  Grid().InplaceEditor()->SetText(u"Zoom");
  EXPECT_EQ(Grid().Cells(0, 1), u"Apply") << "nothing is written while the editor is open";
  // Closing the editor writes the text. "Open" becomes "Zoom" and its record goes from row 3 to
  // row 4, taking its German text along.
  Grid().SetEditorMode(false);
  EXPECT_EQ(Column(Grid(), 0), (std::vector<String>{u"Apply", u"Close", u"Save", u"Zoom"}));
  EXPECT_EQ(Grid().Row(), 4);
  EXPECT_EQ(Grid().Cells(1, 4), u"Öffnen");

  // DeleteRecord takes a position, so the record shown in row 4 is first looked up under en-US to
  // obtain one.
  const ComPtr<IUVORepositoryRecord> last = Grid().RecordAt(4);
  Integer pos = -1;
  ASSERT_TRUE(Repository()->FindRecord(last, u"en-US", pos));
  Repository()->DeleteRecord(pos);
  // Header plus three records. The current row was the deleted last one, so it falls back from 4
  // to 3.
  EXPECT_EQ(Grid().RowCount(), 4);
  EXPECT_EQ(Grid().Row(), 3);
  EXPECT_EQ(frame_->StatusBar->Panels().Items(0)->Text(), u"3/3");
}

// Deletes the columns Left to Right in the row of "Open". The record goes only when no text is
// left in it; with just its English text deleted it stays, and the empty text sorts before
// "Close".
TEST_F(RepositoryGridTest, DeletingCellTextsKeepsRecordsThatStillHaveText) {
  struct TCase {
    const char* Name;
    Integer Left, Right;
    bool SortBySecond;
    std::vector<String> English;
  };
  const TCase cases[] = {
      {"non-sort column: the sort text keeps the record", 1, 1, false, {u"Close", u"Open"}},
      {"both columns: the record goes", 0, 1, false, {u"Close"}},
      {"sort column alone: only its text goes, to the top", 0, 0, false, {u"", u"Close"}},
      {"sorted by the second language, the selected record goes", 0, 1, true, {u"Close"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The repository belongs to the process and outlives the frame, so the records of the previous
    // case have to be dropped first.
    Repository()->New();
    MakeFrame();
    Add(u"Open", u"Öffnen");
    Add(u"Close", u"Schließen");
    if (c.SortBySecond) frame_->UVORepositoryGridFixedColClick(&Grid(), 1, {}, 0, 0, 0, 0);
    // "Öffnen" sorts after "Schließen" in neither order the same way as
    // "Open" after "Close": find its row.
    const Integer row = Grid().Cells(1, 1) == u"Öffnen" ? 1 : 2;
    form_->SetActiveControl(&Grid());
    Grid().SetSelection(TGridRect{c.Left, row, c.Right, row});
    testing::ModalAnswerer ok({mrOk});
    Grid().SimulateKey(VK_DELETE);
    std::vector<String> english;
    // Read from the first language's index and not from the grid, so the expected order does not
    // depend on the column the grid is sorted by.
    const ComPtr<IUVORepositoryIndex> index = Repository()->GetIndex(0);
    for (Integer i = 0; i < index->GetCount(); ++i) english.push_back(index->GetR(i)->Get(u"en-US"));
    EXPECT_EQ(english, c.English);
    EXPECT_EQ(Grid().RowCount(), static_cast<Integer>(c.English.size()) + 1);
  }
}

TEST_F(RepositoryGridTest, DeletingOverSeveralRowsKeepsTheSortTheHiddenColumnAndTheCurrentRecord) {
  MakeFrame();
  Add(u"A", u"Z");
  Add(u"B", u"Y");
  Add(u"C", u"X");
  // Sorted by German the records are C/X, B/Y, A/Z, so the selection of rows 1 and 2 below covers
  // C and B.
  frame_->UVORepositoryGridFixedColClick(&Grid(), 1, {}, 0, 0, 0, 0);
  ASSERT_EQ(Column(Grid(), 1), (std::vector<String>{u"X", u"Y", u"Z"}));
  bool all = false;
  // Button 0 stands for all languages, so button 1 hides column 0.
  frame_->LangToolBarButtonClick(frame_->LangToolBar, 1, all);
  ASSERT_FALSE(Grid().ShowCol(0));
  form_->SetActiveControl(&Grid());
  Grid().SetSelection(TGridRect{1, 1, 1, 2});
  // Taken from the hidden English column, because the German texts are about to go. A row number
  // would not do, as the two emptied records may be sorted anew.
  const String current = Grid().Cells(0, Grid().Row());
  testing::ModalAnswerer ok({mrOk});
  Grid().SimulateKey(VK_DELETE);
  // The German texts of C and B went; the records keep their English ones.
  EXPECT_EQ(Column(Grid(), 1), (std::vector<String>{u"", u"", u"Z"}));
  EXPECT_EQ(Grid().SCol(), 1);
  EXPECT_EQ(Grid().SDir(), sdUp);
  EXPECT_FALSE(Grid().ShowCol(0));
  EXPECT_EQ(Grid().Cells(0, Grid().Row()), current);
}

TEST_F(RepositoryGridTest, DeletingAnswersCancelLeavesTheTexts) {
  MakeFrame();
  Add(u"Open", u"Öffnen");
  form_->SetActiveControl(&Grid());
  testing::ModalAnswerer cancel({mrCancel});
  Grid().SimulateKey(VK_DELETE);
  EXPECT_EQ(cancel.Questions().size(), 1u);
  EXPECT_EQ(Grid().Cells(0, 1), u"Open");
}

TEST_F(RepositoryGridTest, HeaderClicksSortAndKeepTheCurrentRecord) {
  MakeFrame();
  Add(u"A", u"Z");
  Add(u"B", u"Y");
  Add(u"C", u"X");
  // "A" has to stay current while its row changes: 1 at first, 3 under X, Y, Z, 1 under Z, Y, X,
  // and 3 again after the third click.
  Grid().SetRow(1);
  frame_->UVORepositoryGridFixedColClick(&Grid(), 1, {}, 0, 0, 0, 0);
  EXPECT_EQ(Column(Grid(), 1), (std::vector<String>{u"X", u"Y", u"Z"}));
  EXPECT_EQ(Grid().Cells(0, Grid().Row()), u"A");
  frame_->UVORepositoryGridFixedColClick(&Grid(), 1, {}, 0, 0, 0, 0);
  EXPECT_EQ(Column(Grid(), 1), (std::vector<String>{u"Z", u"Y", u"X"}));
  frame_->UVORepositoryGridFixedColClick(&Grid(), 1, {}, 0, 0, 0, 0);
  EXPECT_EQ(Grid().SDir(), sdUp) << "a second click returns to ascending";
  EXPECT_EQ(Grid().Cells(0, Grid().Row()), u"A");

  // The cells can still be edited after the re-sort.
  form_->SetActiveControl(&Grid());
  frame_->EditRepositoryExecute(frame_->EditRepository);
  ASSERT_NE(Grid().InplaceEditor(), nullptr);
  EXPECT_TRUE(Grid().InplaceEditor()->Visible());
}

TEST_F(RepositoryGridTest, TheLastShownColumnCannotBeHidden) {
  MakeFrame();
  Add(u"Open", u"Öffnen");
  EXPECT_EQ(frame_->LangToolBar->ButtonCount(), 3) << "all, English, German";
  bool all = false;
  frame_->LangToolBarButtonClick(frame_->LangToolBar, 1, all);
  EXPECT_FALSE(Grid().ShowCol(0));
  // Called directly to bring the action's state up to date. With one column left, hiding is
  // disabled.
  frame_->HideColumnUpdate(frame_->HideColumn);
  EXPECT_FALSE(frame_->HideColumn->Enabled());
  frame_->LangToolBarButtonClick(frame_->LangToolBar, 2, all);
  EXPECT_TRUE(Grid().ShowCol(1));
  EXPECT_TRUE(frame_->LangToolBar->Button(2)->Down()) << "the refused button is pressed again";
  frame_->LangToolBarButtonClick(frame_->LangToolBar, 1, all);
  EXPECT_TRUE(Grid().ShowCol(0));
}

TEST_F(RepositoryGridTest, DeletingALanguageRebuildsTheColumns) {
  MakeFrame();
  Add(u"Open", u"Öffnen");
  // The tag carries the number of the language to delete, here 1 for German. The record survives
  // on its English text.
  frame_->DeleteLang->SetTag(1);
  testing::ModalAnswerer yes({mrYes});
  frame_->DeleteLangExecute(frame_->DeleteLang);
  EXPECT_EQ(Repository()->GetLangCount(), 1);
  EXPECT_EQ(Grid().ColCount(), 1);
  EXPECT_EQ(Grid().Cells(0, 1), u"Open");
}

TEST_F(RepositoryGridTest, TheGridLeavesTheRepositoryWhenTheFrameGoes) {
  MakeFrame();
  Add(u"Open", u"Öffnen");
  // Destroys the frame with its form, so frame_ must not be used from here on. The repository
  // lives on, and a notifier still set would pass the next Add to a freed grid.
  form_.reset();
  EXPECT_FALSE(Repository()->GetNotifier());
  EXPECT_EQ(RepositoryFrame, nullptr);
  Add(u"Close", u"Schließen");
  EXPECT_EQ(Repository()->GetRecCount(), 2);
}

}  // namespace
}  // namespace uvobase::testrepository
