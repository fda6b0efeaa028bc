/*
 * Drives the editor form through its grid, menus and event handlers, and checks the rows, status
 * bar, registry values and files that come out. A typical test writes a source and its .tnf file,
 * loads it into the form made on the first request, changes cells, then calls handlers such as
 * Idle, ProcessStatus or UpdateDirty itself instead of running a message loop. Grid row 0 holds
 * the captions, so rows, manager indexes and column ids are different numberings, joined by
 * MgrIndex, MgrIndexToRow and EnumToCol. Layouts and stored settings are read at creation or
 * start-up, so tests put them in place before the form is made or the units restart. Saves are
 * observed through the static records of TEditorMgr.
 */
#include "translation/manager/uvotranslatorform.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win/registry.h"
#include "testing/pinnedclock.h"
#include "translation/manager/tests/uvotranslatorform_fixture.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase::testeditor {
namespace {

using pantil::mrCancel;
using pantil::mrNo;
using pantil::mrYes;

// No item here is hidden, so manager indexes 0, 1 and 2 stand in rows 1, 2 and 3 until a sort. The
// three statuses differ on purpose: the file's counts take the held item as untranslated, giving 1
// translated and 2 untranslated.
const std::vector<TRow> kThree = {
    {u"a", u"One", u"Eins", rsTranslated}, {u"b", u"Two", u"", rsUnTranslated}, {u"c", u"Three", u"Drei", rsHold}};

TEST_F(EditorTest, LoadsEveryVisibleItemAsARowWithLanguageCaptions) {
  const String file = WriteFile(u"a.src", {{u"a", u"One", u"Eins", rsTranslated},
                                           {u"hidden", u"H", u"", rsUnTranslated},
                                           {u"b", u"Two", u"", rsUnTranslated}});
  Form().LoadFromFile(file, -1, -1);
  TUVOGrid& grid = *Form().UVOGrid;
  // The caption row plus two data rows: the item with the identifier "hidden" gets none.
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_TRUE(grid.Visible());
  EXPECT_EQ(Cell(idColId, 1), u"a");
  EXPECT_EQ(Cell(idColCurr, 1), u"Eins");
  EXPECT_EQ(Cell(idColId, 2), u"b");
  // The hidden item still uses up manager index 1, so row 2 holds index 2. Code that took row - 1
  // for the index would edit the wrong item here.
  EXPECT_EQ(grid.MgrIndex(2), 2);
  EXPECT_EQ(Cell(idColStatus, 1), XStatusString[rsTranslated]);
  String edit;
  grid.OnGetEditText(&grid, Form().EnumToCol(idColCurr), 1, edit);
  EXPECT_EQ(edit, u"Eins");
  EXPECT_EQ(Cell(idColOrig, 0), LCIDToLangName(kEnglish));
  EXPECT_EQ(Cell(idColCurr, 0), LCIDToLangName(kGerman));
  EXPECT_EQ(Cell(idColPrevOrig, 0), u"上一个 " + LCIDToLangName(kEnglish));
  Form().Show();
  // The count panels are read after an idle pass over the shown form, called by hand since no
  // message loop runs.
  bool done = true;
  Form().Idle(nullptr, done);
  EXPECT_EQ(Form().StatusBar->Panels().Items(1)->Text(), u"已翻译: 1");
  // The file holds two untranslated items, but the hidden one is left out of the count.
  EXPECT_EQ(Form().StatusBar->Panels().Items(2)->Text(), u"未翻译: 1");
  EXPECT_FALSE(Form().IsDirty());
}

// With one language on both sides the two captions would read the same, so each gets a suffix. The
// file is built by hand because WriteFile always records English to German.
TEST_F(EditorTest, EqualLanguageNamesAreMarkedOriginalAndTranslation) {
  const String source = dir_.File(u"same.src");
  WriteFileAtomically(source, "x");
  TTestTranslatorMgr mgr(source, false);
  mgr.GetStats()->SetOrigLCID(kEnglish);
  mgr.GetStats()->SetXlatLCID(kEnglish);
  mgr.Add(u"a", u"One", u"One", rsTranslated);
  mgr.CheckStats();
  mgr.Save(false, 0, 0, true);
  Form().LoadFromFile(source, -1, -1);
  const String name = LCIDToLangName(kEnglish);
  EXPECT_EQ(Cell(idColOrig, 0), name + u" (原始)");
  EXPECT_EQ(Cell(idColCurr, 0), name + u" (翻译)");
}

// Two different absences: first the source itself is missing, then the source exists without its
// .tnf file. The status text names whichever file was not found, and the form keeps no file name.
TEST_F(EditorTest, MissingFilesLeaveTheGridHiddenWithTheNotFoundText) {
  Form().LoadFromFile(dir_.File(u"none.src"), -1, -1);
  EXPECT_FALSE(Form().UVOGrid->Visible());
  EXPECT_EQ(Form().StatusBar->SimpleText(), u"文件没找到: " + dir_.File(u"none.src"));
  const String orphan = dir_.File(u"orphan.src");
  WriteFileAtomically(orphan, "x");
  Form().LoadFromFile(orphan, -1, -1);
  EXPECT_EQ(Form().StatusBar->SimpleText(), u"文件没找到: " + orphan + u".tnf");
  EXPECT_TRUE(Form().FileName().empty());
}

TEST_F(EditorTest, AFileWithoutVisibleItemsShowsOneEmptyRow) {
  const String file = WriteFile(u"empty.src", {{u"hidden1", u"H", u"", rsUnTranslated}});
  Form().LoadFromFile(file, -1, -1);
  TUVOGrid& grid = *Form().UVOGrid;
  // The caption row and one blank row. The blank row is no item, which HasData tells apart from a
  // row count alone; the position panel then reads 0/0 and the filter menu is disabled.
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_FALSE(grid.HasData());
  EXPECT_EQ(Cell(idColId, 1), u"");
  Form().Show();
  bool done = true;
  Form().Idle(nullptr, done);
  EXPECT_EQ(Form().StatusBar->Panels().Items(0)->Text(), u"0/0");
  Form().UVOGridPopupMenu->OnPopup(Form().UVOGridPopupMenu);
  EXPECT_FALSE(Form().FilterMenu->Enabled());
}

TEST_F(EditorTest, ObjectPathsMarkWhereARowLeavesThePreviousRowsObject) {
  const String file = WriteFile(u"form.src", {{u"O:Form1.Caption", u"", u"", rsTranslated},
                                              {u"O:Form1.O:Button1.Caption", u"", u"", rsTranslated},
                                              {u"O:Form1.O:Button1.Hint", u"", u"", rsTranslated},
                                              {u"O:Form1.O:Panel1.Caption", u"", u"", rsTranslated},
                                              {u"O:Form1.Width", u"", u"", rsTranslated},
                                              {u"odd:name", u"", u"", rsTranslated}});
  Form().SetUseObjectDelimiter(true);
  Form().LoadFromFile(file, -1, -1);
  std::vector<Integer> marks;
  for (Integer row = 1; row < Form().UVOGrid->RowCount(); ++row) marks.push_back(Form().UVOGrid->ObjectDelimeter(row));
  EXPECT_EQ(marks, (std::vector<Integer>{1, 1, 0, 3, 2, 2}));
}

TEST_F(EditorTest, ThePopUpListsTheColumnsAndTheFontsOfBothLanguagesAndComments) {
  const String file = WriteFile(u"a.src", kThree);
  Form().LoadFromFile(file, -1, -1);
  Form().UVOGrid->HideColumn(Form().EnumToCol(idColCreated));
  Form().UVOGridPopupMenu->OnPopup(Form().UVOGridPopupMenu);
  // The menu's Tag is the position of its first column item; the items before it are fixed
  // commands such as showing every column.
  const Integer first = static_cast<Integer>(Form().ColumnMenu->Tag());
  // Ten columns less the index column, which is not offered.
  ASSERT_EQ(Form().ColumnMenu->Count() - first, 9);
  EXPECT_EQ(Form().ColumnMenu->Items(first)->Caption(), u"Id");
  // Column 0 has no menu item, so the item of column position c is at first + c - 1.
  EXPECT_FALSE(Form().ColumnMenu->Items(first + Form().EnumToCol(idColCreated) - 1)->Checked());
  EXPECT_TRUE(Form().ColumnShowAll->Enabled());
  ASSERT_EQ(Form().FontMenu->Count(), 3);
  // The Tag of a font item carries the language id the font belongs to; comments have no language
  // and use -4 instead.
  EXPECT_EQ(Form().FontMenu->Items(0)->Tag(), static_cast<std::intptr_t>(kEnglish));
  EXPECT_EQ(Form().FontMenu->Items(1)->Tag(), static_cast<std::intptr_t>(kGerman));
  EXPECT_EQ(Form().FontMenu->Items(2)->Caption(), u"注释(&C)");
  EXPECT_EQ(Form().FontMenu->Items(2)->Tag(), -4);
  Form().ColumnShowAll->Click();
  EXPECT_GT(Form().UVOGrid->ColWidths(Form().EnumToCol(idColCreated)), 0);
}

// Loading the open file again keeps its manager and only moves the cursor, so edits are not thrown
// away. A changed date of the source is enough to force a new manager, even with the same
// contents.
TEST_F(EditorTest, TheSameUnchangedFileIsNotReloadedButATouchedOneIs) {
  const String file = WriteFile(u"a.src", kThree);
  Form().LoadFromFile(file, -1, -1);
  // Counted rather than compared by address: a new manager may well be
  // made where the freed one stood.
  const Integer made = TEditorMgr::Created;
  // The second argument is a column id and the third a manager index, not a grid position; index 2
  // is row 3 here.
  Form().LoadFromFile(file, idColCurr, 2);
  EXPECT_EQ(TEditorMgr::Created, made);
  EXPECT_EQ(Form().UVOGrid->Row(), Form().MgrIndexToRow(2));
  EXPECT_EQ(Form().UVOGrid->Col(), Form().EnumToCol(idColCurr));
  UVOSetFileDate(file, DateOfFile(file) + 1);
  Form().LoadFromFile(file, -1, -1);
  EXPECT_EQ(TEditorMgr::Created, made + 1);
}

// The header is made to claim 0 translated items where the file has 1. The load finds the
// difference and saves at once, passing true so that the recorded source date is left as it was;
// opening a file must not make it look up to date with its source.
TEST_F(EditorTest, AStaleHeaderIsRewrittenKeepingTheRecordedSourceDate) {
  const String file = WriteFile(u"a.src", kThree);
  TEditorMgr::StaleTranslated = 0;
  Form().LoadFromFile(file, -1, -1);
  EXPECT_EQ(TEditorMgr::SavedIgnoringDate, std::vector<bool>{true});
  TEditorMgr::SavedIgnoringDate.clear();
  TEditorMgr::StaleTranslated = -1;
  // Hiding lets go of the file, so the next load makes a new manager and checks the header again
  // instead of keeping the open one. The header is right this time, so nothing is saved.
  Form().FormHide(nullptr);
  Form().LoadFromFile(file, -1, -1);
  EXPECT_TRUE(TEditorMgr::SavedIgnoringDate.empty());
}

// A layout stands only when it shows every column of the translator once:
// a missing, wrong-typed or repeated value leaves the default one, and the
// editor starts.
TEST_F(EditorTest, AStoredLayoutIsTakenOnlyWhenItShowsEveryColumnOnce) {
  // A reordering of the ten columns that differs from the default, so taking it and falling back
  // to the default cannot be confused.
  const TUVOColIds stored = {idColIndex,   idColCurr,     idColId,      idColOrig,     idColStatus,
                             idColComment, idColModified, idColCreated, idColPrevOrig, idColPrevCurr};
  struct TCase {
    const char* Name;
    Integer Values;
    Integer Changed;  // the position given another value, -1 for none
    bool AsText;      // that value stored as text
    Integer Value;
    bool Taken;
  };
  // In the text case the value is the right one for its position and only its type is wrong. In
  // the repeated case position 2 takes the translation column already at position 1, which also
  // leaves the identifier column out.
  for (const TCase& c : {TCase{"nine values", 9, -1, false, 0, false}, TCase{"all ten", 10, -1, false, 0, true},
                         TCase{"one as text", 10, 4, true, idColStatus, false},
                         TCase{"the translation twice", 10, 2, false, idColCurr, false},
                         TCase{"an unknown column", 10, 9, false, 200, false}}) {
    SCOPED_TRACE(c.Name);
    // A form writes its layout when it is freed, so the one from the previous case must go before
    // the key is prepared. Freed later, it would overwrite the values under test.
    Translator().FreeForm();
    {
      win::TRegistry reg;
      // Clears what the freed form and the previous case left, so that the nine-value case really
      // lacks Col9 and no value keeps an old type.
      reg.DeleteKey(UVOBaseRegKey() + u"\\Test");
      ASSERT_TRUE(reg.OpenKey(UVOBaseRegKey() + u"\\Test", true));
      for (Integer i = 0; i < c.Values; ++i) {
        const String name = u"Col" + IntToStr(i);
        if (i != c.Changed) {
          reg.WriteInteger(name, stored[static_cast<std::size_t>(i)]);
        } else if (c.AsText) {
          reg.WriteString(name, IntToStr(c.Value));
        } else {
          reg.WriteInteger(name, c.Value);
        }
      }
    }
    // The form is made again by this call and reads the layout then; the registry key above is
    // closed by that time.
    EXPECT_EQ(Form().ColIds(), c.Taken ? stored : kDefaultLayout);
    EXPECT_GE(Form().EnumToCol(idColCurr), 0);
  }
}

// Panel 4 gets the width that panels 0 to 3 leave over. The middle of the path gives way to "..."
// while the file name at the end stays readable.
TEST_F(EditorTest, TheStatusBarShortensTheFileNameToTheRoomTheOtherPanelsLeave) {
  const String folder = u"a-long-folder-name/another-long-folder-name/and-a-third-one/";
  ForceDirectories(dir_.File(folder));
  const String file = WriteFile(folder + u"a.src", kThree);
  Form().SetBounds(0, 0, 500, 300);
  Form().LoadFromFile(file, -1, -1);
  Form().UpdateStatusBar();
  const pantil::TStatusBar& bar = *Form().StatusBar;
  const String shown = bar.Panels().Items(4)->Text();
  EXPECT_NE(shown.find(u"..."), String::npos) << StringToUtf8(shown);
  EXPECT_TRUE(shown.ends_with(u"a.src")) << StringToUtf8(shown);
  Integer used = 0;
  for (Integer i = 0; i < 4; ++i) used += bar.Panels().Items(i)->Width();
  // Measured in the bar's own font, since the limit is in pixels and not in characters.
  EXPECT_LE(pantil::MeasureText(*bar.Font(), shown).cx, bar.ClientWidth() - used);
}

TEST_F(EditorTest, AMovedColumnIsStoredWithTheIndexColumnFirst) {
  // The translation moves from position 4 to 1 and pushes the identifier, source and status one
  // place right, so the status column the grid keeps must follow from 3 to 4.
  Form().UVOGrid->MoveColumn(4, 1);
  EXPECT_EQ(Form().ColToEnum(1), idColCurr);
  EXPECT_EQ(Form().ColToEnum(2), idColId);
  EXPECT_EQ(Form().UVOGrid->StatusCol(), 4);
  // The layout is stored by the time the form is gone, so the registry is read only after this.
  Translator().FreeForm();
  win::TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(UVOBaseRegKey() + u"\\Test", false));
  // Positions 5 to 9 were not touched by the move and keep the ids of the default layout.
  const std::vector<Integer> expected = {0, idColCurr, idColId, idColOrig, idColStatus, 5, 6, 7, 8, 9};
  for (Integer i = 0; i < 10; ++i)
    EXPECT_EQ(reg.ReadInteger(u"Col" + IntToStr(i)), expected[static_cast<std::size_t>(i)]);
}

