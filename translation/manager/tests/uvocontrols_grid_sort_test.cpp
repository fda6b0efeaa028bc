/*
 * Checks sorting by a column: the order of the items, the direction marker, and the state that has
 * to move along with the rows. The tests fill texts, call SortCol and read the result through
 * RowOrder, which lists the items from the top row down. Comparison goes through the owner's
 * OnCompareCellValues event, so tests remove, count or break it to see how the sort copes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "translation/manager/tests/uvocontrols_grid_fixture.h"

namespace uvobase::testgrid {
namespace {

using GridSortTest = GridTest;

TSortDirection DirectionOf(TUVOGrid& grid, Integer col) {
  return grid.ColDefs()->Items(col)->SortDirection();
}

TEST_F(GridSortTest, EqualRowsKeepTheirOrderInBothDirections) {
  FillTexts({u"b", u"a", u"b", u"c", u"a"});
  grid_->SortCol(kTextCol, sdUp);
  // Items 1 and 4 hold "a", items 0 and 2 hold "b", and equal texts stay in item order.
  EXPECT_EQ(RowOrder(), (std::vector<Integer>{1, 4, 0, 2, 3}));
  EXPECT_EQ(DirectionOf(*grid_, kTextCol), sdUp);
  EXPECT_FALSE(grid_->InUpdateMode());

  grid_->SortCol(kTextCol, sdDown);
  // Not the mirror image of the upward order, which would be 3, 2, 0, 4, 1: equal rows keep their
  // order here too.
  EXPECT_EQ(RowOrder(), (std::vector<Integer>{3, 0, 2, 1, 4}));
  EXPECT_EQ(DirectionOf(*grid_, kTextCol), sdDown);
}

TEST_F(GridSortTest, SortingAgainTurnsTheDirectionAndMovesTheMarker) {
  FillTexts({u"b", u"a", u"c"});
  grid_->ColDefs()->Items(kIdCol)->SetSortDirection(sdUp);
  const TSortDirection expected[] = {sdUp, sdDown, sdUp};
  for (const TSortDirection direction : expected) {
    // Passing sdNone leaves the choice to the grid: up for a column that has no direction yet, and
    // the opposite of the current one after that.
    grid_->SortCol(kTextCol, sdNone);
    EXPECT_EQ(DirectionOf(*grid_, kTextCol), direction);
    EXPECT_EQ(DirectionOf(*grid_, kIdCol), sdNone);
  }
  EXPECT_EQ(RowOrder(), (std::vector<Integer>{1, 0, 2}));
}

TEST_F(GridSortTest, CurrentRowKeepsItsItem) {
  FillTexts({u"d", u"c", u"b", u"a"});
  grid_->SetRow(2);
  grid_->SortCol(kTextCol, sdUp);
  // Item "c" was in row 2 and sorts to row 3, and the current row follows it.
  EXPECT_EQ(grid_->Row(), 3);
  EXPECT_EQ(grid_->Cells(kTextCol, grid_->Row()), u"c");
}

TEST_F(GridSortTest, FilteredRowsAndTheRowSelectionTravelWithTheirItems) {
  FillTexts({u"d", u"c", u"b", u"a", u"e"});
  // Row 2 holds "c" and row 4 holds "a", so after the sort the hidden row must be 3 and the
  // selected row 1.
  grid_->SetShowRow(2, false);
  ASSERT_TRUE(grid_->SelectRow(4, true, false));
  grid_->SortCol(kTextCol, sdUp);
  ASSERT_EQ(RowOrder(), (std::vector<Integer>{3, 2, 1, 0, 4}));

  std::vector<bool> shown;
  for (Integer row = 1; row < grid_->RowCount(); ++row) shown.push_back(grid_->ShowRow(row));
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true, true}));
  // Cells lie where the heights now in place put them.
  Integer top = 0;
  for (Integer row = 0; row < grid_->RowCount(); ++row) {
    if (!grid_->ShowRow(row)) continue;
    EXPECT_EQ(grid_->CellRect(kIdCol, row).Top, top) << row;
    top += grid_->RowHeights(row) + grid_->GridLineWidth();
  }
  EXPECT_EQ(grid_->Row(), 1);
  EXPECT_TRUE(grid_->Selected(1));
  // The anchor went with its item: the range reaches up to it, passing over
  // the filtered row.
  grid_->SimulateKey(pantil::VK_END, {pantil::ssShift});
  std::vector<bool> marks;
  for (Integer row = 1; row < grid_->RowCount(); ++row) marks.push_back(grid_->Selected(row));
  EXPECT_EQ(marks, (std::vector<bool>{true, true, false, true, true}));
}

TEST_F(GridSortTest, NothingMovesWithOneRowOrWithoutComparison) {
  FillTexts({u"b"});
  grid_->SortCol(kTextCol, sdUp);
  // With a single row the sort returns without setting the marker, whereas without a comparison
  // event the marker is set and the rows stay.
  EXPECT_EQ(DirectionOf(*grid_, kTextCol), sdNone);

  FillTexts({u"b", u"a"});
  grid_->OnCompareCellValues = nullptr;
  grid_->SortCol(kTextCol, sdUp);
  EXPECT_EQ(RowOrder(), (std::vector<Integer>{0, 1}));
  EXPECT_EQ(DirectionOf(*grid_, kTextCol), sdUp);
}

// The sort used to compare every row with every later one.
TEST_F(GridSortTest, ComparisonsGrowAsNLogN) {
  constexpr Integer count = 2000;
  std::mt19937 random(7);
  std::vector<String> texts;
  // 500 possible values for 2000 rows guarantee duplicates, so the check on equal texts below does
  // run. The fixed seed repeats the same data each time.
  for (Integer i = 0; i < count; ++i) texts.push_back(IntToStr(static_cast<Integer>(random() % 500)));
  FillTexts(texts);
  Integer comparisons = 0;
  // Copy the handler first, since the counting wrapper replaces it and still has to call it.
  const TCompareCellValuesEvent compare = grid_->OnCompareCellValues;
  grid_->OnCompareCellValues = [&](TObject* sender, Integer col, Integer row1, Integer row2, Integer& result) {
    ++comparisons;
    compare(sender, col, row1, row2, result);
  };
  grid_->SortCol(kTextCol, sdUp);
  // log2(2000) is about 10.97, so the limit is 2000 * 11 = 22000, while comparing all pairs would
  // take 1999000.
  EXPECT_LE(comparisons, count * static_cast<Integer>(std::ceil(std::log2(count))));
  for (Integer row = 2; row < grid_->RowCount(); ++row) {
    const String above = grid_->Cells(kTextCol, row - 1);
    const String here = grid_->Cells(kTextCol, row);
    ASSERT_LE(above, here);
    if (above == here) {
      // Among equal texts the manager indexes must rise, which shows that the sort is stable.
      ASSERT_LT(grid_->MgrIndex(row - 1), grid_->MgrIndex(row));
    }
  }
}

TEST_F(GridSortTest, OwnerErrorLeavesTheOrderAndTheGridUsable) {
  FillTexts({u"c", u"b", u"a"});
  // The exception must leave SortCol, but only after update mode has ended, and neither the order
  // nor the marker may have changed.
  grid_->OnCompareCellValues = [](TObject*, Integer, Integer, Integer, Integer&) { throw Exception(u"broken"); };
  EXPECT_THROW(grid_->SortCol(kTextCol, sdUp), Exception);
  EXPECT_EQ(RowOrder(), (std::vector<Integer>{0, 1, 2}));
  EXPECT_FALSE(grid_->InUpdateMode());
  EXPECT_EQ(DirectionOf(*grid_, kTextCol), sdNone);
}

}  // namespace
}  // namespace uvobase::testgrid
