/*
 * Checks the list of container rectangles that finds the drop container under a point. Populate
 * walks the page once, leaving out the elements of a given range, and ElementFromScreenPos then
 * answers with the first entry that holds the point, so the order of the list decides which of
 * several overlapping containers wins. The fixture's page overlaps containers by nesting and by
 * z-index; the tests after it load pages of their own for links, deep nesting and many children.
 */
#include <gtest/gtest.h>

#include "html/designer/htmlutil.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

class ContainerRectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_.LoadFromString(
        u"<div id=outer style='position:absolute;left:0;top:0;width:400px;height:400px'>"
        u"<div id=low style='position:absolute;left:10px;top:10px;width:100px;height:100px;z-index:1'>"
        u"<div id=inner style='position:absolute;left:10px;top:10px;width:50px;height:50px'></div></div>"
        u"<div id=high style='position:absolute;left:50px;top:50px;width:100px;height:100px;z-index:5'></div>"
        u"<table id=t style='position:absolute;left:200px;top:200px'><tr><td id=td>cell</td></tr></table>"
        u"</div><div id=page style='height:2000px'></div>");
  }
  // Gives nullptr for an unknown id, so a mistyped one shows up as a null entry in the expected
  // list.
  Element* Get(const char* Id) {
    for (Element* e : browser_.GetActiveDocument()->all()) {
      if (e->RawAttribute(u"id") == Utf8ToString(Id)) return e;
    }
    return nullptr;
  }
  std::vector<Element*> Listed(TContainerRects& Rects) {
    std::vector<Element*> out;
    for (Integer i = 0; i < Rects.Count(); ++i) out.push_back(Rects.GetRect(i).HTMLElement);
    return out;
  }

  TWebBrowserEx browser_{nullptr};
};

TEST_F(ContainerRectsTest, InnerAndHigherContainersComeFirst) {
  TContainerRects rects(browser_);
  rects.Populate(nullptr);
  // The z-index of 5 puts high before low and what low holds; within one branch the inner
  // container precedes the outer, as inner does low and td does outer.
  EXPECT_EQ(Listed(rects),
            (std::vector<Element*>{Get("high"), Get("inner"), Get("low"), Get("td"), Get("outer"), Get("page")}));
  // The offsets add up along the parents: 0 + 10 + 10 = 20 for left and top, and the size of 50
  // brings the other edges to 70.
  EXPECT_EQ(rects.GetRect(1).Rect, pantil::Rect(20, 20, 70, 70));
  EXPECT_EQ(rects.GetRect(0).ZIndex, 5);
  EXPECT_TRUE(rects.GetRect(0).IsTarget);
  // The point (60, 60) lies in high, inner, low and outer at once, and the first listed gets it.
  // (5, 500) is below outer, and (5, 2500) is past the end of page as well.
  const std::pair<TPoint, const char*> hits[] = {{{60, 60}, "high"},  {{25, 25}, "inner"},   {{15, 15}, "low"},
                                                 {{205, 205}, "td"},  {{300, 300}, "outer"}, {{5, 500}, "page"},
                                                 {{5, 2500}, nullptr}};
  for (const auto& [p, id] : hits) {
    SCOPED_TRACE(id == nullptr ? "none" : id);
    EXPECT_EQ(rects.ElementFromScreenPos(p.X, p.Y), id == nullptr ? nullptr : Get(id));
  }
}

TEST_F(ContainerRectsTest, ScrollingThePageShiftsTheRectanglesWithoutListingAgain) {
  TContainerRects rects(browser_);
  rects.Populate(nullptr);
  browser::ElementBox(*browser_.GetActiveDocument()->Body()).setScrollTop(15);
  // With the page scrolled by 15, (25, 6) stands for (25, 21) on the unscrolled page, just inside
  // inner, whose top is 20. Without the shift, the point would be above both low and inner.
  EXPECT_EQ(rects.ElementFromScreenPos(25, 6), Get("inner"));
  EXPECT_EQ(rects.GetRect(1).Rect, pantil::Rect(20, 5, 70, 55));
  EXPECT_EQ(rects.Count(), 6);
}

