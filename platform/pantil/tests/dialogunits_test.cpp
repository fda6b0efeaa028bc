#include "platform/pantil/dialogunits.h"

#include <gtest/gtest.h>

namespace pantil {
namespace {

TEST(DialogUnitsTest, AQuarterOfTheAverageWidthAndAnEighthOfTheHeight) {
  TFont font;
  const TDialogUnits units = DialogUnits(font);
  // Tahoma 8: letters 6 pixels wide, lines 13 pixels high.
  EXPECT_EQ(units.X, 6);
  EXPECT_EQ(units.Y, 13);
  EXPECT_EQ(units.Horz(180), 270);
  // 63 * 13 / 8 = 102.375, rounded to the nearest pixel.
  EXPECT_EQ(units.Vert(63), 102);
  EXPECT_EQ(units.Vert(14), 23);
  font.SetHeight(-22);
  EXPECT_EQ(DialogUnits(font).X, 11);
}

}  // namespace
}  // namespace pantil