TEST_F(EditorTest, FiltersHideRowsByStatusAndRecountTheFile) {
  const String file = WriteFile(u"a.src", kThree);
  Form().LoadFromFile(file, -1, -1);
  EXPECT_EQ(Form().GetFilteredRows(), 7);
  // Hide the translated rows.
  Form().FilterMenu->Items(static_cast<Integer>(Form().FilterMenu->Tag()) + rsTranslated)->Click();
  TUVOGrid& grid = *Form().UVOGrid;
  EXPECT_FALSE(grid.ShowRow(1));
  EXPECT_TRUE(grid.ShowRow(2));
  Form().FilterShowNone->Click();
  EXPECT_EQ(grid.GetUnfilteredRowCount(), 0);
  // The counts describe the file and not the view: with every row filtered out they still give 1
  // translated and 2 untranslated, the held item among the latter.
  EXPECT_EQ(Form().FileStats().Translated, 1);
  EXPECT_EQ(Form().FileStats().UnTranslated, 2);
  Form().FilterShowAll->Click();
  EXPECT_EQ(grid.GetUnfilteredRowCount(), 3);
}

// A hidden editor has let go of its file; its filter items still answer.
TEST_F(EditorTest, TheFilterItemsOfAHiddenEditorChangeOnlyTheirChecks) {
  const String file = WriteFile(u"a.src", kThree);
  Form().LoadFromFile(file, -1, -1);
  // A click toggles the item, so it is clicked only when it is off; the rest of the test needs it
  // on.
  if (!Form().FilterShowString->Checked()) Form().FilterShowString->Click();
  ASSERT_TRUE(Form().FilterShowString->Checked());
  Form().Show();
  Form().Hide();
  // The status items start at the position in the menu's Tag and follow in the order of the status
  // values.
  pantil::TMenuItem* translated =
      Form().FilterMenu->Items(static_cast<Integer>(Form().FilterMenu->Tag()) + rsTranslated);
  translated->Click();
  EXPECT_FALSE(translated->Checked());
  Form().LoadFromFile(file, -1, -1);
  EXPECT_FALSE(Form().UVOGrid->ShowRow(1)) << "the next file loaded follows the filters";
  EXPECT_TRUE(Form().UVOGrid->ShowRow(2));
}

