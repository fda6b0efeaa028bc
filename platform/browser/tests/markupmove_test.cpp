// Markup parsed apart from the page and moved in, what lies beside a
// pointer, and pointers that follow moves with their gravity.
#include <gtest/gtest.h>

#include "platform/browser/markupservices.h"
#include "platform/browser/serialize.h"
#include "platform/browser/style.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

// Drives a browser control through its markup services and checks the result by writing the body
// back as HTML. The tests load a page first, then take node references and set pointers by
// container and offset, run a parse, move, insert or remove, and compare both the text and where
// the pointers ended up. Markup is parsed into a container outside the page, with two pointers
// around it; a move carries what lies between them to a third pointer, and undo sends it back. The
// expected strings therefore depend on the gravity of each pointer and on the order of the edits
// before them.
class MarkupMoveTest : public ::testing::Test {
 protected:
  void Load(StringView Html) { browser_.LoadFromString(Html); }
  Document& Doc() { return *browser_.GetActiveDocument(); }
  Element& Body() { return *Doc().Body(); }
  std::string BodyHtml() { return rtl::StringToUtf8(InnerHTML(Body())); }
  MarkupServices& Services() { return browser_.GetMarkupServices(); }
  // The caller owns the pointer. Gravity decides only on which side of content arriving exactly at
  // the pointer's place it ends up, so it matters for later edits and not for where the pointer is
  // set now.
  std::unique_ptr<MarkupPointer> PointerAt(Node& Container, std::size_t Offset, Gravity G = Gravity::Left) {
    auto p = Services().CreateMarkupPointer();
    p->MoveTo(Container, Offset);
    p->SetGravity(G);
    return p;
  }

  // The test framework builds a new fixture for each test, so page, undo history and selection
  // start afresh every time.
  TWebBrowserEx browser_{nullptr};
};

TEST_F(MarkupMoveTest, ParsedMarkupStaysApartUntilMovedAndPointersKeepTheirSide) {
  Load(u"<p>abcd</p>");
  // Taken after the load, so that the later comparison shows that parsing alone counts as no
  // change to the page.
  const std::uint64_t changes = Doc().ChangeCount();
  auto start = Services().CreateMarkupPointer();
  auto finish = Services().CreateMarkupPointer();
  Element& container = Services().ParseString(u"<b>x</b>y<i>z</i>", *start, *finish);
  EXPECT_EQ(rtl::StringToUtf8(InnerHTML(container)), "<b>x</b>y<i>z</i>");
  EXPECT_EQ(Doc().ChangeCount(), changes);
  EXPECT_FALSE(browser_.Modified());

  // Into the middle of text: the text is cut, a left pointer at the place
  // stays before what arrives and a right one goes after it.
  Node& text = *Body().Child(0)->Child(0);
  auto left = PointerAt(text, 2);
  auto right = PointerAt(text, 2, Gravity::Right);
  auto target = PointerAt(text, 2);
  // Past the cut at 2: it has to follow its character into the second piece, "cd", which is why
  // its "|" later lands between "c" and "d".
  auto later = PointerAt(text, 3);
  Services().Move(*start, *finish, *target);
  EXPECT_EQ(BodyHtml(), "<p>ab<b>x</b>y<i>z</i>cd</p>");
  EXPECT_EQ(container.ChildCount(), 0u);
  // The move emptied the container, so the two pointers that enclosed its content now mark the
  // same place.
  EXPECT_EQ(start->Compare(*finish), 0);
  Services().InsertText(u"[", *left);
  Services().InsertText(u"]", *right);
  Services().InsertText(u"|", *later);
  EXPECT_EQ(BodyHtml(), "<p>ab[<b>x</b>y<i>z</i>]c|d</p>");

  // Four steps, taken back last first: the "|", the "]", the "[" and then the move, which also
  // returns the nodes to their container.
  EXPECT_TRUE(browser_.Undo());
  EXPECT_TRUE(browser_.Undo());
  EXPECT_TRUE(browser_.Undo());
  EXPECT_TRUE(browser_.Undo());
  EXPECT_EQ(BodyHtml(), "<p>abcd</p>");
  EXPECT_EQ(rtl::StringToUtf8(InnerHTML(container)), "<b>x</b>y<i>z</i>");
}

