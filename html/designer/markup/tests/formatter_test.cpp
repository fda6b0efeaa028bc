// The formatter's layout: line breaks and indentation by depth, text and
// attribute lists wrapped at the margin, letter case of names, and what it
// leaves exactly as written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "html/designer/markup/tests/formatfixture.h"
#include "html/designer/markup/tests/layouttree.h"
#include "testing/processortime.h"

namespace markdesk {
namespace {

using formattest::BuildAsFormatDocument;
using formattest::FormatDocument;
using formattest::TFormatSettings;

TFormatSettings Margin(Integer WrapCol) {
  TFormatSettings settings;
  settings.wrapCol = WrapCol;
  return settings;
}

TFormatSettings UpperCase() {
  TFormatSettings settings;
  settings.tagCase = ncUpper;
  settings.attrCase = ncUpper;
  return settings;
}

TFormatSettings TabsInUpperCase() {
  TFormatSettings settings = UpperCase();
  settings.indentType = itTab;
  return settings;
}

// Formats Page in Settings and checks what every formatting holds: a
// browser reads the same tree, and formatting again changes nothing.
std::string FormatKeepingTheTree(const std::string& Page, const TFormatSettings& Settings) {
  const std::string formatted = FormatDocument(Page, Settings);
  EXPECT_EQ(gumbotest::LayoutFreeTree(formatted), gumbotest::LayoutFreeTree(Page)) << formatted;
  EXPECT_EQ(FormatDocument(formatted, Settings), formatted);
  return formatted;
}

struct TLayoutCase {
  const char* name;
  const char* page;
  TFormatSettings settings;
  const char* formatted;
};

const TLayoutCase kLayoutCases[] = {
    {"document type first, blocks indented by depth",
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html><head><title>T</title></head><body><p>x</p><div><p>a"
     "</p></div></body></html>",
     {},
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<html>\r\n  <head>\r\n    <title>T</title>\r\n  </head>"
     "\r\n  <body>\r\n    <p>x</p>\r\n    <div>\r\n      <p>a</p>\r\n    </div>\r\n  </body>\r\n</html>"},
    {"tabs, upper-case tags and attributes", "<html><body><div id=a><p class=x>t</p></div></body></html>",
     TabsInUpperCase(),
     "<HTML>\r\n\t<BODY>\r\n\t\t<DIV ID=\"a\">\r\n\t\t\t<P CLASS=\"x\">t</P>\r\n\t\t</DIV>\r\n\t</BODY>\r\n</HTML>"},
    {"a tab counts as many columns as the indent size", "<html><body><p>aaaa bbbb cccc</p></body></html>",
     TFormatSettings{2, itTab, 14, ncUpper, ncUpper},
     "<HTML>\r\n\t<BODY>\r\n\t\t<P>aaaa\r\n\t\tbbbb cccc</P>\r\n\t</BODY>\r\n</HTML>"},
    {"a div of text stays on one line", "<div>only text</div>", {}, "<div>only text</div>"},
    {"nested blocks close at their own indentation",
     "<div><div><div>deep</div></div></div>",
     {},
     "<div>\r\n  <div>\r\n    <div>deep</div>\r\n  </div>\r\n</div>"},
    {"td end tags stay after their text",
     "<table><tr><td>x<b>y</b>z</td><td>1</td></tr></table>",
     {},
     "<table>\r\n  <tr>\r\n    <td>x<b>y</b>z</td>\r\n    <td>1</td>\r\n  </tr>\r\n</table>"},
    {"end tags the page left out stay out", "<ul><li>a<li>b</ul>", {}, "<ul>\r\n  <li>a\r\n  <li>b\r\n</ul>"},
    {"inline and empty inline elements stay side by side",
     "<p><img src=a><img src=b><b>x</b><i>y</i> <b><i>z</i></b></p>",
     {},
     "<p><img src=\"a\"><img src=\"b\"><b>x</b><i>y</i> <b><i>z</i></b>\r\n</p>"},
    {"an empty block element takes a line",
     "<div><hr><br><input type=text></div>",
     {},
     "<div>\r\n  <hr>\r\n  <br><input type=\"text\">\r\n</div>"},
    {"pre keeps its text and its children's, to the last character",
     "<pre>\n  a   b\n\n c</pre><pre><b>a   b</b>\n  c</pre>",
     {},
     "<pre>\n  a   b\n\n c</pre>\r\n<pre><b>a   b</b>\n  c</pre>"},
    {"the browser's generator stamp is left out",
     "<head><meta name=GENERATOR content=\"MSHTML 11.00.9600\"><title>t</title></head>",
     {},
     "<head>\r\n  <title>t</title>\r\n</head>"},
    {"the texts around the stamp join, as they do when formatted again",
     "<p>aaaa <meta name=GENERATOR content=\"MSHTML 11\"> bbbb<meta name=GENERATOR content=\"MSHTML 11\">cccc</p>",
     Margin(12), "<p>aaaa\r\nbbbbcccc</p>"},
    {"an element holding the stamp is laid out as one without it",
     "<head> <meta name=GENERATOR content=\"MSHTML 11\"> </head><body><div>x<meta name=GENERATOR "
     "content=\"MSHTML 11\"></div></body>",
     {},
     "<head></head>\r\n<body>\r\n  <div>x</div>\r\n</body>"},
    {"style content ends as written",
     "<head><style>\np { }\n</style></head>",
     {},
     "<head>\r\n  <style>\np { }\n</style>\r\n</head>"},
    {"white-space runs in text become one blank",
     "<p>one\ntwo\r\nthree\t\t four   five</p>",
     {},
     "<p>one two three four five</p>"},
    {"entities keep their spelling",
     "<p>&amp; &nbsp;&#8212;&copy;&#x41;</p>",
     {},
     "<p>&amp; &nbsp;&#8212;&copy;&#x41;</p>"},
    {"server controls keep their spelling, the rest takes the case",
     "<asp:Label ID=\"L\" runat=\"server\" Text=\"x\">t</asp:Label><div class=a>b</div>", UpperCase(),
     "<asp:Label ID=\"L\" runat=\"server\" Text=\"x\">t</asp:Label>\r\n<DIV CLASS=\"a\">b</DIV>"},
    {"server blocks, directives and comments as written",
     "<%@ Page Language=\"C#\" %><html><body><!--  a  --><% if (x) { %><p>a</p><% } %></body></html>",
     {},
     "<%@ Page Language=\"C#\" %>\r\n<html>\r\n  <body><!--  a  --><% if (x) { %>\r\n    <p>a</p><% } %>\r\n  "
     "</body>\r\n</html>"},
    {"a directive whose name begins with an \"@\" keeps it once", "<%@@%><p>x</p>", {}, "<%@@ %>\r\n<p>x</p>"},
    {"text and attributes wrap at the margin",
     "<body><div><p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut "
     "labore et dolore.</p><img src=\"a-very-long-file-name.png\" alt=\"a long alternative\" title=\"x\" width=10>"
     "</div></body>",
     Margin(40),
     "<body>\r\n  <div>\r\n    <p>Lorem ipsum dolor sit amet,\r\n    consectetur adipiscing elit, sed do\r\n    "
     "eiusmod "
     "tempor incididunt ut labore\r\n    et dolore.</p><img src=\"a-very-long-file-name.png\"\r\n         alt=\"a long "
     "alternative\"\r\n         title=\"x\" width=\"10\">\r\n  </div>\r\n</body>"},
    {"one long attribute never wraps", "<img src=\"a-file-name-longer-than-the-margin.png\">", Margin(20),
     "<img src=\"a-file-name-longer-than-the-margin.png\">"},
    {"words are not split at hyphens", "<p>a well-known-and-rather-long-hyphenated-word here</p>", Margin(20),
     "<p>a\r\nwell-known-and-rather-long-hyphenated-word\r\nhere</p>"},
};

TEST(Formatter, LaysOutPagesAsTheSettingsSay) {
  for (const TLayoutCase& c : kLayoutCases) {
    EXPECT_EQ(FormatDocument(c.page, c.settings), c.formatted) << c.name;
  }
}

// Indents follow the depth up to the margin, no further: the output of a
// page nested ten thousand deep stays a few times the page's size, where
// indents that went on with the depth would make it a thousand times.
TEST(Formatter, DeepPagesIndentNoWiderThanTheMargin) {
  constexpr int kDepth = 10000;
  std::string page;
  for (int i = 0; i < kDepth; ++i) page += "<div>";
  page += "x";
  for (int i = 0; i < kDepth; ++i) page += "</div>";
  const std::string formatted = FormatDocument(page, Margin(40));
  EXPECT_LT(formatted.size(), page.size() * 12);
  EXPECT_NE(formatted.find("\r\n" + std::string(40, ' ') + "<div>x</div>\r\n"), std::string::npos);
  EXPECT_EQ(formatted.find(std::string(41, ' ')), std::string::npos);
}

// Without a margin, or with a very wide one, indents stop growing too: ten
// times the depth gives ten times the output, not a hundred.
TEST(Formatter, DeepPagesGrowTheOutputWithTheirSizeWhateverTheMargin) {
  const auto nested = [](int Depth) {
    std::string page;
    for (int i = 0; i < Depth; ++i) page += "<div>";
    page += "x";
    for (int i = 0; i < Depth; ++i) page += "</div>";
    return page;
  };
  for (const TFormatSettings& settings : {TFormatSettings{2, itSpace, 0}, TFormatSettings{2, itTab, -1},
                                          TFormatSettings{0, itTab, 250}, TFormatSettings{2, itSpace, 100000}}) {
    SCOPED_TRACE(std::to_string(settings.indentSize) + (settings.indentType == itTab ? " tabs" : " blanks") +
                 ", margin " + std::to_string(settings.wrapCol));
    const std::size_t small = FormatDocument(nested(1000), settings).size();
    const std::size_t large = FormatDocument(nested(10000), settings).size();
    EXPECT_LT(large, small * 20);
  }
}

// The texts of a page whose layout hangs on them: before the body, in a
// table a browser moves them out of, around a stamp that joins them, in a
// pre, holding a "<", in elements left open, in a row outside a table.
const char* const kPagesOfTexts[] = {
    "<html><head>text in the head<title>t</title></head><body><p>a <b>b</b> c</p></body></html>",
    "<table>moved out<tr><td>cell</td></tr>after the row</table><table><tr><td>left open",
    "<p>one<meta name=\"GENERATOR\" content=\"MSHTML 11\">two</p><pre>  kept\n  as is</pre>",
    "<div>a < b<ul><li>item<li>item<ol><li>nested</ol></ul><p>left open<div>after</div>",
    "<!-- comment --><%= server %>text<a href=x>link<div>block in a</div></a>caf\xC3\xA9",
    "<div><tr>a row outside a table<td>x</td></tr></div>",
};

// A text asked for its name converts its content and keeps the conversion
// for the document's life, twice the size of its bytes: over a page's texts
// that is more than the output. The formatter reads the bytes the nodes
// keep: a text it wrote, read as UTF-8 again, needs no conversion back.
TEST(Formatter, LeavesThePageTextsAsTheDocumentKeepsThem) {
  for (const char* page : kPagesOfTexts) {
    SCOPED_TRACE(page);
    markup::TMLSymbolManager manager;
    TMLDOMBuilder builder;
    BuildAsFormatDocument(page, manager, builder);
    THTMLFormatter formatter(&builder.DOM());
    formatter.WrapCol = 12;
    EXPECT_FALSE(formatter.GetOutputText().empty());
    int texts = 0;
    std::vector<IDOMNode*> open{builder.DOM().Root().get()};
    while (!open.empty()) {
      IDOMNode* node = open.back();
      open.pop_back();
      if (node->Get_TagType() == ttText) {
        ++texts;
        std::string scratch;
        const std::string_view text = node->NameAsUtf8(scratch);
        EXPECT_TRUE(scratch.empty()) << text;
      }
      if (const TNodeList* children = node->Get_Children())
        for (const ComPtr<IDOMNode>& child : *children) open.push_back(child.get());
    }
    EXPECT_GE(texts, 2);
    builder.SetMLSymbolManager(nullptr);
  }
}

// Whether the body's or the head's tag is one a browser drops depends on all
// that precedes it, the head's content too: it is found once, not again at
// each element in the body, so ten times the page costs ten times as much,
// not a hundred.
TEST(Formatter, WhatPrecedesTheBodyIsReadOnce) {
  std::int64_t cost[2] = {};
  for (int round = 0; round < 2; ++round) {
    const int count = round == 0 ? 200 : 2000;
    std::string page = "<html><head>";
    for (int i = 0; i < count; ++i) page += "<meta>";
    page += "</head>";
    for (int i = 0; i < count; ++i) page += "<!---->";
    page += "<body>";
    for (int i = 0; i < count; ++i) page += "<p>x</p>";
    page += "</body></html>";
    cost[round] = testing::ThreadProcessorTime(
        [&] { EXPECT_NE(FormatDocument(page).find("\r\n    <p>x</p>\r\n"), std::string::npos); }, round == 0 ? 3 : 2);
  }
  EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]);
}

