/*
 * Loads small pages into a browser and compares the layout with exact pixel positions in a client
 * area 800 wide and 600 high. Elements are found by id, and their boxes, scroll offsets and offset
 * parents are read through ElementBox, while hit tests and text places go the opposite way, from
 * points to nodes and from nodes to points. Display pointers and the caret are then checked over
 * the same layout. The expected numbers depend on the fixed character and line sizes, so a change
 * to those moves nearly the whole set. Elements are looked up again after a Load, because it
 * brings in a new page.
 */
#include "platform/browser/layout.h"

#include <gtest/gtest.h>

#include "platform/browser/display.h"
#include "platform/browser/elements.h"
#include "platform/browser/style.h"
#include "platform/browser/webbrowser.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

using pantil::Point;
using pantil::Rect;

// Boxes are told from the rules in the README: lines 13 high, characters 6
// wide (12 for East Asian wide ones), no margins or padding.
class LayoutTest : public ::testing::Test {
 protected:
  void Load(StringView Html) { browser_.LoadFromString(Html); }
  Document& Doc() { return *browser_.GetActiveDocument(); }
  // Walks the elements of the document and returns the first with this id. A missing id throws,
  // which fails the test with the name in the message instead of going on with a null element.
  Element& ById(const char* Id) {
    for (Element* e : Doc().all()) {
      if (e->RawAttribute(u"id") == rtl::Utf8ToString(Id)) return *e;
    }
    throw std::runtime_error(std::string("no element ") + Id);
  }
  // The rectangle is left, top, right, bottom in client area coordinates, border included.
  // Scrolling therefore shifts it, and its top can be negative.
  TRect Box(const char* Id) { return ElementBox(ById(Id)).getBoundingClientRect(); }
  Element* Hit(Integer X, Integer Y) { return elementFromPoint(Doc(), X, Y); }

  TWebBrowserEx browser_{nullptr};
};

TEST_F(LayoutTest, BlocksStackAndTextIsMeasuredInThePageFont) {
  // In c, offset 5 of the text lies after a line break, two blanks, the wide character and the a.
  // The blanks add nothing, so the place is at 12 + 6 = 18.
  Load(
      u"<div id=a>abc</div>"
      u"<div id=b style='width:100px;height:50px;border:2px solid red'>x</div>"
      u"<p id=c>\n  中a  </p><hr id=d><form id=e></form>");
  EXPECT_EQ(Box("a"), Rect(0, 0, 800, 13));
  // The given width and height include the border: b starts below a at 13 and ends at 13 + 50 =
  // 63.
  EXPECT_EQ(Box("b"), Rect(0, 13, 100, 63));
  ElementBox b(ById("b"));
  EXPECT_EQ(b.clientLeft(), 2);
  EXPECT_EQ(b.clientTop(), 2);
  // The client size leaves out the border on both sides: 100 - 2 * 2 = 96, and 50 - 2 * 2 = 46 for
  // the height.
  EXPECT_EQ(b.clientWidth(), 96);
  EXPECT_EQ(b.clientHeight(), 46);
  EXPECT_EQ(b.offsetWidth(), 100);
  // Leading and repeated white space takes no room.
  EXPECT_EQ(PointOfPlace(*ById("c").Child(0), 5), Point(18, 63));
  EXPECT_EQ(Box("c"), Rect(0, 63, 800, 76));
  EXPECT_EQ(Box("d"), Rect(0, 76, 800, 78));
  // An empty block is as wide as the page but has no height.
  EXPECT_EQ(Box("e"), Rect(0, 78, 800, 78));
  // With no positioned ancestor the offsets count from the body.
  EXPECT_EQ(b.offsetParent(), Doc().Body());
  EXPECT_EQ(b.offsetTop(), 13);
  // The page fills the client area whatever its content.
  EXPECT_EQ(ElementBox(*Doc().Body()).getBoundingClientRect(), Rect(0, 0, 800, 600));
  EXPECT_EQ(ElementBox(*Doc().Body()).offsetParent(), nullptr);
}

