// Owner-drawn list boxes of varying line height, and the line queries of
// memos.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/forms.h"
#include "platform/pantil/messages.h"
#include "platform/pantil/stdctrls.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;
using rtl::Integer;
using rtl::String;

TEST(OwnerDrawListBoxTest, ItemsAreMeasuredAsTheyComeAndDrawnByTheOwner) {
  testing::ApplicationScope app;
  TListBox list(nullptr);
  list.SetBounds(0, 0, 100, 50);
  list.SetStyle(lbOwnerDrawVariable);
  list.SetItemHeight(10);
  std::vector<Integer> measured;
  list.OnMeasureItem = [&](TWinControl*, Integer Index, Integer& Height) {
    EXPECT_EQ(Height, 10);
    measured.push_back(Index);
    // The four rows get heights 10, 20, 30 and 40, so they start at 0, 10, 30 and 60 and end at
    // 100; the rectangles and hits below follow from this.
    Height = 10 * (Index + 1);
  };
  struct TDrawn {
    Integer Index;
    TRect Rect;
    bool Selected;
  };
  std::vector<TDrawn> drawn;
  list.OnDrawItem = [&](TWinControl*, Integer Index, const TRect& Rect, TOwnerDrawState State) {
    drawn.push_back({Index, Rect, State.Contains(odSelected)});
  };
  for (const char16_t* s : {u"a", u"b", u"c", u"d"}) list.Items().Add(s);
  EXPECT_EQ(measured, (std::vector<Integer>{0, 1, 2, 3}));
  EXPECT_EQ(list.ItemRect(2), Rect(0, 30, 100, 60));
  EXPECT_EQ(list.ItemAtPos({5, 29}), 1);
  // Hit testing reaches past the list's height of 50: y 95 lies in row 3 (60 to 100), while 100 is
  // the first y below all rows.
  EXPECT_EQ(list.ItemAtPos({5, 95}), 3);
  EXPECT_EQ(list.ItemAtPos({5, 100}), -1);

  list.SetItemIndex(1);
  // Rows 0 to 2 start at 0, 10 and 30, above the bottom edge at 50; row 3 starts at 60 and is left
  // out.
  list.Repaint();
  // Items are drawn while they start inside the client area.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].Rect, Rect(0, 10, 100, 30));
  EXPECT_TRUE(drawn[1].Selected);
  EXPECT_FALSE(drawn[2].Selected);
  // Choosing the last item scrolls until its whole row shows.
  list.SimulateKey(VK_END);
  // Rows 2 and 3 together need 70, more than the 50 there is, so only row 3 on top shows it whole.
  EXPECT_EQ(list.TopIndex(), 3);
  list.SetTopIndex(2);
  EXPECT_EQ(list.ItemRect(0), Rect(0, -30, 100, -20));
}

TEST(MemoLinesTest, LineOfACharacterAndStartOfALine) {
  TMemo memo(nullptr);
  memo.SetText(u"ab\r\ncde\r\n\r\nf");
  struct TCase {
    rtl::Int64 Char;
    LRESULT Line;
  };
  for (const TCase& c : std::vector<TCase>{{0, 0}, {2, 0}, {4, 1}, {9, 2}, {11, 3}, {12, 3}}) {
    SCOPED_TRACE(c.Char);
    EXPECT_EQ(memo.Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(c.Char), 0), c.Line);
  }
  EXPECT_EQ(memo.Perform(EM_LINEINDEX, 1, 0), 4);
  EXPECT_EQ(memo.Perform(EM_LINEINDEX, 3, 0), 11);
  EXPECT_EQ(memo.Perform(EM_LINEINDEX, 4, 0), -1);
  // -1: the line of the selection's start.
  memo.SetSelStart(5);
  EXPECT_EQ(memo.Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
  EXPECT_EQ(memo.Perform(EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 4);
}

}  // namespace