// The zone is one hour ahead of UTC. A modified time taken from local time would be off by 1/24 of
// a day, about 0.04, and fail the comparison with 45000.5.
TEST_F(EditorTest, TypingATranslationMarksTheItemTranslatedAndInUtc) {
  testing::PinnedSettings zone({.TimeZone = "CET-1"});
  testing::PinnedClock clock(45000.5);
  const String file = WriteFile(u"a.src", kThree);
  Form().LoadFromFile(file, -1, -1);
  TUVOGrid& grid = *Form().UVOGrid;
  const Integer curr = Form().EnumToCol(idColCurr);
  grid.SetCol(curr);
  grid.SetRow(3);
  grid.SetCells(curr, 3, u"Drei!");
  // Row 3 was on hold; a text that differs from the source turns it into a translation.
  EXPECT_TRUE(Form().ProcessStatus(3));
  ComPtr<IUVONotesItem> item;
  ASSERT_TRUE(Form().GetItem(3, item));
  EXPECT_EQ(item->GetStatus(), rsTranslated);
  Form().UVOGridCellValueChangedEvent(&grid, curr, 3);
  EXPECT_DOUBLE_EQ(item->GetModified(), 45000.5);
  // Typed back to the source text, case aside: no translation.
  grid.SetRow(2);
  grid.SetCells(curr, 2, u"two");
  EXPECT_FALSE(Form().ProcessStatus(2));
}

