/*
 * Drives the multi-line dialog over a grid whose cells are read from the fixture's items and
 * written back to them. Edit opens the dialog on the current row and passes it to a lambda that
 * works it while it shows. An accepted text goes through the grid's validation and OnSetCellValue
 * into items_, and the row is noted in changed_, so the tests look at the dialog, the grid and the
 * items together. What must outlast a showing, such as word wrap, is checked by opening the dialog
 * again, and the fonts by loading them anew.
 */
#include "translation/manager/uvomultilinedlg.h"

#include <gtest/gtest.h>

#include "testing/languages.h"
#include "translation/manager/tests/uvocontrols_grid_fixture.h"
#include "translation/manager/uvocommon.h"

namespace uvobase::testgrid {
namespace {

using namespace pantil;

// Index of the source column that the constructor adds behind the fixture's columns 0 to 3. It has
// to agree with the column count of 5 set there.
constexpr Integer kOrigCol = 4;
using ::testing::kChinese;

// The grid of an editor: a source column beside the fixture's columns, a
// translation column that refuses texts with "bad", and an owner that keeps
// what is written and hears what changed.
class MultiLineTest : public GridTest {
 protected:
  MultiLineTest() : GridTest("UVOMultiLineDlg") {
    auto& defs = dynamic_cast<TColDefs&>(*grid_->ColDefs());
    defs.Add(u"Orig", u"Source", u"", stString, nullptr, 4, sdNone, etNone, SyncOrigText, LCIDOrig);
    grid_->SetColCount(5);
    // The validator is handed no text; it reads the cell back through the grid and refuses
    // whatever contains "bad".
    defs.Items(kTextCol)->SetValidate(
        [](TUVOGrid* grid, Integer col, Integer row) { return grid->Cells(col, row).find(u"bad") == String::npos; });
    // The handler is copied before it is replaced, and the lambda holds that copy. Calling
    // OnGetCellValue from inside the new handler would make it call itself without end.
    const auto inherited = grid_->OnGetCellValue;
    grid_->OnGetCellValue = [this, inherited](TObject* sender, Integer col, Integer row, String& value) {
      // MgrIndex turns a grid row into an item index, so row 1 reads "source 0". Row 0 holds the
      // headings and is left to the inherited handler.
      if (col == kOrigCol && row > 0)
        value = u"source " + IntToStr(grid_->MgrIndex(row));
      else
        inherited(sender, col, row, value);
    };
    grid_->OnSetCellValue = [this](TObject*, Integer col, Integer row, const String& value) {
      if (col == kTextCol) items_[static_cast<size_t>(grid_->MgrIndex(row))].Text = value;
    };
    grid_->OnCellValueChangedEvent = [this](TObject*, Integer, Integer row) { changed_.push_back(row); };
    grid_->SetXlatLCID(kChinese);
    FillTexts({u"alpha", u"", u"gamma"});
    grid_->SetHasData(true);
    form_->Show();
    // Row 1 is the first row with data, and the dialog opens on whichever row is current.
    grid_->SetRow(1);
  }

  // Opens the dialog on the current row; Act works it while it shows.
  void Edit(const std::function<void(TfrmUVOMultiLineDlg&)>& Act, Integer IdCol = kIdCol) {
    testing::ModalAnswerer answerer([&](TCustomForm& form) {
      // The cast to a reference throws if any other form is shown, so Act works on the dialog or
      // the test fails.
      auto& dialog = dynamic_cast<TfrmUVOMultiLineDlg&>(form);
      Act(dialog);
      return mrNone;
    });
    ShowMultilineDlg(u"Editor", grid_, kOrigCol, kTextCol, IdCol, [this](TObject*, bool&) { ++idles_; });
  }
  static void Type(TfrmUVOMultiLineDlg& dialog, const String& text) {
    dialog.reXlat->SetText(text);
    // The mark is set by hand after the text, because assigning a text is not the same as typing
    // it. Without the mark the box counts as unchanged and Save stays disabled.
    dialog.reXlat->SetModified(true);
  }
  // Runs the update handlers of the step actions directly instead of waiting for the application
  // to idle. Besides enabling the buttons this brings the caption and the status bar up to date.
  static void Refresh(TfrmUVOMultiLineDlg& dialog) {
    dialog.Previous->Update();
    dialog.Next->Update();
  }

