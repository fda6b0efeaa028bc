// A page opened in the Design view, edited by one character and saved comes
// back as its author wrote it apart from the edit, and so does the saved page
// opened and edited once more: the head keeps its content and layout, and no
// head is added to a page that wrote none.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmlutil.h"
#include "html/designer/markup/tests/markerprefixes.h"
#include "html/designer/tests/designerroads.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

// Opens Page, types Letter before the text of the element with id "e" in the
// Design tab and saves: the saved file.
std::string DesignEditAndSave(const std::string& Page, const String& Letter) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", Page);
  editor.ShowTab(sDesignViewCaption);
  designertest::ClickInDesign(editor, u"e", 0);
  editor.Type(Letter);
  EXPECT_TRUE(editor.Save());
  return driver.FileBytes(u"page.html");
}

// What the Design view shows of Page's body, without the designer's
// markers and what it keeps as written (comments to the browser).
std::string ShownBody(const std::string& Page) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", Page);
  editor.ShowTab(sDesignViewCaption);
  const browser::Document* shown = designertest::ShownBrowser(editor).GetActiveDocument();
  if (!shown || !shown->Body()) return {};
  browser::Document copy;
  copy.Load(shown->DocumentElement()->outerHTML());
  RemoveLayoutMarkers(copy, *copy.Body());
  std::vector<browser::Node*> pending{copy.Body()}, comments;
  while (!pending.empty()) {
    browser::Node* node = pending.back();
    pending.pop_back();
    if (node->Kind() == browser::NodeKind::Comment) comments.push_back(node);
    for (std::size_t i = 0; i < node->ChildCount(); ++i) pending.push_back(node->Child(i));
  }
  for (browser::Node* comment : comments) copy.RemoveNode(*comment);
  return rtl::StringToUtf8(copy.Body()->innerHTML());
}

void ExpectKeptAsWrittenThroughTheDesignView(const char* Name, const std::string& Page) {
  SCOPED_TRACE(Name);
  const std::string first = DesignEditAndSave(Page, u"X");
  std::string expected = Page;
  expected.insert(expected.find(">edit<") + 1, "X");
  EXPECT_EQ(first, expected);
  const std::string second = DesignEditAndSave(first, u"Y");
  expected.insert(expected.find(">Xedit<") + 1, "Y");
  EXPECT_EQ(second, expected);
  // No marker: the prefix only where the page writes it.
  EXPECT_EQ(roadtest::MarkerPrefixes(second), roadtest::MarkerPrefixes(Page));
}

TEST(DesignerKeepsThePageAsWritten, HeadKeepsItsContentAndLayout) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "comment after white space in the head",
      "<html>\n<head>\n  <title>t</title>\n  <!-- c -->\n  <meta name=\"a\" content=\"b\">\n"
      "  <link rel=\"stylesheet\" href=\"s.css\">\n</head>\n<body>\n<p id=\"e\">edit</p>\n</body>\n</html>\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "comment between html and head",
      "<html>\n  <!-- c -->\n<head><title>t</title></head>\n<body><p id=\"e\">edit</p></body>\n</html>");
  ExpectKeptAsWrittenThroughTheDesignView("page without a head",
                                          "<html>\n<body>\n<p id=\"e\">edit</p>\n</body>\n</html>\n");
}

// The page's own names that begin as the designer's markers do, or as such
// a name carried through the browser, are the page's: none is dropped or
// renamed, and no marker is read as one of them.
TEST(DesignerKeepsThePageAsWritten, NamesBeginningAsMarkersDoStayThePages) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "names beginning with the markers' prefix",
      "<p id=\"e\" quor_x=\"1\" QUOR_Attrinfo=\"a\">edit</p>\n<p qquor_y=\"2\" Quor_TagCase=\"b\" quor_Y>x</p>\n"
      "<quor_x>y<QUOR_Wsp>z</QUOR_Wsp></quor_x>\n");
}

// A browser writes an empty value for a name written alone where the next
// name begins with "=": the saved tag is the page's.
TEST(DesignerKeepsThePageAsWritten, NameWrittenWithoutAValueStaysSo) {
  ExpectKeptAsWrittenThroughTheDesignView("before a name beginning with =",
                                          "<p id=\"e\" s/=>edit</p>\n<p t=\"\"/=>x</p>\n");
}