TEST_F(EditorTest, WithNewlyTranslatedOnAtStartUpTypedTranslationsAreNewlyTranslated) {
  // The option takes effect at the start of the units, not when it is set, hence the restart
  // before the form is first made.
  UVOINTOptionProps->UseNewlyTranslated->SetValue(true);
  // Started again, as loading the package again would: the option is kept
  // in the settings.
  units_.Restart();
  const String file = WriteFile(u"a.src", kThree);
  Form().LoadFromFile(file, -1, -1);
  const Integer curr = Form().EnumToCol(idColCurr);
  Form().UVOGrid->SetCol(curr);
  Form().UVOGrid->SetRow(2);
  Form().UVOGrid->SetCells(curr, 2, u"Zwei");
  EXPECT_TRUE(Form().ProcessStatus(2));
  ComPtr<IUVONotesItem> item;
  ASSERT_TRUE(Form().GetItem(2, item));
  EXPECT_EQ(item->GetStatus(), rsNewlyTranslated);
  // The status given to typed translations is a global that outlives the fixture, so it is put
  // back for the tests that follow in the same process.
  TranslatedStatus = rsTranslated;
}

TEST_F(EditorTest, TheStatusDropDownOffersTheTransitionsOfTheCurrentStatus) {
  const String file = WriteFile(u"a.src", {{u"a", u"One", u"Eins", rsNewlyTranslated}, {u"b", u"Two", u"", rsUnused}});
  Form().LoadFromFile(file, -1, -1);
  // Every entry ends with a line break, the last one too. An unused item has no transitions and
  // gets an empty list, and the empty drop-down is then kept from opening.
  EXPECT_EQ(Form().StatusLookupValues(1), XStatusString[rsUnTranslated] + u"\r\n" + XStatusString[rsTranslated] +
                                              u"\r\n" + XStatusString[rsNewlyTranslated] + u"\r\n");
  EXPECT_EQ(Form().StatusLookupValues(2), u"");
  Form().UVOGrid->SetCol(Form().EnumToCol(idColStatus));
  Form().UVOGrid->SetRow(2);
  bool canShow = true;
  Form().UVOGridInplaceComboBoxShowing(Form().UVOGrid, canShow);
  EXPECT_FALSE(canShow);
}

