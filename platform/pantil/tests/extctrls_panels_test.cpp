/*
 * Checks how panels paint and how a splitter resizes its neighbour. Painting is read back from the
 * canvas's list of recorded calls. The splitter tests share a host with a left panel, a splitter
 * and a client panel, and simulate whole mouse drags on it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/extctrls.h"

namespace pantil {
namespace {

TEST(PanelTest, PaintsItsColourBevelAndAlignedCaption) {
  TPanel panel(nullptr);
  EXPECT_EQ(panel.Width(), 185);
  EXPECT_EQ(panel.Height(), 41);
  EXPECT_EQ(panel.BevelOuter(), bvRaised);
  EXPECT_EQ(panel.Alignment(), taCenter);
  panel.SetCaption(u"AaBb");  // 24 x 13
  panel.Repaint();
  const auto& r = panel.Canvas()->Records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Call, ccFillRect);
  EXPECT_EQ(r[0].Brush.Color, clBtnFace);
  EXPECT_EQ(r[1].Call, ccFrameRect);
  EXPECT_EQ(r[1].Brush.Color, clBtnHighlight);
  EXPECT_EQ(r[2].Call, ccTextRect);
  // The bevel takes one pixel on each side, leaving 183 x 39 for the 24 x 13 text: X is 1 + 79 =
  // 80 and Y is 1 + 13 = 14.
  EXPECT_EQ(r[2].Points[0], Point(1 + (183 - 24) / 2, 1 + (39 - 13) / 2));

  panel.Canvas()->ClearRecords();
  panel.SetBevelOuter(bvNone);
  panel.SetAlignment(taRightJustify);
  panel.Repaint();
  ASSERT_EQ(panel.Canvas()->Records().size(), 2u);
  EXPECT_EQ(panel.Canvas()->Records()[1].Points[0].X, 185 - 24);

  // A single border frames the panel outside its bevel.
  panel.Canvas()->ClearRecords();
  panel.SetBorderStyle(bsSingle);
  panel.SetBevelOuter(bvLowered);
  panel.Repaint();
  ASSERT_EQ(panel.Canvas()->Records().size(), 4u);
  // r refers to the canvas's own list, so after ClearRecords it shows the new calls: fill, border,
  // bevel, text.
  EXPECT_EQ(r[1].Brush.Color, clWindowFrame);
  EXPECT_EQ(r[1].Rect, Rect(0, 0, 185, 41));
  EXPECT_EQ(r[2].Brush.Color, clBtnShadow);
  EXPECT_EQ(r[2].Rect, Rect(1, 1, 184, 40));
  EXPECT_EQ(r[3].Points[0].X, 185 - 2 - 24);
}

class SplitterTest : public ::testing::Test {
 protected:
  SplitterTest() {
    host.SetBounds(0, 0, 400, 300);
    left.SetParent(&host);
    left.SetAlign(alLeft);
    left.SetWidth(100);
    splitter.SetParent(&host);
    // Left-aligned controls line up by their Left; 150 sorts the splitter after the panel, and
    // aligning then moves it to 100.
    splitter.SetLeft(150);  // to the right of the left panel
    client.SetParent(&host);
    client.SetAlign(alClient);
    splitter.OnMoved = [this](TObject*) { ++moves; };
  }
  void Drag(Integer dx) {
    splitter.SimulateMouseDown(mbLeft, {}, 1, 10);
    splitter.SimulateMouseMove({ssLeft}, 1 + dx, 10);
    splitter.SimulateMouseUp(mbLeft, {}, 1 + dx, 10);
  }

  // Members are destroyed in reverse order, so the host outlives the controls placed on it.
  TPanel host{nullptr};
  TPanel left{nullptr};
  TSplitter splitter{nullptr};
  TPanel client{nullptr};
  int moves = 0;
};

TEST_F(SplitterTest, DraggingResizesTheControlBesideIt) {
  EXPECT_EQ(splitter.Align(), alLeft);
  EXPECT_EQ(splitter.Width(), 3);
  EXPECT_EQ(splitter.Left(), 100);
  Drag(50);
  EXPECT_EQ(left.Width(), 150);
  EXPECT_EQ(splitter.Left(), 150);
  EXPECT_EQ(client.Left(), 153);
  EXPECT_EQ(moves, 1);
  Drag(-200);  // never below MinSize
  EXPECT_EQ(left.Width(), 30);
  Drag(1000);  // the client keeps MinSize too
  // The wanted 150 - 200 was raised to 30 before; now 30 + 1000 is cut to 367, which leaves 30 for
  // the client.
  EXPECT_EQ(left.Width(), 400 - 3 - 30);
  EXPECT_EQ(moves, 3);
}

// The handler hears the size the drag would give, within the limits, and
// may refuse it.
TEST_F(SplitterTest, ARefusedSizeLeavesTheControlAsItWas) {
  std::vector<Integer> asked;
  splitter.OnCanResize = [&](TObject*, Integer& NewSize, bool& Accept) {
    asked.push_back(NewSize);
    Accept = NewSize <= 120;
  };
  Drag(50);
  EXPECT_EQ(left.Width(), 100);
  EXPECT_EQ(moves, 0);
  Drag(-200);
  EXPECT_EQ(left.Width(), 30);
  EXPECT_EQ(moves, 1);
  // One question for each drag. The second starts from the unchanged 100, and its -100 is already
  // raised to 30 when the handler sees it.
  EXPECT_EQ(asked, (std::vector<Integer>{150, 30}));
}

TEST_F(SplitterTest, ASplitterWithNothingBesideItDoesNothing) {
  // A hidden panel no longer counts as the splitter's neighbour.
  left.SetVisible(false);
  Drag(50);
  EXPECT_EQ(left.Width(), 100);
  EXPECT_EQ(moves, 0);
}

}  // namespace
}  // namespace pantil