// A name written with "=" and no value, blanks around an "=", and a "/"
// before a tag's end with the blanks around it, on a void element, on one
// that is not void (which a browser opens), or where it makes no tag
// self-contained, stay as the page has them.
TEST(DesignerKeepsThePageAsWritten, TagsKeepTheirSpelling) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "names and slashes",
      "<p id=\"e\">edit</p>\n<p><a n=>x</a> <a n= >y</a><img n=><span title = \"t\" lang=\n'en'>q</span></p>\n"
      "<x/ >y</x>\n<div />z</div>\n<p a=\"1\" / >a<br/ >b<img src=\"i\" / ></p>\n");
}

// A browser ignores the "/" of a start tag that is not a void element's and
// reads what follows inside the element: a table's cells, a textarea's text.
TEST(DesignerKeepsThePageAsWritten, ElementWrittenSelfClosedKeepsWhatFollows) {
  ExpectKeptAsWrittenThroughTheDesignView("table", "<div><table/><td>x</div>\n<p id=\"e\">edit</p>\n");
  ExpectKeptAsWrittenThroughTheDesignView("cell",
                                          "<table><tr><td/>x</tr>\n<tr><td id=\"e\">edit</td></tr></table>\n");
  ExpectKeptAsWrittenThroughTheDesignView("textarea",
                                          "<form><textarea/><p>x</p></textarea></form>\n<p id=\"e\">edit</p>\n");
}

// A textarea's text holding a template's tag (its name begins with "#") is
// text to a browser, and comes back as written.
TEST(DesignerKeepsThePageAsWritten, TemplateTagInATextareaStaysText) {
  ExpectKeptAsWrittenThroughTheDesignView("textarea",
                                          "<form><textarea><#if x>y<#else>z</textarea></form>\n<p id=\"e\">edit</p>\n");
}

// The browser closes an unknown element written "<x/>" where the page has
// it: text typed beside it stays beside it, and what follows it stays
// outside it.
TEST(DesignerKeepsThePageAsWritten, UnknownElementWrittenSelfClosedStaysEmpty) {
  const std::string before = "<p id=\"e\">edit<x/>y</p>\n";
  ExpectKeptAsWrittenThroughTheDesignView("text before it", before);
  EXPECT_EQ(ShownBody(before), "<p id=\"e\">edit<x/>y</p>");
  const std::string after = "<div><x a=\"1\"/><b id=\"e\">edit</b>y</div>\n<x/>\nz\n";
  ExpectKeptAsWrittenThroughTheDesignView("an element after it", after);
  EXPECT_EQ(ShownBody(after), "<div><x a=\"1\"/><b id=\"e\">edit</b>y</div><x/>\nz\n");
}

// A link opened in a link ends the outer one: the browser makes again what
// was open in it, which is not the page's.
TEST(DesignerKeepsThePageAsWritten, LinkOpenedInALinkIsWrittenOnce) {
  ExpectKeptAsWrittenThroughTheDesignView("link in formatting in a link",
                                          "<a href=\"1\"><tt>x<a href=\"2\">y</a></tt></a>\n<p id=\"e\">edit</p>\n");
}

// A browser moves the paragraphs out of a font ended in the last of them:
// the end tag stays where the page has it.
TEST(DesignerKeepsThePageAsWritten, FormattingEndedInsideABlockStaysAsWritten) {
  ExpectKeptAsWrittenThroughTheDesignView("font around paragraphs",
                                          "<font face=\"x\"><p id=\"e\">edit<p>b</font>\n<p>c</p>\n");
}

// A browser makes one body, where the page's content calls for it: a second
// body tag stays as written.
TEST(DesignerKeepsThePageAsWritten, SecondBodyTagStaysAsWritten) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "second body",
      "<html><head><title>t</title></head><body>\n<p id=\"e\">edit</p>\n<body>\n<p>y</p>\n</body></html>\n");
}

// A browser drops a frame set after the body began, and a frame outside a
// frame set: they stay as written.
TEST(DesignerKeepsThePageAsWritten, FrameSetAfterTheBodyStaysAsWritten) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "frame set and frame after content",
      "<html><body>\n<p id=\"e\">edit</p>\n<frameset rows=\"*\">\n<frame src=\"a\">\n</frameset>\n</body></html>\n");
  ExpectKeptAsWrittenThroughTheDesignView("frame set after an element, no html",
                                          "<div><p id=\"e\">edit</p></div><frameset><frame src=\"a\"></frameset>\n");
}