// Changes row ARow's status from translated to untranslated as the drop-down
// does; answers the validation's result.
class RevertTest : public EditorTest {
 protected:
  // The order matters: the showing event runs while the item still has its old status, then the
  // status changes, then it is validated. A refused change must return to the old status, which
  // the item itself no longer holds by then.
  bool Untranslate(Integer ARow) {
    TUVOGrid& grid = *Form().UVOGrid;
    grid.SetCol(Form().EnumToCol(idColStatus));
    grid.SetRow(ARow);
    bool canShow = false;
    Form().UVOGridInplaceComboBoxShowing(&grid, canShow);
    ComPtr<IUVONotesItem> item;
    Form().GetItem(ARow, item);
    item->SetStatus(rsUnTranslated);
    return Form().ValidateStatus(&grid, grid.Col(), ARow);
  }
  // Fetches the item anew so that checks see its present state; ARow must be a data row, as the
  // result of GetItem is not looked at.
  ComPtr<IUVONotesItem> Item(Integer ARow) {
    ComPtr<IUVONotesItem> item;
    Form().GetItem(ARow, item);
    return item;
  }
};

TEST_F(RevertTest, UntranslatingAsksWhetherToRevertToTheSource) {
  const String file = WriteFile(u"a.src", {{u"a", u"One", u"Eins", rsTranslated},
                                           {u"b", u"Two", u"Zwei", rsTranslated},
                                           {u"c", u"Same", u"SAME", rsTranslated}});
  Form().LoadFromFile(file, -1, -1);
  {
    // One answer for each question expected. Yes copies the source over the translation and
    // accepts the new status; No rejects the change, so both the status and the text stay.
    testing::ModalAnswerer answers({mrYes, mrNo});
    EXPECT_TRUE(Untranslate(1));
    EXPECT_EQ(Item(1)->GetXlatText(), u"One");
    EXPECT_EQ(Item(1)->GetStatus(), rsUnTranslated);
    EXPECT_FALSE(Untranslate(2));
    EXPECT_EQ(Item(2)->GetStatus(), rsTranslated);
    EXPECT_EQ(Item(2)->GetXlatText(), u"Zwei");
    // The last answer is remembered as 2 for No, the same value the next test stores in advance.
    EXPECT_EQ(RevertToOrig, 2);
    // Equal ignoring case: nothing is asked.
    EXPECT_TRUE(Untranslate(3));
    EXPECT_EQ(Item(3)->GetXlatText(), u"SAME");
    EXPECT_EQ(answers.Questions().size(), 2u);
  }
}

