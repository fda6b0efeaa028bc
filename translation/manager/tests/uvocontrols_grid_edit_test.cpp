/*
 * Checks how the translation grid opens, validates and closes its editors: the text editor, the
 * pick list and the in-place combo box. An editor does not open at once; a request arms the grid's
 * timer and the editor appears when it fires, so tests move the time on before they look for it.
 * Typed text stays in the editor until the user leaves the cell, when it is validated, stored and
 * reported as a change. Data row n shows item n - 1, which is why row 2 is compared with
 * items_[1].
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/pantil/menus.h"
#include "platform/pantil/stdctrls.h"
#include "testing/languages.h"
#include "translation/manager/tests/uvocontrols_grid_input_fixture.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvobase::testgrid {
namespace {

using namespace pantil;

using ::testing::kChinese;

// The editor takes its font through the reference font the controls' unit
// makes.
class GridEditTest : public InputGridTest {
 protected:
  GridEditTest() : InputGridTest("Uvocontrols") {}

  // The translation column accepts no text with a "!" in it.
  void RefuseExclamations() {
    grid_->ColDefs()->Items(kTextCol)->SetValidate([this](TUVOGrid* grid, Integer col, Integer row) {
      // Counting the calls lets a test tell a refused move that was validated from one that was
      // not validated at all.
      ++validations_;
      return grid->Cells(col, row).find(u'!') == String::npos;
    });
  }
  void Type(const String& text) { grid_->InplaceEditor()->SetText(text); }

  Integer validations_ = 0;
};

TEST_F(GridEditTest, TheEditorOpensWithItsTextSelectedWhenTheArmedTimerFires) {
  // The translation column uses the translation's locale, so the font registered for that locale,
  // with its unusual size, must turn up in the editor.
  TFont* xlatFont = UVOGridFonts->Add(kChinese);
  xlatFont->SetCharset(GB2312_CHARSET);
  xlatFont->SetSize(20);
  grid_->SetXlatLCID(kChinese);
  const TTimer* timer = grid_->Timer();
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 100u);

  // Without activation only editing is switched on.
  grid_->SetCol(kTextCol);
  grid_->TurnOnEditors(false);
  // The tag tells the timer what to do when it fires: -1 switches editing on without opening an
  // editor, 1 opens one as well, and it is back at 0 afterwards.
  EXPECT_EQ(timer->Tag(), -1);
  Tick();
  EXPECT_TRUE(grid_->Options().Contains(goEditing));
  EXPECT_FALSE(EditorOpen());

  Click(kTextCol, 2);
  EXPECT_FALSE(EditorOpen());
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 10u);
  EXPECT_EQ(timer->Tag(), 1);
  // The interval is 10, so 9 must not be enough and one more must be.
  Application->AdvanceTime(9);
  EXPECT_FALSE(EditorOpen());
  Application->AdvanceTime(1);
  ASSERT_TRUE(EditorOpen());
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Tag(), 0);
  EXPECT_TRUE(grid_->InEditMode());
  const auto* editor = dynamic_cast<TUVOInplaceEdit*>(grid_->InplaceEditor());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Text(), u"beta");
  EXPECT_EQ(editor->SelStart(), 0);
  EXPECT_EQ(editor->SelLength(), 4);
  // The editor paints in the column's font and knows the locale it suits.
  EXPECT_EQ(editor->Font()->Size(), 20);
  EXPECT_EQ(editor->LCID(), kChinese);

  // Escape takes back what was typed.
  grid_->SimulateKey('X');
  // The whole text was selected on opening, so one key replaces "beta" instead of adding to it.
  EXPECT_EQ(editor->Text(), u"x");
  grid_->SimulateKey(VK_ESCAPE);
  EXPECT_EQ(editor->Text(), u"beta");
}

// One state in which the grid must refuse an editor: Arrange brings it about, and Col is the
// column asked for in row 2.
struct NoEditorCase {
  const char* Name;
  std::function<void(TUVOGrid&)> Arrange;
  Integer Col;
};

class GridNoEditorTest : public InputGridTest, public ::testing::WithParamInterface<NoEditorCase> {};

TEST_P(GridNoEditorTest, NoEditorOpens) {
  GetParam().Arrange(*grid_);
  // The refusal has to come at the request itself. The timer stays off and goEditing is not set,
  // so waiting changes nothing either.
  grid_->UpdateEditorMode(GetParam().Col, 2, true);
  EXPECT_FALSE(grid_->Timer()->Enabled());
  Tick();
  EXPECT_FALSE(EditorOpen());
  EXPECT_FALSE(grid_->Options().Contains(goEditing));
}

// The last case arranges nothing, because the identifier column is defined with etNone and so has
// no editor in the first place.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridNoEditorTest,
    ::testing::Values(NoEditorCase{"HiddenRow", [](TUVOGrid& grid) { grid.SetShowRow(2, false); }, kTextCol},
                      NoEditorCase{"NoData", [](TUVOGrid& grid) { grid.SetHasData(false); }, kTextCol},
                      NoEditorCase{"MultiLineEditor", [](TUVOGrid& grid) { grid.SetInMultipleLineEditor(true); },
                                   kTextCol},
                      NoEditorCase{"HiddenColumn", [](TUVOGrid& grid) { grid.HideColumn(kTextCol); }, kTextCol},
                      NoEditorCase{"ReadOnlyColumn", [](TUVOGrid&) {}, kIdCol}),
    [](const ::testing::TestParamInfo<NoEditorCase>& testInfo) { return testInfo.param.Name; });

TEST_F(GridEditTest, AnInvalidTextKeepsTheCellAndIsNeverReported) {
  RefuseExclamations();
  Edit(kTextCol, 2);
  Type(u"bad!");
  // The second attempt shows that a refusal does not let the text through the next time, and that
  // each attempt validates exactly once.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    grid_->SimulateKey(VK_DOWN);
    EXPECT_EQ(grid_->Row(), 2);
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(validations_, attempt);
  }
  EXPECT_TRUE(changes_.empty());

  Type(u"better");
  grid_->SimulateKey(VK_DOWN);
  EXPECT_EQ(grid_->Row(), 3);
  EXPECT_EQ(changes_, (std::vector<TCellReport>{{kTextCol, 2, u"better"}}));
  EXPECT_EQ(items_[1].Text, u"better");
  // Passing through cells without changing them reports nothing.
  Tick();
  // The editor is open again here, so closing it with its text untouched must not count as a
  // change; the one report is still that of "better".
  grid_->SimulateKey(VK_DOWN);
  grid_->SimulateKey(VK_UP);
  EXPECT_EQ(changes_.size(), 1u);
}

TEST_F(GridEditTest, AMoveOntoAHiddenRowGoesOnToTheNextShownRow) {
  Edit(kTextCol, 3);
  Type(u"new");
  grid_->SetShowRow(4, false);
  // Row 4 is hidden, so the move carries on in its direction to row 5. The change is reported for
  // row 3, the cell that was left.
  grid_->SetRow(4);
  EXPECT_EQ(grid_->Row(), 5);
  EXPECT_EQ(changes_, (std::vector<TCellReport>{{kTextCol, 3, u"new"}}));
  Tick();
  ASSERT_TRUE(EditorOpen());
  EXPECT_EQ(grid_->InplaceEditor()->Text(), u"epsilon");
}

TEST_F(GridEditTest, LeavingTheGridFlushesTheChangedCellEvenWhenInvalid) {
  RefuseExclamations();
  std::vector<String> order;
  grid_->OnCellValueChangedEvent = [&](TObject*, Integer col, Integer row) {
    order.push_back(u"changed " + grid_->Cells(col, row));
  };
  grid_->OnExitAfterUpdate = [&](TObject*) { order.push_back(u"after"); };
  auto* other = new TEdit(form_);
  other->SetParent(form_);
  Edit(kTextCol, 2);
  Type(u"odd!");
  // Focus is already on its way to another control, so the validator is asked once but cannot hold
  // the cell: the text is stored and reported, and OnExitAfterUpdate comes last.
  form_->SetActiveControl(other);
  EXPECT_EQ(order, (std::vector<String>{u"changed odd!", u"after"}));
  EXPECT_EQ(validations_, 1);
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(items_[1].Text, u"odd!");
}

TEST_F(GridEditTest, SavingTakesTheCurrentTextAsUnchanged) {
  Edit(kTextCol, 2);
  Type(u"saved");
  // Takes the editor's text as the new starting point and switches editing off, so leaving the row
  // afterwards finds no difference to report.
  grid_->Saved();
  EXPECT_FALSE(EditorOpen());
  EXPECT_FALSE(grid_->Options().Contains(goEditing));
  grid_->SimulateKey(VK_DOWN);
  EXPECT_TRUE(changes_.empty());
}

TEST_F(GridEditTest, AnOwnersPickListOffersItsChoicesInTheEditor) {
  grid_->OnGetEditStyle = [](TObject*, Integer col, Integer, TEditStyle& style) {
    if (col == kTextCol) style = esPickList;
  };
  std::vector<TGridCoord> asked;
  grid_->OnGetPickListItems = [&](Integer col, Integer row, TStrings* items) {
    asked.push_back({col, row});
    items->Add(u"beta");
    items->Add(u"omega");
  };
  Edit(kTextCol, 2);
  ASSERT_TRUE(EditorOpen());
  auto* editor = dynamic_cast<TUVOInplaceEdit*>(grid_->InplaceEditor());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->EditStyle(), esPickList);
  editor->SimulatePickListSelect(1);
  EXPECT_EQ(editor->Text(), u"omega");
  // The owner is asked for the items once, for the cell being edited, and not again when a choice
  // is made.
  EXPECT_EQ(asked, (std::vector<TGridCoord>{{kTextCol, 2}}));
}

class GridComboTest : public InputGridTest {
 protected:
  GridComboTest() {
    grid_->ColDefs()->Items(kStatusCol)->SetEditType(etComboBox);
    // The owner fills the list and picks the current item each time before the box shows. Index 1
    // is "old", so that is what gets written when a test chooses nothing else.
    grid_->OnInplaceComboBoxShowing = [this](TObject*, bool& canShow) {
      ++showings_;
      box_->Items().SetText(u"new\nold\nhold");
      box_->SetItemIndex(1);
      canShow = allow_;
    };
  }

  // Fetched once from the grid, which the base class has already made by then; the form owns the
  // box, not this fixture.
  TUVOComboBox* box_ = grid_->InplaceComboBox();
  bool allow_ = true;
  int showings_ = 0;
};

TEST_F(GridComboTest, TheComboBoxCoversItsCellAndEnterWritesTheChoice) {
  ASSERT_NE(box_, nullptr);
  EXPECT_FALSE(box_->Visible());
  EXPECT_EQ(box_->Parent(), form_);
  EXPECT_EQ(box_->Owner(), form_);
  EXPECT_EQ(box_->GridControl(), grid_);
  EXPECT_EQ(box_->Style(), csDropDownList);

  Edit(kStatusCol, 2);
  ASSERT_TRUE(box_->Visible());
  EXPECT_EQ(showings_, 1);
  EXPECT_EQ(box_->Tag(), 1);
  const TRect cell = grid_->CellRect(kStatusCol, 2);
  EXPECT_EQ(box_->Left(), cell.Left);
  EXPECT_EQ(box_->Top(), cell.Top);
  // The box is wider than the column by one grid line on either side.
  EXPECT_EQ(box_->Width(), grid_->ColWidths(kStatusCol) + 2 * grid_->GridLineWidth());
  EXPECT_EQ(box_->Coord(), (TPoint{kStatusCol, 2}));
  EXPECT_TRUE(box_->Focused());
  EXPECT_TRUE(grid_->InEditMode());

  // Alt+Down opens the list of the shown box.
  grid_->SimulateKey(VK_DOWN, {ssAlt});
  EXPECT_TRUE(box_->DroppedDown());
  box_->SetDroppedDown(false);

  // Enter writes the choice the owner's event had preset, hides the box and gives the focus back
  // to the grid.
  box_->SimulateKey(VK_RETURN);
  EXPECT_FALSE(box_->Visible());
  EXPECT_EQ(box_->Tag(), 0);
  EXPECT_EQ(items_[1].Status, u"old");
  EXPECT_TRUE(grid_->Focused());
}

TEST_F(GridComboTest, LeavingTheComboBoxWritesTheChoiceAsAChange) {
  auto* other = new TEdit(form_);
  other->SetParent(form_);
  Edit(kStatusCol, 2);
  ASSERT_TRUE(box_->Visible());
  // Another control asks for the focus, which hides the box and writes its choice, but the grid
  // takes the focus back instead of letting it go.
  form_->SetActiveControl(other);
  EXPECT_FALSE(box_->Visible());
  EXPECT_EQ(items_[1].Status, u"old");
  // The grid takes the focus back, and the choice counts as a change of
  // the cell, reported when the user leaves it.
  EXPECT_TRUE(grid_->Focused());
  grid_->SimulateKey(VK_DOWN);
  EXPECT_EQ(changes_, (std::vector<TCellReport>{{kStatusCol, 2, u"old"}}));
}

TEST_F(GridComboTest, ARefusedOrFilteredComboBoxStaysHidden) {
  allow_ = false;
  Edit(kStatusCol, 2);
  EXPECT_FALSE(box_->Visible());
  // The owner was asked and said no; the timer's tag still returns to 0, so no request is left
  // waiting.
  EXPECT_EQ(showings_, 1);
  EXPECT_EQ(grid_->Timer()->Tag(), 0);

  // The owner would agree now, so it is the filtering alone that keeps the box hidden.
  allow_ = true;
  grid_->BeginFiltering();
  grid_->TurnOnEditors(true);
  Tick();
  EXPECT_FALSE(box_->Visible());
  grid_->EndFiltering();
}

TEST_F(GridEditTest, NothingFiresOnAGridOrComboBoxThatIsGone) {
  grid_->ColDefs()->Items(kStatusCol)->SetEditType(etComboBox);
  delete grid_->InplaceComboBox();
  EXPECT_EQ(grid_->InplaceComboBox(), nullptr);
  // The column still asks for a combo box that has been deleted, so opening and closing its editor
  // must cope with a null box.
  Edit(kStatusCol, 2);
  grid_->TurnOffEditors(true);

  Click(kTextCol, 2);
  EXPECT_TRUE(grid_->Timer()->Enabled());
  // The timer is armed at this point. Deleting the grid must take the pending request with it, or
  // the tick below would reach a grid that is gone.
  delete grid_;
  grid_ = nullptr;
  Tick();
}

TEST_F(GridEditTest, TheContextMenuNeedsAValidCellAndYieldsToTheEditorsMenu) {
  RefuseExclamations();
  auto* menu = new TPopupMenu(form_);
  grid_->SetPopupMenu(menu);
  const TPoint outside = grid_->ClientToScreen(Middle(kIdCol, 4));
  const TPoint inside = grid_->ClientToScreen(Middle(kTextCol, 2));
  // WM_CONTEXTMENU carries screen coordinates, hence the conversion of both points above.
  auto contextMenu = [this](TPoint at) { grid_->Perform(WM_CONTEXTMENU, grid_->Handle(), MakeLParam(at.X, at.Y)); };

  Edit(kTextCol, 2);
  Type(u"bad!");
  // The menu would end the edit, and the invalid text forbids that, so neither happens.
  contextMenu(outside);
  EXPECT_EQ(menu->PopupCount(), 0);
  EXPECT_TRUE(EditorOpen());
  Type(u"good");
  // Now the text is valid, but the point lies in the cell being edited, where the editor's own
  // menu has precedence over the grid's.
  contextMenu(inside);
  EXPECT_EQ(menu->PopupCount(), 0);
  EXPECT_TRUE(EditorOpen());

  // Valid text and a point in another cell: the edit ends first, and the menu opens at the very
  // point given.
  contextMenu(outside);
  EXPECT_EQ(menu->PopupCount(), 1);
  EXPECT_EQ(menu->PopupPoint(), outside);
  EXPECT_EQ(menu->PopupComponent(), grid_);
  EXPECT_FALSE(EditorOpen());

  // The grid must drop its reference when the menu is deleted, so that a later right click does
  // not use it.
  delete menu;
  EXPECT_EQ(grid_->PopupMenu(), nullptr);
}

}  // namespace
}  // namespace uvobase::testgrid