TEST_F(ContainerRectsTest, ExcludedElementsAndWhatTheyHoldAreLeftOut) {
  auto range = HTMLControlRange::Create(*browser_.GetActiveDocument()->Body());
  // Excluding low takes inner with it, and excluding the table takes its cell, so (25, 25) falls
  // through to outer.
  range->add(*Get("low"));
  range->add(*Get("t"));
  TContainerRects rects(browser_);
  rects.Populate(range.get());
  EXPECT_EQ(Listed(rects), (std::vector<Element*>{Get("high"), Get("outer"), Get("page")}));
  EXPECT_EQ(rects.ElementFromScreenPos(25, 25), Get("outer"));
}

TEST_F(ContainerRectsTest, ALinkedElementsChildrenStandInTheContainer) {
  browser_.LoadFromString(
      u"<div id=src style='position:absolute;left:0;top:0;width:10px;height:10px'>"
      u"<div id=c style='position:absolute;left:5px;top:5px;width:20px;height:20px'></div></div>"
      u"<div id=host style='position:absolute;left:300px;top:300px;width:50px;height:50px'></div>");
  // The children of src are now listed as if they stood in host: c covers 305 to 325 both ways, so
  // (310, 310) hits it and (340, 340) hits host itself.
  SetDropContainerElementsParent(Get("host"), Get("src"));
  TContainerRects rects(browser_);
  rects.Populate(nullptr);
  EXPECT_EQ(rects.ElementFromScreenPos(310, 310), Get("c"));
  EXPECT_EQ(rects.ElementFromScreenPos(340, 340), Get("host"));
  // A link into an excluded element lists nothing of it.
  auto range = HTMLControlRange::Create(*browser_.GetActiveDocument()->Body());
  range->add(*Get("src"));
  // Filling the same object again starts a new list; an entry for c left from the first pass would
  // still answer here.
  rects.Populate(range.get());
  EXPECT_EQ(rects.ElementFromScreenPos(310, 310), Get("host"));
}

TEST(ContainerRectsDeep, APageOfAnyDepthIsListedWithinTheStack) {
  String page;
  // No tag is closed, so each one nests in the one before, 10,000 levels in the end. The divs get
  // a width but no content to give them height, so no point falls inside them.
  for (int i = 0; i < 5000; ++i) page += u"<div style='width:10px'><span>";
  TWebBrowserEx browser(nullptr);
  browser.LoadFromString(page);
  TContainerRects rects(browser);
  rects.Populate(nullptr);
  EXPECT_EQ(rects.Count(), 256);  // the divs the browser shows
  EXPECT_EQ(rects.ElementFromScreenPos(1, 1), nullptr);
}

// Many children, half of them excluded, each listed once. What it costs is
// held by htmlutil_bench, over several numbers of children.
TEST(ContainerRectsLarge, TenThousandChildrenAreListedOnce) {
  String page = u"<div id=c style='position:absolute;left:0;top:0;width:500px;height:500px'>";
  for (int i = 0; i < 10000; ++i) {
    page += u"<div style='position:absolute;left:" + IntToStr(i % 400) + u"px;top:" + IntToStr(i % 300) +
            u"px;width:8px;height:8px;z-index:" + IntToStr(i % 7) + u"'></div>";
  }
  TWebBrowserEx browser(nullptr);
  browser.LoadFromString(page + u"</div>");
  browser::Element* container = browser.GetActiveDocument()->Body()->children()[0];
  auto range = HTMLControlRange::Create(*browser.GetActiveDocument()->Body());
  const std::vector<Element*> children = container->children();
  // Every second child is excluded, which leaves 5000 and the container itself: 5001 entries, the
  // container last at index 5000.
  for (std::size_t i = 0; i < children.size(); i += 2) range->add(*children[i]);
  TContainerRects rects(browser);
  rects.Populate(range.get());
  ASSERT_EQ(rects.Count(), 5001);
  EXPECT_EQ(rects.GetRect(0).ZIndex, 6);
  EXPECT_EQ(rects.GetRect(5000).HTMLElement, container);
  // The filled list serves as the drop container test here. The children reach no further than 399
  // + 8 = 407 across, so the width of 500 stays.
  GrowContainerAfterResize(container, TIsDropContainerProc(&rects, &TContainerRects::IsDropContainer));
  EXPECT_EQ(browser::ElementBox(*container).offsetWidth(), 500);
}

}  // namespace
}  // namespace markdesk