// With the answer stored and the question switched off, the validation refuses just as an answered
// No would.
TEST_F(RevertTest, AStoredAnswerIsUsedWithoutAskingAndSurvivesARestart) {
  // Stored while the package is not loaded: its next start reads it.
  units_.Restart([] {
    win::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(UVOBaseRegKey(), true));
    reg.WriteInteger(u"RevertToOrig", 2);
    reg.WriteBool(u"RevertToOrig_DontAskAgain", true);
  });
  const String file = WriteFile(u"a.src", {{u"a", u"One", u"Eins", rsTranslated}});
  Form().LoadFromFile(file, -1, -1);
  // Holds no answers, because no box may open; the empty question list at the end confirms it.
  testing::ModalAnswerer none(std::vector<pantil::TModalResult>{});
  EXPECT_FALSE(Untranslate(1));
  EXPECT_EQ(Item(1)->GetStatus(), rsTranslated);
  EXPECT_TRUE(none.Questions().empty());
}

TEST_F(EditorTest, ARowEditedAndTypedBackIsCleanAtTheNextIdlePass) {
  const String file = WriteFile(u"a.src", kThree);
  Form().LoadFromFile(file, -1, -1);
  Form().Show();
  TUVOGrid& grid = *Form().UVOGrid;
  const Integer curr = Form().EnumToCol(idColCurr);
  grid.SetRow(2);
  // Read from the grid and not assumed empty: an item without a translation is given its source
  // text as translation, so the cell shows "Two".
  const String before = grid.Cells(curr, 2);
  grid.SetCells(curr, 2, u"Zwei");
  bool done = true;
  // Nothing calls UpdateDirty here; the idle pass itself compares the current row with its stored
  // state, which is why row 2 was made current first.
  Form().Idle(nullptr, done);
  // The dirty list holds manager indexes, so row 2 appears as 1.
  EXPECT_EQ(Form().DirtyList(), std::set<Integer>{1});
  Form().FileSaveUpdate(nullptr);
  EXPECT_TRUE(Form().FileSave->Enabled());
  grid.SetCells(curr, 2, before);
  Form().Idle(nullptr, done);
  EXPECT_FALSE(Form().IsDirty());
}