// A non-empty element written self-closed, or a formatting element whose end
// tag the page left out, is to a browser an element left open that holds
// what follows (an a even comes back around later blocks):
// the page around it reads as before, what follows keeps its layout as
// written.
TEST(Formatter, AnElementABrowserKeepsOpenKeepsItsTree) {
  const char* const pages[] = {
      "<div><a name=\"x\"/><h2>Title</h2><p>text</p></div><p>after</p>",
      "<p><a name=\"x\"/>Some <b>bold</b>  text</p><table><tr><td>1</td></tr></table>",
      "<html><body><div><span/><div>in</div></div>\n<ul><li>a</ul></body></html>",
      "<body><div><p>a</p></div><b/><div><p>b</p></div></body>",
      // A formatting element whose end tag the page left out is opened again
      // in the blocks that follow.
      "<ul><li><a>x<li><e>y</e></ul>",
      "<p><b>x</p><p>y</p><div><p>z</p></div>",
      // A formatting element's end tag moves a block the page left open in
      // it out, and opens the formatting element again around the block's
      // content: its edges are none.
      "<code><dt><d></code>",
      "<div><b><div>a<p><i>b</i></b></div>",
      // So does it where the block stands in an inline element in it, whose
      // end tag a browser ignores while the block is open.
      "<code><span><ul><_></span></code>",
      // An a's start tag in an a ends the first, moving the block between
      // out, its content into a copy of the first.
      "<a><div><t><a></div></a>",
      // A block that ends the p or list item a formatting element stands in
      // ends the formatting element too, which a browser opens again around
      // all text that follows, up to its end tag.
      "<p><a><p><p></a>",
      "<ul><li><b>x<li><div><p>y</p></div></b></ul>",
      // A browser ends neither the body nor the html element at its end tag:
      // what follows, white space too, lies where the body's content ends,
      // in an element left open there.
      "<body>></body><l>",
      "<body><%@ %></body>x",
      "<html><head></head>x</html><l>",
      "<html><body>x</html><l>",
      "<html><body><l>1</body></html>",
      // A prefixed element the server does not run is a browser's to read.
      "<div><t:/></div>",
      // A "/" among blanks before a tag's end, which the save keeps as the
      // page has it.
      "<div><p />x</div><x/ >y<p a=\"1\" / >z<br/ >w</p>",
  };
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    for (const TFormatSettings& settings : {TFormatSettings{}, Margin(12)}) FormatKeepingTheTree(page, settings);
  }
  // What comes before is laid out.
  EXPECT_EQ(FormatDocument("<body><div><p>a</p></div><b/>\n<div><p>b  c</p></div></body>"),
            "<body>\r\n  <div>\r\n    <p>a</p>\r\n  </div><b /><div><p>b  c</p></div></body>");
  // A server control is the server's to write out: what follows is laid out.
  EXPECT_EQ(FormatDocument("<div><asp:Label runat=server ID=a /><p>b  c</p></div>"),
            "<div>\r\n  <asp:Label runat=\"server\" ID=\"a\" />\r\n  <p>b c</p>\r\n</div>");
}