TEST_F(MarkupMoveTest, AnElementInsertedInsideTextPassesPointersThereByTheirGravity) {
  Load(u"<p>abcd</p>");
  Node& text = *Body().Child(0)->Child(0);
  auto left = PointerAt(text, 2);
  auto right = PointerAt(text, 2, Gravity::Right);
  auto start = PointerAt(text, 2);
  auto finish = PointerAt(text, 2);
  // Start and finish are the same place, so the new element encloses nothing and acts as plain
  // content arriving at offset 2: the left pointer stays before its start tag, the right one goes
  // behind its end tag.
  Services().InsertElement(*Services().CreateElement(Services().GetTagIDForName(u"b"), u""), *start, *finish);
  Services().InsertText(u"[", *left);
  Services().InsertText(u"]", *right);
  EXPECT_EQ(BodyHtml(), "<p>ab[<b></b>]cd</p>");
}

TEST_F(MarkupMoveTest, MovesWithinThePageAndRefusesToMoveContentIntoItself) {
  Load(u"<div><i>1</i><i>2</i></div><p>end</p>");
  Element& div = *Body().Child(0)->AsElement();
  Element& p = *Body().Child(1)->AsElement();
  auto start = PointerAt(div, 0);
  auto finish = PointerAt(div, 2);
  auto inside = PointerAt(*div.Child(1), 0);
  // The target lies in the second <i>, which is itself part of the range being moved.
  EXPECT_THROW(Services().Move(*start, *finish, *inside), EMarkupError);
  auto between = PointerAt(div, 1);
  // Offset 1 lies strictly between the range's ends at 0 and 2 of the same parent, so it counts as
  // inside the content too.
  EXPECT_THROW(Services().Move(*start, *finish, *between), EMarkupError);
  auto across = PointerAt(p, 0);
  // The range would begin in the div and end in the paragraph; such a range is refused whatever
  // the target.
  EXPECT_THROW(Services().Move(*start, *across, *between), EMarkupError);
  EXPECT_EQ(BodyHtml(), "<div><i>1</i><i>2</i></div><p>end</p>");

  // Later in the same parent, and to where the content already is.
  auto behind = PointerAt(Body(), 2);
  // Body offset 2 is behind the paragraph. The div stays although it is emptied, because only its
  // children were in the range.
  Services().Move(*start, *finish, *behind);
  EXPECT_EQ(BodyHtml(), "<div></div><p>end</p><i>1</i><i>2</i>");
  start->MoveTo(Body(), 2);
  finish->MoveTo(Body(), 4);
  auto same = PointerAt(Body(), 2);
  // The range is now body children 2 and 3, and the target equals its start. Unlike a target
  // strictly inside, a target on the edge is accepted and leaves the order as it was.
  Services().Move(*start, *finish, *same);
  EXPECT_EQ(BodyHtml(), "<div></div><p>end</p><i>1</i><i>2</i>");
}