TEST_F(EditorTest, SavingWritesTheFileAndCleansTheForm) {
  const String file = WriteFile(u"a.src", kThree);
  Form().LoadFromFile(file, -1, -1);
  Form().UVOGrid->SetCells(Form().EnumToCol(idColCurr), 2, u"Zwei");
  // Does for this row what the next idle pass would do, so the form knows of the edit before it
  // saves.
  Form().UpdateDirty(2);
  ASSERT_TRUE(Form().IsDirty());
  EXPECT_TRUE(Form().SaveToFile());
  EXPECT_FALSE(Form().IsDirty());
  // A save by the user passes false, unlike the header repair at load, which passes true to keep
  // the recorded source date.
  EXPECT_EQ(TEditorMgr::SavedIgnoringDate, std::vector<bool>{false});
  // A separate manager reads the file from disk, so the check does not rest on what the form has
  // in memory.
  TTestTranslatorMgr reread(file, false);
  EXPECT_EQ(reread.GetItems()->GetI(1)->GetXlatText(), u"Zwei");
}

TEST_F(EditorTest, AFailedSaveLeavesTheRowsDirty) {
  const String file = WriteFile(u"a.src", kThree);
  Form().LoadFromFile(file, -1, -1);
  Form().UVOGrid->SetCells(Form().EnumToCol(idColCurr), 2, u"Zwei");
  Form().UpdateDirty(2);
  // The save throws before anything is written. The exception reaches the caller, and the dirty
  // mark must outlast it or the edit could be dropped without a question at closing.
  TEditorMgr::FailSave = true;
  EXPECT_THROW(Form().SaveToFile(), Exception);
  EXPECT_TRUE(Form().IsDirty());
}

// The save shortcut reaches the form through the manager window's key
// routing, whose enabled state may be older than the form's file.
TEST_F(EditorTest, SavingWithoutAnOpenFileDoesNothing) {
  const String file = WriteFile(u"a.src", kThree);
  const String damaged = dir_.File(u"damaged.src");
  WriteFileAtomically(damaged, "source");
  // The .tnf file exists but cannot be read, so the load gets past the not-found check and throws
  // after the earlier file has been let go.
  WriteFileAtomically(damaged + u".tnf", "not a translation file");
  for (const bool failedLoad : {false, true}) {
    SCOPED_TRACE(failedLoad ? "a load failed" : "the form was hidden");
    Form().LoadFromFile(file, -1, -1);
    Form().UVOGrid->SetCells(Form().EnumToCol(idColCurr), 2, u"Zwei");
    Form().UpdateDirty(2);
    Form().FileSaveUpdate(nullptr);
    // Establishes the outdated state: the action is enabled while the file is open and is not
    // updated again before it is executed.
    ASSERT_TRUE(Form().FileSave->Enabled());
    if (failedLoad) {
      EXPECT_ANY_THROW(Form().LoadFromFile(damaged, -1, -1));
    } else {
      Form().FormHide(nullptr);
    }
    TEditorMgr::SavedIgnoringDate.clear();
    Form().FileSaveExecute(nullptr);
    // Answers false without throwing, and the edit of the file that was let go no longer counts as
    // dirty.
    EXPECT_FALSE(Form().SaveToFile());
    EXPECT_FALSE(Form().IsDirty());
    EXPECT_TRUE(TEditorMgr::SavedIgnoringDate.empty());
    // Starts as false so that a true can only come from the handler.
    bool canClose = false;
    Form().FormCloseQuery(parent_, canClose);
    EXPECT_TRUE(canClose) << "nothing is left to ask about";
  }
}