// A browser holds nothing in a void element: an end tag the page writes
// after one stays where the page has it.
TEST(DesignerKeepsThePageAsWritten, EndTagsOfVoidElementsStayInPlace) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "sources and a word break",
      "<video><source src=\"a\"></source>\n<source src=\"b\"></video>\n<p id=\"e\">edit<wbr></wbr>x</p>\n");
}

// A browser ends a paragraph before a rule written in it, "<hr/>" too: the
// paragraph's end tag after it stays where the page has it.
TEST(DesignerKeepsThePageAsWritten, RuleWrittenSelfClosedEndsTheParagraph) {
  ExpectKeptAsWrittenThroughTheDesignView("rule", "<p id=\"e\">edit<hr/>\nx</p>\n");
}

// A browser ends a heading before a heading written right in it, a list
// item before one written in a block inside it, a select before a select
// or a control written in it: the end tags the page writes after them stay
// in place.
TEST(DesignerKeepsThePageAsWritten, ElementEndedByAStartTagKeepsItsEndTag) {
  ExpectKeptAsWrittenThroughTheDesignView("heading in a heading", "<p id=\"e\">edit</p>\n<h1>a<h2>b</h2>c</h1>d\n");
  ExpectKeptAsWrittenThroughTheDesignView("item in a block in an item",
                                          "<p id=\"e\">edit</p>\n<ul><li>a<div><li>b</div>c</ul>\n");
  ExpectKeptAsWrittenThroughTheDesignView("select in a select",
                                          "<p id=\"e\">edit</p>\n<select><option>a<select>b</select>c</select>\n");
  ExpectKeptAsWrittenThroughTheDesignView("input in a select",
                                          "<p id=\"e\">edit</p>\n<select><option>a<input name=\"i\">b</select>c\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "group after an option in a group, outside a select",
      "<p id=\"e\">edit</p>\n<optgroup>a<option>b<optgroup>c</optgroup>d</optgroup>e\n");
}

// A browser ends the innermost heading at any heading's end tag: what
// follows is shown and edited after the heading, and the end tags stay where
// the page has them.
TEST(DesignerKeepsThePageAsWritten, HeadingEndsAtAnotherHeadingsEndTag) {
  const std::string page = "<h2>b</h1><span id=\"e\">edit</span></h2>d\n";
  ExpectKeptAsWrittenThroughTheDesignView("heading's end tag of another name", page);
  EXPECT_EQ(ShownBody(page), "<h2>b</h2><span id=\"e\">edit</span>d\n");
}

// Such a page is no faulty page: the host's parser misses no end tag where
// a browser ends a heading, and the page opens for editing.
TEST(DesignerKeepsThePageAsWritten, HeadingEndedAsABrowserEndsItOpensForEditing) {
  const std::string inAHeading = "<h1>a<h2>b</h1><span id=\"e\">edit</span>\n";
  ExpectKeptAsWrittenThroughTheDesignView("heading in a heading ended by the outer one's end tag", inAHeading);
  EXPECT_EQ(ShownBody(inAHeading), "<h1>a</h1><h2>b</h2><span id=\"e\">edit</span>");
  ExpectKeptAsWrittenThroughTheDesignView("heading ended by another's end tag in a block",
                                          "<div><h5>a</h3><p id=\"e\">edit</p></div>\n");
}

// Content before the page's body tag makes the browser's body: the body
// tag stays where the page has it.
TEST(DesignerKeepsThePageAsWritten, BodyTagAfterContentStaysInPlace) {
  ExpectKeptAsWrittenThroughTheDesignView("body tag after a paragraph",
                                          "<p>x</p>\n<body class=\"c\">\n<p id=\"e\">edit</p>\n</body>\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "in html", "<html>\n<title>t</title>\n<p>x</p>\n<body>\n<p id=\"e\">edit</p>\n</body>\n</html>\n");
  // Its end tag then ends no page: what follows it is the designer's.
  ExpectKeptAsWrittenThroughTheDesignView("in a block",
                                          "<div><p id=\"e\">edit</p><body class=\"c\">x</body></div>\n");
  ExpectKeptAsWrittenThroughTheDesignView("after a rule written self-closed",
                                          "<hr/>\n<body>\n<p id=\"e\">edit</p>\n</body>\n<p>y</p>\n");
}

