/*
 * Drives the translation editor's actions, menus and grid and checks what they leave in the rows,
 * the list of changed rows, the statistics and the status bar. Each test writes a small table of
 * rows to a file, opens the editor on it, sets the current row or a selection, and then runs a
 * command. Grid rows count from 1 because row 0 is the header, while the list of changed rows
 * counts from 0, so a change in grid row 2 shows there as 1. A command that asks something needs
 * its answerer in place before it runs. The transfer tests at the end add a translation
 * repository, whose texts are converted to and from the translator's raw form.
 */
#include <gtest/gtest.h>

#include "platform/rtl/dateutils.h"
#include "testing/pinnedclock.h"
#include "translation/manager/tests/uvotranslatorform_fixture.h"
#include "translation/manager/uvoinputquerydlg.h"
#include "translation/manager/uvoshortcuts.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvorepositoryservice.h"

namespace uvobase::testeditor {
namespace {

using pantil::mrCancel;
using pantil::mrNo;
using pantil::mrOk;
using pantil::mrYes;

// An editor shown on a file, with helpers that read the state the commands
// leave.
class CommandsTest : public EditorTest {
 protected:
  // Loads the rows before the form is shown. Later calls of Form() reach this same editor, so the
  // other helpers work on the file opened here.
  TUVOTranslatorForm& Open(const std::vector<TRow>& Rows) {
    TUVOTranslatorForm& form = Form();
    form.LoadFromFile(WriteFile(u"a.src", Rows), -1, -1);
    form.Show();
    return form;
  }
  TUVOGrid& Grid() { return *Form().UVOGrid; }
  // ARow is a grid row, so the first row of the table given to Open is 1, not 0.
  ComPtr<IUVONotesItem> Item(Integer ARow) {
    ComPtr<IUVONotesItem> item;
    Form().GetItem(ARow, item);
    return item;
  }
  // Both ends belong to the selection: 1 and 3 give three rows, and 1 and 1 give a selection of
  // one row, which the commands treat differently from no selection.
  void SelectRows(Integer From, Integer To) {
    Grid().SelectRow(From, true, false);
    Grid().SelectRows(From, To, false);
  }
  // The letters of the enabled row commands: L copy previous line, P copy
  // previous translation, O copy original, T mark translated, N find next,
  // A select all.
  std::string Enabled() {
    TUVOTranslatorForm& form = Form();
    // Updating one action is enough for all six: the enabled states read below are expected to be
    // fresh after this single call.
    form.CopyOrig->Update();
    std::string letters;
    // The order of this table is the order of the letters in the result, so the expected strings
    // of the tests must keep to L, P, O, T, N, A.
    const std::pair<pantil::TAction*, char> actions[] = {{form.CopyPrevLine, 'L'}, {form.CopyPrevXlat, 'P'},
                                                         {form.CopyOrig, 'O'},     {form.ChangeToXlat, 'T'},
                                                         {form.FindNext, 'N'},     {form.SelectAll, 'A'}};
    for (const auto& [action, letter] : actions)
      if (action->Enabled()) letters += letter;
    return letters;
  }
  // Runs an action as its shortcut does: the handler straight away, after
  // the action list updated the actions.
  void Run(pantil::TAction* Action) {
    Action->Update();
    // Nothing here looks at Enabled, so the handler runs even when the update has just disabled
    // its action. A command therefore has to check for itself that the row suits it, such as a row
    // with an empty original.
    Action->OnExecute(Action);
  }
};

// After the first text come the original, the translation and the status. The four rows have four
// different statuses and land in grid rows 1 to 4.
const std::vector<TRow> kMixed = {{u"a", u"One", u"Eins", rsTranslated},
                                  {u"b", u"Two", u"", rsUnTranslated},
                                  {u"c", u"Three", u"Drei", rsHold},
                                  {u"d", u"", u"x", rsUnused}};

TEST_F(CommandsTest, TheToolBarAndTheShortcutsRunTheActions) {
  TUVOTranslatorForm& form = Form();
  std::vector<String> names;
  for (Integer i = 0; i < form.ToolBar->ButtonCount(); ++i) names.push_back(form.ToolBar->Buttons(i)->Name());
  // The names are compared in order, so a button that is moved, added or renamed fails here as
  // well as one that is missing.
  EXPECT_EQ(names, (std::vector<String>{u"SaveButton", u"ToolButton1", u"CutButton", u"CopyButton", u"PasteButton",
                                        u"FindButton", u"FindInFilesButton", u"ToolButton2", u"ResetButton",
                                        u"ToolButton3", u"EditorButton", u"tbShowSettings"}));
  EXPECT_EQ(form.SaveButton->Hint(), u"保存翻译");
  EXPECT_EQ(form.tbShowSettings->ImageIndex(), 9);
  EXPECT_EQ(form.ToolBar->Buttons(1)->Style(), pantil::tbsSeparator);

  std::string keys;
  // The keys are gathered in the order of the table, so the string below fixes both the eleven
  // letters and their order, all of them with Ctrl alone.
  for (const TUVOShortcut& shortcut : UVOShortcuts) {
    ASSERT_EQ(shortcut.FForm, &form);
    EXPECT_EQ(shortcut.FKeyEvent, keDown);
    EXPECT_EQ(shortcut.FShift, pantil::TShiftState{pantil::ssCtrl});
    keys += static_cast<char>(shortcut.FKey);
  }
  EXPECT_EQ(keys, "FWESDPOTNAQ");

  form.ToggleTextLabels->Execute();
  EXPECT_TRUE(form.ToolBar->ShowCaptions());
  EXPECT_FALSE(form.ToolBar->ShowHint());
  form.ToggleTextLabels->Execute();
  EXPECT_FALSE(form.ToolBar->ShowCaptions());
  // Checked after captions were switched on and off again, so that a height changed for the
  // captions does not stay behind.
  EXPECT_EQ(form.ToolBar->ButtonHeight(), 24);

  // Each shortcut holds a pointer to its form, so freeing the form must empty the table too, or
  // the entries would point to a form that is gone. The reference form must not be used from here
  // on.
  Translator().FreeForm();
  EXPECT_TRUE(UVOShortcuts.empty());
}

TEST_F(CommandsTest, RowCommandsAreEnabledByTheCurrentRowAndTheSelection) {
  // Before a file is loaded no command is enabled, not even select all.
  EXPECT_EQ(Enabled(), "");
  Open(kMixed);
  struct TCase {
    Integer Row;
    Integer SelectTo;  // 0: no selection
    const char* Expected;
  } const cases[] = {
      {1, 0, "ONA"},    // nothing above, translated
      {2, 0, "LOTNA"},  // untranslated
      {4, 0, "LOTNA"},  // unused counts as open, though marking does nothing
      {1, 1, "OA"},     // a selection of one translated row
      {1, 2, "OTA"},    // with an untranslated row
  };
  for (const TCase& c : cases) {
    // The selection of the case before has to go first, because a selection outweighs the current
    // row: row 1 alone gives "ONA", but selected it gives "OA", and with row 2 added "OTA".
    Grid().ClearRangeSelection(true);
    Grid().SetRow(c.Row);
    if (c.SelectTo > 0) SelectRows(c.Row, c.SelectTo);
    EXPECT_EQ(Enabled(), c.Expected) << c.Row << "-" << c.SelectTo;
  }
  Grid().ClearRangeSelection(true);
  // The previous translation is what turns on P, which none of the cases above had. Row 3 then has
  // all six commands.
  Item(3)->AddPrev(u"Three", u"Drei alt", u"");
  Grid().SetRow(3);
  EXPECT_EQ(Enabled(), "LPOTNA");
  // The row above filtered out: no line to copy.
  Grid().SetRow(2);
  // Row 2 gave "LOTNA" above. Hiding row 1, the only row over it, takes away the L and nothing
  // else.
  Grid().SetShowRow(1, false);
  EXPECT_EQ(Enabled(), "OTNA");
}

TEST_F(CommandsTest, CopyingAndMarkingChangeTheCurrentRowOrEverySelectedRow) {
  Open({{u"a", u"", u"x", rsUnTranslated},
        {u"b", u"Two", u"", rsHold},
        {u"c", u"Three", u"Drei", rsTranslated},
        {u"d", u"Four", u"", rsUnused}});
  TUVOTranslatorForm& form = Form();
  // An empty original is not copied.
  Grid().SetRow(1);
  Run(form.CopyOrig);
  EXPECT_EQ(Item(1)->GetXlatText(), u"x");
  Grid().SetRow(2);
  Run(form.CopyOrig);
  EXPECT_EQ(Item(2)->GetXlatText(), u"Two");
  // Copying the original replaces the row's hold status: the text is there, but it still counts as
  // untranslated.
  EXPECT_EQ(Item(2)->GetStatus(), rsUnTranslated);
  // Grid row 2 is entry 1 here. Row 1 is absent because its empty original left the row as it was.
  EXPECT_EQ(form.DirtyList(), std::set<Integer>{1});

  Run(form.SelectAll);
  ASSERT_EQ(Grid().GetSelectedRows(), 4);
  Run(form.ChangeToXlat);
  EXPECT_EQ(Item(1)->GetStatus(), rsTranslated);
  EXPECT_EQ(Item(2)->GetStatus(), rsTranslated);
  EXPECT_EQ(Item(4)->GetStatus(), rsUnused);
  // Only rows whose status really changed are added: row 3 was translated already and row 4 is
  // unused, which marking passes over. The three translated rows counted below are 1, 2 and 3.
  EXPECT_EQ(form.DirtyList(), (std::set<Integer>{0, 1}));
  EXPECT_EQ(form.FileStats().Translated, 3);
  EXPECT_EQ(form.FileStats().UnTranslated, 0);

  // A previous translation is copied and counts as translated.
  Grid().ClearRangeSelection(true);
  Item(4)->AddPrev(u"Four", u"Vier", u"");
  Item(4)->SetStatus(rsHold);
  Grid().SetRow(4);
  Run(form.CopyPrevXlat);
  EXPECT_EQ(Item(4)->GetXlatText(), u"Vier");
  EXPECT_EQ(Item(4)->GetStatus(), rsTranslated);
}

TEST_F(CommandsTest, CopyPreviousLineTakesTheTranslationOfTheNearestShownRowAbove) {
  Open({{u"a", u"One", u"Eins", rsTranslated}, {u"b", u"Two", u"Zwei", rsTranslated}, {u"c", u"Three", u"", rsHold}});
  // With row 2 hidden its "Zwei" is passed over, and the copy comes from row 1.
  Grid().SetShowRow(2, false);
  Grid().SetRow(3);
  Run(Form().CopyPrevLine);
  EXPECT_EQ(Item(3)->GetXlatText(), u"Eins");
}

TEST_F(CommandsTest, FindNextStartsFromTheTopOnlyWhenAsked) {
  Open({{u"a", u"One", u"", rsUnTranslated}, {u"b", u"Two", u"Zwei", rsTranslated}, {u"c", u"Three", u"Drei", rsHold}});
  TUVOTranslatorForm& form = Form();
  // Starting on the last row leaves nothing below to find, so the command has to ask whether to go
  // on from the top.
  Grid().SetRow(3);
  {
    testing::ModalAnswerer answers({mrNo});
    Run(form.FindNext);
    EXPECT_EQ(Grid().Row(), 3);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_NE(answers.Questions()[0].find(SNoUntranslatedItemFound), String::npos);
  }
  {
    // A new answerer in a scope of its own, so that its answer serves this one run. Yes leads to
    // row 1, the one untranslated row.
    testing::ModalAnswerer answers({mrYes});
    Run(form.FindNext);
    EXPECT_EQ(Grid().Row(), 1);
  }
  // Now no row is untranslated; row 3 is on hold, which the search does not stop at. The first
  // answer agrees to start from the top, the second closes the message that nothing more was
  // found, and the current row stays where it was.
  Item(1)->SetStatus(rsTranslated);
  testing::ModalAnswerer answers({mrYes, mrOk});
  Run(form.FindNext);
  ASSERT_EQ(answers.Questions().size(), 2u);
  EXPECT_NE(answers.Questions()[1].find(SNoMoreUntranslatedItems), String::npos);
  EXPECT_EQ(Grid().Row(), 1);
}

TEST_F(CommandsTest, ResetShowsEveryColumnAndRowAgain) {
  Open(kMixed);
  TUVOTranslatorForm& form = Form();
  // The menu's Tag is the index of its first status item, so adding the status gives the item for
  // it. The click unchecks translated rows and hides row 1.
  form.FilterMenu->Items(static_cast<Integer>(form.FilterMenu->Tag()) + rsTranslated)->Click();
  ASSERT_FALSE(Grid().ShowRow(1));
  Grid().HideColumn(form.EnumToCol(idColComment));
  form.EditReset->Execute();
  EXPECT_TRUE(Grid().ShowRow(1));
  EXPECT_GT(Grid().ColWidths(form.EnumToCol(idColComment)), 0);
  EXPECT_TRUE(form.FilterChecked(rsTranslated));
  // Each column as wide as its header.
  EXPECT_EQ(Grid().ColWidths(form.EnumToCol(idColComment)),
            Grid().Canvas()->TextWidth(u"Comment") + 5 + Grid().RowHeights(0));
}

// The edit menu of three selected rows: only the two basic statuses are
// offered, and the chosen one goes into every row.
TEST_F(CommandsTest, TheEditMenuSetsOneColumnOfTheSelectedRows) {
  Open({{u"a", u"One", u"Eins", rsAutoTranslated},
        {u"b", u"Two", u"", rsUnTranslated},
        {u"c", u"Three", u"", rsHold},
        {u"d", u"Four", u"", rsUnTranslated}});
  TUVOTranslatorForm& form = Form();
  SelectRows(1, 3);
  // The popup brings the menus up to date with the selection, so it has to come before their items
  // are read.
  form.UVOGridPopupMenu->Popup(0, 0);
  pantil::TMenuItem* root = form.UVOGridPopupMenu->Items();
  ASSERT_EQ(root->Count(), 12);
  EXPECT_EQ(root->Items(6)->Caption(), u"复制上一行(&P)");
  EXPECT_EQ(root->Items(11)->Caption(), u"全选(&L)");
  EXPECT_EQ(root->Items(6)->ShortCut(), form.CopyPrevLine->ShortCut());
  std::vector<String> columns;
  for (Integer i = 0; i < form.EditMenu->Count(); ++i) columns.push_back(form.EditMenu->Items(i)->Caption());
  EXPECT_EQ(columns, (std::vector<String>{u"状态(&S)", LCIDToLangName(kGerman), u"注释(&C)"}));
  EXPECT_TRUE(form.EditMenu->Enabled());
  pantil::TMenuItem* status = form.EditMenu->Items(0);
  ASSERT_TRUE(status->Enabled());

  std::vector<String> offered;
  {
    // A cancelled choice must leave the rows untouched. The scope ends this answerer before the
    // next one is set up.
    testing::ModalAnswerer cancel({mrCancel});
    status->Click();
  }
  EXPECT_EQ(Item(2)->GetStatus(), rsUnTranslated);
  // The list can be read only while the box is open, so the answerer notes the offered statuses
  // before it chooses one. Another kind of dialog would make the cast throw.
  testing::ModalAnswerer choose([&](pantil::TCustomForm& Box) {
    auto& query = dynamic_cast<TfrmUVOInputQuery&>(Box);
    for (Integer i = 0; i < query.Combo->Items().Count(); ++i) offered.push_back(query.Combo->Items().Strings(i));
    query.Combo->SetItemIndex(query.Combo->Items().IndexOf(XStatusString[rsTranslated]));
    return pantil::TModalResult(mrOk);
  });
  status->Click();
  EXPECT_EQ(offered, (std::vector<String>{XStatusString[rsTranslated], XStatusString[rsUnTranslated]}));
  for (Integer row = 1; row <= 3; ++row) EXPECT_EQ(Item(row)->GetStatus(), rsTranslated) << row;
  EXPECT_EQ(Item(4)->GetStatus(), rsUnTranslated);
  EXPECT_EQ(form.DirtyList(), (std::set<Integer>{0, 1, 2}));
}

TEST_F(CommandsTest, TheRepositoryMenuNeedsTwoLanguagesAndAStringInTheRow) {
  // The quotes make the texts of row 1 a string for the editor; row 2 has none, so its menu is
  // disabled.
  Open({{u"a", u"'One'", u"'Eins'", rsTranslated}, {u"b", u"Two", u"", rsUnTranslated}});
  TUVOTranslatorForm& form = Form();
  Grid().SetRow(1);
  form.UVOGridPopupMenu->Popup(0, 0);
  EXPECT_TRUE(form.RepositoryMenu->Enabled());
  Grid().SetRow(2);
  form.UVOGridPopupMenu->Popup(0, 0);
  EXPECT_FALSE(form.RepositoryMenu->Enabled());
  // The grid's own string check decides last.
  Grid().OnIsString = [](TObject*, const String&, bool& IsString) { IsString = true; };
  form.UVOGridPopupMenu->Popup(0, 0);
  EXPECT_TRUE(form.RepositoryMenu->Enabled());
  // The handler set above still answers true, so it is the equal languages alone that disable the
  // menu now.
  Grid().SetXlatLCID(Grid().OrigLCID());
  form.UVOGridPopupMenu->Popup(0, 0);
  EXPECT_FALSE(form.RepositoryMenu->Enabled());
}

TEST_F(CommandsTest, TypedDatesAreStoredAsTheyRead) {
  Open(kMixed);
  const Integer created = Form().EnumToCol(idColCreated);
  // The milliseconds are zero so that a text that ends at the seconds loses nothing, and the date
  // read back equals the one typed.
  const TDateTime when = EncodeDateTime(2025, 4, 3, 10, 20, 30, 0);
  Grid().SetCells(created, 1, DateTimeToStr(when));
  EXPECT_DOUBLE_EQ(Item(1)->GetCreated(), when);
  EXPECT_EQ(Grid().Cells(created, 1), DateTimeToStr(when));
  // A text that is no date raises an error to the caller instead of being stored as some default
  // date.
  EXPECT_THROW(Grid().SetCells(Form().EnumToCol(idColModified), 1, u"later"), EConvertError);
}

// The editor with an empty translation repository, English to German.
class RepositoryTransferTest : public CommandsTest {
 protected:
  // The options decide what a transfer does without asking. With mfaDisplayList several matches
  // open a list to choose from, which the cancelled choice further down depends on.
  RepositoryTransferTest() {
    UVOINTOptionProps->AddToRepositoryDuplicateAction->SetValue(daAdd);
    UVOINTOptionProps->GetFromRepositoryMultipleFindAction->SetValue(mfaDisplayList);
  }
  // The repository holds texts in the test translator's raw form.
  static std::vector<String> Stored(const String& Orig) {
    // Looks the text up in raw form and turns each match back into plain text. A text that is not
    // stored gives an empty list.
    const auto list = MakeInterfaced<TUVOWideStringList>();
    UVORepositoryGetString(TTestTranslatorMgr::ConvertToRawString(Orig), kEnglish, list, kGerman, String());
    std::vector<String> texts;
    for (Integer i = 0; i < list->Count(); ++i) texts.push_back(TTestTranslatorMgr::ConvertFromRawString(list->Get(i)));
    return texts;
  }
  static void Store(const String& Orig, const String& Xlat) {
    // A failed assertion leaves only this helper; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(UVORepositoryAddString(TTestTranslatorMgr::ConvertToRawString(Orig), kEnglish,
                                       TTestTranslatorMgr::ConvertToRawString(Xlat), kGerman, String()));
  }
  String Report() { return Form().StatusBar->Panels().Items(3)->Text(); }
};

