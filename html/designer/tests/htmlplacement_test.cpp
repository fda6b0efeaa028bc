// Where dropped and pasted elements land: the 24-pixel cascade, a pasted
// group kept together, flow again, and moved into another container.
#include "html/designer/htmlplacement.h"

#include <cstdint>

#include "html/designer/tests/dropfixture.h"
#include "testing/processortime.h"

namespace markdesk {
namespace {

using droptest::TDropPage;

class Placement : public ::testing::Test, public TDropPage {
 protected:
  TIsDropContainerProc IsDrop() { return {&access, &THTMLFrameDropAccess::IsDropContainer}; }
  TElementSupportsAbsolutePositionProc Absolute() {
    return {&access, &THTMLFrameDropAccess::ElementSupportsAbsolutePosition};
  }
  TSnapLeftProc SnapX() { return {&access, &THTMLFrameDropAccess::SnapLeft}; }
  TSnapTopProc SnapY() { return {&access, &THTMLFrameDropAccess::SnapTop}; }
};

TEST_F(Placement, DroppedItemsCascadeFromTheDropPointOnTheGrid) {
  Load(
      u"<body ms_positioning=GridLayout><div id=box style='position:absolute;left:100px;top:40px;width:300px;"
      u"height:300px'><input id=a><input id=b><input id=c></div></body>");
  Select({"a", "b", "c"});
  AbsolutePositionDroppedItems(browser, Get("box"), {113, 61}, IsDrop(), Absolute(), SnapX(), SnapY());
  // The first lands unsnapped at the point; each next one 24 further, snapped.
  EXPECT_EQ(Place("a"), (TPoint{13, 21}));
  EXPECT_EQ(Place("b"), (TPoint{40, 48}));
  EXPECT_EQ(Place("c"), (TPoint{64, 72}));
  EXPECT_EQ(browser::HTMLStyle(*Get("c")).position(), u"absolute");
  ASSERT_GT(Doc().UndoCount(), 0u);
  EXPECT_EQ(Doc().UndoTitle(Doc().UndoCount() - 1), u"AbsolutePositionDroppedItems");
}

TEST_F(Placement, APastedGroupKeepsItsArrangementAndAFlowElementGoesToThePoint) {
  Load(
      u"<body ms_positioning=GridLayout><input id=x style='position:absolute;left:100px;top:50px'>"
      u"<input id=y style='position:absolute;left:132px;top:82px'><input id=z></body>");
  Select({"x", "y", "z"});
  AbsolutePositionPastedItems(browser, {16, 24}, IsDrop(), Absolute(), SnapX(), SnapY());
  EXPECT_EQ(Place("x"), (TPoint{16, 24}));
  EXPECT_EQ(Place("y"), (TPoint{48, 56}));
  EXPECT_EQ(Place("z"), (TPoint{16, 24}));
}

TEST_F(Placement, FlowMakesContainersRelativeAndTheRestStatic) {
  Load(
      u"<div id=box style='position:absolute;left:5px;top:6px;width:50px'></div>"
      u"<span id=s style='position:absolute;left:7px;top:8px;width:20px'>t</span>");
  Select({"box", "s"});
  FlowDroppedItems(browser, true, Absolute(), IsDrop());
  EXPECT_EQ(Style("box"), u"position: relative; width: 50px");
  EXPECT_EQ(Style("s"), u"width: 20px");
}

TEST_F(Placement, ReparentingKeepsTheScreenPlaceAndTheMainForm) {
  Load(
      u"<form id=f><span id=s style='position:absolute;left:150px;top:130px;width:9px'>s</span></form>"
      u"<div id=box style='position:absolute;left:100px;top:100px;width:200px;height:200px'></div>");
  const std::size_t undo = Doc().UndoCount();
  ReparentSelectedItem(browser, Get("s"), Doc().Body(), Absolute());
  EXPECT_EQ(Get("s")->Parent(), Get("f")) << "dropped on the body, it stays in the main form";
  EXPECT_EQ(Doc().UndoCount(), undo);
  ReparentSelectedItem(browser, Get("s"), Get("box"), Absolute());
  EXPECT_EQ(Get("s")->Parent(), Get("box"));
  EXPECT_EQ(Place("s"), (TPoint{50, 30}));
}

TEST_F(Placement, TopLevelElementsOfALargeSelectionAreFoundWithoutComparingEveryPair) {
  // Pairs of elements, one inside the other: a comparison of every pair
  // costs a hundred times as much for ten times the pairs, a look-up per
  // ancestor well under that. The smaller selection is large enough that
  // its set of elements, too, leaves the caches a busy machine shares.
  std::int64_t cost[2] = {};
  for (int round = 0; round < 2; ++round) {
    const std::size_t pairs = round == 0 ? 1500 : 15000;
    String html;
    for (std::size_t i = 0; i < pairs; ++i) html += u"<div><span>x</span></div>";
    Load(html);
    std::vector<Element*> selected;
    for (Element* e : Doc().Body()->all()) selected.push_back(e);
    std::vector<Element*> top;
    cost[round] = testing::ThreadProcessorTime(
        [&] {
          for (int i = 0; i < 10; ++i) top = TopLevelElements(selected);
        },
        5);
    ASSERT_EQ(top.size(), pairs);
    EXPECT_TRUE(top.front()->IsTag(u"div"));
    EXPECT_TRUE(top.back()->IsTag(u"div"));
  }
  EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]);
}

}  // namespace
}  // namespace markdesk