// A browser makes its page's html element at the first content and only
// lends it the attributes of a later html tag: the Design view shows what
// precedes that tag, and the tag stays where the page has it.
TEST(DesignerKeepsThePageAsWritten, HtmlTagAfterContentStaysInPlace) {
  const std::string afterAParagraph =
      "<p>x</p>\n<html lang=\"en\"><body>\n<p id=\"e\">edit</p>\n</body></html>\n";
  ExpectKeptAsWrittenThroughTheDesignView("after a paragraph", afterAParagraph);
  EXPECT_EQ(ShownBody(afterAParagraph), "<p>x</p><p id=\"e\">edit</p>");
  ExpectKeptAsWrittenThroughTheDesignView("after head content",
                                          "<title>t</title>\n<html lang=\"en\">\n<p id=\"e\">edit</p>\n</html>\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "after a meta tag, before the head",
      "<meta charset=\"utf-8\"/>\n<html>\n<head><title>t</title></head>\n<body><p id=\"e\">edit</p></body>\n</html>\n");
  const std::string inAParagraph = "<p id=\"e\">edit<html lang=\"en\">y</p>\n";
  ExpectKeptAsWrittenThroughTheDesignView("in a paragraph", inAParagraph);
  EXPECT_EQ(ShownBody(inAParagraph), "<p id=\"e\">edity</p>");
}

// A browser moves the block out of a formatting element ended inside it and
// makes the element again in the block: the end tag stays where the page
// has it, and so do the line breaks of the text in the browser's copy.
TEST(DesignerKeepsThePageAsWritten, FormattingEndedInsideABlockStaysAsWrittenAcrossIt) {
  ExpectKeptAsWrittenThroughTheDesignView("bold ended in a paragraph", "<b><p id=\"e\">edit</b>y</p>\n");
  ExpectKeptAsWrittenThroughTheDesignView("CR LF", "<b><p>x\r\n<span id=\"e\">edit</span>\r\nz</b>y</p>\r\n");
}

// A browser does not nest forms: the inner form's tags stay as written.
TEST(DesignerKeepsThePageAsWritten, FormInAFormStaysAsWritten) {
  ExpectKeptAsWrittenThroughTheDesignView("form in a form", "<form>\n<p id=\"e\">edit</p>\n<form>b</form>\nc</form>\n");
}

// A browser reads a NUL in a tag otherwise than the page has it: the page's
// html tag holding one stays as written.
TEST(DesignerKeepsThePageAsWritten, HtmlTagHoldingANulStaysAsWritten) {
  ExpectKeptAsWrittenThroughTheDesignView("NUL",
                                          std::string("<html \0>\n<body><p id=\"e\">edit</p></body></html>\n", 48));
}

// A browser moves text written right in the html element into a body of
// its own, and a later body tag then only lends that body its attributes:
// the white space before the text and the body tag stay where the page has
// them.
TEST(DesignerKeepsThePageAsWritten, WhatStandsRightInTheHtmlElementStaysAsWritten) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "text after the head", "<html><head><title>t</title></head>\n\ty\n<p id=\"e\">edit</p></html>\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "body tag after a paragraph", "<html><p>x</p>\n<body class=\"b\">\n<p id=\"e\">edit</p>\n</body></html>\n");
}

// A browser drops white space written as character references right in the
// html element, and takes what follows the body's end tag into the body: the
// references and the end tag stay where the page has them.
TEST(DesignerKeepsThePageAsWritten, WhatABrowserDropsOrMovesAroundTheBodyStaysInPlace) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "references to white space",
      "<html>&#32;<head><title>t</title></head>&#10;<body>\n<p id=\"e\">edit</p>\n</body></html>\n");
  ExpectKeptAsWrittenThroughTheDesignView("content after the body",
                                          "<html><body><p>x</p></body>\n<!-- c -->\n<p id=\"e\">edit</p>\n</html>\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "script after the body, CR LF",
      "<html>\r\n<body>\r\n<p id=\"e\">edit</p>\r\n</body>\r\n<script>\r\nvar a = 1;\r\n</script>\r\n</html>\r\n");
  ExpectKeptAsWrittenThroughTheDesignView("content after the body, html left open",
                                          "<html><body><p>x</p></body>\n<p id=\"e\">edit</p>\n");
  ExpectKeptAsWrittenThroughTheDesignView("line breaks after the body, html left open",
                                          "<html>\r\n<body>\r\n<p id=\"e\">edit</p>\r\n</body>\r\n\r\n");
}

