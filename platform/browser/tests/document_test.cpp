#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/browser/dom.h"
#include "platform/browser/elements.h"
#include "platform/browser/parse_scan.h"
#include "platform/browser/serialize.h"
#include "platform/browser/webbrowser.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/utf8.h"
#include "testing/commands.h"
#include "testing/processortime.h"
#include "testing/tempdir.h"

namespace browser {
namespace {

String BodyOf(StringView Html) {
  Document doc;
  doc.Load(Html);
  return InnerHTML(*doc.Body());
}

TEST(DocumentTest, ParsesAndWritesBackTheBody) {
  struct Case {
    const char16_t* html;
    const char16_t* body;
  };
  const Case cases[] = {
      {u"<p>a<b>b</b></p>", u"<p>a<b>b</b></p>"},
      // Malformed markup is repaired as a browser repairs it.
      {u"<p>one<p>two", u"<p>one</p><p>two</p>"},
      {u"<b><i>x</b>y</i>", u"<b><i>x</i></b><i>y</i>"},
      {u"<table><tr><td>1</table>", u"<table><tbody><tr><td>1</td></tr></tbody></table>"},
      {u"<IMG SRC=a.gif Width=3>", u"<img src=\"a.gif\" width=\"3\">"},
      {u"a &lt; b &amp; c", u"a &lt; b &amp; c"},
      {u"<body><script>if (a < b && c) x();</script>", u"<script>if (a < b && c) x();</script>"},
      // As an HTML5 parser reads them, these hold their text as it stands:
      // read as markup, "</p>" would make an empty paragraph.
      {u"<xmp></p><b>&amp;</xmp><iframe></p></iframe><noembed></p></noembed><noframes></p></noframes>",
       u"<xmp></p><b>&amp;</xmp><iframe></p></iframe><noembed></p></noembed><noframes></p></noframes>"},
      {u"<plaintext></p><b>x</plaintext>", u"<plaintext></p><b>x</plaintext>"},
      {u"<p>x<!-- note -->", u"<p>x<!-- note --></p>"},
      {u"<input type=checkbox checked>", u"<input type=\"checkbox\" checked>"},
      {u"<div <<<>>> \"'=", u"<div <<<>&gt;&gt; \"'=</div>"},
      {u"", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rtl::StringToUtf8(BodyOf(c.html)), rtl::StringToUtf8(c.body)) << rtl::StringToUtf8(c.html);
}

TEST(DocumentTest, KeepsDoctypeHeadAndUnknownElements) {
  Document doc;
  doc.Load(u"<!DOCTYPE html><title>T</title><quor_mark a=1>x</quor_mark>");
  EXPECT_EQ(rtl::StringToUtf8(DocumentHTML(doc)),
            "<!DOCTYPE html><html><head><title>T</title></head><body><quor_mark a=\"1\">x</quor_mark></body></html>");
}

// Attribute values are written quoted with "&", "\"" and "<" escaped, so that
// values with blanks, quotes and markup characters read back unchanged.
TEST(DocumentTest, AttributeValuesAreQuotedAndEscaped) {
  EXPECT_EQ(rtl::StringToUtf8(QuoteAttributeValue(u"a \"b\" & <c>")), "\"a &quot;b&quot; &amp; &lt;c>\"");
  Document doc;
  doc.Load(u"<p>");
  Element& p = *doc.Body()->Child(0)->AsElement();
  const String tricky = u"two words \"quoted\" & <b>bold</b> 'single'";
  p.setAttribute(u"title", tricky);
  const String written = OuterHTML(p);
  EXPECT_EQ(rtl::StringToUtf8(written),
            "<p title=\"two words &quot;quoted&quot; &amp; &lt;b>bold&lt;/b> 'single'\"></p>");
  Document again;
  again.Load(written);
  EXPECT_EQ(again.Body()->Child(0)->AsElement()->RawAttribute(u"title"), tricky);
  // An HTML reader of its own reads the same value.
  if (testing::ToolInstalled("xmllint")) {
    const testing::ScopedTempDir dir;
    const String file = dir.File(u"page.html");
    rtl::WriteFileAtomically(
        file, rtl::StringToUtf8(u"<html><head><meta charset=\"utf-8\"></head><body>" + written + u"</body></html>"));
    const testing::TCommandResult read =
        testing::RunTool("xmllint --nonet --html", "--xpath 'string(//p/@title)'", rtl::StringToUtf8(file));
    EXPECT_EQ(read.Output, rtl::StringToUtf8(tricky) + "\n");
  }
}

TEST(DocumentTest, HugeValuesAndDeepNestingParseWriteAndFree) {
  const String huge(1 << 20, u'x');
  Document doc;
  doc.Load(u"<img alt=\"" + huge + u"\">");
  EXPECT_EQ(doc.Body()->Child(0)->AsElement()->RawAttribute(u"alt"), huge);
  // A text too long for the document's arena, cut to one that fits and back.
  doc.Load(u"<p>" + huge);
  auto& text = static_cast<CharacterNode&>(*doc.Body()->Child(0)->Child(0));
  doc.SpliceText(text, 10, huge.size() - 20, u"y");
  EXPECT_EQ(text.Data(), String(10, u'x') + u"y" + String(10, u'x'));
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(text.Data(), huge);

  // Nesting deeper than any recursion could take; each kind of element takes
  // the parser another way (scope checks, formatting elements, tables). How
  // the time grows with the depth is measured by bench/htmldocument_bench.
  for (const char16_t* tag : {u"div", u"b", u"span", u"table"}) {
    String html;
    for (int i = 0; i < 10000; ++i) html += u"<" + String(tag) + u">";
    html += u"deep";
    Document nested;
    nested.Load(html);
    EXPECT_NE(DocumentHTML(nested).find(u"deep"), String::npos) << rtl::StringToUtf8(tag);
  }
}

// How deep the quick reading takes a page to nest: never deeper than the
// parser makes it, whatever it closes implicitly.
TEST(DocumentTest, NestingDepthIsReadFromTheTags) {
  const struct {
    const char* html;
    std::size_t depth;
  } cases[] = {
      {"", 0},
      {"<div><div>x</div></div><div>", 2},
      {"<p>a<p>b<P>c", 1},
      {"<p>a<div>b</div><p>c<hr>d<h1>e<h2>f", 1},
      {"<ul><li>a<li>b</ul><ol><li><li>", 2},
      {"<table><tr><td>a<td>b<tr><td>c</table>", 3},
      {"<b><i>x</b>y<i>", 2},
      {"<script><div><div></script><style><b></style><title><b></title>", 0},
      {"<!--<div><div>--><!doctype html><?x <div>?>", 0},
      {"<br><img src=a><x/><svg><path/></svg>", 1},
      {"<div title='<div>'><div a=\"<div>\">", 2},
      {"<x><x><x></x></x>", 3},
      {"<DIV><div></Div><Div><H1>a<h2>b</H2><P>c<div>", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadPageTags(c.html, false).depth, c.depth) << c.html;
  // More names than the reading keeps at hand, each closed by its end tag
  // in another case.
  std::string many;
  for (int i = 0; i < 100; ++i) many += "<x" + std::to_string(i) + ">";
  many += "</X60>";
  for (int i = 0; i < 50; ++i) many += "<y" + std::to_string(i) + "></Y" + std::to_string(i) + "><z" + std::to_string(i) + ">";
  EXPECT_EQ(ReadPageTags(many, false).depth, 110u);
}

// The end tags the quick reading puts behind unknown elements written "/>":
// none inside <svg> or <math>, where raw text is none either, while the
// depth is read with the raw text skipped.
TEST(DocumentTest, EndTagsGoBehindUnknownElementsWrittenEmpty) {
  const struct {
    const char* html;
    bool foreign;
    std::vector<std::string> endTags;  // each with the text in front of it
    std::size_t depth;
  } cases[] = {
      {"<x/>a<Y-z a='/>'/>", false, {"<x/>", "<Y-z a='/>'/>"}, 0},
      {"<script><x/></script><br/><y/>", false, {"<y/>"}, 0},
      {"<svg><x/><style><y/></style></svg><z/>", false, {"<z/>"}, 1},
      {"<math><title></math><z/><title><z/></title>", false, {"<z/>"}, 1},
      {"<x/><svg></svg>", true, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    const PageTags tags = ReadPageTags(c.html, c.foreign);
    EXPECT_EQ(tags.depth, c.depth);
    std::vector<std::string> endTags;
    std::size_t from = 0;
    for (const ParseSource::Edit& e : tags.endTags) {
      EXPECT_EQ(e.Removed, 0u);
      const std::string_view before = std::string_view(c.html).substr(from, e.Offset - from);
      endTags.emplace_back(before.substr(before.rfind('<')));
      from = e.Offset;
    }
    EXPECT_EQ(endTags, c.endTags);
  }
}

// A page nested deeper than the document reads is refused before the parser
// spends time growing faster than the square of its depth on it; the page
// shown stays.
TEST(DocumentTest, APageNestedTooDeepIsRefusedAndThePageShownStays) {
  TWebBrowserEx browser(nullptr);
  browser.LoadFromString(u"<p>kept</p>");
  for (const char16_t* tag : {u"div", u"b", u"x"}) {
    String html;
    for (std::size_t i = 0; i < Document::kMaxNestingDepth + 1; ++i) html += u"<" + String(tag) + u">";
    try {
      browser.LoadFromString(html);
      ADD_FAILURE() << "no refusal for " << rtl::StringToUtf8(tag);
    } catch (const EMarkupError& e) {
      EXPECT_EQ(e.Message,
                u"The page nests elements 20001 levels deep; the browser reads pages nested at most 20000 "
                u"levels deep");
    }
    EXPECT_EQ(InnerHTML(*browser.GetActiveDocument()->Body()), u"<p>kept</p>");
    EXPECT_EQ(browser.ReadyState(), 4);
    // Closed as it goes, the same number of elements is no depth at all.
    html.clear();
    for (std::size_t i = 0; i < Document::kMaxNestingDepth + 1; ++i)
      html += u"<" + String(tag) + u"></" + String(tag) + u">";
    browser.LoadFromString(html);
    EXPECT_EQ(browser.GetActiveDocument()->Body()->ChildCount(), Document::kMaxNestingDepth + 1);
    browser.LoadFromString(u"<p>kept</p>");
  }
  Element& p = *browser.GetActiveDocument()->Body()->children()[0];
  String deep;
  for (std::size_t i = 0; i < Document::kMaxNestingDepth + 1; ++i) deep += u"<span>";
  EXPECT_THROW(p.setInnerHTML(deep), EMarkupError);
  EXPECT_EQ(InnerHTML(*browser.GetActiveDocument()->Body()), u"<p>kept</p>");
}

// Deep unknown elements closed by end tags the parser applies to the wrong
// element. Each mend must cost in proportion to itself: found from the
// elements open around it, not by walking up the tree; an end tag that closes
// nothing must not make the parser walk the open elements either; and end
// tags put in front of one that closes many elements are put in once, not
// again for each end tag that follows (about N*N/2 end tags). Ten times the
// depth costs well under the hundred times of quadratic work.
TEST(DocumentTest, DeepUnknownElementsWithStrayEndTagsLoadInTimeLinearInTheDepth) {
  auto repeat = [](const char16_t* Text, int Times) {
    String out;
    for (int i = 0; i < Times; ++i) out += Text;
    return out;
  };
  const auto cases = [&](int Depth) {
    return std::vector<std::pair<String, String>>{
        {repeat(u"<x>", Depth) + repeat(u"</y>", Depth), repeat(u"<x>", Depth) + repeat(u"</x>", Depth)},
        {u"<y>" + repeat(u"<x>", Depth) + repeat(u"</y>", Depth) + u"t",
         u"<y>" + repeat(u"<x>", Depth) + repeat(u"</x>", Depth) + u"</y>t"},
    };
  };
  for (std::size_t c = 0; c < 2; ++c) {
    std::int64_t cost[2] = {};
    for (int round = 0; round < 2; ++round) {
      const auto [html, expected] = cases(round == 0 ? 1000 : 10000)[c];
      cost[round] = testing::ThreadProcessorTime(
          [&] {
            Document doc;
            doc.Load(html);
            EXPECT_TRUE(InnerHTML(*doc.Body()) == expected) << c;
          },
          round == 0 ? 3 : 2);
    }
    EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]) << c;
  }
}

TEST(DocumentTest, ElementViewsReadAndChangeTables) {
  Document doc;
  doc.Load(u"<table border=2 width=50%><tr><td>a<td>b</tr><tr><td>c</tr></table>");
  Element* e = doc.Body()->Child(0)->AsElement();
  auto table = HTMLTable::From(e);
  ASSERT_TRUE(table);
  EXPECT_FALSE(HTMLImgElement::From(e));
  EXPECT_EQ(table->border(), u"2");
  EXPECT_EQ(table->width(), u"50%");
  ASSERT_EQ(table->rows().size(), 2u);
  EXPECT_EQ(HTMLTableRow::From(table->rows()[0])->cells().size(), 2u);
  EXPECT_EQ(HTMLTableRow::From(table->rows()[1])->cells().size(), 1u);

  HTMLTableRow row = *HTMLTableRow::From(table->insertRow(-1));
  row.insertCell(-1);
  auto cell = HTMLTableCell::From(row.insertCell(0));
  cell->setNoWrap(true);
  table->deleteRow(0);
  EXPECT_THROW(table->deleteRow(5), EMarkupError);
  EXPECT_EQ(rtl::StringToUtf8(InnerHTML(*doc.Body())),
            "<table border=\"2\" width=\"50%\"><tbody><tr><td>c</td></tr><tr><td nowrap=\"\"></td><td></td></tr>"
            "</tbody></table>");

  // A table without sections gets a body section for its first row.
  Element* bare = doc.CreateElement(u"table");
  doc.InsertNode(*doc.Body(), 0, *bare);
  HTMLTable(*bare).insertRow(-1);
  EXPECT_EQ(rtl::StringToUtf8(OuterHTML(*bare)), "<table><tbody><tr></tr></tbody></table>");
}

TEST(DocumentTest, AttributesAsTheBrowserReportsThem) {
  Document doc;
  doc.Load(u"<input type=CheckBox checked class=c style=\"color: red\"><input>");
  Element* box = doc.Body()->Child(0)->AsElement();
  Element* plain = doc.Body()->Child(1)->AsElement();
  EXPECT_EQ(box->getAttribute(u"checked"), u"true");
  EXPECT_EQ(plain->getAttribute(u"checked"), std::nullopt);
  EXPECT_EQ(plain->getAttribute(u"maxlength"), u"2147483647");
  EXPECT_EQ(plain->getAttribute(u"tabindex"), u"0");
  EXPECT_EQ(box->className(), u"c");
  EXPECT_EQ(HTMLStyle(*box).cssText(), u"color: red");
  EXPECT_EQ(HTMLInputElement::From(box)->type(), u"checkbox");
  EXPECT_EQ(HTMLInputElement::From(plain)->type(), u"text");
  EXPECT_TRUE(box->removeAttribute(u"CLASS"));
  EXPECT_FALSE(box->removeAttribute(u"class"));
}

// Short values are held in the attribute itself, longer ones apart: each
// length about that border is set, written, taken back and made again.
TEST(DocumentTest, AttributeValuesOfEveryLengthSurviveSetUndoAndRedo) {
  // Values are held as UTF-8, seven bytes in place: characters of one to
  // four bytes on either side of that, surrogates without their pair, and a
  // value longer than the document's arena holds.
  for (const String& value : {String(u""), String(u"a"), String(u"abcd"), String(u"abcdefg"), String(u"abcdefgh"),
                              String(u"a value far longer than the attribute itself"), String(u"\u00e9\u00e9\u00e9"),
                              String(u"\u00e9\u00e9\u00e9\u00e9"), String(u"\u4e2d\u6587"), String(u"a\U0001F600b"),
                              String(1, u'\xD800') + u"x" + String(1, u'\xDC00'), String(1, u'\xDBFF'),
                              String(20000, u'v')}) {
    SCOPED_TRACE(rtl::StringToUtf8(value));
    Document doc;
    doc.Load(u"<p title='\u00e9t\u00e9 \U0001F600' data-designer-marker=m>");
    Element& p = *doc.Body()->Child(0)->AsElement();
    for (int round = 0; round < 2; ++round) {
      p.setAttribute(u"title", value);
      EXPECT_EQ(p.RawAttribute(u"title"), value);
      EXPECT_EQ(OuterHTML(p), u"<p title=\"" + value + u"\" data-designer-marker=\"m\"></p>");
      ASSERT_TRUE(doc.Undo());
      EXPECT_EQ(OuterHTML(p), u"<p title='\u00e9t\u00e9 \U0001F600' data-designer-marker=\"m\"></p>");
      ASSERT_TRUE(doc.Redo());
      EXPECT_EQ(p.RawAttribute(u"title"), value);
      EXPECT_TRUE(p.removeAttribute(u"title"));
      ASSERT_TRUE(doc.Undo());
      EXPECT_EQ(p.RawAttribute(u"title"), value);
      ASSERT_TRUE(doc.Undo());
    }
  }
}

// An element's attributes are one block that grows and closes up: their
// order is the page's through every insertion and removal, and undo puts each
// back at its place.
TEST(DocumentTest, AttributesKeepTheirOrderAsTheListGrowsAndShrinks) {
  Document doc;
  doc.Load(u"<p a=1 b=b>");
  Element& p = *doc.Body()->Child(0)->AsElement();
  const String written = OuterHTML(p);
  {
    UndoUnitScope unit(doc, u"many");
    for (char16_t c = u'c'; c <= u'z'; ++c) p.setAttribute(String(1, c), String(std::size_t(c - u'a'), c));
    EXPECT_TRUE(p.removeAttribute(u"a"));
    EXPECT_TRUE(p.removeAttribute(u"m"));
    EXPECT_TRUE(p.removeAttribute(u"z"));
  }
  String names;
  for (const Attribute& a : p.Attributes()) {
    names += a.Name();
    EXPECT_EQ(a.Value(), String(std::size_t(a.Name()[0] - u'a'), a.Name()[0]));
  }
  EXPECT_EQ(names, u"bcdefghijklnopqrstuvwxy");
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(OuterHTML(p), written);
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(p.Attributes().size(), names.size());
}

// Attributes given as text are read in a document of their own, which is
// gone when the element is written.
TEST(DocumentTest, AttributesGivenAsTextOutliveTheirReading) {
  Document doc;
  doc.Load(u"<p>");
  Element* e = doc.CreateElement(u"span");
  doc.SetAttributesFromText(*e, u"data-designer-marker-name='a long marker value' b");
  doc.SetAttributesFromText(*e, u"b=2 c=3");
  EXPECT_EQ(OuterHTML(*e), u"<span data-designer-marker-name='a long marker value' b c=\"3\"></span>");
}

TEST(DocumentTest, UndoRevertsAWholeUnitAndKeepsElements) {
  Document doc;
  doc.Load(u"<p id=a>x</p><p id=b>y</p>");
  const String before = DocumentHTML(doc);
  Element* a = doc.Body()->Child(0)->AsElement();
  Element* b = doc.Body()->Child(1)->AsElement();
  doc.BeginUndoUnit(u"edit");
  a->setAttribute(u"title", u"t");
  a->removeAttribute(u"id");
  doc.RemoveNode(*b);
  Element* img = doc.CreateElement(u"img");
  doc.InsertNode(*doc.Body(), 0, *img);
  doc.EndUndoUnit();
  ASSERT_EQ(doc.UndoCount(), 1u);
  EXPECT_EQ(doc.UndoTitle(0), u"edit");
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(rtl::StringToUtf8(DocumentHTML(doc)), rtl::StringToUtf8(before));
  EXPECT_EQ(doc.Body()->Child(1), b);
  EXPECT_FALSE(doc.Undo());

  // Outside a unit each change is a step of its own.
  a->setAttribute(u"x", u"1");
  a->setAttribute(u"y", u"2");
  doc.Undo();
  EXPECT_EQ(rtl::StringToUtf8(OuterHTML(*a)), "<p id=\"a\" x=\"1\">x</p>");

  // A unit without a title takes that of the first unit inside it.
  doc.BeginUndoUnit(u"");
  doc.BeginUndoUnit(u"");
  doc.BeginUndoUnit(u"inner");
  a->setAttribute(u"z", u"3");
  doc.EndUndoUnit();
  doc.BeginUndoUnit(u"later");
  doc.EndUndoUnit();
  doc.EndUndoUnit();
  doc.EndUndoUnit();
  EXPECT_EQ(doc.UndoTitle(doc.UndoCount() - 1), u"inner");
}

TEST(DocumentTest, RejectsNodesInTheWrongPlace) {
  Document doc;
  doc.Load(u"<div><p>x</p></div>");
  Element* div = doc.Body()->Child(0)->AsElement();
  EXPECT_THROW(doc.InsertNode(*doc.Body(), 0, *div), EMarkupError);   // not detached
  EXPECT_THROW(doc.MoveNode(*div, *div->Child(0), 0), EMarkupError);  // into itself
  Element* img = doc.CreateElement(u"img");
  EXPECT_THROW(doc.InsertNode(*doc.Body(), 9, *img), EMarkupError);
  EXPECT_THROW(doc.RemoveNode(*img), EMarkupError);
}

}  // namespace
}  // namespace browser
