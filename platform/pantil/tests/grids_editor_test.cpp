/*
 * Drives a string grid's in-place editor with simulated keys, focus changes and direct calls, and
 * compares what the editor shows with what reached the cell. The base fixture makes its grid the
 * active control and keeps the traffic in two shared members: a count of the texts the editor
 * fetched and a list of the texts it handed over. Keys are sent to the grid even while the editor
 * is open, and the tests expect them to act in the editor. A derived fixture adds a second grid,
 * with a list editor, and makes that one active instead.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/pantil/clipbrd.h"
#include "platform/pantil/grids.h"
#include "testing/answerer.h"

namespace pantil {
namespace {

// A string grid with editing on, the active control of its (hidden) form,
// recording what the editor reads and writes.
class GridEditorTest : public ::testing::Test {
 protected:
  // The cell is filled before the handlers are attached. Its three characters are what the later
  // caret and selection checks count on.
  GridEditorTest() {
    grid->SetParent(form);
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    form->SetActiveControl(grid);
    grid->SetCells(1, 1, u"old");
    // The text argument is left untouched, so the editor opens with the cell's own text and the
    // handler only counts the fetch.
    grid->OnGetEditText = [this](TObject*, Integer, Integer, String&) { ++reads; };
    grid->OnSetEditText = [this](TObject*, Integer ACol, Integer ARow, const String& Value) {
      writes.push_back(Value);
      // Checked on each write, so a test using this grid must edit cell (1, 1): text handed over
      // for another cell fails here even when the string is right.
      EXPECT_EQ(ACol, 1);
      EXPECT_EQ(ARow, 1);
    };
  }

  // The pointer is null until an editor has been created, hence the test before Visible(). Closing
  // hides the editor and keeps the object.
  bool EditorShows() const { return grid->InplaceEditor() && grid->InplaceEditor()->Visible(); }

  ::testing::ApplicationScope app;
  // Members initialise in declaration order: the application scope first, then the form that takes
  // Application as its owner, then the grid that takes the form.
  TForm* form = new TForm(Application);
  TStringGrid* grid = new TStringGrid(form);
  int reads = 0;
  std::vector<String> writes;
};

TEST_F(GridEditorTest, ATypedCharacterOpensTheEditorAndReturnClosesIt) {
  // The first character replaces the old text instead of joining it: after 'n' the editor holds
  // "n", not "oldn". The other two go into the editor that is already open.
  for (Char c : rtl::StringView(u"new")) grid->SimulateKeyPress(c);
  ASSERT_TRUE(EditorShows());
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->InplaceEditor()->Text(), u"new");
  EXPECT_EQ(grid->InplaceEditor()->BoundsRect(), grid->CellRect(1, 1));
  // The text is fetched on opening, not on each key, so three characters cost one read.
  EXPECT_EQ(reads, 1);
  // Each change reaches the cell, and the text once more on closing.
  EXPECT_EQ(writes, (std::vector<String>{u"n", u"ne", u"new"}));
  grid->SimulateKey(VK_RETURN);
  EXPECT_FALSE(EditorShows());
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(writes.size(), 4u);
  EXPECT_EQ(grid->Cells(1, 1), u"new");
  // Return opens it again, the whole text selected.
  grid->SimulateKey(VK_RETURN);
  ASSERT_TRUE(EditorShows());
  EXPECT_EQ(grid->InplaceEditor()->SelLength(), 3);
  // Reopening fetches the text anew: one read for each opening.
  EXPECT_EQ(reads, 2);
}

// A grid that ignores the editor's change notifications hears of the text
// only when the editor closes.
TEST_F(GridEditorTest, WithoutChangeNotificationsTheTextArrivesOnceOnClosing) {
  class TQuietGrid : public TStringGrid {
   public:
    using TStringGrid::TStringGrid;
    // Change notices arrive here as WM_COMMAND. Dropping that one message cuts the path from
    // editor to cell while typing; the rest still goes to the base class.
    void WndProc(TMessage& Message) override {
      if (Message.Msg != WM_COMMAND) TStringGrid::WndProc(Message);
    }
  };
  auto* quiet = new TQuietGrid(form);
  quiet->SetParent(form);
  quiet->SetOptions(quiet->Options() + TGridOptions{goEditing});
  // The fixture's own grid stays on the form but is no longer active, so its counters play no part
  // in this test.
  form->SetActiveControl(quiet);
  std::vector<String> texts;
  quiet->OnSetEditText = [&](TObject*, Integer, Integer, const String& Value) { texts.push_back(Value); };
  quiet->SimulateKeyPress(u'a');
  quiet->SimulateKeyPress(u'b');
  // The text has to be handed over before the row changes: "ab" must land in row 1 although the
  // current row ends as 2.
  quiet->SimulateKey(VK_DOWN);
  EXPECT_EQ(texts, std::vector<String>{u"ab"});
  EXPECT_EQ(quiet->Cells(1, 1), u"ab");
  EXPECT_EQ(quiet->Row(), 2);
}

TEST_F(GridEditorTest, F2PutsTheCaretAtTheEndAndArrowsCloseTheEditorOnTheirWay) {
  // F2 keeps the cell's text and selects nothing, unlike a typed character, which replaces it, or
  // Return, which selects it all. The caret stands at 3, the length of "old", so the '!' is
  // appended.
  grid->SimulateKey(VK_F2);
  ASSERT_TRUE(EditorShows());
  TInplaceEdit* editor = grid->InplaceEditor();
  EXPECT_EQ(editor->SelStart(), 3);
  EXPECT_EQ(editor->SelLength(), 0);
  grid->SimulateKeyPress(u'!');
  EXPECT_EQ(editor->Text(), u"old!");
  grid->SimulateKey(VK_DOWN);
  EXPECT_FALSE(EditorShows());
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Cells(1, 1), u"old!");
}

TEST_F(GridEditorTest, ARefusedMoveKeepsTheCellAndItsEditor) {
  // Refuses each move that is asked for. Typing 'x' moves nothing and so still opens the editor;
  // the refused Down must then leave it open with its text.
  grid->OnSelectCell = [](TObject*, Integer, Integer, bool& CanSelect) { CanSelect = false; };
  grid->SimulateKeyPress(u'x');
  grid->SimulateKey(VK_DOWN);
  grid->SimulateKey(VK_TAB);
  EXPECT_TRUE(EditorShows());
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->InplaceEditor()->Text(), u"x");
}

TEST_F(GridEditorTest, TheEditorShowsOnlyWithEditingAndTheFocusOrAlwaysShowEditor) {
  // Without the active control, setting the editor mode does not even create an editor, so the
  // pointer itself is null, not merely hidden.
  form->SetActiveControl(nullptr);
  grid->SetEditorMode(true);
  EXPECT_EQ(grid->InplaceEditor(), nullptr);
  grid->SetEditorMode(false);
  // With this option the editor shows though the grid is not the active control and the editor
  // mode was just switched off.
  grid->SetOptions(grid->Options() + TGridOptions{goAlwaysShowEditor});
  ASSERT_TRUE(EditorShows());
  // Row select gives up the editor option.
  grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
  // The exclusion is applied to the stored set, so code that reads the options back sees
  // goAlwaysShowEditor gone.
  EXPECT_FALSE(grid->Options().Contains(goAlwaysShowEditor));
  grid->SetEditorMode(false);
  EXPECT_FALSE(EditorShows());
  // Now the grid is active again but goEditing is off, which alone keeps a typed character from
  // opening the editor.
  grid->SetOptions(grid->Options() - TGridOptions{goRowSelect, goEditing});
  form->SetActiveControl(grid);
  grid->SimulateKeyPress(u'x');
  EXPECT_FALSE(EditorShows());
}

TEST_F(GridEditorTest, TheOpenEditorHasTheFocusInTheGridsPlace) {
  // The form is shown here because this test asks for real focus, not just for the active control.
  form->Show();
  EXPECT_TRUE(grid->Focused());
  grid->SimulateKey(VK_F2);
  EXPECT_TRUE(grid->InplaceEditor()->Focused());
  EXPECT_FALSE(grid->Focused());
  // Leaving the grid closes the editor and hands its text over.
  auto* other = new TEdit(form);
  other->SetParent(form);
  form->SetActiveControl(other);
  EXPECT_FALSE(EditorShows());
  // Nothing was typed, yet the text is handed over: closing reports it whether or not it changed.
  EXPECT_EQ(writes.back(), u"old");
  EXPECT_FALSE(grid->InplaceEditor()->Focused());
}

TEST_F(GridEditorTest, UndoRestoresTheTextBeforeTypingAndEscapeIsTheGrids) {
  std::vector<Word> gridKeys;
  // Records which keys the grid gets to see while the editor is open.
  grid->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { gridKeys.push_back(Key); };
  grid->SimulateKey(VK_F2);
  TInplaceEdit* editor = grid->InplaceEditor();
  // Loading the cell's text on opening does not count as a change that can be undone.
  EXPECT_FALSE(editor->CanUndo());
  grid->SimulateKeyPress(u'a');
  grid->SimulateKeyPress(u'b');
  // Both characters form one undo step, "oldab" to "old", and a second undo swaps the two texts
  // back.
  editor->Undo();
  EXPECT_EQ(editor->Text(), u"old");
  editor->Undo();
  EXPECT_EQ(editor->Text(), u"oldab");
  // Escape does not close the editor; it reaches the grid's key handler, which is left to decide.
  grid->SimulateKey(VK_ESCAPE);
  EXPECT_TRUE(EditorShows());
  EXPECT_EQ(gridKeys.back(), VK_ESCAPE);
  // Text set by code discards the undo state, so Undo cannot bring back what was typed earlier.
  editor->SetText(u"set by code");
  EXPECT_FALSE(editor->CanUndo());

  editor->SelectAll();
  editor->CopyToClipboard();
  EXPECT_EQ(Clipboard().AsText(), u"set by code");
}

TEST_F(GridEditorTest, TheEditorFollowsItsCellAndIsRefilledWhenTheCellChanges) {
  grid->SimulateKey(VK_F2);
  TInplaceEdit* editor = grid->InplaceEditor();
  // Narrowing column 0 from 64 to 30 pixels shifts column 1's start from 65 to 31, and the open
  // editor must shift along.
  grid->SetColWidths(0, 30);
  EXPECT_EQ(editor->BoundsRect(), grid->CellRect(1, 1));
  grid->SetCells(1, 1, u"from code");
  EXPECT_EQ(editor->Text(), u"from code");
  // One read for opening and one for the refill after the cell was changed by code.
  EXPECT_EQ(reads, 2);
  // The rows must exist before the grid can scroll to row 500. Scrolling row 1 out of view hides
  // the editor but leaves the mode on, which is why scrolling back shows it again without a key.
  grid->SetRowCount(1000);
  grid->SetTopRow(500);
  EXPECT_FALSE(editor->Visible());
  EXPECT_TRUE(grid->EditorMode());
  grid->SetTopRow(1);
  EXPECT_TRUE(editor->Visible());
}

// A grid whose column 2 picks from a list and column 3 has an ellipsis
// button.
class TPickGrid : public TStringGrid {
 public:
  using TStringGrid::TStringGrid;
  // Gets an entry each time the editor asks for its items, which is how a test can tell that the
  // list was filled once.
  std::vector<TGridCoord> asked;
  int buttonClicks = 0;

 protected:
  TEditStyle GetEditStyle(Integer ACol, Integer) override {
    return ACol == 2 ? esPickList : ACol == 3 ? esEllipsis : esSimple;
  }
  // Both handlers capture this grid, so the editor must not outlive it.
  TInplaceEdit* CreateEditor() override {
    auto* editor = new TInplaceEditList(this);
    editor->OnGetPickListItems = [this](Integer ACol, Integer ARow, rtl::TStrings* Items) {
      asked.push_back({ACol, ARow});
      // Valid picks are 0 to 2, so index 2 is "blue" and index 5 is out of range.
      Items->SetCommaText(u"red,green,blue");
    };
    editor->OnEditButtonClick = [this](TObject* Sender) {
      // The click names the grid as its sender, not the editor.
      EXPECT_EQ(Sender, this);
      ++buttonClicks;
    };
    return editor;
  }
};

class GridPickListTest : public GridEditorTest {
 protected:
  // The base constructor has already made its own grid active, so this one has to take over for
  // keys to reach it.
  GridPickListTest() {
    picks->SetParent(form);
    picks->SetOptions(picks->Options() + TGridOptions{goEditing});
    form->SetActiveControl(picks);
  }

  // The cast holds because TPickGrid creates its editors as TInplaceEditList. Before the first
  // opening the result is null.
  TInplaceEditList* Editor() const { return static_cast<TInplaceEditList*>(picks->InplaceEditor()); }

  TPickGrid* picks = new TPickGrid(form);
};

TEST_F(GridPickListTest, ThePickListFillsOnceAndChoosesByKeyOrPick) {
  // The column is chosen before F2 because the edit style depends on it.
  picks->SetCol(2);
  picks->SimulateKey(VK_F2);
  TInplaceEditList* editor = Editor();
  EXPECT_EQ(editor->EditStyle(), esPickList);
  picks->SimulateKey(VK_DOWN, {ssAlt});
  ASSERT_TRUE(editor->ListVisible());
  EXPECT_EQ(editor->PickList()->Items().Count(), 3);
  // While the list is open, Down moves in the list, not in the grid. The cell was empty, so two
  // presses go to "red" and then "green".
  picks->SimulateKey(VK_DOWN);
  picks->SimulateKey(VK_DOWN);
  picks->SimulateKey(VK_RETURN);
  EXPECT_FALSE(editor->ListVisible());
  // Return closed the list, not the editor.
  EXPECT_TRUE(editor->Visible());
  EXPECT_EQ(editor->Text(), u"green");
  EXPECT_EQ(picks->Cells(2, 1), u"green");
  editor->SimulatePickListSelect(2);
  EXPECT_EQ(editor->Text(), u"blue");
  EXPECT_EQ(picks->asked.size(), 1u);
  // A pick beyond the list is reported as any failed input is.
  editor->SimulatePickListSelect(5);
  EXPECT_EQ(editor->Text(), u"blue");
  EXPECT_TRUE(std::any_of(app.Log().begin(), app.Log().end(), [](const String& Line) {
    return Line.find(u"List index out of bounds (5)") != String::npos;
  }));
  // Escape closes an open list keeping the text.
  picks->SimulateKey(VK_F4);
  picks->SimulateKey(VK_ESCAPE);
  EXPECT_FALSE(editor->ListVisible());
  EXPECT_TRUE(editor->Visible());
}

TEST_F(GridPickListTest, TheEllipsisButtonClicksWithTheMouseOrCtrlReturn) {
  picks->SetCol(3);
  picks->SimulateKey(VK_F2);
  TInplaceEditList* editor = Editor();
  EXPECT_EQ(editor->EditStyle(), esEllipsis);
  const TRect button = editor->ButtonRect();
  EXPECT_EQ(button.Width(), editor->ButtonWidth());
  // The first press and release both fall on the button and count. The second press is released at
  // x = 1, off the button, and does not, so one click is expected.
  editor->SimulateMouseDown(mbLeft, {}, button.Left + 1, 1);
  editor->SimulateMouseUp(mbLeft, {}, button.Left + 1, 1);
  editor->SimulateMouseDown(mbLeft, {}, button.Left + 1, 1);
  editor->SimulateMouseUp(mbLeft, {}, 1, 1);
  EXPECT_EQ(picks->buttonClicks, 1);
  picks->SimulateKey(VK_RETURN, {ssCtrl});
  EXPECT_EQ(picks->buttonClicks, 2);
  EXPECT_TRUE(editor->Visible());
  // The same editor object serves the plain column; only its style changes, and with it the button
  // rectangle becomes empty.
  picks->SetCol(1);
  picks->SimulateKey(VK_F2);
  EXPECT_EQ(editor->EditStyle(), esSimple);
  EXPECT_EQ(editor->ButtonRect(), TRect{});
}

}  // namespace
}  // namespace pantil
