// The element calls the designer makes on the page beyond the markup
// services: content as text and markup, collections, style objects, the
// table's parts, comments, and where nodes stood in the text read.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/browser/elements.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

std::string Utf8Of(StringView S) {
  return rtl::StringToUtf8(S);
}

Element& FirstInBody(Document& Doc) {
  return *Doc.Body()->Child(0)->AsElement();
}

TEST(ContentTest, MarkupSettersParseInTheElementsPlaceAndUndoAsOneStep) {
  Document doc;
  doc.Load(u"<div id=d>old</div><p>p</p>");
  Element& div = FirstInBody(doc);
  div.setInnerHTML(u"<b>new</b><asp:Label runat=server /><% x %>");
  EXPECT_EQ(Utf8Of(div.outerHTML()), "<div id=\"d\"><b>new</b><asp:Label runat=\"server\"/><% x %></div>");
  // Table content needs the table as context to parse at all.
  Element& p = *doc.Body()->Child(1)->AsElement();
  p.setOuterHTML(u"<table><tr><td>1</td></tr></table>tail");
  EXPECT_EQ(Utf8Of(InnerHTML(*doc.Body())),
            "<div id=\"d\"><b>new</b><asp:Label runat=\"server\"/><% x %></div>"
            "<table><tbody><tr><td>1</td></tr></tbody></table>tail");
  EXPECT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(Utf8Of(InnerHTML(*doc.Body())), "<div id=\"d\">old</div><p>p</p>");

  // Parts of tables and the page's frame do not take markup.
  doc.Load(u"<table><tr><td>1</td></tr></table>");
  Element& cell = *doc.getElementsByTagName(u"td")[0];
  EXPECT_THROW(cell.setInnerHTML(u"x"), EMarkupError);
  EXPECT_THROW(doc.getElementsByTagName(u"tr")[0]->setOuterHTML(u"<tr></tr>"), EMarkupError);
  EXPECT_THROW(doc.Body()->setOuterHTML(u"<body>"), EMarkupError);
  EXPECT_EQ(doc.UndoCount(), 0u);
}

TEST(ContentTest, TextAndCollections) {
  Document doc;
  doc.Load(u"<div>a<b>b</b><br>c<script>s</script><!--n--><span>d<i>e</i></span></div><textarea>\nt</textarea>");
  Element& div = FirstInBody(doc);
  EXPECT_EQ(Utf8Of(div.innerText()), "ab\r\ncde");
  EXPECT_EQ(div.children().size(), 4u);
  std::string tags;
  for (Element* e : div.all()) tags += Utf8Of(e->TagName()) + " ";
  EXPECT_EQ(tags, "b br script span i ");
  EXPECT_EQ(doc.getElementsByTagName(u"I").size(), 1u);
  EXPECT_EQ(doc.all().size(), 10u);
  EXPECT_EQ(Utf8Of(doc.getElementsByTagName(u"textarea")[0]->innerText()), "t");

  div.setInnerText(u"one\r\ntwo <b>");
  EXPECT_EQ(Utf8Of(div.innerHTML()), "one<br>two &lt;b&gt;");
}

// Indexes follow every change without a search, and siblings are found by them.
TEST(ContentTest, SiblingsAndIndexesFollowChanges) {
  Document doc;
  doc.Load(u"<p>0</p><p>1</p><p>2</p>");
  Element& body = *doc.Body();
  Node* middle = body.Child(1);
  EXPECT_EQ(middle->IndexInParent(), 1u);
  EXPECT_EQ(middle->PreviousSibling(), body.Child(0));
  EXPECT_EQ(middle->NextSibling(), body.Child(2));
  doc.RemoveNode(*body.Child(0));
  EXPECT_EQ(middle->IndexInParent(), 0u);
  EXPECT_EQ(middle->PreviousSibling(), nullptr);
  doc.InsertNode(body, 0, *doc.CreateElement(u"hr"));
  doc.InsertNode(body, 0, *doc.CreateElement(u"hr"));
  EXPECT_EQ(middle->IndexInParent(), 2u);
  EXPECT_EQ(body.Child(3)->IndexInParent(), 3u);
  doc.Undo();
  EXPECT_EQ(middle->IndexInParent(), 1u);
}

