/*
 * Edits pages through markup pointers and compares the HTML of the body afterwards. A test loads a
 * page, creates pointers from the markup services, moves them to places between characters or
 * nodes, and passes them to the calls that insert or remove. Pointers keep standing in the
 * document while it changes, so a later step often relies on where an earlier edit left them. The
 * rest covers undo, finding a place fit for insertion, selecting elements as objects, and a
 * browser with no page.
 */
#include "platform/browser/markup.h"

#include <gtest/gtest.h>

#include "platform/browser/elements.h"
#include "platform/browser/serialize.h"
#include "platform/browser/webbrowser.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

class MarkupTest : public ::testing::Test {
 protected:
  void Load(StringView Html) { browser_.LoadFromString(Html); }
  Document& Doc() { return *browser_.GetActiveDocument(); }
  // The index counts text nodes as well. It must name an element, because AsElement gives null for
  // other nodes and the result is dereferenced.
  Element& BodyChild(std::size_t I) { return *Doc().Body()->Child(I)->AsElement(); }
  std::string Body() { return rtl::StringToUtf8(InnerHTML(*Doc().Body())); }
  MarkupServices& Services() { return browser_.GetMarkupServices(); }

  TWebBrowserEx browser_{nullptr};
};

TEST_F(MarkupTest, GravityDecidesWhichSideOfInsertedTextAPointerKeeps) {
  Load(u"<p>ab</p>");
  auto left = Services().CreateMarkupPointer();
  auto right = Services().CreateMarkupPointer();
  auto inText = Services().CreateMarkupPointer();
  left->MoveAdjacentToElement(BodyChild(0), Adjacency::AfterEnd);
  right->MoveToPointer(*left);
  right->SetGravity(Gravity::Right);
  // Both pointers stand after the paragraph. The text goes between them: left stays in front of it
  // and right moves behind it, which the -1 confirms.
  Services().InsertText(u"xy", *left);
  EXPECT_EQ(left->Compare(*right), -1);
  Services().InsertText(u"<1>", *left);
  Services().InsertText(u"[2]", *right);
  // The text at left therefore comes before xy and the text at right after it. Angle brackets in
  // inserted text are written as references and make no tag.
  EXPECT_EQ(Body(), "<p>ab</p>&lt;1&gt;xy[2]");

  // Inside text: a left pointer stays before what is inserted at its place.
  inText->MoveTo(*BodyChild(0).Child(0), 1);
  Services().InsertText(u"-", *inText);
  Services().InsertText(u"+", *inText);
  EXPECT_EQ(Body(), "<p>a+-b</p>&lt;1&gt;xy[2]");
}

TEST_F(MarkupTest, MoveUnitPassesCharactersAcrossTags) {
  Load(u"<p>a<b>bc</b></p><p>d</p>");
  auto p = Services().CreateMarkupPointer();
  auto end = Services().CreateMarkupPointer();
  p->MoveAdjacentToElement(*Doc().Body(), Adjacency::AfterBegin);
  // Tags are not counted as steps: three moves pass a, b and c and stop right after c, still
  // inside the b element.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(p->MoveUnit(MoveUnitAction::NextChar));
  Services().InsertText(u"|", *p);
  EXPECT_EQ(Body(), "<p>a<b>bc|</b></p><p>d</p>");
  EXPECT_TRUE(p->MoveUnit(MoveUnitAction::PrevChar));
  // The pointer stayed in front of the inserted bar, so the step back passes c and remains in the
  // b element.
  EXPECT_EQ(p->CurrentScope()->TagName(), u"b");
  end->MoveAdjacentToElement(*Doc().Body(), Adjacency::BeforeEnd);
  EXPECT_TRUE(end->MoveUnit(MoveUnitAction::PrevChar));
  end->MoveAdjacentToElement(*Doc().Body(), Adjacency::BeforeEnd);
  // At the end of the content a move reports false, whereas a pointer that was never placed
  // throws.
  EXPECT_FALSE(end->MoveUnit(MoveUnitAction::NextChar));
  EXPECT_THROW(Services().CreateMarkupPointer()->MoveUnit(MoveUnitAction::NextChar), EMarkupError);
}

TEST_F(MarkupTest, RemoveTakesOutWhatLiesBetweenAndKeepsPartlyCoveredTags) {
  struct Case {
    int from, to;  // characters from the start of the body
    const char* body;
  };
  // The body has seven characters, a to g. From 2 to 4 the range starts inside the paragraph and
  // ends inside the div, so c and d go and both tags stay. From 0 to 7 the tags lie wholly between
  // and go too. The pair 5 and 2 shows that the pointers may come in either order, and 3 and 3
  // that an empty range removes nothing.
  const Case cases[] = {
      {1, 3, "<p>a</p><div>d<i>ef</i></div>g"},   {0, 7, ""},
      {2, 4, "<p>ab</p><div><i>ef</i></div>g"},   {5, 2, "<p>ab</p><div><i>f</i></div>g"},
      {3, 3, "<p>ab</p><div>cd<i>ef</i></div>g"},
  };
  for (const Case& c : cases) {
    Load(u"<p>ab</p><div>cd<i>ef</i></div>g");
    auto from = Services().CreateMarkupPointer();
    auto to = Services().CreateMarkupPointer();
    from->MoveAdjacentToElement(*Doc().Body(), Adjacency::AfterBegin);
    to->MoveToPointer(*from);
    for (int i = 0; i < c.from; ++i) from->MoveUnit(MoveUnitAction::NextChar);
    for (int i = 0; i < c.to; ++i) to->MoveUnit(MoveUnitAction::NextChar);
    Services().Remove(*from, *to);
    EXPECT_EQ(Body(), c.body) << c.from << ".." << c.to;
  }
}