TEST_F(MarkupMoveTest, WhatLiesBesideAPointer) {
  Load(u"<p>ab<img src=x.gif><b>c</b></p>");
  Element& p = *Body().Child(0)->AsElement();
  Element& img = *p.Child(1)->AsElement();
  Element& b = *p.Child(2)->AsElement();
  struct Case {
    Node* container;
    std::size_t offset;
    MarkupContext left;
    Element* leftElement;
    MarkupContext right;
    Element* rightElement;
  };
  // Offsets count children in an element and characters in a text. At the end of a text the right
  // side looks past it to the next sibling: (text "ab", 2) sees the image. An element beside the
  // pointer gives EnterScope from either side, or NoScope for the image, which holds no content;
  // the edge of the pointer's own container gives ExitScope with that container. Beyond the
  // document there is None.
  const Case cases[] = {
      {&p, 0, MarkupContext::ExitScope, &p, MarkupContext::Text, nullptr},
      {p.Child(0), 1, MarkupContext::Text, nullptr, MarkupContext::Text, nullptr},
      {p.Child(0), 2, MarkupContext::Text, nullptr, MarkupContext::NoScope, &img},
      {&p, 2, MarkupContext::NoScope, &img, MarkupContext::EnterScope, &b},
      {&b, 1, MarkupContext::Text, nullptr, MarkupContext::ExitScope, &b},
      {&p, 3, MarkupContext::EnterScope, &b, MarkupContext::ExitScope, &p},
      {&Doc(), Doc().ChildCount(), MarkupContext::EnterScope, Doc().DocumentElement(), MarkupContext::None, nullptr},
  };
  auto at = Services().CreateMarkupPointer();
  for (const Case& c : cases) {
    at->MoveTo(*c.container, c.offset);
    EXPECT_EQ(at->Left().Context, c.left) << &c - cases;
    EXPECT_EQ(at->Left().E, c.leftElement) << &c - cases;
    EXPECT_EQ(at->Right().Context, c.right) << &c - cases;
    EXPECT_EQ(at->Right().E, c.rightElement) << &c - cases;
  }
  // A pointer never moved to a place has no surroundings to report.
  EXPECT_THROW(Services().CreateMarkupPointer()->Left(), EMarkupError);
}

// A block in "HTML Format" around Html, with offsets of ten digits that
// count bytes; each pair of offsets is given when both markers are in Html
// ("[[" "]]" for the fragment, "{{" "}}" for the page), and the markers are
// taken out.
std::string HtmlFormatBlock(std::string Html) {
  std::string header = "Version:0.9\r\n";
  std::vector<std::pair<std::string, std::size_t>> offsets;
  // Each marker is erased as soon as it is found, so offsets already noted that lie behind it drop
  // by two. In "<html><body>{{<i>a</i>b}}</body></html>" the page starts at 12 and, with "{{"
  // gone, ends at 21.
  for (const auto& [name, marker] : {std::pair{"StartHTML", "{{"}, std::pair{"EndHTML", "}}"},
                                     std::pair{"StartFragment", "[["}, std::pair{"EndFragment", "]]"}}) {
    const std::size_t at = Html.find(marker);
    if (at == std::string::npos) continue;
    Html.erase(at, 2);
    for (auto& [n, o] : offsets) o -= o > at ? 2 : 0;
    offsets.emplace_back(name, at);
  }
  // The offsets count from the start of the block, header included, so the header's length must be
  // known before it is written. Ten fixed digits make that possible: with the two page offsets it
  // is 13 + 2 * 2 + (9 + 1 + 10) + (7 + 1 + 10) = 55, and 12 and 21 become 0000000067 and
  // 0000000076.
  const std::size_t headerSize = header.size() + offsets.size() * 2 + [&] {
    std::size_t n = 0;
    for (auto& [name, o] : offsets) n += name.size() + 1 + 10;
    return n;
  }();
  for (auto& [name, o] : offsets) {
    const std::string digits = std::to_string(o + headerSize);
    header += name + ":" + std::string(10 - digits.size(), '0') + digits + "\r\n";
  }
  return header + Html;
}

TEST_F(MarkupMoveTest, ClipboardBlocksGiveTheirFragment) {
  Load(u"<p>x</p>");
  struct Case {
    std::string block;
    const char* parsed;
  };
  // The fragment's offsets win over the page's when both are given, and the page's serve when they
  // stand alone. An offset that is no number is passed over like one out of range. Text without a
  // header is parsed whole, up to a NUL: that case gives its length, 12 + 1 + 12 = 25, because a
  // plain literal would end at the NUL and never test it.
  const Case cases[] = {
      // Offsets count bytes: "é" is two.
      {HtmlFormatBlock("{{<html><body><!--StartFragment-->[[<b>é</b>t]]<!--EndFragment--></body></html>}}"),
       "<b>é</b>t"},
      {HtmlFormatBlock("<html><body>{{<i>a</i>b}}</body></html>"), "<i>a</i>b"},
      // Offsets past the block count for nothing: what follows the header is taken.
      {"Version:0.9\r\nStartFragment:0000000050\r\nEndFragment:0000009999\r\n<u>c</u>", "<u>c</u>"},
      {"Version:0.9\r\nStartFragment:x\r\n<s>s</s>", "<s>s</s>"},
      {std::string("<s>plain</s>\0<b>after</b>", 25), "<s>plain</s>"},
      {"a < b", "a &lt; b"},
      {"", ""},
  };
  auto start = Services().CreateMarkupPointer();
  auto finish = Services().CreateMarkupPointer();
  for (const Case& c : cases) {
    Element& container = Services().ParseGlobal(c.block, *start, *finish);
    EXPECT_EQ(rtl::StringToUtf8(InnerHTML(container)), c.parsed) << c.block;
  }
}

