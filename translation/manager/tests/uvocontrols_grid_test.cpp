/*
 * Checks the grid outside painting, sorting and selecting: column definitions and their fonts, row
 * definitions, cell access through the owner's events, hiding and showing, and widths kept in the
 * registry. Column and row definitions are owned by the grid side, and small helper classes that
 * set a flag in their destructor show when an object is freed. Column 0 and row 0 are fixed, so
 * data indexes start at 1. Several tests continue from the state their earlier lines left, so
 * their statements cannot be reordered freely.
 */
#include "translation/manager/uvocontrols_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/win/registry.h"
#include "testing/languages.h"
#include "translation/manager/tests/uvocontrols_grid_fixture.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvostrs.h"

namespace uvobase::testgrid {
namespace {

using pantil::TStringGrid;

using ::testing::kChinese;
using ::testing::kEnglish;
using ::testing::kGerman;

// The grid hands out its list as a base type. The cast to a reference throws if the list is of
// another family, so a wrong type ends the test at once.
TColDefs& Defs(TUVOGrid& grid) {
  return dynamic_cast<TColDefs&>(*grid.ColDefs());
}

// Tells when it is freed.
class TFreedColDef : public TColDef {
 public:
  TFreedColDef(TUVOGrid* grid, bool& freed) : TColDef(grid), freed_(freed) {}
  ~TFreedColDef() override { freed_ = true; }

 private:
  // Refers to a flag of the test, which must outlive the definition.
  bool& freed_;
};

// Reference counted, so the flag is set when the last holder lets go and shows whether a row
// definition still keeps its interface.
class TFreedIntf : public TInterfaced<IInterface> {
 public:
  explicit TFreedIntf(bool& freed) : freed_(freed) {}
  ~TFreedIntf() override { freed_ = true; }