TEST_F(RepositoryTransferTest, AddingStoresTheSelectedStorableRowsAndReportsTheCounts) {
  Open({{u"a", u"One", u"Eins", rsTranslated},
        {u"b", u"Two", u"Zwei", rsTranslated},
        {u"fixed", u"Four", u"Vier", rsTranslated}});
  SelectRows(1, 3);
  Form().AddStringsToRep(nullptr);
  EXPECT_EQ(Stored(u"One"), std::vector<String>{u"Eins"});
  EXPECT_EQ(Stored(u"Two"), std::vector<String>{u"Zwei"});
  EXPECT_TRUE(Stored(u"Four").empty());
  // The third row, whose first text is "fixed", cannot be stored and appears in none of the four
  // counts, not even as skipped.
  EXPECT_EQ(Report(), u"添加：2，替换：0，跳过：0;已存在：0");
  EXPECT_FALSE(Grid().InMultipleLineEditor());
  // Again: both are there already.
  Form().AddStringsToRep(nullptr);
  // The selection still stands from the first run. A pair that is already stored counts as
  // existing and is not added twice, although the option for duplicates is daAdd.
  EXPECT_EQ(Report(), u"添加：0，替换：0，跳过：0;已存在：2");
}

TEST_F(RepositoryTransferTest, TakingFillsUntranslatedRowsUntilTheUserCancels) {
  // The clock stands still so that the modification time of a filled row can be compared with an
  // exact value.
  testing::PinnedClock clock(45000.25);
  Store(u"Two", u"Zwei");
  Store(u"Three", u"Drei");
  Store(u"Three", u"Dreie");
  Store(u"Five", u"Fünf");
  Open({{u"a", u"One", u"Eins", rsTranslated},
        {u"b", u"Two", u"", rsUnTranslated},
        {u"c", u"Three", u"", rsUnTranslated},
        {u"e", u"Five", u"", rsUnTranslated}});
  Integer idles = 0;
  pantil::Application->OnIdle = [&](TObject*, bool&) { ++idles; };
  SelectRows(1, 4);
  // Two translations of "Three": the choice is cancelled.
  testing::ModalAnswerer cancel({mrCancel});
  Form().GetStringsFromRep(nullptr);
  // The handler refers to the local counter, so it has to be removed before the test returns.
  pantil::Application->OnIdle = {};
  EXPECT_EQ(Item(1)->GetXlatText(), u"Eins");
  EXPECT_EQ(Item(2)->GetXlatText(), u"Zwei");
  EXPECT_EQ(Item(2)->GetStatus(), TranslatedStatus);
  EXPECT_DOUBLE_EQ(Item(2)->GetModified(), 45000.25);
  EXPECT_EQ(Item(3)->GetStatus(), rsUnTranslated);
  // After the cancel nothing more is taken.
  EXPECT_EQ(Item(4)->GetStatus(), rsUnTranslated);
  EXPECT_NE(Item(4)->GetXlatText(), u"Fünf");
  EXPECT_EQ(idles, 2);
  // One text was taken, for row 2. Row 1 was translated already and is not counted as skipped, nor
  // are the rows from the cancelled choice on.
  EXPECT_EQ(Report(), u"已取消，获取：1，跳过：0");
}

}  // namespace
}  // namespace uvobase::testeditor
