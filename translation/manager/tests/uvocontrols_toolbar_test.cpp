/*
 * Checks a tool bar made of a caption row with an expand button above a scrolling strip of check
 * buttons. The press tests click through UserClick; the fixture's OnButtonClick handler appends
 * each report to clicks, and Down reads back which buttons are pressed, so events and final state
 * can be compared separately. The handler can also clear ClickAllButtons, which changes how many
 * further reports a press of the select-all button brings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/pantil/forms.h"
#include "platform/pantil/grids_stringgrid.h"
#include "testing/answerer.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/model/uvoconst.h"

namespace uvobase {
namespace {

using namespace pantil;

// One reported button click: the index and the ClickAllButtons it came with.
struct Click {
  Integer Index;
  // The value the handler received, recorded before the handler may clear it.
  bool All;
  friend bool operator==(const Click&, const Click&) = default;
};

class UVOToolBarTest : public ::testing::Test {
 protected:
  UVOToolBarTest() {
    form->SetBounds(0, 0, 400, 300);
    bar->OnButtonClick = [this](TObject* Sender, Integer Index, bool& ClickAllButtons) {
      EXPECT_EQ(Sender, bar);
      clicks.push_back({Index, ClickAllButtons});
      // The flag is passed by reference: clearing it ends the reports for the remaining buttons,
      // though they are still pressed.
      if (oneEventOnly) ClickAllButtons = false;
    };
  }

  // The user clicks the button at Index.
  void UserClick(Integer Index) { bar->ToolBar()->Buttons(Index)->SimulateClick(); }
  std::vector<bool> Down() const {
    std::vector<bool> down;
    for (Integer i = 0; i < bar->ButtonCount(); ++i) down.push_back(bar->ToolBar()->Buttons(i)->Down());
    return down;
  }

  testing::ApplicationScope app;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  // Owned by the form, which deletes it. No parent is set here; the bar is expected to take the
  // form as its parent by itself.
  TUVOToolBar* bar = new TUVOToolBar(form.get());
  std::vector<Click> clicks;
  bool oneEventOnly = false;
};

TEST_F(UVOToolBarTest, ACaptionRowAboveAStripOfButtons) {
  EXPECT_EQ(bar->Parent(), form.get());
  // The height of 38 is the 15 pixel caption row plus the 23 pixel strip.
  EXPECT_EQ(bar->BoundsRect(), Bounds(0, 0, 400, 38));
  EXPECT_EQ(bar->Color(), form->Color());
  EXPECT_TRUE(bar->Expanded());
  EXPECT_EQ(bar->AllOfTheAbove(), -1);
  EXPECT_EQ(bar->MinButtonsDown(), 0);
  EXPECT_EQ(bar->ControlPanel()->BoundsRect(), Bounds(0, 0, 400, 15));
  EXPECT_EQ(bar->ControlPanel()->BevelOuter(), bvNone);
  TSpeedButton* expand = bar->ResizeButton();
  EXPECT_EQ(expand->Parent(), bar->ControlPanel());
  EXPECT_EQ(expand->BoundsRect(), Bounds(0, 0, 17, 15));
  EXPECT_EQ(expand->Caption(), u"t");
  EXPECT_EQ(expand->Font()->Name(), u"Marlett");
  EXPECT_EQ(expand->Font()->Style(), TFontStyles{fsBold});
  EXPECT_EQ(expand->Font()->Height(), -11);
  EXPECT_TRUE(expand->Flat());
  EXPECT_TRUE(bar->CaptionLabel()->AutoHiLight());
  EXPECT_EQ(bar->CaptionLabel()->Left(), 17);
  EXPECT_EQ(bar->CaptionLabel()->Top(), 1);
  EXPECT_EQ(bar->PageScroller()->BoundsRect(), Bounds(0, 15, 400, 23));
  EXPECT_FALSE(bar->PageScroller()->AutoScroll());
  TToolBar* strip = bar->ToolBar();
  EXPECT_EQ(strip->Parent(), bar->PageScroller());
  EXPECT_EQ(bar->PageScroller()->Control(), strip);
  EXPECT_TRUE(strip->Flat());
  EXPECT_TRUE(strip->EdgeBorders().Empty());
  EXPECT_TRUE(strip->ShowCaptions());
  EXPECT_FALSE(strip->Wrapable());
  EXPECT_EQ(strip->BoundsRect().TopLeft(), Point(0, 0));
  EXPECT_EQ(strip->Height(), 23);
  EXPECT_EQ(strip->ButtonHeight(), 23);

  bar->SetCaption(u"Filters");
  EXPECT_EQ(bar->Caption(), u"Filters");
  // The label follows its text: the measured width plus 5 pixels.
  EXPECT_EQ(bar->CaptionLabel()->Width(), MeasureText(*bar->CaptionLabel()->Font(), u"Filters").cx + 5);
  EXPECT_EQ(bar->CaptionLabel()->Alignment(), taRightJustify);

  // The caption lights the expand button up with itself.
  bar->CaptionLabel()->SimulateMouseEnter();
  EXPECT_TRUE(expand->MouseInControl());
  EXPECT_EQ(bar->CaptionLabel()->Font()->Color(), clHighlight);
  bar->CaptionLabel()->SimulateMouseLeave();
  EXPECT_FALSE(expand->MouseInControl());

  // A taller bar makes taller buttons.
  bar->SetHeight(60);
  // The caption row keeps its 15 pixels, so the strip and its buttons get 60 - 15 = 45.
  EXPECT_EQ(strip->Height(), 45);
  EXPECT_EQ(strip->ButtonHeight(), 45);
}

TEST_F(UVOToolBarTest, TheButtonOrCaptionCollapsesTheStripToTheCaptionRow) {
  std::vector<String> log;
  bar->OnCollapsed = [&](TObject*) { log.push_back(u"collapsed"); };
  bar->OnExpanded = [&](TObject*) { log.push_back(u"expanded"); };
  bar->ResizeButton()->SimulateClick();
  EXPECT_FALSE(bar->Expanded());
  EXPECT_EQ(bar->ResizeButton()->Caption(), u"u");
  EXPECT_FALSE(bar->PageScroller()->Visible());
  // The raised outer bevel, once above and once below the caption row.
  EXPECT_EQ(bar->ClientOffset(), 1);
  EXPECT_EQ(bar->Height(), 2 + 15);
  bar->CaptionLabel()->SimulateClick();
  EXPECT_TRUE(bar->Expanded());
  EXPECT_EQ(bar->ResizeButton()->Caption(), u"t");
  EXPECT_TRUE(bar->PageScroller()->Visible());
  EXPECT_EQ(bar->Height(), 38);
  // The bar is already expanded, so this call must add nothing to the log.
  bar->SetExpanded(true);
  bar->SetBevelInner(bvLowered);
  bar->SetBorderWidth(2);
  // One pixel for each of the two bevels and 2 for the border width make 4. Counted above and
  // below the caption row, that gives a collapsed height of 2 * 4 + 15 = 23.
  EXPECT_EQ(bar->ClientOffset(), 4);
  bar->SetExpanded(false);
  EXPECT_EQ(bar->Height(), 8 + 15);
  // The third entry comes from SetExpanded(false), so the events are raised for changes made by
  // code as well as by clicks.
  EXPECT_EQ(log, (std::vector<String>{u"collapsed", u"expanded", u"collapsed"}));
}

TEST_F(UVOToolBarTest, ButtonsAreAddedAtTheEndTaggedAndMoved) {
  EXPECT_EQ(bar->AddButton(u"Source"), 0);
  EXPECT_EQ(bar->AddButton(u"Translation"), 1);
  EXPECT_EQ(bar->AddButton(u"Comment"), 2);
  // All buttons share one width, taken from the caption "Translation" plus 8 pixels, so button i
  // starts at i * face.
  const Integer face = MeasureText(*bar->ToolBar()->Font(), u"Translation").cx + 8;
  EXPECT_EQ(bar->ToolBar()->Buttons(2)->BoundsRect(), Bounds(2 * face, 0, face, 23));
  EXPECT_EQ(bar->ToolBar()->Width(), 3 * face);
  EXPECT_EQ(bar->ToolBar()->Buttons(0)->Style(), tbsCheck);
  EXPECT_EQ(bar->Button(1)->Caption(), u"Translation");
  EXPECT_EQ(bar->Button(3), nullptr);

  // The button is taken out and put in at the target index: Source, Translation, Comment becomes
  // Translation, Comment, Source. The next move, from 2 to 1, gives Translation, Source, Comment.
  // Captions and button positions must both follow.
  bar->MoveButton(0, 2);
  EXPECT_EQ(bar->BtnCaption(0), u"Translation");
  EXPECT_EQ(bar->BtnCaption(2), u"Source");
  EXPECT_EQ(bar->Button(2)->Caption(), u"Source");
  EXPECT_EQ(bar->Button(2)->Left(), 2 * face);
  bar->MoveButton(2, 1);
  EXPECT_EQ(bar->BtnCaption(1), u"Source");
  EXPECT_EQ(bar->Button(1)->Caption(), u"Source");
  // The target must be an existing index, 0 to 2 here; 3 raises and does not append.
  EXPECT_THROW(bar->MoveButton(0, 3), EListError);

  auto* grid = new TStringGrid(form.get());
  bar->SetGrid(grid);
  // A grid alone is not enough: its header cell stays untouched until SyncWithGrid is on, after
  // which the caption of button 1 also goes to column 1 of row 0.
  bar->SetBtnCaption(0, u"Original");
  EXPECT_EQ(grid->Cells(0, 0), u"");
  bar->SetSyncWithGrid(true);
  bar->SetBtnCaption(1, u"Text");
  EXPECT_EQ(bar->BtnCaption(1), u"Text");
  EXPECT_EQ(grid->Cells(1, 0), u"Text");
  // The bar must forget a grid that is destroyed before it.
  delete grid;
  EXPECT_EQ(bar->Grid(), nullptr);

  bar->ClearButtons();
  EXPECT_EQ(bar->ButtonCount(), 0);
}

TEST_F(UVOToolBarTest, ScrollingTheStripMovesByWholeButtons) {
  for (const char16_t* caption : {u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight", u"nine"})
    bar->AddButton(caption);
  form->SetWidth(150);
  const Integer width = bar->ToolBar()->Buttons(0)->Width();
  bar->PageScroller()->SimulateScroll(sbLast);
  // The integer division rounds down to a whole button: with buttons 40 wide, 126 / 40 = 3 and the
  // position would be 120.
  EXPECT_EQ(bar->PageScroller()->Position(), (126 / width) * width);
}

TEST_F(UVOToolBarTest, AtLeastMinButtonsDownStayPressed) {
  for (const char16_t* caption : {u"A", u"B", u"C"}) bar->AddButton(caption);
  bar->SetMinButtonsDown(1);
  UserClick(0);
  // Releasing A would leave no button down, fewer than the minimum of 1, so it stays pressed and
  // nothing is reported. Once B is down as well, the later click may release A. Four clicks
  // therefore give three reports.
  UserClick(0);
  EXPECT_EQ(Down(), (std::vector<bool>{true, false, false}));
  UserClick(1);
  UserClick(0);
  EXPECT_EQ(Down(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(bar->ButtonDownCount(), 1);
  EXPECT_EQ(bar->ButtonUpCount(), 2);
  EXPECT_EQ(clicks, (std::vector<Click>{{0, false}, {1, false}, {0, false}}));
}

TEST_F(UVOToolBarTest, TheSelectAllButtonPressesEveryOtherAndCannotBeReleased) {
  for (const char16_t* caption : {u"A", u"B", u"C", u"All"}) bar->AddButton(caption);
  bar->SetAllOfTheAbove(3);
  UserClick(1);
  // B is already down, so it gets no second report: the select-all button is reported first, then
  // A and C, each with the flag true.
  UserClick(3);
  EXPECT_EQ(Down(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(clicks, (std::vector<Click>{{1, false}, {3, true}, {0, true}, {2, true}}));

  clicks.clear();
  UserClick(3);
  EXPECT_TRUE(bar->Button(3)->Down());
  EXPECT_EQ(Application->BeepCount(), 1);
  EXPECT_TRUE(clicks.empty());

  // Releasing one releases the select-all button; pressing it again presses all.
  UserClick(0);
  EXPECT_EQ(Down(), (std::vector<bool>{false, true, true, false}));
  UserClick(0);
  EXPECT_EQ(Down(), (std::vector<bool>{true, true, true, true}));

  clicks.clear();
  // Releases A, B and C one by one, so that the next press of the select-all button has all three
  // to press. With the handler clearing the flag, only that button itself is reported.
  for (Integer i : {0, 1, 2}) UserClick(i);
  oneEventOnly = true;
  UserClick(3);
  EXPECT_EQ(Down(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(clicks, (std::vector<Click>{{0, false}, {1, false}, {2, false}, {3, true}}));
}

TEST_F(UVOToolBarTest, OutOfRangeSettingsResetAndRaise) {
  bar->AddButton(u"A");
  bar->AddButton(u"B");
  bar->SetAllOfTheAbove(1);
  try {
    // The bar has two buttons, so 1 is the last valid index. The failing call does not keep the
    // earlier valid 1 but resets to -1, the value for no select-all button.
    bar->SetAllOfTheAbove(2);
    ADD_FAILURE() << "no exception";
  } catch (const TUVOException& e) {
    EXPECT_EQ(e.Message, SIndexOutOfRange);
  }
  EXPECT_EQ(bar->AllOfTheAbove(), -1);
  // A minimum equal to the number of buttons is still allowed; one more raises and drops the
  // setting to 0.
  bar->SetMinButtonsDown(2);
  try {
    bar->SetMinButtonsDown(3);
    ADD_FAILURE() << "no exception";
  } catch (const TUVOException& e) {
    EXPECT_EQ(e.Message, SCountOutOfRange);
  }
  EXPECT_EQ(bar->MinButtonsDown(), 0);
}

}  // namespace
}  // namespace uvobase