 private:
  bool& freed_;
};

// A column definition of another family, as other grids bring.
class TOtherColDef : public TBaseColDef {
 public:
  using TBaseColDef::TBaseColDef;
  // Only enough to make the class concrete; the test needs its type, not its behaviour.
  pantil::TFont* GetFont() const override { return UVOGridDefaultFont.get(); }
  void SetFont(const pantil::TFont&) override {}
};

TEST_F(GridTest, AddFillsEveryFieldOfTheColumn) {
  bool validated = false;
  // Notes whether it received the grid and the cell it was called with, and returns false so that
  // the result can be told from a default of true.
  const TValidateEvent validate = [&](TUVOGrid* grid, Integer col, Integer row) {
    validated = grid != nullptr && col == 4 && row == 1;
    return false;
  };
  TColDef* def = Defs(*grid_).Add(u"Orig", u"Source", u"Source text", stDate, validate, 7, sdDown, etComboBox,
                                  SyncOrigText, LCIDCustom);
  // The fixture's four columns take indexes 0 to 3, so the new definition lands at 4.
  EXPECT_EQ(Defs(*grid_).Count(), 5);
  EXPECT_EQ(Defs(*grid_).Items(4), def);
  EXPECT_EQ(def->ID(), u"Orig");
  EXPECT_EQ(def->Caption(), u"Source");
  EXPECT_EQ(def->ActionCaption(), u"Source text");
  EXPECT_EQ(def->SortType(), stDate);
  EXPECT_EQ(def->EnumOrd(), 7);
  EXPECT_EQ(def->SortDirection(), sdDown);
  EXPECT_EQ(def->EditType(), etComboBox);
  EXPECT_EQ(def->Sync(), SyncOrigText);
  EXPECT_EQ(def->LCIDType(), LCIDCustom);
  // Add has no parameters for the locale and the width, so both start at 0.
  EXPECT_EQ(def->LocaleID(), 0u);
  EXPECT_EQ(def->Width(), 0);
  EXPECT_EQ(def->ColDefs(), &Defs(*grid_));
  EXPECT_EQ(def->Validate(), validate);
  EXPECT_FALSE(def->Validate()(grid_, 4, 1));
  EXPECT_TRUE(validated);
  EXPECT_FALSE(Defs(*grid_).Items(1)->Validate());

  EXPECT_EQ(def->GetMenuCaption(), u"Source text");
  // An empty action caption makes the menu fall back to the column's caption.
  def->SetActionCaption(u"");
  EXPECT_EQ(def->GetMenuCaption(), u"Source");
}

TEST_F(GridTest, DefinitionListOwnsItsDefinitions) {
  TColDefs& defs = Defs(*grid_);
  bool firstFreed = false;
  bool secondFreed = false;
  defs.SetItems(1, std::make_unique<TFreedColDef>(grid_, firstFreed));
  EXPECT_EQ(defs.Items(1)->ColDefs(), &defs);
  // Putting a definition into an occupied place frees the one that was there.
  defs.SetItems(1, std::make_unique<TFreedColDef>(grid_, secondFreed));
  EXPECT_TRUE(firstFreed);
  // Moving takes the definition out of place 1 and puts it in at 3, so the status column slides
  // from 2 to 1. Nothing is freed by a move, only by the Delete that follows.
  defs.MoveDef(1, 3);
  EXPECT_EQ(defs.Items(3)->ID(), u"");
  EXPECT_EQ(defs.Items(1)->ID(), u"Status");
  defs.Delete(3);
  EXPECT_TRUE(secondFreed);
  EXPECT_EQ(defs.Count(), 3);

  // Three definitions are left, so 3 is the first index out of range.
  EXPECT_THROW(defs.Items(3), EListError);
  EXPECT_THROW(defs.SetItems(-1, std::make_unique<TColDef>(grid_)), EListError);
  // The index is valid here; it is the foreign type that is refused.
  EXPECT_THROW(defs.SetItems(0, std::make_unique<TOtherColDef>(grid_)), EInvalidCast);
  EXPECT_THROW(defs.Delete(3), EListError);
  defs.Clear();
  EXPECT_EQ(defs.Count(), 0);
}

TEST_F(GridTest, ColumnFontFollowsTheKindOfLocale) {
  TFont* english = UVOGridFonts->Add(kEnglish);
  TFont* chinese = UVOGridFonts->Add(kChinese);
  TFont* german = UVOGridFonts->Add(kGerman);
  grid_->SetOrigLCID(kEnglish);
  grid_->SetXlatLCID(kChinese);
  TColDef* custom = Defs(*grid_).Add(u"", u"", u"", stString, nullptr, 0, sdNone, etNone, SyncNull, LCIDCustom);
  // The column's own locale counts only for LCIDCustom; the other kinds take theirs from the grid
  // or use a fixed font.
  custom->SetLocaleID(kGerman);

  const struct {
    TLCIDType type;
    TFont* font;
  } cases[] = {{LCIDOrig, english},
               {LCIDXlat, chinese},
               {LCIDComment, UVOGridCommentFont.get()},
               {LCIDDefault, UVOGridDefaultFont.get()},
               {static_cast<TLCIDType>(9), UVOGridDefaultFont.get()}};
  for (const auto& c : cases) {
    // The definition is not in the list; knowing the grid is enough to find the font.
    TColDef def(grid_);
    def.SetLCIDType(c.type);
    EXPECT_EQ(def.Font(), c.font) << static_cast<int>(c.type);
  }
  EXPECT_EQ(custom->Font(), german);

  // Columns of one locale share its font: setting one sets the other.
  TColDef other(grid_);
  other.SetLCIDType(LCIDXlat);
  TFont simSun;
  simSun.SetName(u"SimSun");
  // The settings are copied into the shared font object, so the pointer obtained from Add still
  // names the font in use.
  other.SetFont(simSun);
  EXPECT_EQ(Defs(*grid_).Items(kTextCol)->Font()->Name(), u"SimSun");
  EXPECT_EQ(chinese->Name(), u"SimSun");
}

TEST_F(GridTest, RowsReadTheirDefinitions) {
  FillTexts({u"a", u"b"});
  // Rows 1 and 2 have definitions from the filling, and the new row 3 has none.
  grid_->SetRowCount(4);
  // The arguments are manager index, display index, delimiter and row, as the reads below show.
  grid_->AddRowDef(7, 8, 9, 2, nullptr);
  EXPECT_EQ(grid_->MgrIndex(2), 7);
  EXPECT_EQ(grid_->DisplayIndex(2), 8);
  EXPECT_EQ(grid_->ObjectDelimeter(2), 9);
  EXPECT_FALSE(grid_->Selected(2));
  grid_->SetMgrIndex(2, 1);
  grid_->SetDisplayIndex(2, 5);
  grid_->SetObjectDelimeter(2, 3);
  EXPECT_EQ(grid_->MgrIndex(2), 1);
  EXPECT_EQ(grid_->DisplayIndex(2), 5);
  EXPECT_EQ(grid_->ObjectDelimeter(2), 3);

  // Row 3 has no definition: it reads the defaults and ignores writes of
  // the manager and display index.
  EXPECT_EQ(grid_->RowDef(3), nullptr);
  EXPECT_EQ(grid_->MgrIndex(3), -1);
  EXPECT_EQ(grid_->DisplayIndex(3), -1);
  EXPECT_EQ(grid_->ObjectDelimeter(3), 0);
  EXPECT_FALSE(grid_->Selected(3));
  grid_->SetMgrIndex(3, 4);
  grid_->SetDisplayIndex(3, 4);
  EXPECT_EQ(grid_->MgrIndex(3), -1);
  EXPECT_EQ(grid_->DisplayIndex(3), -1);
  // Unlike the two index setters, this one throws for a row without a definition.
  try {
    grid_->SetObjectDelimeter(3, 1);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, u"4, 3: 0");
  }