// A value the page wrote without quotes may hold quote characters: it is
// written in quotes that leave it whole, the same value to a browser, and
// formatting again changes nothing.
TEST(Formatter, BareValuesHoldingQuotesKeepTheirValue) {
  EXPECT_EQ(FormatKeepingTheTree("<p title=a\"b lang=c'd dir=e\"f'g>x</p>", {}),
            "<p title='a\"b' lang=\"c'd\" dir=\"e&quot;f'g\">x</p>");
}

// A browser reads a "=" after an attribute without a value as the start of
// its value, and as an attribute's name only after a value or a "/": an
// attribute named so keeps its name.
TEST(Formatter, AnAttributeNamedWithAnEqualsSignKeepsItsName) {
  for (const char* page : {"<p s/=>", "<p s/==x>y</p>", "<p/=a b>y</p>", "<p title=x =>y</p>"}) {
    SCOPED_TRACE(page);
    for (const TFormatSettings& settings : {TFormatSettings{}, UpperCase(), Margin(6)}) {
      FormatKeepingTheTree(page, settings);
    }
  }
}

// Formats Page in a few settings: Kept stands in the output as the page
// wrote it, a browser reads the same tree, and formatting again changes
// nothing.
void ExpectKeptAsWritten(const char* Page, const char* Kept) {
  SCOPED_TRACE(Page);
  for (const TFormatSettings& settings : {TFormatSettings{}, UpperCase(), Margin(12)}) {
    const std::string formatted = FormatKeepingTheTree(Page, settings);
    EXPECT_NE(formatted.find(Kept), std::string::npos) << formatted;
  }
}