// White space written as character references in the body is layout as
// blanks are: it keeps its references.
TEST(DesignerKeepsThePageAsWritten, WhiteSpaceWrittenAsReferencesStaysSo) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "references between paragraphs and before the body's end tag",
      "<html><body><p id=\"e\">edit</p>&#32;\n<p><b>a</b>&Tab;&#x0A;<b>c</b></p>&#32;</body></html>\n");
}

// A browser makes an img of an image: the page keeps its tag.
TEST(DesignerKeepsThePageAsWritten, ImageStaysAnImage) {
  ExpectKeptAsWrittenThroughTheDesignView("image", "<p id=\"e\">edit<image src=\"x.png\"></p>\n<p>y</p>\n");
}

// A browser ends the head before what belongs in the body: the head's end
// tag after it stays where the page has it.
TEST(DesignerKeepsThePageAsWritten, HeadEndsBeforeWhatBelongsInTheBody) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "paragraph in the head",
      "<html><head><title>t</title>\n<p id=\"e\">edit</p>\n</head>\n<body>\n<p>x</p>\n</body></html>\n");
}

// A browser ends a cell before another part of the table written in it,
// and a row before a column written right in it.
TEST(DesignerKeepsThePageAsWritten, CellEndsWhereABrowserEndsIt) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "column in a cell", "<table><tr><td>a<col>x</td></tr>\n<tr><td id=\"e\">edit</td></tr></table>\n");
  ExpectKeptAsWrittenThroughTheDesignView("column in a row",
                                          "<table>\n<tr><col>\n<td id=\"e\">edit</td>\n</tr>\n</table>\n");
}

// A browser ends an svg at an HTML start tag written in it, such as a
// paragraph's, and in an mi of a math in svg (which is svg's): the end tags
// stay where the page has them.
TEST(DesignerKeepsThePageAsWritten, HtmlStartTagEndsSvg) {
  ExpectKeptAsWrittenThroughTheDesignView("paragraph in svg",
                                          "<svg>\n  <g><p id=\"e\">edit</p></g>\n</svg>\n<p>y</p>\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "paragraph in an mi of a math in svg",
      "<svg>\n  <math><mi>\n    <p id=\"e\">edit</p>\n  </mi></math>\n</svg>\n<p>y</p>\n");
}

// Nor does a browser end anything outside an mi at an end tag written right
// in it: the end tag, and the line break before it, stay where the page has
// them.
TEST(DesignerKeepsThePageAsWritten, EndTagRightInAnMiEndsNothingOutsideIt) {
  ExpectKeptAsWrittenThroughTheDesignView("a block's end tag in an mi",
                                          "<div><math><mi>\n</div>\n<p id=\"e\">edit</p></mi></math>\n</div>\n");
}

// A browser moves what stands right in a table before it, and text in the
// head or right in the html element into the body: a server block that
// loops over the rows, or writes part of the head, stays where the page has
// it, as does a directive whose attributes hold a ">", one in a script, and
// text a browser reads as server markup.
TEST(DesignerKeepsThePageAsWritten, ServerMarkupStaysWhereThePageHasIt) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "loop", "<table>\n<% For Each r %>\n  <tr><td id=\"e\">edit</td></tr>\n<% Next %>\n</table>\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "in the head and right in html",
      "<html><head>\n<title><%= t %></title>\n<% w() %>\n<%-- c --%>\n</head>\n<% x %>\n<body>\n<p id=\"e\">edit</p>\n"
      "</body></html>\n");
  ExpectKeptAsWrittenThroughTheDesignView("directive with a > among its attributes",
                                          "<p id=\"e\">edit<%@ Page a=\"1\" > %></p>\n");
  ExpectKeptAsWrittenThroughTheDesignView("directive in a script",
                                          "<p id=\"e\">edit</p>\n<script>\n<%@ Page x=\"1\" %>\n</script>\n");
  ExpectKeptAsWrittenThroughTheDesignView("text that reads as server markup",
                                          "<p id=\"e\">edit</p>\n<pre>&lt;%@ Page a=b %&gt;</pre>\n");
}

