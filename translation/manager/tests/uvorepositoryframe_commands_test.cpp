/*
 * Checks the commands of the repository frame: copying, fonts, text labels, stored bounds, help
 * and closing. The command tests let MakeFrame put a frame on a form and then run a handler
 * directly; where the command depends on a cell, the grid is made the active control and the
 * column chosen first. Options are read when a frame is created, so a test that needs other values
 * sets them and then makes a new frame.
 */
#include <gtest/gtest.h>

#include "platform/pantil/clipbrd.h"
#include "platform/pantil/dialogs_font.h"
#include "translation/manager/tests/uvorepositoryframe_fixture.h"
#include "translation/manager/uvocommon.h"

namespace uvobase::testrepository {
namespace {

using namespace pantil;

using RepositoryCommandsTest = RepositoryFrameTest;

TEST_F(RepositoryCommandsTest, CopyCellCopiesTheCurrentCellOrTheEditorsSelection) {
  MakeFrame();
  Add(u"Open file", u"Datei öffnen");
  form_->SetActiveControl(&Grid());
  Grid().SetCol(1);
  // Emptied first, so that the text found afterwards can only come from the command.
  Clipboard().Clear();
  frame_->CopyCellExecute(frame_->CopyCell);
  EXPECT_EQ(Clipboard().AsText(), u"Datei öffnen");

  Grid().SetEditorMode(true);
  Grid().InplaceEditor()->SetSelStart(0);
  // Selects the first five characters of "Datei öffnen". With the cell editor open, the selection
  // is copied instead of the whole cell.
  Grid().InplaceEditor()->SetSelLength(5);
  frame_->CopyCellExecute(frame_->CopyCell);
  EXPECT_EQ(Clipboard().AsText(), u"Datei");
}

TEST_F(RepositoryCommandsTest, TheFontDialogNamesTheLanguageAndItsChoiceRefitsTheRows) {
  MakeFrame();
  Add(u"Open", u"Öffnen");
  form_->SetActiveControl(&Grid());
  Grid().SetCol(1);
  const Integer height = Grid().DefaultRowHeight();
  String caption;
  testing::ModalAnswerer answerer([&caption](TCustomForm& Form) {
    caption = Form.Caption();
    Form.Font()->SetName(u"Test Serif");
    // Three times the size makes sure the rows have to grow, whatever font the grid started with.
    Form.Font()->SetSize(Form.Font()->Size() * 3);
    return mrOk;
  });
  frame_->ChangeFontExecute(frame_->ChangeFont);
  // The current column 1 holds the German text, so the dialog names German and the choice is
  // stored for that language alone. The English font must not follow.
  EXPECT_EQ(caption, u"字体-" + LCIDToLangName(kGerman));
  EXPECT_EQ(UVOGridFonts->GetFont(kGerman)->Name(), u"Test Serif");
  EXPECT_NE(UVOGridFonts->GetFont(kEnglish)->Name(), u"Test Serif");
  EXPECT_GT(Grid().DefaultRowHeight(), height);
}

TEST_F(RepositoryCommandsTest, TextLabelsToggleCaptionsAndHintsAndRestoreTheButtons) {
  // Text labels are on unless the option says otherwise.
  MakeFrame();
  TToolBar& bar = *frame_->FileToolBar;
  EXPECT_TRUE(frame_->TextLabelsItem->Checked());
  EXPECT_TRUE(bar.ShowCaptions());
  EXPECT_FALSE(bar.ShowHint());
  const Integer heldHeight = frame_->FButtonHeightHold;
  const Integer heldWidth = frame_->FButtonWidthHold;
  EXPECT_EQ(heldWidth, 25);
  // Captions may make the buttons larger meanwhile.
  bar.SetButtonHeight(heldHeight + 15);
  bar.SetButtonWidth(60);

  frame_->TextLabelsItemClick(frame_->TextLabelsItem);
  EXPECT_FALSE(frame_->TextLabelsItem->Checked());
  EXPECT_FALSE(UVOINTOptionProps->RepositoryTextLabels->Value());
  EXPECT_FALSE(bar.ShowCaptions());
  EXPECT_TRUE(bar.ShowHint());
  EXPECT_EQ(bar.ButtonHeight(), heldHeight);
  EXPECT_EQ(bar.ButtonWidth(), heldWidth);
  // The bar itself shrinks with its buttons: the held button height plus a margin of 4 scaled for
  // 96 dots per inch.
  EXPECT_EQ(bar.Height(), heldHeight + PPI96(4, 96));

  frame_->TextLabelsItemClick(frame_->TextLabelsItem);
  EXPECT_TRUE(frame_->TextLabelsItem->Checked());
  EXPECT_TRUE(UVOINTOptionProps->RepositoryTextLabels->Value());
  EXPECT_TRUE(bar.ShowCaptions());

  // Switched off in the options, the labels stay off on the next frame.
  form_.reset();
  UVOINTOptionProps->RepositoryTextLabels->SetValue(false);
  MakeFrame();
  EXPECT_FALSE(frame_->TextLabelsItem->Checked());
  EXPECT_FALSE(frame_->FileToolBar->ShowCaptions());
}

TEST_F(RepositoryCommandsTest, StoredBoundsAreTakenOnlyWhenTheyMeetTheWorkArea) {
  ASSERT_EQ(Screen->WorkAreaRect(), Rect(0, 0, 1920, 1040));
  // Four fifths of the work area, centred in it.
  const TRect centred = Bounds(192, 104, 1536, 832);
  struct TCase {
    const char* Name;
    TRect Stored;
    TRect Expected;
  };
  // Bounds takes left, top, width and height. The two cases wholly outside just touch the area:
  // one starts at 1920, the other ends at -500 + 500 = 0. A shared edge is no overlap, and neither
  // is a rectangle without height.
  const TCase cases[] = {
      {"nothing stored", Bounds(0, 0, 0, 0), centred},
      {"inside", Bounds(100, 50, 700, 500), Bounds(100, 50, 700, 500)},
      {"partly outside", Bounds(-300, 900, 700, 500), Bounds(-300, 900, 700, 500)},
      {"wholly right of it", Bounds(1920, 50, 700, 500), centred},
      {"wholly above it", Bounds(100, -500, 700, 500), centred},
      {"no height", Bounds(100, 50, 700, 0), centred},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TUVOINTOptionProps& options = *UVOINTOptionProps;
    options.RepositoryLeft->SetValue(c.Stored.Left);
    options.RepositoryTop->SetValue(c.Stored.Top);
    options.RepositoryWidth->SetValue(c.Stored.Width());
    options.RepositoryHeight->SetValue(c.Stored.Height());
    // Not aligned to its form: the frame keeps the bounds it gives itself.
    form_ = std::make_unique<TForm>(Application);
    frame_ = new TRepositoryFrame(form_.get());
    frame_->FrameCreate(frame_);
    EXPECT_EQ(frame_->BoundsRect(), c.Expected);
    // The form owns the frame, so this destroys both before the next case sets its options.
    form_.reset();
  }
}

TEST_F(RepositoryCommandsTest, HelpAsksForTheEditorsTopicAndExitClosesItsWindow) {
  MakeFrame();
  Application->SetHelpFile(dir.File(u"kvw.hlp"));
  frame_->HelpRepositoryExecute(frame_->HelpRepository);
  ASSERT_EQ(Application->HelpRequests().size(), 1u);
  EXPECT_EQ(Application->HelpRequests()[0].Command, HELP_CONTEXT);
  EXPECT_EQ(Application->HelpRequests()[0].Data, 7201);
  // The form has to be visible before the command runs; otherwise finding it hidden afterwards
  // would say nothing.
  ASSERT_TRUE(form_->Visible());
  frame_->ExitRepositoryExecute(frame_->ExitRepository);
  EXPECT_FALSE(form_->Visible());
}

}  // namespace
}  // namespace uvobase::testrepository