// A browser reads as text a tag whose name does not begin with a letter
// ("<_Y", and "</_Y>" as a comment) and every tag in a title or textarea, or
// after one the page left open: their letters, quotes and blanks stay as the
// page wrote them.
TEST(Formatter, TagsABrowserReadsAsTextKeepTheirSpelling) {
  const struct {
    const char* page;
    const char* kept;
  } cases[] = {
      {"<p>a <_Y Class=B Title=C>b</_Y> c</p>", "<_Y Class=B Title=C>b</_Y>"},
      // Names the designer's markers have, too.
      {"<p>a <_Y Quor_Wsp=B Quor_TagCase=C>b</_Y> c</p>", "<_Y Quor_Wsp=B Quor_TagCase=C>b</_Y>"},
      {"<head><title>a <L Class=B Title=C>b  </L></title></head><p>x</p>", ">a <L Class=B Title=C>b  </L></"},
      {"<p>x</p><textarea>\n<L Class=B Title=C>b</L></textarea>", ">\n<L Class=B Title=C>b</L></"},
      {"<title><L>a\n<div>b</div>", "><L>a\n<div>b</div>"},
      // A title left open, or a plaintext element, runs to the page's end.
      {"<B><title></B>", "</B>"},
      {"<plaintext>a</plaintext><P Class=B>x", "</plaintext><P Class=B>x"},
      // So does a text element, script or style written self-closed: a
      // browser ignores the "/".
      {"<script/><a Class=B>x", "><a Class=B>x"},
      {"<p>a</p><title/><L Class=B>x", "><L Class=B>x"},
      // A "#" tag and a directive are the server's, text to a browser where
      // the server leaves them.
      {"<p>a <#x Title=/>b</p>", "<#x Title=/>"},
      {"<pre>a <#x Aaaa=1 Bbbb=2 Cccc=3>b</pre>", "<#x Aaaa=1 Bbbb=2 Cccc=3>"},
      {"<%@ Page X=1 %><p>x</p>", "<%@ Page X=1 %>"},
      {"<%@ P1 = eagx %><p>x</p>", "<%@ P1 = eagx %>"},
      {"a<%@ width=\"100%\" summary=</sec\"Navigation foote%>", "summary=</sec\"Navigation foote"},
      // A "</" before a tag reads it into a comment.
      {"x</<a Class=B Title=C>", "</<a Class=B Title=C>"},
  };
  for (const auto& c : cases) ExpectKeptAsWritten(c.page, c.kept);
}