// Text that a browser reads as server markup is text the Design view shows,
// and an edit in that text keeps its spelling, saved and saved again: no
// server markup where the page writes text.
TEST(DesignerKeepsThePageAsWritten, TextThatReadsAsServerMarkupShowsAndStaysText) {
  struct TCase {
    const char* name;
    std::string page, shown, saved;  // Saved: after "X" is typed at the text's start, then "Y"
  };
  const TCase cases[] = {
      {"in a pre", "<pre id=\"e\">&lt;%@ Page a=b %&gt;</pre>\n", "<pre id=\"e\">&lt;%@ Page a=b %&gt;</pre>",
       "<pre id=\"e\">YX&lt;%@ Page a=b %&gt;</pre>\n"},
      {"in a paragraph", "<p id=\"e\">Write &#60;%= x %> or &LT&#x25;: y %>.</p>\n",
       "<p id=\"e\">Write &lt;%= x %&gt; or &lt;%: y %&gt;.</p>",
       "<p id=\"e\">YXWrite &#60;%= x %> or &LT&#x25;: y %>.</p>\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownBody(c.page), c.shown);
    EXPECT_EQ(DesignEditAndSave(DesignEditAndSave(c.page, u"X"), u"Y"), c.saved);
  }
}

// A browser drops a line feed right after a pre's start tag, but not one
// after a NUL it drops there: the page's NUL and line feed stay, edited
// elsewhere or in that pre.
TEST(DesignerKeepsThePageAsWritten, LineFeedAfterANulBeginningAPreStays) {
  ExpectKeptAsWrittenThroughTheDesignView("edited elsewhere",
                                          std::string("<p id=\"e\">edit</p>\n<pre>\0\nx\n</pre>\n", 35));
  EXPECT_EQ(DesignEditAndSave(DesignEditAndSave(std::string("<pre id=\"e\">\0\nedit</pre>\n", 25), u"X"), u"Y"),
            std::string("<pre id=\"e\">\0YX\nedit</pre>\n", 27));
}

// Values holding "<" or ">", carriage returns a browser is given as
// references in a preformatted element and a directive in a style stay as
// written where the page is edited elsewhere.
TEST(DesignerKeepsThePageAsWritten, ConstructsTheBrowserReadsOtherwiseStayAsWrittenElsewhere) {
  const struct {
    const char* name;
    std::string page;
  } cases[] = {
      {"values with a less-than and a greater-than", "<p id=\"e\" title=\"a<b\" lang='c>d'>edit</p>\n"},
      {"a reference to a carriage return in a listing", "<p id=\"e\">edit</p>\n<listing>a&#13;\rb</listing>\n"},
      {"a line feed after a NUL beginning a listing beside a lone carriage return",
       std::string("<p id=\"e\">edit</p>\n<listing>\0\r\n\re\n</listing>\n", 45)},
      {"a directive in a style", "<style><%@C >%></style>\n<p id=\"e\">edit</p>\n"},
  };
  for (const auto& item : cases) ExpectKeptAsWrittenThroughTheDesignView(item.name, item.page);
}

// The references of a title and a text area, whose text holds no comment
// to carry their written form, stay as written.
TEST(DesignerKeepsThePageAsWritten, ReferencesInATitleAndATextAreaStay) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "title and text area",
      "<html><head><title>a &mdash; b</title></head>\n<body>\n<p id=\"e\">edit</p>\n"
      "<form><textarea>&#10;x&#60;</textarea></form>\n</body></html>\n");
}

// A browser drops the tags of what it does not take in a select, and
// ignores the end tags of the elements around it: they stay where the page
// has them, and what follows the select is edited in those elements.
TEST(DesignerKeepsThePageAsWritten, TagsABrowserDropsInASelectStayAsWritten) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "unknown element and formatting",
      "<p id=\"e\">edit</p>\n<select>\n<x>a</x>\n<option><b>b</b></option>\n</select>\n");
  const std::string endTags = "<div><select><option>a</div>\n</p>b</select><span id=\"e\">edit</span></div>\n";
  ExpectKeptAsWrittenThroughTheDesignView("end tags of the elements around it", endTags);
  EXPECT_EQ(ShownBody(endTags), "<div><select><option>ab</option></select><span id=\"e\">edit</span></div>");
}