  // The short form creates a definition that holds the same defaults a missing one reads as.
  grid_->AddRowDef(3, nullptr);
  EXPECT_EQ(grid_->MgrIndex(3), -1);
  EXPECT_EQ(grid_->ObjectDelimeter(3), 0);
  EXPECT_NE(grid_->RowDef(3), nullptr);

  // The header row counts only for IndexToRow.
  grid_->AddRowDef(5, 6, 0, 0, nullptr);
  EXPECT_EQ(grid_->MgrToRow(0), 1);
  EXPECT_EQ(grid_->MgrToRow(5), -1);
  EXPECT_EQ(grid_->DisplayToRow(5), 2);
  EXPECT_EQ(grid_->DisplayToRow(6), -1);
  EXPECT_EQ(grid_->IndexToRow(6), 0);
}

TEST_F(GridTest, GridOwnsRowDefinitions) {
  FillTexts({u"a", u"b", u"c"});
  bool first = false;
  bool second = false;
  grid_->AddRowDef(1, ComPtr<IInterface>(new TFreedIntf(first)));
  grid_->AddRowDef(2, ComPtr<IInterface>(new TFreedIntf(second)));
  EXPECT_FALSE(first);
  // A second definition for row 1 replaces the first and releases its interface.
  grid_->AddRowDef(0, 0, 0, 1, nullptr);
  EXPECT_TRUE(first);
  EXPECT_EQ(grid_->MgrIndex(1), 0);

  // Row 9 lies beyond the grid, which is an error and does not make the grid grow.
  EXPECT_THROW(grid_->AddRowDef(9, nullptr), pantil::EInvalidGridOperation);

  grid_->ClearGrid(0, 0, 0, 0);
  EXPECT_TRUE(second);
  EXPECT_EQ(grid_->RowCount(), 2);
  EXPECT_EQ(grid_->RowDef(1), nullptr);
  EXPECT_FALSE(grid_->InUpdateMode());

  // Rows the owner drops still go with the grid.
  FillTexts({u"a", u"b"});
  bool dropped = false;
  grid_->AddRowDef(2, ComPtr<IInterface>(new TFreedIntf(dropped)));
  // Shrinking the grid keeps the definition of the dropped row 2 alive; the clearing afterwards
  // frees it.
  grid_->SetRowCount(2);
  EXPECT_FALSE(dropped);
  grid_->ClearGrid(-1, -1, -1, -1);
  EXPECT_TRUE(dropped);
}

TEST_F(GridTest, CellsGoThroughTheOwnersEvents) {
  FillTexts({u"one", u"two"});
  std::vector<String> written;
  grid_->OnSetCellValue = [&](TObject*, Integer col, Integer row, const String& value) {
    written.push_back(IntToStr(col) + u"," + IntToStr(row) + u"=" + value);
  };
  EXPECT_EQ(grid_->Cells(kTextCol, 2), u"two");
  EXPECT_EQ(grid_->Cells(kIdCol, 0), u"Identifier");
  grid_->SetCells(kTextCol, 1, u"eins");
  EXPECT_EQ(written, std::vector<String>{u"3,1=eins"});
  // The cast reads the string grid's own storage, which stays empty because the value went to the
  // owner's event only.
  EXPECT_EQ(static_cast<TStringGrid*>(grid_)->Cells(kTextCol, 1), u"");

  // Without the owner's event the grid shows the string grid's own texts,
  // and writing a cell changes none of them.
  grid_->OnGetCellValue = nullptr;
  static_cast<TStringGrid*>(grid_)->SetCells(kIdCol, 1, u"stored");
  EXPECT_EQ(grid_->Cells(kIdCol, 1), u"stored");
  grid_->SetCells(kIdCol, 1, u"other");
  EXPECT_EQ(grid_->Cells(kIdCol, 1), u"stored");
}

TEST_F(GridTest, CellTypesCompareByTheKindOfText) {
  // Row 1 pairs two numbers, row 2 a quoted text with a plain one, and row 3 two bracketed texts.
  // The last check crosses a number with a plain text.
  Fill({{u"12", u"", u"34"}, {u"'a'", u"", u"abc"}, {u"[x]", u"", u"[y]"}});
  EXPECT_TRUE(grid_->CompareCellTypes({kIdCol, 1}, {kTextCol, 1}));
  EXPECT_FALSE(grid_->CompareCellTypes({kIdCol, 2}, {kTextCol, 2}));
  EXPECT_TRUE(grid_->CompareCellTypes({kIdCol, 3}, {kTextCol, 3}));
  EXPECT_FALSE(grid_->CompareCellTypes({kIdCol, 1}, {kTextCol, 2}));
}

TEST_F(GridTest, HidingTheCurrentRowMovesToAShownRow) {
  FillTexts({u"a", u"b", u"c", u"d"});
  grid_->SetRow(2);
  // Hiding the current row looks downwards first, so row 3 becomes current.
  grid_->SetShowRow(2, false);
  EXPECT_FALSE(grid_->ShowRow(2));
  EXPECT_EQ(grid_->RowHeights(2), -1);
  EXPECT_EQ(grid_->Row(), 3);
  EXPECT_EQ(grid_->GetUnfilteredRowCount(), 3);

  grid_->SetRow(4);
  // Nothing is shown below row 4, so the search turns upwards and finds row 3.
  grid_->SetShowRow(4, false);
  EXPECT_EQ(grid_->Row(), 3);
  EXPECT_EQ(grid_->NextVisibleRow(1), 3);
  EXPECT_EQ(grid_->PrevVisibleRow(3), 1);
  EXPECT_EQ(grid_->NextVisibleRow(3), -1);

  grid_->SetShowRow(2, true);
  EXPECT_EQ(grid_->RowHeights(2), grid_->DefaultRowHeight());
  // Indexes outside the grid count as not shown and raise no error.
  EXPECT_FALSE(grid_->ShowRow(9));
  EXPECT_FALSE(grid_->ShowRow(-1));
}

TEST_F(GridTest, HidingColumnsKeepsTheirWidths) {
  FillTexts({u"a"});
  grid_->SetColWidths(kIdCol, 70);
  grid_->SetCol(kIdCol);
  ASSERT_TRUE(grid_->HideColumn(kIdCol));
  EXPECT_EQ(grid_->Col(), kStatusCol);
  // The negative width cancels the grid line, so a hidden column takes up no room: with a line of
  // 1 the width is -1 and the sum 0.
  EXPECT_EQ(grid_->ColWidths(kIdCol), -grid_->GridLineWidth());
  EXPECT_FALSE(grid_->ShowCol(kIdCol));
  EXPECT_FALSE(grid_->TabStops(kIdCol));
  // The definition remembers the width of 70, which ShowColumn puts back further down.
  EXPECT_EQ(grid_->ColDefs()->Items(kIdCol)->Width(), 70);
  // Hiding a hidden column, like showing a shown one, reports false and changes nothing.
  EXPECT_FALSE(grid_->HideColumn(kIdCol));

  // The last column moves the current cell to the previous shown one.
  grid_->SetCol(kTextCol);
  ASSERT_TRUE(grid_->HideColumn(kTextCol));
  EXPECT_EQ(grid_->Col(), kStatusCol);
  EXPECT_EQ(grid_->NextVisibleCol(0), kStatusCol);
  EXPECT_EQ(grid_->PrevVisibleCol(kTextCol), kStatusCol);
  // Searching forward starts right after the column, the fixed one
  // included; searching back stops at the first non-fixed column.
  EXPECT_EQ(grid_->NextVisibleCol(-1), 0);
  EXPECT_EQ(grid_->PrevVisibleCol(kStatusCol), -1);

  // The only shown data column hides anyway.
  ASSERT_TRUE(grid_->HideColumn(kStatusCol));
  // Only the fixed column is left.
  EXPECT_EQ(grid_->GetShownColCount(), 1);

  ASSERT_TRUE(grid_->ShowColumn(kIdCol));
  EXPECT_EQ(grid_->ColWidths(kIdCol), 70);
  EXPECT_TRUE(grid_->TabStops(kIdCol));
  EXPECT_FALSE(grid_->ShowColumn(kIdCol));
  EXPECT_FALSE(grid_->ShowColumn(9));
}

TEST_F(GridTest, HidingTheCurrentColumnNeedsTheMoveAccepted) {
  FillTexts({u"a"});
  grid_->SetCol(kIdCol);
  // The owner now refuses every move of the current cell.
  grid_->OnSelectCell = [](TObject*, Integer, Integer, bool& canSelect) { canSelect = false; };
  // Hiding the current column has to move the cell away first, so the refusal stops it. The
  // translation column is not current, needs no move, and hides.
  EXPECT_FALSE(grid_->HideColumn(kIdCol));
  EXPECT_TRUE(grid_->ShowCol(kIdCol));
  EXPECT_FALSE(grid_->CellSelect(kTextCol, 1));
  EXPECT_TRUE(grid_->HideColumn(kTextCol));
}

TEST_F(GridTest, ShowingAColumnWithoutRememberedWidthFitsItsTexts) {
  const String longest = u"a rather long identifier of an item";
  Fill({{u"short", u"", u""}, {longest, u"", u""}});
  // Hides the column by its width alone, past HideColumn, so no earlier width is remembered and
  // showing it must measure the texts.
  grid_->SetColWidths(kIdCol, -1);
  ASSERT_TRUE(grid_->ShowColumn(kIdCol));
  pantil::TCanvas canvas;
  canvas.SetFont(*grid_->ColDefs()->Items(kIdCol)->Font());
  // The longest text plus 5 pixels at 96 dpi plus the height of the header row.
  EXPECT_EQ(grid_->ColWidths(kIdCol), canvas.TextWidth(longest) + PPI96(5, 96) + grid_->RowHeights(0));
}

TEST_F(GridTest, ColumnWidthsAreKeptInTheRegistry) {
  const String key = UVOBaseRegKey() + u"\\Grid";
  FillTexts({u"a"});
  grid_->SetColWidths(kIdCol, 80);
  grid_->SetColWidths(kStatusCol, 50);
  grid_->SetColWidths(kTextCol, 120);
  grid_->HideColumn(kStatusCol);
  grid_->SaveColumnWidth(key);
  {
    // A separate scope, so the key is closed before the grid reads it again.
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(key));
    // The fixed column is not saved.
    EXPECT_FALSE(registry.ValueExists(u"ColWidth0"));
    EXPECT_EQ(registry.ReadInteger(u"ColWidth1"), 80);
    // A hidden column is stored as its remembered width with a minus sign, so one number keeps
    // both facts: -50 means hidden, 50 wide when shown.
    EXPECT_EQ(registry.ReadInteger(u"ColWidth2"), -50);
    EXPECT_EQ(registry.ReadInteger(u"ColWidth3"), 120);
  }