// Server markup in a start tag is the server's code, whose letter case
// counts, and what the server writes there stands in the page as the page
// has it: neither the case of names nor quotes change it.
TEST(Formatter, ServerMarkupInATagStaysAsWritten) {
  const struct {
    const char* page;
    const char* kept;
  } cases[] = {
      {"<p <%= Item.Id %>>x</p>", "<%= Item.Id %>>x"},
      {"<b\n<%>b%>>", "<%>b%>>"},
      // A browser ends the tag at the ">" of server markup in it: the
      // attributes that follow are text to it.
      {"<b <%%> i Class=B Title=C>x</b>", "<%%> i Class=B Title=C>x"},
      {"<b <%%>/i Class=B / Title=C>x</b>", "<%%>/i Class=B / Title=C>x"},
      {"<p <%%>=x>", "<%%>=x>"},
      // Text after that end opens the element's content to a browser: no line
      // may break after it.
      {"<p <%%>><D>", "<%%>><"},
      // A tag after a "<" of text is read as one, its value running on past
      // the page tree's end of it.
      {"<<m <%=\"%>><t\">", "<t\">"},
      // What the page's tree holds as later attributes lies in the value.
      {"<a <%=\"%> t Class=\"x\">", "t Class=\"x\">"},
      {"<p title=<%= Item.Id %>>x</p>", "=<%= Item.Id %>>x"},
      {"<p title=<%= Item.Id %> /b>x</p>", "=<%= Item.Id %> /b>x"},
      {"<p title=<%# Eval(\"x\") %>>x</p>", "=<%# Eval(\"x\") %>>x"},
      // So it does at a ">" after a quote in server markup ends the value:
      // what the page's tree holds as later values and attributes is text,
      // and markup in it is read as such.
      {"<c a=\"<%\"b=\"c\">x%>y\" d=e f=g>", "x%>y\" d=e f=g>"},
      {"<c a=\"<%\"b=\"c\"><pre>x%>\" d=e>y<div>z</div>", "<pre>x%>\" d=e>y<div>z</div>"},
  };
  for (const auto& c : cases) ExpectKeptAsWritten(c.page, c.kept);
}