// An only child is held without a block: every edit that takes a list of one
// to two children or none, and back by undo, keeps the order and the indexes.
TEST(ContentTest, AnOnlyChildFollowsEveryEditOfItsList) {
  struct Case {
    const char* name;
    std::function<void(Document&, Element&)> edit;
    const char16_t* after;
  };
  const std::vector<Case> cases = {
      {"insert before", [](Document& d, Element& b) { d.InsertNode(b, 0, *d.CreateElement(u"hr")); }, u"<hr>x"},
      {"insert after", [](Document& d, Element& b) { d.InsertNode(b, 1, *d.CreateElement(u"hr")); }, u"x<hr>"},
      {"remove", [](Document& d, Element& b) { d.RemoveNode(*b.Child(0)); }, u""},
      {"move out", [](Document& d, Element& b) { d.MoveNode(*b.Child(0), *d.Body(), 0); }, u""},
      {"move into", [](Document& d, Element& b) { d.MoveNode(*d.Body()->Child(1), b, 1); }, u"x<i>y</i>"},
      {"move several into", [](Document& d, Element& b) { d.MoveNodes(*d.Body(), 1, 2, b, 0); }, u"<i>y</i>zx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    doc.Load(u"<b>x</b><i>y</i>z");
    Element& b = *doc.Body()->Child(0)->AsElement();
    for (int round = 0; round < 2; ++round) {
      c.edit(doc, b);
      EXPECT_EQ(InnerHTML(b), c.after);
      for (std::size_t i = 0; i < b.ChildCount(); ++i) EXPECT_EQ(b.Child(i)->IndexInParent(), i);
      ASSERT_TRUE(doc.Undo());
      EXPECT_EQ(InnerHTML(*doc.Body()), u"<b>x</b><i>y</i>z");
      ASSERT_EQ(b.ChildCount(), 1u);
      EXPECT_EQ(b.Child(0)->IndexInParent(), 0u);
    }
  }
}

TEST(ContentTest, StyleObjectsReadAndWritePositionsInPixels) {
  Document doc;
  doc.Load(u"<div style=\"POSITION: absolute; left: 12px; top: 3.5em; z-index: 4; width: 50%\">x</div>");
  Element& div = FirstInBody(doc);
  HTMLStyle style(div);
  EXPECT_EQ(Utf8Of(style.position()), "absolute");
  EXPECT_EQ(style.pixelLeft(), 12);
  EXPECT_EQ(style.pixelTop(), 3);
  EXPECT_DOUBLE_EQ(style.posTop(), 3.5);
  EXPECT_EQ(style.pixelWidth(), 0);
  EXPECT_EQ(style.zIndex(), 4);
  style.setPixelLeft(20);
  style.setPosTop(7);
  style.setZIndex(-1);
  style.setProperty(u"width", u"");
  EXPECT_EQ(Utf8Of(style.cssText()), "position: absolute; left: 20px; top: 7em; z-index: -1");

  // The runtime style is never written and takes any value by name.
  HTMLRuntimeStyle runtime(div);
  runtime.setBackgroundColor(u"highlight");
  runtime.setAttribute(u"DropContainerOwner", u"1");
  EXPECT_EQ(runtime.getAttribute(u"dropcontainerowner"), u"1");
  EXPECT_TRUE(runtime.removeAttribute(u"DropContainerOwner"));
  EXPECT_FALSE(runtime.getAttribute(u"DropContainerOwner"));
  HTMLCurrentStyle current(div);
  EXPECT_EQ(Utf8Of(current.backgroundColor()), "highlight");
  EXPECT_EQ(current.pixelLeft(), 20);
  EXPECT_THROW(current.setZIndex(1), EMarkupError);
  EXPECT_EQ(OuterHTML(div).find(u"highlight"), String::npos);
}

// A runtime style belongs to its element: the elements of a page loaded
// again start without one, whichever memory they take.
TEST(ContentTest, RuntimeStylesGoWithThePageTheyWereSetOn) {
  Document doc;
  for (int round = 0; round < 3; ++round) {
    doc.Load(u"<div>a</div><div>b</div><div>c</div>");
    for (Element* e : doc.Body()->children()) {
      HTMLRuntimeStyle runtime(*e);
      EXPECT_FALSE(runtime.getAttribute(u"seen"));
      runtime.setAttribute(u"seen", u"1");
      EXPECT_EQ(runtime.getPropertyValue(u"color"), u"");
      runtime.setProperty(u"color", u"red");
    }
  }
}

TEST(ContentTest, TableObjectModelMakesItsPartsInPlace) {
  Document doc;
  doc.Load(u"<table><colgroup></colgroup><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>");
  HTMLTable table(FirstInBody(doc));
  EXPECT_EQ(table.caption(), nullptr);
  table.createTFoot();
  table.createTHead();
  table.createCaption();
  EXPECT_EQ(table.createCaption(), table.caption());
  ASSERT_EQ(table.tBodies().size(), 1u);
  HTMLTableSection head = *HTMLTableSection::From(table.tHead());
  head.insertRow(0);
  HTMLTableSection body = *HTMLTableSection::From(table.tBodies()[0]);
  Element* inserted = body.insertRow(1);
  EXPECT_EQ(HTMLTableRow(*inserted).sectionRowIndex(), 1);
  EXPECT_EQ(HTMLTableRow(*inserted).rowIndex(), 2);
  Element* cell = HTMLTableRow(*body.rows()[0]).insertCell(1);
  EXPECT_EQ(HTMLTableCell(*cell).cellIndex(), 1);
  EXPECT_THROW(body.insertRow(9), EMarkupError);
  EXPECT_EQ(Utf8Of(OuterHTML(table.Elem())),
            "<table><caption></caption><colgroup></colgroup><thead><tr></tr></thead><tbody><tr><td>a</td><td></td>"
            "<td>b</td></tr><tr></tr><tr><td>c</td></tr></tbody><tfoot></tfoot></table>");
  table.deleteCaption();
  table.deleteTHead();
  table.deleteTFoot();
  EXPECT_EQ(table.tFoot(), nullptr);
  EXPECT_EQ(table.rows().size(), 3u);
}

TEST(ContentTest, CommentsAsElementsAndNodesByTextPosition) {
  const String page = u"<p>one</p><!-- note --><div id=d>two<b>three</b></div>";
  Document doc;
  doc.Load(page);
  auto comment = HTMLCommentElement::From(doc.Body()->Child(1));
  ASSERT_TRUE(comment);
  EXPECT_EQ(Utf8Of(comment->text()), "<!-- note -->");
  comment->setText(u"<!--changed-->");
  EXPECT_EQ(Utf8Of(InnerHTML(*doc.Body())).find("<!--changed-->"), 10u);
  EXPECT_FALSE(HTMLCommentElement::From(doc.Body()->Child(0)));

  Element& div = *doc.Body()->Child(2)->AsElement();
  EXPECT_EQ(doc.NodeAtSourceOffset(page.find(u"<div")), &div);
  EXPECT_EQ(doc.NodeAtSourceOffset(page.find(u"three") + 2), div.Child(1)->Child(0));
  EXPECT_EQ(doc.NodeAtSourceOffset(page.find(u"two")), div.Child(0));
  EXPECT_EQ(div.SourceOffset(), static_cast<std::ptrdiff_t>(page.find(u"<div")));
  // Offsets count UTF-16 units of the page, whatever the parser reads.
  const String wide = u"<p>\u4e2d\u6587<% x %>\x01</p><b>b</b>";
  doc.Load(wide);
  EXPECT_EQ(doc.NodeAtSourceOffset(wide.find(u"<b>")), doc.Body()->Child(1));
  // A node taken out is no longer found.
  doc.RemoveNode(*doc.Body()->Child(1));
  EXPECT_EQ(doc.NodeAtSourceOffset(wide.find(u"<b>") + 3), doc.Body()->Child(0)->Child(0));
  // Characters of every width in UTF-8, and end tags the document puts into
  // the page it hands the parser ("<x/>", a stray end tag), leave the offsets
  // of the page as they were.
  const String mixed = u"<p>\u00e9\u00e9<x/>\U0001F600a<y><z>\u4e2d</y><i>i</i>\u00e9<b>b</b></p>";
  doc.Load(mixed);
  for (const char16_t* tag : {u"<x/>", u"<y>", u"<z>", u"<i>", u"<b>"}) {
    const std::size_t at = mixed.find(tag);
    const Node* found = doc.NodeAtSourceOffset(at);
    ASSERT_NE(found, nullptr) << Utf8Of(tag);
    EXPECT_EQ(found->SourceOffset(), static_cast<std::ptrdiff_t>(at)) << Utf8Of(tag);
    EXPECT_EQ(Utf8Of(found->AsElement()->TagName()), Utf8Of(String(tag).substr(1, 1)));
  }
  EXPECT_EQ(doc.NodeAtSourceOffset(mixed.find(u"a<y>"))->SourceOffset(),
            static_cast<std::ptrdiff_t>(mixed.find(u"\U0001F600")));
  // Text the parser moves in front of a table is found at its place in the
  // page, and the table's rows behind it.
  const String moved = u"<table>x<tr><td>c</td></tr></table>";
  doc.Load(moved);
  ASSERT_EQ(doc.Body()->Child(0)->Kind(), NodeKind::Text);
  EXPECT_EQ(doc.NodeAtSourceOffset(moved.find(u"x")), doc.Body()->Child(0));
  const Node* row = doc.NodeAtSourceOffset(moved.find(u"<tr>"));
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->AsElement() != nullptr && row->AsElement()->IsTag(u"tr"));
}

}  // namespace
}  // namespace browser
