/*
 * Checks a status bar's panels as a collection and the way they are painted. Panels are laid out
 * from the left by their widths, and each is drawn as text or handed to OnDrawPanel according to
 * its style. The painting test reads the calls recorded by the canvas, so it depends on their
 * number and order.
 */
#include <gtest/gtest.h>

#include "platform/pantil/comctrls.h"

namespace pantil {
namespace {

TEST(StatusBarTest, PanelsHoldTextWidthAndAlignment) {
  TStatusBar bar(nullptr);
  EXPECT_EQ(bar.Align(), alBottom);
  EXPECT_EQ(bar.Height(), 19);
  TStatusPanel* first = bar.Panels().Add();
  TStatusPanel* second = bar.Panels().Add();
  EXPECT_EQ(first->Width(), 50);
  EXPECT_EQ(first->Bevel(), pbLowered);
  first->SetWidth(120);
  first->SetText(u"第 1 行");
  second->SetAlignment(taRightJustify);
  second->SetText(u"Ready");
  EXPECT_EQ(bar.Panels().Count(), 2);
  EXPECT_EQ(bar.Panels().Items(1), second);
  EXPECT_EQ(second->Index(), 1);
  EXPECT_THROW(bar.Panels().Items(2), rtl::EListError);

  TStatusBar copy(nullptr);
  // Assign copies the panels with their properties, so the copy has panels of its own.
  copy.Panels().Assign(bar.Panels());
  EXPECT_EQ(copy.Panels().Count(), 2);
  EXPECT_EQ(copy.Panels().Items(0)->Text(), u"第 1 行");
  EXPECT_EQ(copy.Panels().Items(1)->Alignment(), taRightJustify);

  bar.Panels().Delete(0);
  // The later panels move up, and pointers to them stay valid.
  EXPECT_EQ(bar.Panels().Items(0), second);
  bar.Panels().Clear();
  EXPECT_EQ(bar.Panels().Count(), 0);
}

TEST(StatusBarTest, PaintsEachPanelInItsRectangleOrTheSimpleText) {
  TStatusBar bar(nullptr);
  bar.SetBounds(0, 0, 300, 19);
  bar.Panels().Add()->SetWidth(100);
  bar.Panels().Items(0)->SetText(u"left");
  TStatusPanel* owner_drawn = bar.Panels().Add();
  owner_drawn->SetStyle(psOwnerDraw);
  TRect drawn;
  // Runs for the owner-drawn panel only; the first panel is painted by the bar itself.
  bar.OnDrawPanel = [&](TStatusBar* sender, TStatusPanel* panel, const TRect& rect) {
    EXPECT_EQ(sender, &bar);
    EXPECT_EQ(panel, owner_drawn);
    drawn = rect;
  };
  bar.Repaint();
  EXPECT_EQ(drawn, Rect(100, 0, 300, 19));  // the last panel reaches the right edge
  const auto& records = bar.Canvas()->Records();
  // The owner-drawn panel leaves no record, since its handler draws nothing on the canvas.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Call, ccTextRect);
  EXPECT_EQ(records[1].Rect, Rect(0, 0, 100, 19));
  EXPECT_EQ(records[1].Text, u"left");
  // The text starts 2 pixels in from the panel's left edge and 3 down from the top.
  EXPECT_EQ(records[1].Points[0], Point(2, 3));

  // Without this the records of the first painting would be counted again.
  bar.Canvas()->ClearRecords();
  // In simple mode one text takes the whole width and the panels, though still there, aren't
  // painted.
  bar.SetSimplePanel(true);
  bar.SetSimpleText(u"Working");
  bar.Repaint();
  ASSERT_EQ(bar.Canvas()->Records().size(), 2u);
  EXPECT_EQ(bar.Canvas()->Records()[1].Text, u"Working");
  EXPECT_EQ(bar.Canvas()->Records()[1].Rect, Rect(0, 0, 300, 19));
}

}  // namespace
}  // namespace pantil