TEST_F(LayoutTest, InlineContentFillsLinesAndBoxesInALineRaiseThem) {
  Load(u"<div id=d>ab<span id=s>cd<img id=i width=10 height=30>e</span><br id=br>f<b id=t>g<br>hh</b></div>");
  EXPECT_EQ(Box("s"), Rect(12, 0, 40, 13));
  EXPECT_EQ(Box("i"), Rect(24, 0, 34, 30));
  // A line break has no width but is as high as its line.
  EXPECT_EQ(Box("br"), Rect(40, 0, 40, 30));
  // An inline element over two lines is as wide as the content.
  EXPECT_EQ(Box("t"), Rect(0, 30, 800, 56));
  // The image line is 30 high and two text lines follow, f with g and then hh: 30 + 13 + 13 = 56.
  EXPECT_EQ(Box("d"), Rect(0, 0, 800, 56));
}

TEST_F(LayoutTest, AbsoluteElementsStandFromTheirPositionedAncestorAndTakeNoRoom) {
  Load(
      u"<div id=a style='position:absolute;left:100px;top:50px;width:200px;height:100px;border:1px solid'>"
      u"<p>text</p><div id=b style='position:absolute;left:10px;top:20px;width:30px;height:40px'></div>"
      u"<span id=c style='position:absolute;left:5px;top:5px'>abcd</span></div>"
      u"<div id=f>flow</div>"
      u"<div id=r style='position:relative;left:7px;top:3px'>r</div><div id=after>x</div>");
  EXPECT_EQ(Box("a"), Rect(100, 50, 300, 150));
  // Absolute offsets count from inside the ancestor's border: 100 + 1 + 10 = 111 across and 50 + 1
  // + 20 = 71 down.
  EXPECT_EQ(Box("b"), Rect(111, 71, 141, 111));
  // Without a width: as wide as the content on one line.
  EXPECT_EQ(Box("c"), Rect(106, 56, 130, 69));
  ElementBox b(ById("b"));
  EXPECT_EQ(b.offsetParent(), &ById("a"));
  // offsetLeft is also measured from inside the parent's border, so it gives back the 10 of the
  // style and not 11.
  EXPECT_EQ(b.offsetLeft(), 10);
  EXPECT_EQ(b.offsetTop(), 20);
  EXPECT_EQ(ElementBox(ById("a")).offsetLeft(), 100);
  // The absolute block above takes no room, so the flow starts at the top of the page.
  EXPECT_EQ(Box("f"), Rect(0, 0, 800, 13));
  // A relative block moves but keeps its room in the flow.
  EXPECT_EQ(Box("r"), Rect(7, 16, 807, 29));
  EXPECT_EQ(Box("after"), Rect(0, 26, 800, 39));
}

TEST_F(LayoutTest, NestedTablesSizeTheirColumnsFromTheWidestCell) {
  Load(
      u"<table id=t border=1><tr><td id=c00>ab</td><td id=c01><table id=inner><tr><td id=ic>abcd</td></tr></table>"
      u"</td></tr><tr><td id=c10 style='height:30px'>x</td><td id=c11></td></tr></table><div id=below>x</div>");
  // The columns are as wide as ab and abcd, 12 and 24, and the border adds 1 on each side: 38. The
  // rows are 13 and 30 high, which with the border makes 45.
  EXPECT_EQ(Box("t"), Rect(0, 0, 38, 45));
  EXPECT_EQ(Box("c00"), Rect(1, 1, 13, 14));
  EXPECT_EQ(Box("c01"), Rect(13, 1, 37, 14));
  EXPECT_EQ(Box("inner"), Rect(13, 1, 37, 14));
  EXPECT_EQ(Box("c10"), Rect(1, 14, 13, 44));
  // Every cell of a row is as high as the row.
  EXPECT_EQ(Box("c11"), Rect(13, 14, 37, 44));
  // The first child is the table section the parser puts around the rows, so its box spans both
  // rows and lies inside the border.
  EXPECT_EQ(ElementBox(*ById("t").Child(0)->AsElement()).getBoundingClientRect(), Rect(1, 1, 37, 44));
  EXPECT_EQ(Box("below"), Rect(0, 45, 800, 58));
  ElementBox ic(ById("ic"));
  // A cell's offset parent is its table, and a nested table's is the cell around it, with no
  // positioning involved.
  EXPECT_EQ(ic.offsetParent(), &ById("inner"));
  EXPECT_EQ(ic.offsetLeft(), 0);
  EXPECT_EQ(ElementBox(ById("inner")).offsetParent(), &ById("c01"));

  // A table given more width than its columns need gives the rest to the last column.
  Load(u"<table id=w width=100><tr><td id=w0>ab</td><td id=w1>c</td></tr></table>");
  // The columns need 12 and 6. The 82 left over from 100 go to the second, which ends up 88 wide.
  EXPECT_EQ(Box("w0"), Rect(0, 0, 12, 13));
  EXPECT_EQ(Box("w1"), Rect(12, 0, 100, 13));
}