  grid_->ShowColumn(kStatusCol);
  // Overwrites the widths so that loading has something to restore; the key that does not exist
  // must leave these 10s alone.
  for (Integer col = 1; col < 4; ++col) grid_->SetColWidths(col, 10);
  grid_->LoadColumnWidth(u"Software\\Nowhere");
  EXPECT_EQ(grid_->ColWidths(kIdCol), 10);
  grid_->LoadColumnWidth(key);
  EXPECT_EQ(grid_->ColWidths(kIdCol), 80);
  EXPECT_FALSE(grid_->ShowCol(kStatusCol));
  EXPECT_EQ(grid_->ColWidths(kTextCol), 120);
  grid_->ShowColumn(kStatusCol);
  EXPECT_EQ(grid_->ColWidths(kStatusCol), 50);
}

TEST_F(GridTest, ColumnDefinitionsFollowColumnMovesAndDeletes) {
  // Turns Id, Status, Xlat into Status, Xlat, Id. Deleting column 1 then removes Status and brings
  // Xlat to the front.
  grid_->MoveColumn(kIdCol, kTextCol);
  EXPECT_EQ(Defs(*grid_).Items(kTextCol)->ID(), u"Id");
  EXPECT_EQ(Defs(*grid_).Items(kIdCol)->ID(), u"Status");
  grid_->DeleteColumn(kIdCol);
  EXPECT_EQ(grid_->ColCount(), 3);
  EXPECT_EQ(Defs(*grid_).Count(), 3);
  EXPECT_EQ(Defs(*grid_).Items(kIdCol)->ID(), u"Xlat");

  // Columns beyond the definitions leave them alone.
  grid_->SetColCount(5);
  grid_->MoveColumn(4, 1);
  grid_->DeleteColumn(4);
  EXPECT_EQ(Defs(*grid_).Count(), 3);
}