// What a browser drops or reads as a comment is no edge of a block to it: a
// table's parts outside a table, the tags of the page's html, head and body
// after its content, an end tag the page never opened (before
// which an element left open still holds the text), a declaration kept as
// written, a "</" in text. No line may break there, nor may the white space
// in such a comment change.
TEST(Formatter, WhatABrowserDropsOrReadsAsACommentTakesNoLineBreak) {
  const char* const pages[] = {
      "text<tr><td>row</td></tr>\n<div>x</div>",
      "<div>a<thead><th>b</th></thead>c</div>",
      "<p>x</p><div>y</div><span v>z</body></html>",
      // Text right after a document type is written on its line.
      "<!DOCTYPE><",
      "<!DOCTYPE>=",
      // A browser ends a document type at its first ">", in quotes too: the
      // rest is text, and markup in it is read as such.
      "<!DOCTYPE \">\"><l>",
      "<!DOCTYPE \"><!--\">x<div>y</div>",
      "<!DOCTYPE \">\"><!DOCTYPE>T",
      // A declaration that is no document type is a comment to a browser.
      "<!><r>",
      // A comment without its "-->" runs to the page's end, though the
      // builder ends it at the next ">".
      "<! \"><!--\"> A",
      // One that a ">" in quotes ends leaves the rest as text.
      "<! \">\"><!DOCTYPE>T",
      // A tag after the first comment in such a declaration is read as one,
      // its value running on past the declaration's end in the page's tree,
      // where a blank in the value is no place to wrap.
      "<! \"><a f=\"><S\">",
      "<! \"><a f=\">x<p class=a id=b>",
      "<! \"><M k=\"> \">",
      // So does one begun in a tag a browser reads as text.
      "<#<!--i>> \t x",
      "<# l=\"<<?r\" \">",
      "<%@<t %>",
      // And one begun in a server block, as does a tag there: a browser
      // shows the block as text where the server leaves it.
      "<%<!--%><p>x  y</p>",
      "<%<pre>%>x  ",
      "<%--<pre>--%><p>x  y</p>",
      // A comment a browser ends at once, or at a "--!>", leaves the rest
      // to be read as markup: here a pre, which drops the line break that
      // opens it.
      "<!--><pre -->\n>",
      "<!---><pre -->\n  x",
      "<!-- a --!><pre>--><div>x</div>\n  y",
      // A "</" in text begins a comment that runs to the next ">".
      "<p>a </\n  b> c</p>",
      "</<p>x</p><div>a</</div>",
      "<p></<p>",
      // A head or body tag after content is dropped.
      "D<head><d>",
      "<y><body><y>",
      // Content in the head ends it, and its end tag then ends nothing: all
      // that follows lies in the body, a body tag too.
      "<head>i</head><y>",
      "<html><head>i</head><body>x</body></html>",
      "<head><title>t</title><b>i</b></head><y>",
      // A browser moves a table's text and inline elements out before it.
      "i<table>m<tr><td>1</td></tr></table>j<table><b>k</b></table>",
      "i<table/>j",
      // A column group ends at text or an element other than a column, which
      // a browser then reads in the table.
      "l<table><colgroup>></table>",
      // The white space that runs on from such a text, or into it, goes
      // along with it.
      "<table><tr>e<tr>T</table>",
      "L<table><_></table>",
      "><table><#></table>",
      "i<table><_>",
      "p<table><td><tr>t",
      "e<table><td><r><tr>></table>",
      "t<table><td></tr>l</table>",
      "><table><td><tr></tr><</table>",
      // A col, colgroup, caption or cell in a cell ends the cell too.
      "><table><td><col>O</table>",
      // A table in a cell written self-closed, or in a table so written,
      // takes the end tag of the table around it, which holds what follows.
      "\"<table><td><table/></table><tr>,",
      "x<table><td><table><td><table/></table></table><tr>y",
      // A table's start tag outside a cell ends the table around it, whose
      // end tag then ends nothing, even in an element a browser moves out.
      "e<table><d><table></table>i</table></i><",
      // A table left open holds to a browser what follows its parent's end.
      "j<div>j<table></div>m<div>n</div>",
      "i<table><tr><b>k</b></tr></table>",
      "i<table><tr><%x%><td>1</td></tr></table>",
      // An inline element left open holds what stands before its parent's end,
      // and before a block the page's tree holds in it, which ends both to a
      // browser.
      "<p><k></p><div><p>x<span>y</div>",
      "<p><e><%@ %><p>",
      // Nor does an inline element's end tag end a block left open in it.
      "<a><p></a>",
      "<a><pre></a><div>p</div>",
      // Nor does a list item's end tag end a list left open in it, nor the
      // list item.
      "<li><ul>></li>e",
      // A browser ends a p, a list item or a cell the page left open where
      // the next starts, a pre not.
      "<pre>x<pre>y",
      "<p><pre></p>\n>",
      "<pre><pre></pre>>\t",
      "<pre></</pre>\n x",
      // The second a moves the pre out of the first, the white space before
      // it not.
      "x<a href=1><pre>y<a href=2>",
      // A browser moves a pre left open out of a table, and keeps it open to
      // the table's end tag.
      "<t><table><pre></table>",
      // So does it any element it moves out left open, up to the table's
      // next part: here its end tag, the col having ended the row group.
      "<table><tbody><col><t></tbody></table>",
      "<table><td><col><t></td></table>",
      "<table><d:/></table>",
      // What it moves out of a table in a body tag it drops follows what
      // stands before that tag.
      "<li><body><table> c",
      // A list item does not end a pre left open in the last: the next
      // lies in the pre, and all up to the list's end tag.
      "<ul><li><pre>x<li>y</ul>",
      // Nor does the end tag of an element a browser does not know, which
      // it ignores there: the pre holds what follows, at a line's start too.
      "<d><d><pre>\n</d>",
      // A dt ends a dd it stands in, and the dd's end tag then ends nothing:
      // the text that follows lies in the dt.
      "<dd><dt>></dd><",
      // Any heading's end tag ends the heading it stands in, likewise, and so
      // does a heading's start tag right in it.
      "<h2></h3>c</h2>d",
      "<h2><h3></h3>r</h2>4",
      // libgumbo ends an element of a name it does not know at the end tag
      // of any other such name, and opens the formatting elements it held
      // again around the text that follows.
      "<e><code></c><li><li></code>",
      // A browser drops an end tag never opened, joining the white space
      // before it to the text after it.
      "<table></h>\n</2",
      "<table><dt></t></m>\nm",
      "<li></h><table>\n>",
  };
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    for (const TFormatSettings& settings : {TFormatSettings{}, TabsInUpperCase(), Margin(12)}) {
      FormatKeepingTheTree(page, settings);
    }
  }
}