TEST_F(MarkupMoveTest, LibraryServicesMoveParsedMarkupInAndSelectWhatArrived) {
  Load(u"<p>ab</p>");
  TMarkupServices wrapper(browser_);
  struct Flags {
    const char16_t* html;
    unsigned flags;
  };
  // The flags tell of content at any depth: the comment inside the paragraph counts beside the
  // paragraph itself, while text alone sets none.
  const Flags flags[] = {{u"just text", 0},
                         {u"a<b>b</b>", kMarkupContentElements},
                         {u"a<!--c-->", kMarkupContentComments},
                         {u"<p><!--c--></p>", kMarkupContentElements | kMarkupContentComments}};
  for (const Flags& f : flags) {
    wrapper.ParseStringOnly(f.html);
    EXPECT_EQ(wrapper.CalcMarkupContentFlags(), f.flags) << rtl::StringToUtf8(f.html);
  }

  wrapper.ParseStringOnly(u"t<input id=a><span>s</span>");
  // The first element of the fragment, not its first node: the leading "t" is passed over.
  EXPECT_EQ(wrapper.GetParsedElement()->TagName(), u"input");
  EXPECT_THROW(wrapper.SelectLeftElement(), EMarkupError);  // nothing has arrived yet
  EXPECT_THROW(wrapper.Move(), EMarkupError);               // no insert pointer
  wrapper.InsertPointer().MoveTo(*Body().Child(0)->Child(0), 1);
  wrapper.Move();
  EXPECT_EQ(BodyHtml(), "<p>at<input id=\"a\"><span>s</span>b</p>");
  wrapper.SelectLeftElement();
  // Asserted rather than expected, since the next line indexes the list.
  ASSERT_EQ(Doc().SelectedControls().size(), 1u);
  EXPECT_EQ(Doc().SelectedControls()[0]->TagName(), u"input");
  wrapper.SelectLeftToRightElements();
  ASSERT_EQ(Doc().SelectedControls().size(), 2u);
  EXPECT_EQ(Doc().SelectedControls()[1]->TagName(), u"span");

  // Positioned where it lands, with the z-index given.
  wrapper.InsertPointer().MoveAdjacentToElement(Body(), Adjacency::BeforeEnd);
  // The unit joins the move and the style written by the positioning, so the single undo below
  // takes the div out altogether.
  wrapper.BeginUndoUnit(u"InsertControlAt");
  wrapper.ParseStringOnly(u"<div>d</div>");
  wrapper.MovePosition(16, 24, 101);
  wrapper.EndUndoUnit();
  EXPECT_EQ(rtl::StringToUtf8(OuterHTML(*Body().Child(1))),
            "<div style=\"position: absolute; left: 16px; top: 24px; z-index: 101\">d</div>");
  EXPECT_TRUE(browser_.Undo());
  EXPECT_EQ(Body().ChildCount(), 1u);

  // A fragment without elements arrives, and has nothing to select.
  wrapper.InsertPointer().MoveAdjacentToElement(Body(), Adjacency::AfterBegin);
  wrapper.ParseStringMove(u"plain");
  EXPECT_EQ(BodyHtml(), "plain<p>at<input id=\"a\"><span>s</span>b</p>");
  // Each move replaces what counts as arrived: the input and span from the earlier one are still
  // in the page, yet are no longer offered for selection.
  EXPECT_THROW(wrapper.SelectLeftElement(), EMarkupError);
}