// A browser makes each CR LF a line feed, and no element of the page spells
// the carriage returns of text right in it: that text keeps its CR LF
// beside a bare line feed.
TEST(DesignerKeepsThePageAsWritten, TextRightInThePageKeepsCRLFBesideABareLineFeed) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "before a paragraph and a table",
      "Dear reader,\r\nthanks.\n<p id=\"e\">edit</p>\r\n<table><tr><td>a</td></tr></table>\n");
}

// A browser writes the row it implies around cells written right in a
// table: the page keeps its cells as written.
TEST(DesignerKeepsThePageAsWritten, CellsRightInATableGainNoRow) {
  ExpectKeptAsWrittenThroughTheDesignView("cells without a row",
                                          "<p id=\"e\">edit</p>\n<table>\n<td>a<td>b\n</table>\n");
}

// A page's first character may be a U+FEFF of its own, after the byte
// order mark.
TEST(DesignerKeepsThePageAsWritten, ZeroWidthNoBreakSpaceAfterTheByteOrderMarkStays) {
  ExpectKeptAsWrittenThroughTheDesignView("UTF-8", "\xEF\xBB\xBF\xEF\xBB\xBF<p id=\"e\">edit</p>\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "whole page", "\xEF\xBB\xBF\xEF\xBB\xBF<html><body><p id=\"e\">edit</p></body></html>\n");
}

// What the browser holds outside its page (a document type, comments) and the
// page's start and end tags the browser adds are kept as the page has them.
TEST(DesignerKeepsThePageAsWritten, PageWithoutHtmlTagKeepsWhatPrecedesIt) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "document type, comments and head",
      "<!DOCTYPE html>\n<!-- c -->\n<head>\n  <title>t</title>\n</head>\n<body>\n<p id=\"e\">edit</p>\n</body>\n");
  ExpectKeptAsWrittenThroughTheDesignView("body alone", "<body>\n<p id=\"e\">edit</p>\n</body>\n");
  // A title whose text holds markup, or a tag a browser reads otherwise, is
  // kept as written, in the page.
  ExpectKeptAsWrittenThroughTheDesignView("title holding markup first",
                                          "<title>a<br>c</title>\n<body>\n<p id=\"e\">edit</p>\n</body>\n");
  ExpectKeptAsWrittenThroughTheDesignView("title holding a comment first",
                                          "<title>a<!-- c -->b</title>\n<body>\n<p id=\"e\">edit</p>\n</body>\n");
  ExpectKeptAsWrittenThroughTheDesignView("tag the browser reads otherwise first",
                                          "<h<>\n<body>\n<p id=\"e\">edit</p>\n</body>\n");
}

// What precedes the page's first tag is kept as written, text with the
// line breaks after it too.
TEST(DesignerKeepsThePageAsWritten, WhatPrecedesThePageKeepsItsLayout) {
  ExpectKeptAsWrittenThroughTheDesignView("text before html",
                                          "hello\n<html>\n<body><p id=\"e\">edit</p></body>\n</html>\n");
  ExpectKeptAsWrittenThroughTheDesignView("text before body", "hello \r\n<body>\n<p id=\"e\">edit</p>\n</body>\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "server directive before html", "<%@ Page %>\r\n\r\n<html>\r\n<body><p id=\"e\">edit</p></body></html>\r\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "server directives holding a slash before html",
      "<%@ Page x=1 / %>\r\n<%@ Page / %><%@ Page/ %>\r\n<html>\r\n<body><p id=\"e\">edit</p></body></html>\r\n");
  ExpectKeptAsWrittenThroughTheDesignView("server directives holding a slash before a fragment",
                                          "<%@ Page x=\"1\" / %>\r\n<%@ Page / %>\r\n<p id=\"e\">edit</p>\r\n");
}

