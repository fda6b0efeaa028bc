/*
 * Checks the shared interface helpers with real forms, status bars and tree views, giving exact
 * numbers for scaling, coordinates, text formats and waits. The fixture starts the application
 * first and then the units through a named one, because forms come from Application and the tree
 * images need more units than the rest. Delay runs against a pinned clock and a window that keeps
 * messaging itself, so its rounds can be counted. The tree helpers find their view through the
 * global GlobalParentTreeView, which a test sets before it expects a result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/pantil/messages.h"
#include "testing/answerer.h"
#include "testing/pinnedclock.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/tests/uvofiletypedouble.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvocommon.h"

namespace uvobase {
namespace {

using namespace pantil;

class UvocommonUiTest : public ::testing::Test {
 protected:
  explicit UvocommonUiTest(const char* LastUnit = "Uvocommon") : units_(LastUnit) {}

  // Declared before the units so that it is constructed first and destroyed last; the units start
  // and end while the application is there.
  testing::ApplicationScope app;
  TStartedUnits units_;
};

// The tree images also need the colours and the views' hook.
class UvocommonTreeImagesTest : public UvocommonUiTest {
 protected:
  UvocommonTreeImagesTest() : UvocommonUiTest("Uvowqe") {}
};

TEST_F(UvocommonUiTest, PixelsScaleFromTheGivenResolutionToTheScreens) {
  EXPECT_EQ(PPI96(10, 96), 10);
  // The size times 96 over the given resolution: 10 * 96 / 120 = 8, and below 15 * 96 / 72 = 20.
  EXPECT_EQ(PPI96(10, 120), 8);
  EXPECT_EQ(PPI96(15, 72), 20);
}

TEST_F(UvocommonUiTest, StatusPanelsTakeTheirTextsWidthPlusAMargin) {
  TForm* form;
  Application->CreateForm(form);
  auto* bar = new TStatusBar(form);
  TStatusPanel& panel = *bar->Panels().Add();
  bar->Panels().Add();

  SetPanelText(bar, u"已保存", 0);
  EXPECT_EQ(panel.Text(), u"已保存");
  EXPECT_EQ(panel.Width(), MeasureText(*bar->Font(), u"已保存").cx + 10);
  // A width the helper would not choose itself shows whether the next call measures again. With
  // the same text it does so once the width is 0; empty text gives width 0, without the margin of
  // 10.
  panel.SetWidth(3);
  SetPanelText(bar, u"已保存", 0);
  EXPECT_EQ(panel.Width(), 3) << "the same text with a width is left alone";
  panel.SetWidth(0);
  SetPanelText(bar, u"已保存", 0);
  EXPECT_EQ(panel.Width(), MeasureText(*bar->Font(), u"已保存").cx + 10);
  SetPanelText(bar, u"", 0);
  EXPECT_EQ(panel.Text(), u"");
  EXPECT_EQ(panel.Width(), 0);
  EXPECT_EQ(bar->Panels().Items(1)->Width(), 50);
}

TEST_F(UvocommonUiTest, RectanglesMoveFromOneControlsCoordinatesToAnothers) {
  TForm* source;
  TForm* target;
  Application->CreateForm(source);
  Application->CreateForm(target);
  source->SetBounds(100, 100, 400, 300);
  target->SetBounds(300, 50, 400, 300);
  auto* panel = new TPanel(source);
  panel->SetParent(source);
  panel->SetBounds(10, 20, 100, 100);
  // The panel's origin is (100 + 10, 100 + 20) = (110, 120), which is (-190, 70) seen from the
  // target at (300, 50). Adding that to (1, 2) gives (-189, 72) and to (30, 40) gives (-160, 110).
  EXPECT_EQ(SourceRectToTargetRect(panel, target, Rect(1, 2, 30, 40)), Rect(-189, 72, -160, 110));
}

TEST_F(UvocommonUiTest, SmallConversions) {
  EXPECT_EQ(ToGridCoord(3, 7), (TGridCoord{3, 7}));
  const struct {
    double Value;
    const char16_t* Text;
  } percents[] = {{12.345, u"12.30"}, {0.5, u"0.50"}, {99.999, u"100.00"}, {1234.5, u"1.23E+003"}};
  // Three significant digits are kept and then shown with two decimals: 12.345 becomes 12.3 and so
  // 12.30. Four digits before the point do not fit in three, so 1234.5 turns to the exponent form.
  for (const auto& p : percents) EXPECT_EQ(FloatToPercentString(p.Value), p.Text);
  // The characters just outside A to Z, @ and [, guard the bounds of the range; Ä shows that
  // letters beyond ASCII stay as they are.
  const std::vector<std::pair<Char, Char>> cases = {{u'A', u'a'}, {u'Z', u'z'}, {u'a', u'a'},
                                                    {u'@', u'@'}, {u'[', u'['}, {u'Ä', u'Ä'}};
  for (const auto& [from, to] : cases) EXPECT_EQ(LowCase(from), to);
}

TEST_F(UvocommonUiTest, TheSelectedPathComesFromTheSelectedNodesData) {
  EXPECT_EQ(GetSelectedPath(), u"");
  TForm* form;
  Application->CreateForm(form);
  auto* tree = new TTreeView(form);
  GlobalParentTreeView = tree;
  TNodeInfo info{false, u"/work/chs/unit1.xlf", nullptr, 3, 4};
  // The project node carries no data, so selecting it must give an empty path rather than read a
  // missing TNodeInfo.
  TTreeNode* project = tree->Items().Add(nullptr, u"Project1");
  TTreeNode* file = tree->Items().AddChildObject(project, u"unit1.xlf", &info);
  EXPECT_EQ(GetSelectedPath(), u"");
  project->SetSelected(true);
  EXPECT_EQ(GetSelectedPath(), u"");
  file->SetSelected(true);
  EXPECT_EQ(GetSelectedPath(), u"/work/chs/unit1.xlf");
}

// Counts the rounds of a Delay: each round processes the one message this
// window keeps posting itself, which moves the clock by Step.
class TRoundCounter {
 public:
  TRoundCounter(testing::PinnedClock& Clock, Cardinal Step) : clock_(Clock), step_(Step) {
    handle_ = Application->RegisterWindow([this](TMessage&) {
      ++rounds_;
      clock_.Advance(step_);
      PostMessage(handle_, WM_USER, 0, 0);
    });
    // The first message has to come from here; after it the handler posts the next one itself, so
    // the queue holds one message per round.
    PostMessage(handle_, WM_USER, 0, 0);
  }
  ~TRoundCounter() { Application->UnregisterWindow(handle_); }
  TRoundCounter(const TRoundCounter&) = delete;
  TRoundCounter& operator=(const TRoundCounter&) = delete;

  int Rounds() const { return rounds_; }

 private:
  testing::PinnedClock& clock_;
  Cardinal step_;
  HWND handle_ = 0;
  int rounds_ = 0;
};

TEST_F(UvocommonUiTest, DelayProcessesMessagesUntilTheTickCountReachesTheEnd) {
  struct Case {
    Cardinal Start, Milliseconds, Step;
    int Rounds;
    Cardinal End;
  };
  // With a step of 25 the rests count too: four rounds move the clock by 100 and the three rests
  // between them by 3, which ends at 1103.
  const Case cases[] = {
      // At least one round, even for no time at all.
      {1000, 0, 0, 1, 1000},
      // A millisecond's rest between rounds moves a still clock.
      {1000, 100, 0, 101, 1100},
      {1000, 100, 25, 4, 1103},
      // Close to the end of the tick count, but within it: the whole wait.
      {0xFFFFF000, 1000, 0, 1001, 0xFFFFF3E8},
      {0xFFFFFFF0, 15, 0, 16, 0xFFFFFFFF},
      // The tick count wrapping on the way has passed the end.
      {0xFFFFFFF0, 15, 100, 1, 0x54},
      // Beyond the end of the tick count: only until it next moves.
      {0xFFFFFF00, 1000, 0, 2, 0xFFFFFF01},
      {0xFFFFFF00, 1000, 5, 1, 0xFFFFFF05},
  };
  for (const Case& c : cases) {
    testing::PinnedClock clock(0, c.Start);
    // Declared after the clock it refers to, so it unregisters its window before that clock goes.
    TRoundCounter counter(clock, c.Step);
    Delay(c.Milliseconds);
    EXPECT_EQ(counter.Rounds(), c.Rounds) << c.Start << "+" << c.Milliseconds;
    EXPECT_EQ(clock.TickCount(), c.End) << c.Start << "+" << c.Milliseconds;
  }
}

TEST_F(UvocommonTreeImagesTest, TreeImagesFollowTheColoursAndTheViewsAreToldOnRequest) {
  const auto type = MakeInterfaced<TUVOTestFileType>(u"MFM", u".mfm", u"Forms");
  RegisterUVOFileType(type);
  std::vector<TObject*> told;
  GlobalUpdateTMImages = [&told](TObject* Sender) { told.push_back(Sender); };
  SelectedColorsScheme()->SetColor(iclUntranslatedItemColor, clLime);

  UpdateGlobalTreeViewImages(true);
  EXPECT_TRUE(told.empty()) << "nothing without a project tree";
  EXPECT_NE(type->GetFileBitmap(1)->Bitmap->Canvas().Pixels(5, 0), clLime);

  TForm* form;
  Application->CreateForm(form);
  GlobalParentTreeView = new TTreeView(form);
  // The argument decides just whether the hook is called: the bitmaps take the new colour with
  // false as well, while without a tree even true left them alone.
  UpdateGlobalTreeViewImages(false);
  EXPECT_EQ(type->GetFileBitmap(1)->Bitmap->Canvas().Pixels(5, 0), clLime);
  EXPECT_TRUE(told.empty());
  UpdateGlobalTreeViewImages(true);
  EXPECT_EQ(told, (std::vector<TObject*>{nullptr}));
}

}  // namespace
}  // namespace uvobase