  std::vector<Integer> changed_;
  Integer idles_ = 0;
};

TEST_F(MultiLineTest, ShowsTheRowWithItsOtherColumns) {
  Edit([&](TfrmUVOMultiLineDlg& dialog) {
    EXPECT_EQ(dialog.reOrig->Text(), u"source 0");
    EXPECT_EQ(dialog.reXlat->Text(), u"alpha");
    EXPECT_FALSE(dialog.reXlat->Modified());
    EXPECT_EQ(dialog.lblOrig->Caption(), u"Source");
    EXPECT_EQ(dialog.lblXlat->Caption(), u"Translation");
    EXPECT_TRUE(dialog.reOrig->ReadOnly());
    EXPECT_TRUE(grid_->InMultipleLineEditor());
    // Only the status is neither source, translation nor identifier.
    ASSERT_EQ(dialog.UVOListView1->Columns().Count(), 1);
    EXPECT_EQ(dialog.UVOListView1->Columns().Items(0)->Caption(), u"Status");
    ASSERT_EQ(dialog.UVOListView1->Items().Count(), 1);
    EXPECT_EQ(dialog.UVOListView1->Items().Item(0)->Caption(), SStatusTranslated);
    EXPECT_EQ(dialog.ActiveControl(), dialog.reXlat);
    Refresh(dialog);
    EXPECT_EQ(dialog.Caption(), u"Identifier - id0");
    EXPECT_EQ(dialog.StatusBar->Panels().Items(0)->Text(), u"0/3");
  });
  // The flag on the grid is up only while the dialog shows, and the grid is left standing on the
  // translation column.
  EXPECT_FALSE(grid_->InMultipleLineEditor());
  EXPECT_EQ(grid_->Col(), kTextCol);
}

TEST_F(MultiLineTest, StepsWriteBackThroughTheGridAndStopAtTheEnds) {
  Edit([&](TfrmUVOMultiLineDlg& dialog) {
    Refresh(dialog);
    EXPECT_FALSE(dialog.Previous->Enabled());
    EXPECT_TRUE(dialog.Next->Enabled());
    Type(dialog, u"alpha two");
    dialog.Next->Execute();
    // Grid row 1 is item 0: the item has the new text, while the change event reports the row.
    EXPECT_EQ(items_[0].Text, u"alpha two");
    EXPECT_EQ(changed_, std::vector<Integer>{1});
    EXPECT_EQ(grid_->Row(), 2);
    EXPECT_EQ(dialog.reXlat->Text(), u"");
    dialog.Next->Execute();
    Refresh(dialog);
    EXPECT_EQ(grid_->Row(), 3);
    EXPECT_FALSE(dialog.Next->Enabled());
    // At the end nothing moves and the box is not reloaded.
    Type(dialog, u"typed");
    // Navigate answers false when there is no row to go to.
    EXPECT_FALSE(dialog.Navigate(1));
    EXPECT_EQ(dialog.reXlat->Text(), u"typed");
    EXPECT_EQ(grid_->Row(), 3);
    dialog.Close->Execute();
  });
  // Closing drops what was typed on the last row; only the steps that moved have written back.
  EXPECT_EQ(items_[2].Text, u"gamma");
  // The idle handler has run twice in this showing, in which two steps moved the row.
  EXPECT_EQ(idles_, 2);
}

TEST_F(MultiLineTest, RefusedTextKeepsTheDialogOnItsRow) {
  TModalResult result = mrNone;
  Edit([&](TfrmUVOMultiLineDlg& dialog) {
    Type(dialog, u"bad text");
    dialog.Next->Execute();
    // The step is given up when the validator refuses the text. The row, the text and its modified
    // mark all stay, so the user can correct it.
    EXPECT_EQ(grid_->Row(), 1);
    EXPECT_EQ(dialog.reXlat->Text(), u"bad text");
    EXPECT_TRUE(dialog.reXlat->Modified());
    dialog.Save->Execute();
    // Read before mrCancel is set below, since that only serves to close the dialog. A refused
    // Save has to leave the result at mrNone.
    result = dialog.ModalResult();
    dialog.SetModalResult(mrCancel);
  });
  EXPECT_EQ(result, mrNone);
  EXPECT_TRUE(changed_.empty());
}

TEST_F(MultiLineTest, AltEnterSavesEvenUnmodifiedText) {
  TModalResult result = mrNone;
  Edit([&](TfrmUVOMultiLineDlg& dialog) {
    dialog.Save->Update();
    EXPECT_FALSE(dialog.Save->Enabled());
    // The Save action is disabled for unmodified text, as just checked, yet the key still closes
    // the dialog with mrOk.
    dialog.reXlat->SimulateKey(VK_RETURN, {ssAlt});
    result = dialog.ModalResult();
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(idles_, 1);
}

TEST_F(MultiLineTest, CaptionWithoutIdentifierAndEmptyCells) {
  grid_->SetRow(2);
  Edit(
      [&](TfrmUVOMultiLineDlg& dialog) {
        Refresh(dialog);
        // An identifier column of -1 means there is none, so the caption has no identifier to name
        // and stays the plain one.
        EXPECT_EQ(dialog.Caption(), sMultiLineCaption);
        // The identifier is listed now; the status follows it.
        const TListItem& item = *dialog.UVOListView1->Items().Item(0);
        EXPECT_EQ(item.Caption(), u"id1");
        // The first listed column is the caption of the item, so SubItems starts with the second:
        // Strings(0) is the status.
        EXPECT_EQ(item.SubItems().Strings(0), SStatusTranslated);
      },
      -1);
  // Grid row 2 shows item 1. Both of its listed cells are emptied between the two showings.
  items_[1].Id.clear();
  items_[1].Status.clear();
  // The first listed cell stays empty, the others read "<空>".
  Edit(
      [&](TfrmUVOMultiLineDlg& dialog) {
        const TListItem& item = *dialog.UVOListView1->Items().Item(0);
        EXPECT_EQ(item.Caption(), u"");
        EXPECT_EQ(item.SubItems().Strings(0), sMultiLineEmpty);
      },
      -1);
}

TEST_F(MultiLineTest, EveryShowingStartsStacked) {
  Edit([&](TfrmUVOMultiLineDlg& dialog) {
    dialog.TileAcross->Execute();
    EXPECT_EQ(dialog.TileType(), ttAccross);
    EXPECT_EQ(dialog.pnlOrig->Align(), alLeft);
    EXPECT_EQ(dialog.Splitter1->Cursor(), crHSplit);
    // The action of the layout in use is disabled and the other one enabled, so the pair also
    // tells which way the panels lie.
    EXPECT_FALSE(dialog.TileAcross->Enabled());
    EXPECT_TRUE(dialog.TileDown->Enabled());
    dialog.FontWordWrap->Execute();
    EXPECT_FALSE(dialog.reXlat->WordWrap());
  });
  Edit([&](TfrmUVOMultiLineDlg& dialog) {
    EXPECT_EQ(dialog.TileType(), ttDown);
    EXPECT_EQ(dialog.pnlOrig->Align(), alTop);
    EXPECT_EQ(dialog.Splitter1->Cursor(), crVSplit);
    // Word wrap is kept between showings.
    EXPECT_FALSE(dialog.reXlat->WordWrap());
    EXPECT_FALSE(dialog.tbWordWrap->Down());
  });
}

TEST_F(MultiLineTest, FocusAndCaretShowInTheStatusBar) {
  Edit([&](TfrmUVOMultiLineDlg& dialog) {
    dialog.reXlat->SetText(u"one\r\ntwo");
    dialog.reXlat->SetSelStart(6);
    dialog.reXlat->SetSelLength(2);
    // Gives the application one pass of its message loop, in which the dialog writes the caret
    // position to the status bar.
    Application->HandleMessage();
    EXPECT_EQ(dialog.StatusBar->Panels().Items(2)->Text(), u"Translation 2:2 : 2");
    // No message pass is needed here: the change of focus itself updates the panels and the label.
    dialog.SetActiveControl(dialog.reOrig);
    EXPECT_TRUE(dialog.InOrig());
    EXPECT_EQ(dialog.StatusBar->Panels().Items(3)->Text(), sMultiLineReadOnly);
    EXPECT_EQ(dialog.StatusBar->Panels().Items(1)->Bevel(), pbRaised);
    EXPECT_EQ(dialog.lblOrig->Font()->Color(), clHighlight);
    dialog.SetActiveControl(dialog.reXlat);
    EXPECT_FALSE(dialog.InOrig());
    EXPECT_EQ(dialog.StatusBar->Panels().Items(2)->Bevel(), pbRaised);
  });
  // The dialog hooks this screen event while it shows. Left in place, it would go on calling a
  // dialog that is no longer there.
  EXPECT_FALSE(Screen->OnActiveControlChange);
}

TEST_F(MultiLineTest, TranslationFontGoesToTheTargetLocaleForEveryGrid) {
  Integer notified = 0;
  struct TListener : TObject {
    Integer* Count;
    void Changed(TObject*) { ++*Count; }
  } listener;
  listener.Count = &notified;
  // The listener is a local object, so the same object and method pair has to be removed before
  // the test ends.
  UVOGridFonts->AddFontChangeEvent(TNotifyEvent(&listener, &TListener::Changed));
  Edit([&](TfrmUVOMultiLineDlg& dialog) {
    // This answerer is nested in the one of Edit and takes the font dialog, while the outer one is
    // still busy with the multi-line dialog.
    testing::ModalAnswerer fonts([](TCustomForm& form) {
      form.Font()->SetName(u"Noto Sans CJK");
      return mrOk;
    });
    dialog.ShowFontDlg->Execute();
  });
  UVOGridFonts->RemoveFontChangeEvent(TNotifyEvent(&listener, &TListener::Changed));
  EXPECT_EQ(UVOGridFonts->GetFont(kChinese)->Name(), u"Noto Sans CJK");
  EXPECT_GE(notified, 1);
  // Stored for the next process.
  UVOGridFonts->Clear();
  UVOGridFonts->Load(kChinese, false);
  EXPECT_EQ(UVOGridFonts->GetFont(kChinese)->Name(), u"Noto Sans CJK");
}

TEST_F(MultiLineTest, FixedColumnsAreNotEdited) {
  grid_->SelectRow(2, true, false);
  bool shown = false;
  // Answers the dialog if it should appear after all, so that a failure shows in the flag instead
  // of leaving a modal form open.
  testing::ModalAnswerer answerer([&](TCustomForm&) {
    shown = true;
    return mrCancel;
  });
  // Column 0 is a fixed column. The call returns without showing anything, but the range selection
  // made above is still ended.
  ShowMultilineDlg(u"Editor", grid_, 0, kTextCol, -1, nullptr);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(grid_->IsRangeSelectOn());
}

}  // namespace
}  // namespace uvobase::testgrid