TEST_F(MarkupTest, ElementsAreInsertedAroundContentAndRemovedKeepingIt) {
  Load(u"<p>abcd</p>");
  auto start = Services().CreateMarkupPointer();
  auto finish = Services().CreateMarkupPointer();
  start->MoveTo(*BodyChild(0).Child(0), 1);
  finish->MoveTo(*BodyChild(0).Child(0), 3);
  Element* b = Services().CreateElement(Services().GetTagIDForName(u"B"), u"class=x title='a b'");
  Services().InsertElement(*b, *start, *finish);
  // A value given without quotes is written with double ones, and one given in single quotes keeps
  // them.
  EXPECT_EQ(Body(), "<p>a<b class=\"x\" title='a b'>bc</b>d</p>");
  Services().RemoveElement(*b);
  EXPECT_EQ(Body(), "<p>abcd</p>");
  // The element has already left the document, so a second removal has nothing to act on.
  EXPECT_THROW(Services().RemoveElement(*b), EMarkupError);
  EXPECT_THROW(Services().GetTagIDForName(u"nosuchtag"), EMarkupError);

  // Across containers there is nothing an element could enclose.
  start->MoveAdjacentToElement(*Doc().Body(), Adjacency::AfterBegin);
  finish->MoveTo(*BodyChild(0).Child(0), 1);
  EXPECT_THROW(
      Services().InsertElement(*Services().CreateElement(Services().GetTagIDForName(u"i"), u""), *start, *finish),
      EMarkupError);
}

TEST_F(MarkupTest, BrowserUndoRevertsTheLastUnit) {
  Load(u"<p>text</p>");
  const std::string before = Body();
  // The element, its attribute and the text are three edits. The unit joins them, so the single
  // Undo below takes them back together.
  Services().BeginUndoUnit(u"Quorvan_Test");
  auto at = Services().CreateMarkupPointer();
  browser_.GetCaret().MoveMarkupPointerToCaret(*at);
  Element* img = Services().CreateElement(Services().GetTagIDForName(u"img"), u"src=a.gif");
  Services().InsertElement(*img, *at, *at);
  img->setAttribute(u"alt", u"A");
  Services().InsertText(u"after", *at);
  Services().EndUndoUnit();
  // The pointer keeps to the left of the element inserted at its place.
  EXPECT_EQ(Body(), "after<img src=\"a.gif\" alt=\"A\"><p>text</p>");
  EXPECT_TRUE(browser_.Undo());
  EXPECT_EQ(Body(), before);
  // Nothing is left to undo: loading the page is not itself an undoable step.
  EXPECT_FALSE(browser_.Undo());
}

TEST_F(MarkupTest, InsertablePositionsLieInTheBodyOutsideRawText) {
  Load(u"<head><title>t</title></head><body><p>x</p><script>s()</script></body>");
  auto p = Services().CreateMarkupPointer();
  // The pointer has not been placed yet. It is put at the end of the body, after the paragraph and
  // the script, which is offset 2.
  ValidateInsertablePosition(browser_, *p);
  EXPECT_EQ(p->Container(), Doc().Body());
  EXPECT_EQ(p->Offset(), 2u);
  p->MoveTo(*Doc().Head()->Child(0), 0);
  ValidateInsertablePosition(browser_, *p);
  EXPECT_EQ(p->Container(), Doc().Body());
  // Text inside a script cannot hold elements, so the pointer is moved out to the body.
  p->MoveTo(*BodyChild(1).Child(0), 1);
  ValidateInsertablePosition(browser_, *p);
  EXPECT_EQ(p->Container(), Doc().Body());
  EXPECT_EQ(p->Offset(), 2u);
  p->MoveTo(*BodyChild(0).Child(0), 1);
  ValidateInsertablePosition(browser_, *p);
  // A place that already allows insertion is kept.
  EXPECT_EQ(p->Container(), BodyChild(0).Child(0));
}

TEST_F(MarkupTest, ControlRangeSelectsElementsAsObjects) {
  Load(u"<img src=a.gif><p>x</p>");
  auto range = HTMLControlRange::Create(*Doc().Body());
  // A plain paragraph has no layout of its own and so cannot be selected as an object, unlike the
  // image.
  EXPECT_THROW(range->add(BodyChild(1)), EMarkupError);
  range->add(BodyChild(0));
  range->select();
  ASSERT_EQ(Doc().SelectedControls().size(), 1u);
  EXPECT_EQ(Doc().SelectedControls()[0], &BodyChild(0));
  // A range can be made on the body but not on a paragraph.
  EXPECT_THROW(HTMLControlRange::Create(BodyChild(1)), EMarkupError);
  // An element taken out of the document leaves the selection.
  Doc().RemoveNode(BodyChild(0));
  EXPECT_TRUE(Doc().SelectedControls().empty());
}

TEST(WebBrowserTest, HasNoDocumentUntilLoaded) {
  TWebBrowserEx browser(nullptr);
  EXPECT_EQ(browser.GetActiveDocument(), nullptr);
  // Without a page the services throw, while the document is null and Undo reports false.
  EXPECT_THROW(browser.GetMarkupServices(), EMarkupError);
  EXPECT_FALSE(browser.Undo());
  browser.LoadFromString(u"<p>x");
  // The parser closes the paragraph and adds the html, head and body the text left out.
  EXPECT_EQ(rtl::StringToUtf8(browser.SaveToString()), "<html><head></head><body><p>x</p></body></html>");
}

}  // namespace
}  // namespace browser