// A page included into others keeps what the browser cannot hold in a page
// of its own: rows outside a table, the end tags that close the including
// page.
TEST(DesignerKeepsThePageAsWritten, FragmentKeepsWhatTheBrowserCannotHold) {
  ExpectKeptAsWrittenThroughTheDesignView(
      "table-row include", "<tr>\n  <td class=\"a\">a</td>\n  <td>b</td>\n</tr>\n<p id=\"e\">edit</p>\n");
  ExpectKeptAsWrittenThroughTheDesignView("footer", "<div id=\"e\">edit</div>\n</div>\n</body>\n</html>\n");
  // Only an html, body or frameset start tag makes a page whole: not a name
  // that begins so, one in a comment, a script or a server block, nor one
  // written self-closed.
  ExpectKeptAsWrittenThroughTheDesignView("head and a tag whose name begins with html",
                                          "<head><title>t</title></head>\n<p id=\"e\">edit</p><htmlish>y</htmlish>\n");
  ExpectKeptAsWrittenThroughTheDesignView(
      "head and an html tag in a comment and a script",
      "<head><title>t</title></head>\n<!-- <html> -->\n<script>w('<body>')</script>\n<p id=\"e\">edit</p>\n");
  ExpectKeptAsWrittenThroughTheDesignView("head and an html tag in a server block",
                                          "<head><title>t</title></head>\n<% w(\"<html>\") %>\n<p id=\"e\">edit</p>\n");
  ExpectKeptAsWrittenThroughTheDesignView("head and a body written self-closed",
                                          "<head><title>t</title></head>\n<body/>\n<p id=\"e\">edit</p>\n");
}

// A text ending in "</" at the page's end comes back as written, in a
// fragment, which the Design view shows inside a page of its own, as in a
// whole page, and where the page's line breaks are CR LF.
TEST(DesignerKeepsThePageAsWritten, EndTagBegunAtThePagesEndStaysText) {
  ExpectKeptAsWrittenThroughTheDesignView("fragment", "<p id=\"e\">edit</p>\ny</");
  ExpectKeptAsWrittenThroughTheDesignView("fragment after CR LF", "<p id=\"e\">edit</p>\r\n</");
  ExpectKeptAsWrittenThroughTheDesignView("in a paragraph", "<p id=\"e\">edit</p><p>y</");
  ExpectKeptAsWrittenThroughTheDesignView("whole page", "<html><body><p id=\"e\">edit</p>\ny</");
  ExpectKeptAsWrittenThroughTheDesignView("whole page after CR LF", "<html>\r\n<body><p id=\"e\">edit</p>\r\n</");
}

// A "</" before a style's or script's start tag begins a comment to a
// browser, which reads what follows as markup: it stays as written, and no
// marker joins a tag there.
TEST(DesignerKeepsThePageAsWritten, EndTagWithoutANameBeforeAStylesTagStaysAsWritten) {
  ExpectKeptAsWrittenThroughTheDesignView("a tag's start before the style's end tag",
                                          "<p id=\"e\">edit</p>\n<p>a</<style>b<s</style>c</p>\n");
  ExpectKeptAsWrittenThroughTheDesignView("tags after, in a paragraph",
                                          "<p id=\"e\">edit</p>\n<p>a</<script>b<i>c</i>d</p></script>\n");
}

// A formatting element left open in a paragraph or a cell ends where the
// host's parser reports its end tag missing: the Design view shows such a
// page read-only and never writes it back, so a save after keys typed there
// keeps the page, and so does one after an edit in the code tab.
TEST(DesignerKeepsThePageAsWritten, FormattingLeftOpenIsShownReadOnlyAndKeptAsWritten) {
  const std::string pages[] = {
      "<p id=\"e\"><b><i></b>edit\r\ny</p>\r\n",
      "<table><tr><td><i>x</td><td id=\"e\">edit</td></tr></table>\n",
      "<table><td><i><tt></i>x\r\n<td id=\"e\">edit</table>\n",
      "<i><p><i>c<p>x<b>y</i>z</b>w</p>v</i>t\r\n<p id=\"e\">edit</p>\r\n",
  };
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"page.html", page);
    std::string expected = page;
    for (const std::string_view letter : {"X", "Y"}) {
      editor.ShowTab(sDesignViewCaption);
      EXPECT_TRUE(driver.Host().Palette().HasToolPaletteContext(sHTMLDesignerReadOnlyContext));
      editor.ClickAt(designertest::ShownBrowser(editor), 10, 10);
      editor.Type(u"Z");
      EXPECT_TRUE(editor.Save());
      EXPECT_EQ(driver.FileBytes(u"page.html"), expected);
      editor.ShowCode();
      designertest::ClickInCode(editor, driver.BufferText(u"page.html"), "edit");
      editor.Type(rtl::Utf8ToString(letter));
      expected.insert(expected.find("edit"), letter);
      EXPECT_TRUE(editor.Save());
      EXPECT_EQ(driver.FileBytes(u"page.html"), expected);
    }
  }
}

}  // namespace
}  // namespace markdesk
