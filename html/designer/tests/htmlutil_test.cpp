/*
 * Checks the designer's helpers on real pages loaded into a browser: what kind of element
 * something is, where it lies, how containers grow round their children, and where new content and
 * the caret go. A test loads HTML, looks elements up by id, calls a helper and then reads back
 * styles, rectangles, selection or pointer positions. Helpers that need to know the drop
 * containers take that test as a callback, which the fixture supplies. The fixture reaches its
 * browser through a virtual method, so that a derived fixture can run the same steps on a browser
 * with an owner.
 */
#include "html/designer/htmlutil.h"

#include <gtest/gtest.h>

#include "platform/browser/style.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using browser::ElementBox;
using browser::HTMLStyle;
using pantil::Rect;

// The browser's owner, as the designer frame is: it says whether new flow
// content is kept inside the main form.
class TOptionsOwner : public TComponent, public IHTMLDesignerOptions {
 public:
  TOptionsOwner() : TComponent(nullptr) {}
  bool MoveIntoFormTag() override { return Answer; }
  bool Answer = true;
};

class HTMLUtilTest : public ::testing::Test {
 protected:
  void Load(StringView Html) { Browser().LoadFromString(Html); }
  // The other helpers go through this and not through browser_, so overriding it moves them all to
  // another browser.
  virtual TWebBrowserEx& Browser() { return browser_; }
  browser::Document& Doc() { return *Browser().GetActiveDocument(); }
  Element* ById(const char* Id) {
    for (Element* e : Doc().all()) {
      if (e->RawAttribute(u"id") == Utf8ToString(Id)) return e;
    }
    // Throwing makes a mistyped id fail the test at once, where a null element could pass for a
    // valid argument, as several helpers accept null. Elements must be looked up again after a
    // Load, which replaces the page.
    throw std::runtime_error(std::string("no element ") + Id);
  }
  TRect RectOf(const char* Id) {
    TRect r;
    CalcElementRect(ById(Id), r);
    return r;
  }
  std::unique_ptr<MarkupPointer> Pointer() { return Browser().GetMarkupServices().CreateMarkupPointer(); }
  std::unique_ptr<MarkupPointer> PointerAdjacent(const char* Id, browser::Adjacency Where) {
    auto p = Pointer();
    p->MoveAdjacentToElement(*ById(Id), Where);
    return p;
  }
  // Wraps the free function in a member, since the callback is built from an object and a method.
  bool IsDropContainerOfPage(Element* E, bool& SupportsGridLayout) {
    return IsHtmlDropContainer(E, SupportsGridLayout);
  }
  TIsDropContainerProc DropContainers() { return TIsDropContainerProc(this, &HTMLUtilTest::IsDropContainerOfPage); }

  TWebBrowserEx browser_{nullptr};
};