TEST_F(EditorTest, ClosingWhileDirtyAsksToSave) {
  const String file = WriteFile(u"a.src", kThree);
  struct TCase {
    TObject* Sender;
    pantil::TModalResult Answer;
    bool CanClose;
    bool Saved;
  };
  // The sender decides the buttons: with one, the box offers Cancel, and choosing it keeps the
  // form open; with a null sender there is no Cancel, as that caller cannot be stopped.
  for (const TCase& c : {TCase{parent_, mrCancel, false, false}, TCase{parent_, mrNo, true, false},
                         TCase{parent_, mrYes, true, true}, TCase{nullptr, mrNo, true, false}}) {
    Form().LoadFromFile(file, -1, -1);
    // The answer is part of the text so that the round after the saved one types something new.
    // With the same text, the row would match the file and no question would come.
    Form().UVOGrid->SetCells(Form().EnumToCol(idColCurr), 2, u"Zwei" + IntToStr(c.Answer));
    Form().UpdateDirty(2);
    TEditorMgr::SavedIgnoringDate.clear();
    std::vector<String> questions;
    // Given as a function and not as a list of answers, to keep the question's text while the box
    // is still there.
    testing::ModalAnswerer answer([&](pantil::TCustomForm& Box) {
      questions.push_back(Box.ModalQuestion());
      return c.Answer;
    });
    bool canClose = false;
    Form().FormCloseQuery(c.Sender, canClose);
    EXPECT_EQ(canClose, c.CanClose) << c.Answer;
    EXPECT_EQ(!TEditorMgr::SavedIgnoringDate.empty(), c.Saved) << c.Answer;
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(u"翻译已更改。保存吗？"), String::npos);
    EXPECT_EQ(questions[0].find(u"Cancel") != String::npos, c.Sender != nullptr) << StringToUtf8(questions[0]);
    if (canClose) {
      EXPECT_TRUE(Form().FileName().empty());
    }
    // After Cancel the file is still open with its edit. Letting go of it here makes the next
    // round load the file anew instead of keeping the edited manager.
    Form().FormHide(nullptr);
  }
}

// The row of every item after a sort, where rows and display indexes
// differ: found through the map the form keeps with its rows (its cost per
// row, and that of the dirty check, is measured by the editor benchmark).
TEST_F(EditorTest, RowLookupsFollowASortedGrid) {
  // The form takes its layout when it is made, so this must come before the first call of Form().
  Translator().Layout = {idColIndex,   idColId,      idColInvalid, idColInvalid, idColInvalid,
                         idColInvalid, idColInvalid, idColInvalid, idColInvalid, idColInvalid};
  std::vector<TRow> rows;
  for (Integer i = 0; i < 1000; ++i) rows.push_back({u"id" + IntToStr(i), u"x", u"", rsUnTranslated});
  TUVOTranslatorForm& form = Form();
  form.LoadFromFile(WriteFile(u"rows.src", rows), -1, -1);
  // Unsorted, row would simply be index + 1 and a wrong map could pass. Sorted downwards, id999
  // comes to row 1, so index 999 must lead to 1 and not to 1000.
  form.UVOGrid->SortCol(form.EnumToCol(idColId), sdDown);
  form.ResetDirtyList();
  for (Integer row = 1; row < form.UVOGrid->RowCount(); ++row) {
    form.UpdateDirty(row);
    EXPECT_EQ(form.MgrIndexToRow(form.UVOGrid->MgrIndex(row)), row);
  }
}

}  // namespace
}  // namespace uvobase::testeditor