TEST_F(GridTest, RowHeightFitsTheTallestColumnFont) {
  TFont* chinese = UVOGridFonts->Add(kChinese);
  chinese->SetSize(20);
  grid_->SetXlatLCID(kChinese);
  pantil::TCanvas canvas;
  canvas.SetFont(*chinese);
  // The tallest column font decides the height of the data rows, with 4 pixels added at 96 dpi;
  // the header row below is measured with the default font alone.
  EXPECT_EQ(grid_->DefaultRowHeight(), canvas.TextHeight(u"|") + PPI96(4, 96));
  canvas.SetFont(*UVOGridDefaultFont);
  EXPECT_EQ(grid_->RowHeights(0), canvas.TextHeight(u"|") + PPI96(4, 96));

  // A font change reaches every grid; filtered rows stay hidden.
  FillTexts({u"a", u"b"});
  grid_->SetShowRow(2, false);
  chinese->SetSize(30);
  UVOGridFonts->FontChanged();
  canvas.SetFont(*chinese);
  EXPECT_EQ(grid_->DefaultRowHeight(), canvas.TextHeight(u"|") + PPI96(4, 96));
  EXPECT_EQ(grid_->RowHeights(1), grid_->DefaultRowHeight());
  // The new default height goes to the shown rows only; giving it to row 2 as well would bring the
  // filtered row back.
  EXPECT_FALSE(grid_->ShowRow(2));
}

// Exposes the edit style the grid gives a cell.
class TStyledGrid : public TUVOGridW {
 public:
  using TUVOGridW::GetEditStyle;
  using TUVOGridW::TUVOGridW;
};

TEST_F(GridTest, OwnerChoosesTheEditStyle) {
  auto* styled = new TStyledGrid(form_);
  EXPECT_EQ(styled->GetEditStyle(1, 1), pantil::esSimple);
  styled->OnGetEditStyle = [](TObject*, Integer col, Integer, pantil::TEditStyle& style) {
    // The style arrives preset to esSimple, so a handler that leaves it alone, as for column 1,
    // keeps the simple editor.
    if (col == 2) style = pantil::esPickList;
  };
  EXPECT_EQ(styled->GetEditStyle(1, 1), pantil::esSimple);
  EXPECT_EQ(styled->GetEditStyle(2, 1), pantil::esPickList);
}

}  // namespace
}  // namespace uvobase::testgrid
