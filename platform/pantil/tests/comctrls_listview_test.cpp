/*
 * Drives a report-style list view through scrolling, extended styles, sorting, selection, painting
 * and automatic column widths. Input goes in as window messages or simulated mouse and key events,
 * and the results are read from item rectangles, scroll positions, event logs and the records of
 * the canvas. The expected numbers rest on the fixture's 20 items, its column widths and the
 * view's default size, so a change to one of these shifts many of them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/pantil/comctrls.h"
#include "platform/pantil/forms.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;
using rtl::Integer;
using rtl::String;

// A report of 20 items "item<i>" with sub-items "a<i>" and "b<i>" under
// columns 100, 80 and 120 pixels wide; rows and the header are 17 pixels
// high in the default font.
class ListViewTest : public ::testing::Test {
 protected:
  ListViewTest() {
    view->SetParent(form.get());
    view->SetViewStyle(vsReport);
    for (Integer width : {100, 80, 120}) view->Columns().Add()->SetWidth(width);
    // The items are filled inside an update bracket, and each BeginUpdate needs its EndUpdate.
    view->Items().BeginUpdate();
    for (Integer i = 0; i < 20; ++i) {
      TListItem* item = view->Items().Add();
      item->SetCaption(u"item" + rtl::IntToStr(i));
      item->SubItems().Add(u"a" + rtl::IntToStr(i));
      item->SubItems().Add(u"b" + rtl::IntToStr(i));
    }
    view->Items().EndUpdate();
  }

  std::vector<String> Captions() const {
    std::vector<String> captions;
    for (Integer i = 0; i < view->Items().Count(); ++i) captions.push_back(view->Items()[i]->Caption());
    return captions;
  }

  // Packs a scroll message as Windows does: the code in the low word of wParam, the thumb position
  // in the high word. Only thumb codes need a position.
  void Scroll(UINT Msg, WPARAM Code, int Position = 0) { view->Perform(Msg, MakeWParam(int(Code), Position), 0); }

  // Declared first, so that the application scope is there before the form is made and still there
  // when the form is destroyed.
  testing::ApplicationScope app;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  // The form owns the view and frees it.
  TListView* view = new TListView(form.get());
};

TEST_F(ListViewTest, RowsLieBelowTheHeaderAndScrollWithinTheListsExtent) {
  EXPECT_EQ(view->Items()[0]->DisplayRect(drBounds), Rect(0, 17, 300, 34));
  // Row 2 begins at 17 + 2 * 17 = 51. The label covers the first column only, while the bounds
  // above span all three: 100 + 80 + 120 = 300.
  EXPECT_EQ(view->Items()[2]->DisplayRect(drLabel), Rect(0, 51, 100, 68));
  EXPECT_EQ(view->GetItemAt(10, 52), view->Items()[2]);
  EXPECT_EQ(view->GetItemAt(10, 5), nullptr);
  EXPECT_EQ(view->GetItemAt(300, 52), nullptr);
  // A column includes its left edge but not its right one, so 99 is still in the first and 100 in
  // the second. Points outside the columns give -1.
  for (auto [x, column] : {std::pair{0, 0}, {99, 0}, {100, 1}, {180, 2}, {299, 2}, {300, -1}, {-1, -1}})
    EXPECT_EQ(view->GetColumnAt(x), column) << x;

  // 150 pixels show the header and 7 rows; the columns reach 50 pixels beyond the client width.
  Scroll(WM_HSCROLL, SB_LINERIGHT);
  // One horizontal line step is 8 pixels.
  EXPECT_EQ(view->ScrollPos(SB_HORZ), 8);
  Scroll(WM_HSCROLL, SB_THUMBPOSITION, 1000);
  // The position is held to the overhang: 300 pixels of columns less a client width of 250.
  EXPECT_EQ(view->ScrollPos(SB_HORZ), 50);
  // View coordinates are shifted by the scroll position, so 50 + 50 = 100 is the first pixel of
  // the second column.
  EXPECT_EQ(view->GetColumnAt(50), 1);
  EXPECT_EQ(view->Items()[0]->DisplayRect(drBounds).Left, -50);
  Scroll(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(view->TopItem(), view->Items()[7]);
  Scroll(WM_VSCROLL, SB_BOTTOM);
  // The vertical position counts rows, not pixels. The last page starts at 20 - 7 = 13.
  EXPECT_EQ(view->ScrollPos(SB_VERT), 13);
  Scroll(WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(view->TopItem(), view->Items()[12]);
  EXPECT_EQ(view->GetItemAt(60, 18), view->Items()[12]);
  EXPECT_EQ(view->Items()[12]->DisplayRect(drBounds), Rect(-50, 17, 250, 34));
  // Going back further than the start stops at 0 in both directions.
  view->Scroll(-100, -100);
  EXPECT_EQ(view->ScrollPos(SB_HORZ), 0);
  EXPECT_EQ(view->ScrollPos(SB_VERT), 0);
  // Fewer items bring the top back.
  Scroll(WM_VSCROLL, SB_BOTTOM);
  while (view->Items().Count() > 10) view->Items().Delete(view->Items().Count() - 1);
  // The highest position for 10 items is 10 - 7 = 3, so the former 13 is pulled back.
  EXPECT_EQ(view->ScrollPos(SB_VERT), 3);
}

TEST_F(ListViewTest, TheExtendedStyleChangesTheMaskedBits) {
  // The first argument is the mask and the second holds the new bits. LVS_EX_GRIDLINES is outside
  // the mask and stays off; the result is the style from before the call.
  EXPECT_EQ(view->Perform(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP, LVS_EX_INFOTIP | LVS_EX_GRIDLINES), 0);
  view->SetRowSelect(true);
  EXPECT_EQ(view->Perform(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LPARAM(LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT));
  // A zero mask stands for all bits, so the new style replaces the old one whole. RowSelect reads
  // the same bits and turns off with it.
  EXPECT_EQ(view->Perform(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES),
            LPARAM(LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT));
  EXPECT_FALSE(view->RowSelect());
  EXPECT_EQ(view->Perform(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LPARAM(LVS_EX_GRIDLINES));
}

TEST_F(ListViewTest, SortingKeepsEqualItemsInOrder) {
  view->Items()[3]->SetCaption(u"item1");
  // By the second sub-item's last digit, descending, through the sort's data.
  view->CustomSort(
      [](TListItem* a, TListItem* b, LPARAM Sign) {
        // The digits are compared as characters. For b19 against b3 this gives -1 * (9 - 3) = -6,
        // which puts b19 first. Items 9 and 19 compare as equal, so they keep their order.
        return Integer(Sign) * (a->SubItems().Strings(1).back() - b->SubItems().Strings(1).back());
      },
      -1);
  EXPECT_EQ(Captions()[0], u"item9");
  EXPECT_EQ(Captions()[1], u"item19");
  view->OnCompare = [](TObject*, TListItem* a, TListItem* b, Integer, Integer& Compare) {
    Compare = rtl::AnsiCompareStr(a->SubItems().Strings(0), b->SubItems().Strings(0));
  };
  // With OnCompare set, AlphaSort orders by the handler's result. As text, a10 comes right after
  // a1 and before a2.
  view->AlphaSort();
  EXPECT_EQ(Captions()[0], u"item0");
  EXPECT_EQ(Captions()[1], u"item1");
  EXPECT_EQ(Captions()[2], u"item10");

  // By text, the items keep their place as captions come and change.
  view->OnCompare = nullptr;
  view->Items().Clear();
  view->SetSortType(stText);
  // Each item is added without a caption and finds its place once the caption is set.
  for (const char16_t* caption : {u"pear", u"apple", u"fig"}) view->Items().Add()->SetCaption(caption);
  EXPECT_EQ(Captions(), (std::vector<String>{u"apple", u"fig", u"pear"}));
  // This is apple, the first in order; its new text sends it to the end.
  view->Items()[0]->SetCaption(u"quince");
  EXPECT_EQ(Captions(), (std::vector<String>{u"fig", u"pear", u"quince"}));
}

TEST_F(ListViewTest, TheUserSelectsWithMouseAndKeysAndClicksColumns) {
  std::vector<String> log;
  view->OnSelectItem = [&log](TObject*, TListItem* item, bool selected) {
    log.push_back(item->Caption() + (selected ? u"+" : u"-"));
  };
  TListColumn* clicked = nullptr;
  view->OnColumnClick = [&clicked](TObject*, TListColumn* column) { clicked = column; };

  view->SimulateMouseDown(mbLeft, {}, 10, 18);
  // The point lies in the second column, yet the click picks the row's item. The old item's
  // deselection is logged before the new selection.
  view->SimulateMouseDown(mbLeft, {}, 150, 36);
  EXPECT_EQ(log, (std::vector<String>{u"item0+", u"item0-", u"item1+"}));
  view->SimulateKey(VK_DOWN);
  EXPECT_EQ(view->Selected(), view->Items()[2]);
  EXPECT_EQ(view->ItemFocused(), view->Items()[2]);
  view->SimulateKey(VK_END);
  EXPECT_EQ(view->Selected(), view->Items()[19]);
  // The last item is brought into view as the lowest of 7 full rows, 13 to 19.
  EXPECT_EQ(view->TopItem(), view->Items()[13]);

  view->SetMultiSelect(true);
  // The view is still scrolled to row 13, so this point in the second visible row is item 14. Ctrl
  // adds it to item 19, and the same click again takes it out.
  view->SimulateMouseDown(mbLeft, {ssCtrl}, 10, 36);
  EXPECT_EQ(view->SelCount(), 2);
  view->SimulateMouseDown(mbLeft, {ssCtrl}, 10, 36);
  EXPECT_EQ(view->SelCount(), 1);

  // Height 5 is inside the header, and 120 falls in the second column, which spans 100 to 179.
  view->SimulateMouseDown(mbLeft, {}, 120, 5);
  EXPECT_EQ(clicked, view->Columns().Items(1));
  clicked = nullptr;
  view->SetColumnClick(false);
  view->SimulateMouseDown(mbLeft, {}, 120, 5);
  EXPECT_EQ(clicked, nullptr);
}

TEST_F(ListViewTest, PaintingDrawsTheVisibleRowsOrLeavesThemToTheOwner) {
  // The view doesn't have the focus here, so the selection must be kept from hiding for the
  // highlight to be painted.
  view->SetHideSelection(false);
  view->Items()[1]->SetSelected(true);
  view->Repaint();
  std::vector<String> texts;
  for (const TCanvasRecord& r : view->Canvas()->Records()) {
    // Row 1 begins at 17 + 17 = 34, so this gathers that row's cells from left to right.
    if (r.Call == ccTextRect && r.Rect.Top == 34) texts.push_back(r.Text);
    if (r.Call == ccTextRect && r.Text == u"a1") {
      // The highlight reaches the sub-items even though RowSelect is off.
      EXPECT_EQ(r.Brush.Color, clHighlight);
    }
  }
  EXPECT_EQ(texts, (std::vector<String>{u"item1", u"a1", u"b1"}));

  std::vector<std::pair<TListItem*, TOwnerDrawState>> drawn;
  view->SetOwnerDraw(true);
  view->OnDrawItem = [&drawn](TListView*, TListItem* item, const TRect&, TOwnerDrawState state) {
    drawn.emplace_back(item, state);
  };
  view->Repaint();
  // Row 7 begins at 17 + 7 * 17 = 136 and is cut off by the lower edge at 150; row 8 would begin
  // at 153.
  ASSERT_EQ(drawn.size(), 8u);  // rows 0 to 7 begin inside the client area
  EXPECT_TRUE(drawn[1].second.Contains(odSelected));
  EXPECT_FALSE(drawn[0].second.Contains(odSelected));
}

TEST_F(ListViewTest, AutomaticColumnWidthsFitTheTexts) {
  TListColumn* column = view->Columns().Items(1);
  column->SetCaption(u"A much longer caption");
  column->SetWidth(LVSCW_AUTOSIZE);
  // LVSCW_AUTOSIZE fits the widest cell text plus 12 pixels and leaves the long header out of
  // account; the variant below takes the header in.
  EXPECT_EQ(column->Width(), MeasureText(*view->Font(), u"a10").cx + 12);
  column->SetWidth(LVSCW_AUTOSIZE_USEHEADER);
  EXPECT_EQ(column->Width(), MeasureText(*view->Font(), u"A much longer caption").cx + 12);
}

}  // namespace