TEST_F(MarkupMoveTest, ManyNodesMoveAtOnceInOrderAndComeBackWithOneUndo) {
  Load(u"<p id=a>1<b>2</b>3</p><div id=t>x<i>y</i></div>");
  Element& from = *Body().children()[0];
  Element& to = *Body().children()[1];
  auto before = PointerAt(to, 1, Gravity::Left);
  auto after = PointerAt(to, 1, Gravity::Right);
  auto past = PointerAt(from, 3);
  Doc().BeginUndoUnit(u"Move");
  // Takes "1" and <b>2</b>, the children at 0 and 1, and puts them before the <i>.
  Doc().MoveNodes(from, 0, 2, to, 1);
  Doc().EndUndoUnit();
  EXPECT_EQ(BodyHtml(), "<p id=\"a\">3</p><div id=\"t\">x1<b>2</b><i>y</i></div>");
  // Two nodes arrive at offset 1: left gravity stays at 1, right gravity goes to 1 + 2 = 3. In the
  // source, the pointer behind the last child drops from 3 to 3 - 2 = 1.
  EXPECT_EQ(before->Offset(), 1u);
  EXPECT_EQ(after->Offset(), 3u);
  EXPECT_EQ(past->Offset(), 1u);
  // Source and target parent are the same here, which is refused even though offset 2 lies outside
  // the moved node.
  EXPECT_THROW(Doc().MoveNodes(to, 0, 1, to, 2), EMarkupError);
  EXPECT_THROW(Doc().MoveNodes(Body(), 0, 1, from, 0), EMarkupError) << "not into itself";
  // The refused calls left no undo step behind, so this one takes back the move itself.
  ASSERT_TRUE(Doc().Undo());
  EXPECT_EQ(BodyHtml(), "<p id=\"a\">1<b>2</b>3</p><div id=\"t\">x<i>y</i></div>");
  ASSERT_TRUE(Doc().Redo());
  EXPECT_EQ(BodyHtml(), "<p id=\"a\">3</p><div id=\"t\">x1<b>2</b><i>y</i></div>");
}

TEST_F(MarkupMoveTest, PointersInContentThatAnUndoTakesOutOfThePageStayInThePage) {
  // Parsed markup moved in and edited, then an undo sends the content back
  // to its container outside the page: the pointers inside it stay where it
  // was, so a later removal between them and the page cannot walk off the
  // tree (the comments put the page's content after the container's).
  Load(u"<!--1--><!--2--><!--3--><p>ab</p>");
  auto start = Services().CreateMarkupPointer();
  auto finish = Services().CreateMarkupPointer();
  Element& container = Services().ParseString(u"<b>x</b>y", *start, *finish);
  Element& p = *Body().children()[0];
  auto target = PointerAt(*p.Child(0), 1);
  Services().Move(*start, *finish, *target);
  ASSERT_EQ(BodyHtml(), "<p>a<b>x</b>yb</p>");
  // Set inside the moved <b>, whose nodes the undo carries out of the page.
  auto inside = PointerAt(*p.Child(1)->Child(0), 1);
  auto bodyStart = PointerAt(Body(), 0);
  browser_.CommandTarget().Exec(IDM_UNDO);
  EXPECT_EQ(BodyHtml(), "<p>ab</p>");
  EXPECT_EQ(container.ChildCount(), 2u);
  ASSERT_TRUE(inside->IsPositioned());
  EXPECT_EQ(inside->Container(), &p) << "at the place the content left";
  // The pointers come in reverse document order and the range is still found. The paragraph
  // survives because the range ends inside it; only its text goes.
  Services().Remove(*inside, *bodyStart);
  EXPECT_EQ(BodyHtml(), "<p></p>");
  EXPECT_EQ(rtl::StringToUtf8(InnerHTML(container)), "<b>x</b>y");
  // The start pointer is still in the container, apart from the page, so no order between the two
  // places exists.
  EXPECT_THROW(Services().Remove(*start, *bodyStart), EMarkupError) << "places in two trees hold no range";
  EXPECT_EQ(BodyHtml(), "<p></p>");
}

}  // namespace
}  // namespace browser
