/*
 * Checks that a progress bar's position and limits stay consistent in whatever order they are set,
 * and that a scroll box's range follows its visible children.
 */
#include "platform/pantil/comctrls_progressbar.h"

#include <gtest/gtest.h>

#include "platform/pantil/forms_scrollbox.h"

namespace pantil {
namespace {

TEST(ProgressBarTest, PositionStaysInsideTheRange) {
  TProgressBar bar(nullptr);
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  bar.SetPosition(150);
  EXPECT_EQ(bar.Position(), 100);
  bar.SetPosition(-5);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetMin(10);
  EXPECT_EQ(bar.Position(), 10);
  // A maximum below the minimum is raised to it, whereas a minimum above the maximum pushes the
  // maximum up.
  bar.SetMax(5);
  EXPECT_EQ(bar.Max(), 10);
  bar.SetMin(20);
  EXPECT_EQ(bar.Max(), 20);
  EXPECT_EQ(bar.Position(), 20);
}

TEST(ScrollBoxTest, ScrollsOnceControlsReachBelow) {
  TScrollBox box(nullptr);
  box.SetBounds(0, 0, 100, 50);
  EXPECT_EQ(box.VertScrollRange(), 0);
  auto* first = new TWinControl(&box);
  first->SetParent(&box);
  first->SetBounds(0, 10, 20, 30);
  // The range ends at the lowest edge, 10 + 30 = 40, which still fits into 50; the second control
  // reaches 75.
  EXPECT_EQ(box.VertScrollRange(), 40);
  EXPECT_FALSE(box.VertScrollBarVisible());
  auto* second = new TWinControl(&box);
  second->SetParent(&box);
  second->SetBounds(0, 45, 20, 30);
  EXPECT_TRUE(box.VertScrollBarVisible());
  second->Hide();
  EXPECT_FALSE(box.VertScrollBarVisible());
}

}  // namespace
}  // namespace pantil
