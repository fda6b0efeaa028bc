#include "platform/pantil/comctrls_updown.h"

#include <gtest/gtest.h>

#include "platform/pantil/stdctrls.h"
#include "platform/rtl/utf8.h"

namespace pantil {
namespace {

TEST(UpDownTest, StepsTheNumberItsEditShows) {
  TUpDown upDown(nullptr);
  upDown.SetMin(1);
  upDown.SetMax(10);
  upDown.SetPosition(3);
  std::vector<TUDBtnType> clicks;
  upDown.OnClick = [&](TObject*, TUDBtnType Button) { clicks.push_back(Button); };
  {
    TEdit edit(nullptr);
    upDown.SetAssociate(&edit);
    EXPECT_EQ(rtl::StringToUtf8(edit.Text()), "3");
    upDown.SetPosition(25);
    EXPECT_EQ(rtl::StringToUtf8(edit.Text()), "10");
    // What is typed into the edit is where the arrows start from, while it
    // is a number in the range.
    edit.SetText(u"7");
    upDown.Click(btNext);
    EXPECT_EQ(rtl::StringToUtf8(edit.Text()), "8");
    edit.SetText(u"x");
    EXPECT_EQ(upDown.Position(), 8);
    upDown.Click(btPrev);
    EXPECT_EQ(rtl::StringToUtf8(edit.Text()), "7");
  }
  // The edit freed, the up-down keeps its own number.
  EXPECT_EQ(upDown.Associate(), nullptr);
  upDown.SetPosition(0);
  EXPECT_EQ(upDown.Position(), 1);
  EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btPrev}));
}

}  // namespace
}  // namespace pantil