TEST_F(LayoutTest, ScrollingMovesWhatIsInsideAndClipsHitTests) {
  Load(
      u"<div id=c style='position:absolute;left:10px;top:10px;width:100px;height:50px;overflow:auto'>"
      u"<div id=tall style='height:200px'>x</div><span id=s>y</span></div>"
      u"<div id=page style='height:2000px'></div>");
  ElementBox c(ById("c"));
  // The content is the block of 200 and one text line of 13.
  EXPECT_EQ(c.scrollHeight(), 213);
  EXPECT_EQ(c.scrollWidth(), 100);
  c.setScrollTop(500);
  // The offset is cut to what can be scrolled: 213 - 50 = 163.
  EXPECT_EQ(c.scrollTop(), 163);
  c.setScrollLeft(30);
  // The content is no wider than the container, so there is nothing to scroll sideways.
  EXPECT_EQ(c.scrollLeft(), 0);
  c.setScrollTop(100);
  // The span starts 200 down in the content: 10 + 200 - 100 = 110. Its box is reported there even
  // though the container ends at 60.
  EXPECT_EQ(Box("s"), Rect(10, 110, 16, 123));
  EXPECT_EQ(Hit(15, 15), &ById("tall"));
  // The span is scrolled below the container's client area: not hit there.
  EXPECT_EQ(Hit(12, 112), &ById("page"));

  ElementBox body(*Doc().Body());
  EXPECT_EQ(body.scrollHeight(), 2000);
  body.setScrollTop(5000);
  // The body scrolls in the same way against the client area: 2000 - 600 = 1400.
  EXPECT_EQ(body.scrollTop(), 1400);
  EXPECT_EQ(Box("page"), Rect(0, -1400, 800, 600));
  // The absolute container moves along with the body: 10 - 1400 = -1390.
  EXPECT_EQ(Box("c"), Rect(10, -1390, 110, -1340));
  // Scroll offsets stay while the page changes, and go with a new page.
  ById("page").setAttribute(u"title", u"changed");
  EXPECT_EQ(body.scrollTop(), 1400);
  Load(u"<div id=page style='height:2000px'></div>");
  EXPECT_EQ(ElementBox(*Doc().Body()).scrollTop(), 0);
}