// The comparison the formatter is held to joins neighbouring texts as a
// browser's tree holds them, where libgumbo starts another text node for
// the text it moves out of a table: the white space between them is one
// blank, or none at a block's edge.
TEST(Formatter, TheLayoutFreeTreeJoinsNeighbouringTexts) {
  const struct {
    const char* page;
    const char* same;
  } cases[] = {
      {"<p>a \n<table>b</table></p>", "<p>a b<table></table></p>"},
      {"<li>\n<table>\n>", "<li>><table>"},
      {"<pre>a<table>\nb</table></pre>", "<pre>a\nb<table></table></pre>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gumbotest::LayoutFreeTree(c.page), gumbotest::LayoutFreeTree(c.same)) << c.page;
  }
}

// Inside a page the designer saves, an element inserted in the Design view
// is laid out by the formatter, the rest keeps its recorded layout.
TEST(Formatter, LaysOutWhatTheDesignerInsertedIntoARecordedPage) {
  markup::TMLSymbolManager manager;
  manager.SetIsASPEnabled(true);
  TMLDOMBuilder builder;
  builder.SetMLSymbolManager(&manager);
  builder.BuildDOM(
      u"<body quor_wsp=\".\" quor_tagcase=\"body\" quor_closetagfmt=\"%0A\"><p quor_wsp=\"%0A++\" quor_tagcase=\"p\" "
      u"quor_closetagfmt=\".\">kept</p><div id=\"new\"><table><tr><td>1</td></tr></table></div></body>",
      u"page.html");
  THTMLWriterEx writer(&builder.DOM());
  writer.DecodeWhitespace = true;
  EXPECT_EQ(writer.GetOutputText(),
            "<body>\n  <p>kept</p>\r\n  <div id=\"new\">\r\n    <table>\r\n      <tr>\r\n        <td>1</td>\r\n      "
            "</tr>\r\n    </table>\r\n  </div>\n</body>");
}

}  // namespace
}  // namespace markdesk