TEST_F(HTMLUtilTest, PredicatesAnswerFromTagsStyleAndLayout) {
  Load(
      u"<div id=plain></div><div id=laid style='position:absolute;left:0;top:0;width:50px;height:20px'></div>"
      u"<table id=t><tbody id=tb><tr id=tr><td id=td></td><th id=th></th></tr></tbody></table>"
      u"<img id=img><input id=in><script id=sc></script>"
      u"<div id=grid ms_positioning=GridLayout></div><div id=flow ms_positioning=FlowLayout></div>");
  // One element is one element, whichever view of it is asked.
  EXPECT_TRUE(EqualElements(nullptr, nullptr));
  EXPECT_FALSE(EqualElements(nullptr, ById("t")));
  EXPECT_FALSE(EqualElements(ById("t"), nullptr));
  // The table interface is a different view of the element, and its element must still compare
  // equal to the one found by id.
  EXPECT_TRUE(EqualElements(&browser::HTMLTable::From(ById("t"))->Elem(), ById("t")));
  EXPECT_FALSE(EqualElements(ById("td"), ById("th")));

  // A plain div has no layout and so is no drop container, though it is a valid drop target;
  // position and size make laid a container that supports the grid. Cells are containers without
  // the grid, and the table, its body and its rows are none.
  struct Case {
    const char* Id;
    bool DropContainer, SupportsGrid, Selectable, ValidDropTarget, Absolute;
  } cases[] = {
      {"plain", false, false, false, true, false}, {"laid", true, true, true, true, true},
      {"td", true, false, true, true, false},      {"th", true, false, true, true, false},
      {"t", false, false, false, true, false},     {"tb", false, false, false, true, false},
      {"tr", false, false, false, true, false},    {"img", false, false, true, false, false},
      {"in", false, false, true, false, false},    {"sc", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    Element* e = ById(c.Id);
    // Reset for each case, because the call writes it just for drop containers and a true from an
    // earlier case would stay.
    bool grid = false;
    EXPECT_EQ(IsHtmlDropContainer(e, grid), c.DropContainer);
    EXPECT_EQ(grid, c.SupportsGrid);
    EXPECT_EQ(IsSelectableControl(e), c.Selectable);
    EXPECT_EQ(IsValidDropTarget(Browser(), e), c.ValidDropTarget);
    EXPECT_EQ(IsAbsoluteElement(e), c.Absolute);
  }
  // The answer is left alone for what is no drop container.
  bool untouched = true;
  EXPECT_FALSE(IsHtmlDropContainer(ById("plain"), untouched));
  EXPECT_TRUE(untouched);
  // No element at all counts as a valid target, while the other predicates here answer false for
  // null.
  EXPECT_TRUE(IsValidDropTarget(Browser(), nullptr));
  EXPECT_FALSE(IsAbsoluteElement(nullptr));
  EXPECT_FALSE(IsMainForm(nullptr));
  EXPECT_TRUE(IsBody(Doc().Body()));
  EXPECT_TRUE(IsDiv(ById("plain")));
  EXPECT_TRUE(HasGridPositioning(ById("grid")));
  EXPECT_FALSE(HasGridPositioning(ById("flow")));
  EXPECT_FALSE(HasGridPositioning(ById("plain")));

  // Case does not matter, but the leading dot does: the list below has aspx without one, and it is
  // refused.
  for (const char16_t* ext : {u".aspx", u".MASTER", u".ascx", u".ashx", u".asmx", u".Asax"}) {
    EXPECT_TRUE(IsASPMarkupFileExt(ext)) << StringToUtf8(ext);
  }
  for (const char16_t* ext : {u"", u".html", u"aspx", u".asp"})
    EXPECT_FALSE(IsASPMarkupFileExt(ext)) << StringToUtf8(ext);
}

TEST_F(HTMLUtilTest, TheMainFormIsTheFirstFormInTheFlow) {
  // The first form is absolute and so passed over; f3 is in the flow too, but comes later.
  Load(u"<form id=f1 style='position:absolute'></form><form id=f2></form><form id=f3></form>");
  EXPECT_EQ(FindMainForm(Browser()), ById("f2"));
  // The position is compared without regard to case, so this form is out of the flow as well and
  // none is left.
  Load(u"<form style='position:ABSOLUTE'></form><p>x</p>");
  EXPECT_EQ(FindMainForm(Browser()), nullptr);
}

TEST_F(HTMLUtilTest, AnAbsoluteContainerMovesOutAndItsChildKeepsItsPlace) {
  Load(
      u"<div id=outer style='position:absolute;left:50px;top:50px;width:300px;height:300px'>"
      u"<div id=c style='position:absolute;left:100px;top:100px;width:100px;height:100px;border:1px solid'>"
      u"<div id=e style='position:absolute;left:-30px;top:-20px;width:40px;height:150px'></div></div></div>");
  const TRect before = RectOf("e");
  // The border of c moves its content in by 1: 50 + 100 + 1 - 30 = 121 from the left and 50 + 100
  // + 1 - 20 = 131 from the top, then 40 wide and 150 high.
  EXPECT_EQ(before, Rect(121, 131, 161, 281));
  GrowContainerToFitElement(ById("c"), ById("e"), false, DropContainers());
  HTMLStyle c(*ById("c"));
  // Out by 29 and 19 (the overlaps), wider and higher by as much; the
  // bottom reaches the child's bottom.
  EXPECT_EQ(c.pixelLeft(), 71);
  EXPECT_EQ(c.pixelTop(), 81);
  EXPECT_EQ(c.pixelWidth(), 129);
  EXPECT_EQ(c.pixelHeight(), 150);
  // The child is moved back by what the container moved: -30 + 29 and -20 + 19. The -1 that
  // remains is the border, since offsets count from inside it while the child lines up with its
  // outer edge.
  EXPECT_EQ(HTMLStyle(*ById("e")).left(), u"-1px");
  EXPECT_EQ(HTMLStyle(*ById("e")).top(), u"-1px");
  EXPECT_EQ(RectOf("e"), before);
  EXPECT_EQ(RectOf("c"), Rect(121, 131, 250, 281));

  // With Recurse, the container's own container grows round it in turn.
  HTMLStyle(*ById("e")).setPixelLeft(300);
  GrowContainerToFitElement(nullptr, ById("e"), true, DropContainers());
  EXPECT_EQ(RectOf("c").Right, RectOf("e").Right);
  EXPECT_EQ(RectOf("outer").Right, RectOf("e").Right);
  // Nothing sticks out any more: nothing changes.
  const std::uint64_t changes = Doc().ChangeCount();
  GrowContainerToFitElement(nullptr, ById("e"), true, DropContainers());
  EXPECT_EQ(Doc().ChangeCount(), changes);
}

TEST_F(HTMLUtilTest, AFlowContainerOnlyWidensAndHeightens) {
  Load(
      u"<div id=c style='width:100px;height:100px'>"
      u"<div id=e style='position:absolute;left:-10px;top:-10px;width:200px;height:200px'></div></div>");
  // The child covers -10 to 190 both ways. A container in the flow cannot be moved by left and
  // top, so it grows to 190 on the right and bottom, and neither element gets a new offset.
  GrowContainerToFitElement(ById("c"), ById("e"), false, DropContainers());
  EXPECT_EQ(RectOf("c"), Rect(0, 0, 190, 190));
  EXPECT_EQ(HTMLStyle(*ById("e")).left(), u"-10px");
  EXPECT_EQ(HTMLStyle(*ById("c")).left(), u"");
  // A flow element, or an element whose container is the body, is left alone.
  Load(
      u"<div id=c style='width:10px;height:10px'><p id=p>paragraph text</p></div><div id=b "
      u"style='position:absolute;left:900px'></div>");
  GrowContainerToFitElement(nullptr, ById("p"), false, DropContainers());
  GrowContainerToFitElement(nullptr, ById("b"), false, DropContainers());
  EXPECT_EQ(RectOf("c"), Rect(0, 0, 10, 10));
}

TEST_F(HTMLUtilTest, GrowingIsNotReenteredFromTheEventsItCauses) {
  Load(
      u"<div id=c style='position:absolute;left:0;top:0;width:10px;height:10px'>"
      u"<div id=e style='position:absolute;left:0;top:0;width:20px;height:20px'></div></div>");
  int reentered = 0;
  // Runs while the outer call looks for containers and starts both growing functions again. The
  // counter goes up after they return, so a count above zero shows that the nested calls came
  // back.
  const TIsDropContainerProc reentering = [&](Element* E, bool& Grid) {
    GrowContainerToFitElement(nullptr, ById("e"), false, DropContainers());
    GrowContainerAfterResize(ById("c"), DropContainers());
    ++reentered;
    return IsHtmlDropContainer(E, Grid);
  };
  GrowContainerToFitElement(nullptr, ById("e"), true, reentering);
  EXPECT_GT(reentered, 0);
  EXPECT_EQ(RectOf("c"), Rect(0, 0, 20, 20));
  // The flag is down again, also after a failure.
  const TIsDropContainerProc failing = [](Element*, bool&) -> bool { throw Exception(u"failed"); };
  // The null container forces a lookup, which calls the failing callback in the middle of growing.
  EXPECT_THROW(GrowContainerToFitElement(nullptr, ById("e"), false, failing), Exception);
  // Widened to 40 so that the next call has something to do: had the flag stayed up, c would still
  // be 20 wide.
  HTMLStyle(*ById("e")).setPixelWidth(40);
  GrowContainerToFitElement(ById("c"), ById("e"), false, DropContainers());
  EXPECT_EQ(RectOf("c"), Rect(0, 0, 40, 20));
}

TEST_F(HTMLUtilTest, AfterAResizeTheFurthestChildrenDecideTheContainersSize) {
  String page =
      u"<div id=c style='position:absolute;left:100px;top:100px;width:50px;height:50px'>"
      u"<p>flow text that is wider than the container</p>";
  // These reach at most 16 + 10 across and 12 + 10 down, inside the 50 by 50 container, so they do
  // not affect the result. The far child alone sticks out, on the left and at the bottom.
  for (int i = 0; i < 200; ++i) {
    page += u"<div style='position:absolute;left:" + IntToStr(i % 17) + u"px;top:" + IntToStr(i % 13) +
            u"px;width:10px;height:10px'><span>inner</span></div>";
  }
  page += u"<div id=far style='position:absolute;left:-40px;top:90px;width:10px;height:30px'></div></div>";
  Load(page);
  GrowContainerAfterResize(ById("c"), DropContainers());
  // Left by 40, down to the far child's bottom; no further right than the
  // children, whatever the flow text does.
  EXPECT_EQ(RectOf("c"), Rect(60, 100, 150, 220));
  // The far child was at 100 - 40 = 60 before, and it keeps that place although its container
  // moved left.
  EXPECT_EQ(RectOf("far").Left, 60);
}

TEST_F(HTMLUtilTest, GrowingForTheSelectionTakesItsAbsoluteElements) {
  Load(
      u"<div id=c style='position:absolute;left:0;top:0;width:10px;height:10px'>"
      u"<div id=a style='position:absolute;left:0;top:0;width:30px;height:5px'></div>"
      u"<img id=flow width=500 height=500><span id=text>text</span></div>");
  // Nothing is selected yet, so the container stays as it is although a is wider.
  GrowContainerToFitSelected(Browser(), nullptr, DropContainers());
  EXPECT_EQ(RectOf("c"), Rect(0, 0, 10, 10));
  // What the selection holds besides objects takes no part.
  Doc().SelectControls({ById("a"), ById("flow"), ById("text")});
  GrowContainerToFitSelected(Browser(), nullptr, DropContainers());
  EXPECT_EQ(RectOf("c"), Rect(0, 0, 30, 10));
}

TEST_F(HTMLUtilTest, OffsetsAreMeasuredInsideTheContainersContent) {
  Load(
      u"<div style='height:40px'></div>"
      u"<div id=c style='position:absolute;left:100px;top:50px;width:100px;height:60px;border:2px solid;"
      u"overflow:auto'><div style='height:300px'><span id=e>text</span></div></div>"
      u"<div style='height:2000px'></div>");
  ElementBox(*ById("c")).setScrollTop(0);
  Integer x = 0, y = 0;
  CalcElementAbsoluteOffset(ById("e"), ById("c"), x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
  // Scrolling the container or the page does not move what is inside it
  // relative to its content.
  ElementBox(*ById("c")).setScrollTop(30);
  ElementBox(*Doc().Body()).setScrollTop(25);
  CalcElementAbsoluteOffset(ById("e"), ById("c"), x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
  // The content of c begins at 102, 52 behind its border. Across, 112 - 102 = 10; down, 37 plus
  // the page's scroll of 25 less 52 plus the container's own 30 gives 40.
  OffsetFromClientPos(Browser(), ById("c"), {112, 37}, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(10, 40));
  OffsetFromScreenPos(Browser(), ById("c"), 112, 37, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(10, 40));
  TRect r;
  CalcElementClientRect(Browser(), ById("c"), r);
  // The rectangle includes the border and stays at 50 from the top although the page is scrolled
  // by 25.
  EXPECT_EQ(r, Rect(100, 50, 200, 110));
}

TEST_F(HTMLUtilTest, ParentsAreFoundWalkingUp) {
  Load(
      u"<div id=abs style='position:absolute;left:0;top:0;width:300px;height:300px'>"
      u"<table id=t><tr><td id=td><span id=s>x</span></td></tr></table>"
      u"<div id=plain><b id=b>y</b></div></div><p id=p>z</p>");
  bool grid = false;
  EXPECT_EQ(GetParentDropContainer(ById("s"), grid, DropContainers()), ById("td"));
  EXPECT_FALSE(grid);
  // The plain div has no layout, so the walk goes past it to the absolute one.
  EXPECT_EQ(GetParentDropContainer(ById("b"), grid, DropContainers()), ById("abs"));
  EXPECT_TRUE(grid);
  // Set back to false so that the true expected next must come from the call for the body.
  grid = false;
  EXPECT_EQ(GetParentDropContainer(ById("p"), grid, DropContainers()), Doc().Body());
  EXPECT_TRUE(grid);

  // The walk steps over the cell to the table, even though IsSelectableControl accepts a cell.
  EXPECT_EQ(FindParentControl(Browser(), ById("s")), ById("t"));
  EXPECT_EQ(FindParentControl(Browser(), ById("b")), ById("abs"));
  EXPECT_EQ(FindParentControl(Browser(), ById("p")), nullptr);
  EXPECT_FALSE(NavigateToParent(Browser(), nullptr));
  EXPECT_FALSE(NavigateToParent(Browser(), ById("p")));
  EXPECT_TRUE(NavigateToParent(Browser(), ById("s")));
  EXPECT_EQ(Doc().SelectedControls(), std::vector<Element*>{ById("t")});
  // From the current selection: the table's parent control is the div.
  EXPECT_TRUE(NavigateToParent(Browser()));
  EXPECT_EQ(Doc().SelectedControls(), std::vector<Element*>{ById("abs")});
  EXPECT_FALSE(NavigateToParent(Browser()));
  Doc().SelectControls({});
  EXPECT_FALSE(NavigateToParent(Browser()));
}

TEST_F(HTMLUtilTest, PointersAreKeptInsideTheMainForm) {
  using browser::Adjacency;
  Load(u"<p id=before>ab</p><form id=f><input id=i></form><p id=after>c</p>");
  auto p = PointerAdjacent("before", Adjacency::AfterBegin);
  // A pointer before the form goes to its start and one after it to its end, so it lands on the
  // side it came from.
  MoveInsideFormTag(Browser(), *p);
  EXPECT_EQ(p->Compare(*PointerAdjacent("f", Adjacency::AfterBegin)), 0);
  p = PointerAdjacent("after", Adjacency::BeforeEnd);
  MoveInsideFormTag(Browser(), *p);
  EXPECT_EQ(p->Compare(*PointerAdjacent("f", Adjacency::BeforeEnd)), 0);
  // Only when nothing but the form stands between the pointer and the body.
  p = PointerAdjacent("before", Adjacency::AfterBegin);
  // This pointer stands inside a paragraph, not directly in the body, so it stays where it is.
  MoveInsideFormTagIfBetweenFormAndBody(Browser(), FindMainForm(Browser()), *p);
  EXPECT_EQ(p->Compare(*PointerAdjacent("before", Adjacency::AfterBegin)), 0);
  Load(u"<form id=f><input id=i></form>");
  p = Pointer();
  p->MoveAdjacentToElement(*Doc().Body(), Adjacency::AfterBegin);
  MoveInsideFormTagIfBetweenFormAndBody(Browser(), FindMainForm(Browser()), *p);
  EXPECT_EQ(p->Compare(*PointerAdjacent("f", Adjacency::AfterBegin)), 0);
  p->MoveAdjacentToElement(*Doc().Body(), Adjacency::BeforeEnd);
  MoveInsideFormTagIfBetweenFormAndBody(Browser(), FindMainForm(Browser()), *p);
  EXPECT_EQ(p->Compare(*PointerAdjacent("f", Adjacency::BeforeEnd)), 0);
  // Without a main form nothing moves.
  Load(u"<p id=x>a</p>");
  p = PointerAdjacent("x", Adjacency::BeforeBegin);
  MoveInsideFormTag(Browser(), *p);
  EXPECT_EQ(p->Compare(*PointerAdjacent("x", Adjacency::BeforeBegin)), 0);
}

TEST_F(HTMLUtilTest, TheCaretIsPulledIntoTheFormOnlyFromTheBody) {
  using browser::Adjacency;
  Load(u"<form id=f><input></form>");
  bool moved = false;
  MoveCaretInsideFormTag(Browser(), FindMainForm(Browser()), moved);
  EXPECT_TRUE(moved);
  EXPECT_EQ(Doc().Caret().Compare(*PointerAdjacent("f", Adjacency::AfterBegin)), 0);
  Load(u"<div id=d>text</div><form id=f></form>");
  Doc().Caret().MoveTo(*ById("d")->Child(0), 2);
  // Here moved is still true from the first call, so the false expected below shows that the call
  // writes it in both cases.
  MoveCaretInsideFormTag(Browser(), FindMainForm(Browser()), moved);
  EXPECT_FALSE(moved);
  EXPECT_EQ(Doc().Caret().Container(), ById("d")->Child(0));
}

class HTMLUtilOwnedTest : public HTMLUtilTest {
 protected:
  TWebBrowserEx& Browser() override { return owned_; }
  // Declared before owned_, which takes its address, and so destroyed after it.
  TOptionsOwner owner_;
  TWebBrowserEx owned_{&owner_};
};

TEST_F(HTMLUtilOwnedTest, NewFlowContentGoesAfterTheLastSelectedFlowElement) {
  using browser::Adjacency;
  owner_.Answer = false;
  Load(
      u"<p id=text>ab</p><form id=f><img id=first><img id=second>"
      u"<div id=abs style='position:absolute;left:300px;top:0;width:10px;height:10px'></div></form>");
  auto p = Pointer();
  // The order of selection does not count: second was picked first but comes later in the page.
  // The absolute div comes later still and is passed over.
  Doc().SelectControls({ById("second"), ById("abs"), ById("first")});
  GetFlowElementInsertionPoint(Browser(), *p);
  EXPECT_EQ(p->Compare(*PointerAdjacent("second", Adjacency::AfterEnd)), 0);
  // Only absolute elements selected: the start of the main form.
  Doc().SelectControls({ById("abs")});
  GetFlowElementInsertionPoint(Browser(), *p);
  EXPECT_EQ(p->Compare(*PointerAdjacent("f", Adjacency::AfterBegin)), 0);
  // No selection: the caret; the owner keeps it inside the form when asked.
  Doc().SelectControls({});
  Doc().Caret().MoveTo(*ById("text")->Child(0), 1);
  // The caret is in the paragraph before the form. With Answer false the point stays there; with
  // true the same caret leads to the form's start.
  GetFlowElementInsertionPoint(Browser(), *p);
  EXPECT_EQ(p->Compare(Doc().Caret()), 0);
  owner_.Answer = true;
  GetFlowElementInsertionPoint(Browser(), *p);
  EXPECT_EQ(p->Compare(*PointerAdjacent("f", Adjacency::AfterBegin)), 0);
  // Without a main form, the start of the body.
  Load(u"<p>x</p><div id=abs style='position:absolute'></div>");
  // Answer is still true here, but there is no form to move into.
  Doc().SelectControls({ById("abs")});
  GetFlowElementInsertionPoint(Browser(), *p);
  EXPECT_EQ(p->Container(), Doc().Body());
  EXPECT_EQ(p->Offset(), 0u);
}

TEST_F(HTMLUtilTest, ElementLinksAreSetReadAndRemoved) {
  Load(u"<div id=a></div><div id=b></div>");
  EXPECT_EQ(GetDropContainerElementsParent(ById("a")), nullptr);
  SetDropContainerElementsParent(ById("a"), ById("b"));
  SetDropContainerElementOwner(ById("a"), ById("a"));
  EXPECT_EQ(GetDropContainerElementsParent(ById("a")), ById("b"));
  EXPECT_EQ(GetDropContainerElementOwner(ById("a")), ById("a"));
  // Setting nullptr removes a link. The two links are kept apart, so the owner set above is still
  // there afterwards.
  SetDropContainerElementsParent(ById("a"), nullptr);
  EXPECT_EQ(GetDropContainerElementsParent(ById("a")), nullptr);
  EXPECT_EQ(GetDropContainerElementOwner(ById("a")), ById("a"));
}

}  // namespace
}  // namespace markdesk