TEST_F(LayoutTest, HitTestsAnswerTheBoxPaintedLast) {
  Load(
      u"<div id=flow style='height:100px'>flow</div>"
      u"<div id=high style='position:absolute;left:0;top:0;width:50px;height:50px;z-index:2'></div>"
      u"<div id=low style='position:absolute;left:20px;top:20px;width:50px;height:50px;z-index:1'>"
      u"<div id=inner style='position:absolute;left:0;top:0;width:10px;height:10px'></div></div>"
      u"<div id=zero style='position:absolute;left:60px;top:60px;width:50px;height:50px'></div>"
      u"<div id=hidden style='display:none'></div>");
  // The points probe edges and stacking. At x 49 the higher box is hit and at x 50 it is not,
  // since the right edge lies outside the box. At 62,62 the box with z-index 1 wins over zero,
  // which comes later in the page but has no z-index. Points outside the client area hit nothing,
  // while empty room inside it belongs to the body.
  struct Case {
    Integer X, Y;
    const char* Id;  // null: the body; "-": nothing
  } cases[] = {
      {10, 10, "high"}, {30, 30, "high"}, {55, 55, "low"},   {49, 21, "high"}, {50, 21, "low"}, {62, 62, "low"},
      {75, 75, "zero"}, {5, 90, "flow"},  {5, 150, nullptr}, {800, 10, "-"},   {-1, 10, "-"},   {799, 599, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
    Element* expected = c.Id == nullptr ? Doc().Body() : (std::string(c.Id) == "-" ? nullptr : &ById(c.Id));
    EXPECT_EQ(Hit(c.X, c.Y), expected);
  }
  // The child sits inside the lower container, under the higher one.
  EXPECT_EQ(Hit(25, 25), &ById("high"));
  // An element that is not displayed has no box: the rectangle is empty and there is no offset
  // parent.
  EXPECT_EQ(Box("hidden"), TRect{});
  EXPECT_EQ(ElementBox(ById("hidden")).offsetParent(), nullptr);
}

TEST_F(LayoutTest, BoxesFollowEveryChangeOfThePage) {
  Load(u"<div id=a style='position:absolute;left:10px;top:10px;width:20px;height:20px'></div>");
  HTMLStyle(ById("a")).setPixelWidth(40);
  EXPECT_EQ(Box("a"), Rect(10, 10, 50, 30));
  // The runtime style wins over the left of 10 in the style attribute, and the new width of 40
  // stays: 100 + 40 = 140.
  HTMLRuntimeStyle(ById("a")).setProperty(u"left", u"100px");
  EXPECT_EQ(Box("a"), Rect(100, 10, 140, 30));
  ASSERT_TRUE(browser_.Undo());
  // Undo takes back the width but not the runtime style, so the box is 20 wide again and still
  // starts at 100.
  EXPECT_EQ(Box("a"), Rect(100, 10, 120, 30));
  browser_.GetMarkupServices().InsertText(u"xy", Doc().Caret());
  // The inserted text adds to the page without moving the index, which counts elements and not
  // text nodes.
  EXPECT_EQ(ElementBox(ById("a")).sourceIndex(), 3);  // html, head, body, div
}

TEST_F(LayoutTest, LayoutDecidesWhatCanBeSelectedAsAnObject) {
  Load(
      u"<div id=plain></div><div id=sized style='width:10px'></div><span id=abs style='position:absolute'></span>"
      u"<span id=ib style='display:inline-block'></span><p id=p></p><img id=img>"
      u"<table id=t><tr id=tr><td id=td></td></tr></table>");
  // The div shows that it is the width, not the tag, that gives it layout, and the spans that
  // positioning or inline-block does the same for an inline element. Images and table parts have
  // it without any style.
  const std::pair<const char*, bool> cases[] = {{"plain", false}, {"sized", true}, {"abs", true},
                                                {"ib", true},     {"p", false},    {"img", true},
                                                {"t", true},      {"tr", true},    {"td", true}};
  auto range = HTMLControlRange::Create(*Doc().Body());
  for (const auto& [id, layout] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(HasLayout(ById(id)), layout);
    EXPECT_EQ(HTMLCurrentStyle(ById(id)).hasLayout(), layout);
    if (layout) {
      EXPECT_NO_THROW(range->add(ById(id)));
    } else {
      EXPECT_THROW(range->add(ById(id)), EMarkupError);
    }
  }
  // The body cannot be added to a range made on itself.
  EXPECT_THROW(range->add(*Doc().Body()), EMarkupError);
}

TEST_F(LayoutTest, DisplayPointersFindPlacesAtPointsAndTheCaretGoesThere) {
  Load(
      u"<div id=a>abc</div><div id=b>defg</div>"
      u"<div id=box style='position:absolute;left:100px;top:100px;width:80px;height:40px;border:2px solid;"
      u"overflow:auto'><div style='height:100px'>hij</div></div>");
  DisplayServices display(Doc());
  auto pointer = display.CreateDisplayPointer();
  // The point lies in the second line, which spans 13 to 26. Its x of 13 is nearer to the
  // character edge at 12 than to the one at 18, so the pointer lands after de.
  pointer->MoveToPoint(Point(13, 14), CoordSystem::Global, nullptr, HT_OPT_AllowAfterEOL);
  auto markup = browser_.GetMarkupServices().CreateMarkupPointer();
  pointer->PositionMarkupPointer(*markup);
  EXPECT_EQ(markup->Container(), ById("b").Child(0));
  EXPECT_EQ(markup->Offset(), 2u);
  // The location is that of the place found, not the point asked for: two characters across, at
  // the top of the line.
  EXPECT_EQ(pointer->Location(), Point(12, 13));
  // Past the end of the line: the end of its text.
  pointer->MoveToPoint(Point(500, 2), CoordSystem::Global, nullptr, HT_OPT_AllowAfterEOL);
  pointer->PositionMarkupPointer(*markup);
  EXPECT_EQ(markup->Container(), ById("a").Child(0));
  EXPECT_EQ(markup->Offset(), 3u);

  auto earlier = display.CreateDisplayPointer();
  earlier->MoveToPoint(Point(0, 0), CoordSystem::Global, nullptr, 0);
  EXPECT_TRUE(pointer->IsRightOf(*earlier));
  EXPECT_FALSE(earlier->IsRightOf(*pointer));
  // The comparison is strict, which the check further down uses: two pointers of which neither is
  // right of the other stand at the same place.
  EXPECT_FALSE(pointer->IsRightOf(*pointer));

  // Content coordinates start inside the border and move with the scrolling.
  Element& box = ById("box");
  ElementBox(box).setScrollTop(20);
  // Across, 110 - 100 - 2 = 8. Down, 110 - 100 - 2 = 8, and the 20 scrolled away make 28.
  EXPECT_EQ(display.TransformPoint(Point(110, 110), CoordSystem::Global, CoordSystem::Content, &box), Point(8, 28));
  EXPECT_EQ(display.TransformPoint(Point(8, 28), CoordSystem::Content, CoordSystem::Global, &box), Point(110, 110));
  // Content coordinates mean nothing without the element they belong to.
  EXPECT_THROW(display.TransformPoint(Point(0, 0), CoordSystem::Global, CoordSystem::Content, nullptr), EMarkupError);
  // The height of 22 is below the one line of text, and the pointer still goes to that line. The x
  // of 7 is nearest to the edge at 6, after h.
  pointer->MoveToPoint(Point(7, 22), CoordSystem::Content, &box, 0);
  pointer->SetDisplayGravity(DisplayGravity::NextLine);
  EXPECT_EQ(pointer->GetDisplayGravity(), DisplayGravity::NextLine);

  DisplayCaret caret = display.GetCaret();
  caret.MoveCaretToPointer(*pointer, CaretDirection::Same);
  EXPECT_EQ(Doc().Caret().Container(), box.Child(0)->Child(0));
  EXPECT_EQ(Doc().Caret().Offset(), 1u);
  // Back in client area coordinates: 100 + 2 + 6 = 108 and 100 + 2 - 20 = 82. The false argument
  // gives the same place in content coordinates.
  EXPECT_EQ(caret.GetLocation(true), Point(108, 82));
  EXPECT_EQ(caret.GetLocation(false), Point(6, 0));
  auto back = display.CreateDisplayPointer();
  caret.MoveDisplayPointerToCaret(*back);
  EXPECT_FALSE(back->IsRightOf(*pointer));
  EXPECT_FALSE(pointer->IsRightOf(*back));

  // Outside the client area nothing is shown.
  EXPECT_THROW(pointer->MoveToPoint(Point(900, 10), CoordSystem::Global, nullptr, 0), EMarkupError);
}

TEST_F(LayoutTest, PlacesBetweenNodesAreShownWhereTheNextNodeStarts) {
  Load(u"<div id=a>ab<img id=i width=10 height=20></div><div id=e></div>");
  Element& a = ById("a");
  EXPECT_EQ(PointOfPlace(a, 0), Point(0, 0));
  EXPECT_EQ(PointOfPlace(a, 1), Point(12, 0));
  // After the last node: beside a box in a line, below a block.
  EXPECT_EQ(PointOfPlace(a, 2), Point(22, 0));
  EXPECT_EQ(PointOfPlace(*a.Child(0), 2), Point(12, 0));
  // An empty block has a place too. It is at 20 because the image makes the line above that high.
  EXPECT_EQ(PointOfPlace(ById("e"), 0), Point(0, 20));
  EXPECT_EQ(PointOfPlace(*Doc().Body(), 2), Point(0, 20));
}

TEST_F(LayoutTest, LinesBelongToTheirBlockAndReachFromTheirFirstCharacterToTheirTextsEnd) {
  // The paragraph's children are the text with x, the break, the text with yz, the inline block
  // and the text with w, which is why the nodes below are children 0, 2 and 4.
  Load(
      u"<table><tr><td id=a>ab</td><td id=b>cd</td></tr></table>"
      u"<p id=p> x<br>yz <span id=s style='display:inline-block'>in</span> w</p><p id=e><img></p>");
  Node& ab = *ById("a").Child(0);
  Node& cd = *ById("b").Child(0);
  Element& p = ById("p");
  Node& x = *p.Child(0);
  Node& yz = *p.Child(2);
  Node& in = *ById("s").Child(0);
  Node& w = *p.Child(4);
  // Cells side by side, and a box in a line, have lines of their own.
  EXPECT_FALSE(OnOneLine(ab, 2, cd, 0));
  // The inline block between yz and w does not split their line, though its own text is on a line
  // apart.
  EXPECT_TRUE(OnOneLine(yz, 0, w, 2));
  EXPECT_FALSE(OnOneLine(yz, 3, in, 0));
  EXPECT_FALSE(OnOneLine(x, 2, yz, 0));

  struct Edge {
    Node* From;
    std::size_t Offset;
    bool End;
    Node* Expected;
    std::size_t ExpectedOffset;
  };
  // The leading space takes no room: the line starts after it.
  const Edge edges[] = {{&ab, 1, true, &ab, 2}, {&ab, 1, false, &ab, 0}, {&x, 2, false, &x, 1},
                        {&yz, 1, true, &w, 2},  {&w, 1, false, &yz, 0},  {&in, 1, true, &in, 2}};
  for (const Edge& e : edges) {
    Node* container = nullptr;
    std::size_t offset = 0;
    // Asserted, since the two results are worth comparing only if an edge was found.
    ASSERT_TRUE(PlaceAtLineEdge(*e.From, e.Offset, e.End, container, offset));
    EXPECT_EQ(container, e.Expected);
    EXPECT_EQ(offset, e.ExpectedOffset);
  }
  Node* container = nullptr;
  std::size_t offset = 0;
  // The line holds an image and no text, so it has no character for an edge to stand at.
  EXPECT_FALSE(PlaceAtLineEdge(ById("e"), 0, false, container, offset));
}

TEST_F(LayoutTest, LargeNumbersAndLongPagesStayInRange) {
  String page =
      u"<div id=big style='width:99999999999px;height:99999999999px;border-width:99999999999px'></div>"
      u"<table id=t border=99999999999><tr><td width=99999999999>x</td><td width=99999999999>y</td></tr></table>";
  // 2200 blocks of 1000000 add up to 2200000000, more than the 2147483647 a signed 32-bit number
  // holds.
  for (int i = 0; i < 2200; ++i) page += u"<div style='height:1000000px'></div>";
  Load(page + u"<div id=last>x</div>");
  // Each length is cut to 1000000, and the huge border does not push the box beyond that.
  EXPECT_EQ(Box("big"), Rect(0, 0, 1000000, 1000000));
  EXPECT_EQ(ElementBox(ById("t")).offsetWidth(), 2000000);
  // Positions stop at 1073741824, so the sum of the heights cannot wrap round to a negative top.
  EXPECT_EQ(Box("last").Top, 1 << 30);
}

TEST_F(LayoutTest, PagesOfAnyDepthAreLaidOutWithinTheStack) {
  String page;
  // This nests 10000 elements, since the tags are not closed. A layout that went down to the
  // innermost one by plain recursion could run out of stack.
  for (int i = 0; i < 5000; ++i) page += u"<div><span>";
  Load(page + u"<b id=deep>x</b>");
  Element& deep = ById("deep");
  EXPECT_EQ(ElementBox(deep).getBoundingClientRect(), TRect{});
  EXPECT_EQ(ElementBox(deep).offsetParent(), nullptr);
  // The outermost block is laid out with its full width, but the text far inside it adds no
  // height.
  EXPECT_EQ(ElementBox(*Doc().Body()->children()[0]).getBoundingClientRect(), Rect(0, 0, 800, 0));
  // What is not shown stands where the deepest shown element around it does.
  EXPECT_EQ(PointOfPlace(*deep.Child(0), 1), Point(0, 0));
  EXPECT_EQ(Hit(1, 1), Doc().Body());
}

}  // namespace
}  // namespace browser
