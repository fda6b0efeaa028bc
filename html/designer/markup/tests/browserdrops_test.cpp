// Tags and server markup a browser drops or moves elsewhere (frames outside
// a frame set, what a select cannot hold, server markup in the head, tags it
// makes other elements of) go as written, so that the save keeps them where
// the page has them.
#include <gtest/gtest.h>

#include "html/designer/markup/tests/writtenbackcase.h"

namespace markdesk {
namespace {

using writtenbacktest::ExpectWrittenBack;

// A "/" among a directive's attributes is no attribute to the server, and
// stays where the page has it; a directive stays where the page has it,
// where a browser would move or drop what the Design view shows of it too.
TEST(PageThroughBrowser, DirectivesStayAsWrittenWhereverTheyStand) {
  const std::string slashes =
      "<%@ Page x=\"1\" / %><%@ Page / %><%@ Page x=\"1\"/%><%@ Page  /  x=\"1\" / y %><%@ Page/ x=\"1\" %><%@ / %>"
      "<%@ Page y/%><%@ Page a/b=\"1\" c/ d %>";
  ExpectWrittenBack({
      {"slashes before the page's content", slashes + "\n<p>a</p>"},
      {"slashes in the body", "<p>a" + slashes + "</p>"},
      {"in the head", "<html><head><%@ Page x=\"1\" / %><title>t</title></head><body><p>a</p></body></html>"},
      {"right in html", "<html><%@ A %><head><title>t</title></head><%@ B %><body><p>a</p></body></html>"},
      {"right in a table", "<table><%@ Page %><tr><%@ Page %><td>a</td></tr></table>"},
      {"in a select", "<select><%@ Page %><option>a<%@ Page %></select>"},
      // A browser reads neither as tags: the element that carries a
      // directive elsewhere would be their text.
      {"in a script and a style", "<script>var a;<%@ Page x=\"1\" %></script><style><b><%@ Page %></b></style>"},
      {"without a name in a script and a style", "<script><%@%></script><style>a<%@ x=\"1\" %>b</style>"},
      {"with a > among its attributes in a script and a style",
       "<html><script><%@ C >%></script><style>a<%@ Page x>=\"1\" %>b</style></html>"},
      {"in a frame set", "<html><frameset><%@ Page %><frame src=\"a\"><%@ Page x=\"1\" %></frameset></html>"},
      // A browser reads a NUL in a tag as U+FFFD.
      {"NUL in an attribute's name and value", std::string("<p>a<%@ Page a\0b=\"\0\" %>c</p>", 28)},
      // The browser keeps a directive's NULs: a value that keeps its written
      // form for its "<" or ">" holds each NUL once.
      {"NUL first in a value with a > or a <", std::string("<%@P a=\"\0>\"%><%@P a=\"\0<\" b=\"\0\0x>\"%>", 35)},
      // A browser ends a directive at its first "%>", in quotes too.
      {"%> in a quoted value", "<%@ Page a=\"%>\" %>\n<p>a</p><script><%@ Page a=\"%>\" %></script>"},
  });
}

// A browser drops the tags of what it does not take in a select, and keeps
// its content: the tags stay where the page has them.
TEST(PageThroughBrowser, TagsABrowserDropsInASelectStayAsWritten) {
  ExpectWrittenBack({
      {"unknown element before an option", "<select><x>a</x><option>"},
      {"elements in an option and a group",
       "<select><option><b>a</b><span class=\"c\">b</span></option><optgroup><i>c</i></optgroup></select>"},
      {"void and self-closed tags", "<select><br><x/><img src=\"i\"><option>a</select>"},
      {"style in a select", "<select><style>p{}</style><option>a</option></select>"},
      {"rule in an option", "<select><option>a<hr>b</select>"},
      // Nor does it end what is open around the select there.
      {"blocks and a link in a select in a paragraph and a link",
       "<p><a href=\"x\"><select><option>a<p>b</p><hr><a>c</a><div>d</div></select>e</a></p>"},
      {"options, groups and scripts",
       "<select><optgroup label=\"g\"><option>a<script>x()</script></optgroup></select>"},
  });
}

// A browser ignores every end tag in a select but the select's, its options'
// and groups', a template's and, in a table, the table's: the others close
// nothing around the select, whatever white space comes before them, and
// stay where the page has them. A group's start tag ends the option it is
// written in.
TEST(PageThroughBrowser, EndTagsABrowserIgnoresInASelectStayAsWritten) {
  // The white space right in a select goes on a marker of its own.
  ExpectWrittenBack({
      {"NUL before a heading's", std::string("<h2><select>\0</h2></h2>", 24)},
      {"blank before a block's", "<div><select> </div></div>"},
      {"line break before a paragraph's, text after", "<p>x<select>\n</p>\n</select>y</p>"},
  });
  writtenbacktest::ExpectShownAsABrowserReadsIt({
      {"paragraph's in an option, text after", "<p><select><option>a</p>b</select>"},
      {"paragraph's and a \"<\" at the end", "<p><select></p></p><"},
      {"formatting's, a form's, a list item's, a line break's",
       "<ul><li><form><b><select><option>a</b></form></li></br>b</select>c</b></form></ul>"},
      {"a heading's of another name", "<h1><select><option>a</h2>b</select></h1>c"},
      {"in a group", "<div><select><optgroup label=\"g\"><option>a</div></optgroup>b</select></div>"},
      {"the body's and the page's", "<html><body><select><option>a</body></html>b</select></body></html>"},
      {"a foreign object's", "<svg><foreignObject><select><option>a</foreignObject>b</select></foreignObject></svg>"},
      {"a cell's ends the select in it", "<table><tr><td><div><select><option>a</div></td><td>b</td></tr></table>"},
      {"a template's content is its own", "<select><template><div>a</div></template></select>"},
      {"an option's after a group", "<select><option>a<optgroup>b</option>c</select>"},
      {"a group's after a group", "<select><optgroup><option>a<optgroup>b</optgroup>c</optgroup>d</select>"},
  });
}

// A browser reads a server block as text: it would take one out of the head
// (with what follows) or the html element into the body, and drop one in a
// select, with what the Design view makes of it.
TEST(PageThroughBrowser, ServerBlocksStayAsWrittenWhereverTheyStand) {
  ExpectWrittenBack({
      {"code in the head", "<head><title>t</title><% x %></head>"},
      {"each kind in the head",
       "<html><head><%= a %><title>t</title>\n<%-- c --%><%: b %></head><body><p>a</p></body></html>"},
      {"right in html", "<html><% a %><head><title>t</title></head><%-- b --%><body><p>a</p></body></html>"},
      {"in a select", "<select><% a %><option>a<%= b %><%-- c --%></select>"},
      {"in a frame set", "<html><frameset><% a %><frame src=\"a\"><%= b %><%-- c --%></frameset></html>"},
      // A browser reads one left open as text, and the end tags after it as
      // markup; it reads what one closed holds as the block's, end tags too.
      {"left open", "<p>a<%= b </p>"},
      {"left open in a script", "<script>a<% </script>"},
      {"holding a script's end tag", "<script>a<% b </script><p>x</p> %>y"},
  });
}

// A browser writes back the "<%" it reads in a text as server markup: a
// text that reads so and is written otherwise (as references, with NULs a
// browser drops between) stays as written, or the save would make server
// markup of it.
TEST(PageThroughBrowser, TextThatReadsAsServerMarkupStaysAsWritten) {
  ExpectWrittenBack({
      {"references", "<p>&lt;%@ Page a=b %&gt; and &#60;% x %> and &LT&#x25;= y %></p>"},
      {"directive's attributes and a line break", "<pre>&lt;%@ Rd =e f=\nx =1 %></pre>"},
      {"NUL between", std::string("<p>a<\0%@ Page a=b %>c</p>", 25)},
      {"in a text area and a title", "<title>&lt;% t %></title><textarea>&lt;% x %></textarea>"},
      // A reference to another character, or a "<" before another one,
      // stays text.
      {"no server markup", "<p>&#600;% x %> &lt;x %> &lt;&lt; %></p>"},
  });
}

// In a page of frames a browser drops all but frame sets, frames and
// noframes: what else the page writes stays as written.
TEST(PageThroughBrowser, PageOfFramesKeepsWhatABrowserDrops) {
  ExpectWrittenBack({
      {"text after the body's end tag", "<html><frameset></frameset></body>x</html>"},
      {"text after the frame set", "<html><frameset></frameset>x</html>"},
      {"elements and text after the frame set",
       "<html><frameset><frame src=\"a\"></frameset>\n<p>y</p>z<br/>\n</html>"},
      {"text after noframes", "<html><head></head><frameset></frameset><noframes>n</noframes>x</html>"},
      {"text and an element in the frame set", "<html><frameset>x<frame src=\"a\"><b>y</b></frameset></html>"},
      {"noframes keeps its markup",
       "<html><frameset><frame src=\"a\"><noframes><p>x</p></noframes>\n</frameset></html>"},
  });
}

// A browser takes a frame set in place of a body not yet begun, and a frame
// into a frame set alone: a frame set after the body's tag or content, or
// after the page's frame set, and a frame elsewhere it drops, so they stay
// as written. (Begun by an element alone, the body would be dropped for the
// frame set: that frame set stays as written too.)
TEST(PageThroughBrowser, FrameSetsAndFramesABrowserDropsStayAsWritten) {
  ExpectWrittenBack({
      {"frame set after body content in a page without html", "<head><p>><frameset>"},
      {"frame set after an element that begins the body", "<t><frameset>\n>"},
      {"frame set after text", "<html><head></head><body>x<frameset><frame src=\"a\"></frameset></body></html>"},
      {"frame set after the body's tag", "<html><head></head><BODY>\n<FRAMESET/></BODY></html>"},
      {"frame set after the body's end tag", "<html><body></body><frameset></frameset></html>"},
      {"frame set in a cell", "<table><tr><td><frameset></frameset></td></tr></table>"},
      {"second frame set", "<html><frameset><frame src=\"a\"></frameset>\n<frameset></frameset></html>"},
      {"frame in the body", "<html><body>x<frame src=\"a\">y</body></html>"},
      {"frame in a fragment", "<p>x<frame src=\"a\">y</p>"},
      {"frame before and after the frame set", "<html><frame src=\"a\"><frameset></frameset><frame src=\"b\"></html>"},
  });
}

// A browser holds nothing in a frame, a source, a wbr and the other void
// elements, whether the schema knows them as empty or not: an end tag the
// page writes after one closes nothing and stays where the page has it, and
// what follows goes after the element, but in svg and math, whose own they
// are.
TEST(PageThroughBrowser, EndTagsOfVoidElementsStayInPlace) {
  ExpectWrittenBack({
      {"frames", "<html><frameset><frame src=\"a\"></frame>\n<frame src=\"b\"></frame></frameset></html>"},
      {"sources and tracks", "<video><source src=\"a\"></source><track src=\"t\"></track><source src=\"b\"></video>"},
      {"word break holding text", "<p>a<wbr>x</wbr>b<wbr>c</p>"},
      {"embed, keygen and bgsound", "<p><embed src=\"a\"></embed><keygen name=\"k\"></keygen><bgsound></bgsound>x</p>"},
      {"known as empty", "<p><img src=\"x\"></img><br></br>y</p>"},
      {"svg's and math's own", "<svg><track>x</track></svg><math><mi><source></source>z</mi><source>w</source></math>"},
      {"in svg's title, which holds HTML", "<svg><title><source></source>t<wbr>u</wbr></title></svg>"},
  });
}

// A browser makes a form with rules, a label and an input of an isindex, and
// an img of an image, which is void to it: the page keeps its tags.
TEST(PageThroughBrowser, TagsABrowserMakesOtherElementsOfStayAsWritten) {
  ExpectWrittenBack({
      {"isindex", "<isindex>"},
      {"isindex with a prompt and an action", "<html><body><isindex prompt=\"p\" action=\"a\"></body></html>"},
      {"isindex written self-closed, and its end tag", "<p>a<isindex/>b</isindex>c</p>"},
      {"image", "<p>a<image src=\"x\">b</p>"},
      {"image with content and an end tag", "<p>a<IMAGE src=\"x\">c</image>b</p>"},
      {"image written self-closed", "<p>a<image src=\"x\"/>b</p>"},
      {"svg's and math's image stay theirs",
       "<div><svg><image href=\"x\"></image></svg><math><image></image></math></div>"},
      {"image in svg's and math's elements holding HTML",
       "<svg><foreignObject><image src=\"x\">y</image></foreignObject><desc><image></desc></svg>"
       "<math><mi><image>z</image></mi><mtext><svg><image>w</image></svg></mtext></math>"},
  });
  // The Design view shows the image, as the browser reads it.
  EXPECT_NE(roadtest::RunBrowserRoad("<p>a<image src=\"x\">b</p>").shown.find("<img src=\"x\""), std::string::npos);
}

// A browser drops a line feed right after the start tag of pre, listing and
// textarea, written as a character or a reference, but keeps one after a NUL
// it drops there; its markup writes a line feed before a text that begins
// with one. The page's line feeds and references stay as written.
TEST(PageThroughBrowser, LineFeedAfterAPreformattedStartTagStaysAsWritten) {
  ExpectWrittenBack({
      {"after a NUL", std::string("<pre>\0\nx</pre>", 14)},
      {"two after a NUL, the page ending in them", std::string("<pre>\0\n\n", 8)},
      {"after NULs, before an element", std::string("<div><pre>\0\0\n<b>x</b></pre></div>", 33)},
      {"CR LF after a NUL, in a listing", std::string("<p>a\r\n<listing>\0\r\n\r\nx</listing>\r\n", 33)},
      // Beside a line feed or a carriage return alone, the browser is given
      // each carriage return as a reference, and holds it.
      {"CR LF after a NUL, a line feed alone after it", std::string("<pre>\0\r\nx\n</pre>", 16)},
      {"CR LF after a NUL, a CR alone after it, in a listing", std::string("<listing>\0\r\n\rx\n", 15)},
      {"after a NUL, before a reference", std::string("<pre>\0\nx&#60;</pre>", 19)},
      {"written as references", "<pre>&#10;x</pre><listing>&#xa;&#60;x</listing><pre>&NewLine;&NewLine;x</pre>"},
      {"written as a reference after a NUL", std::string("<pre>\0&#10;x</pre>", 18)},
      {"written as a character before a NUL", std::string("<pre>\n\0\nx</pre>", 15)},
      {"in HTML in svg", std::string("<svg><foreignObject><pre>\0\nx</pre></foreignObject></svg>", 56)},
  });
}

// White space that ends a page left inside a table, a select or a page of
// frames stays where the page has it, where a browser moves an element of
// its own out of the table or drops it.
TEST(PageThroughBrowser, WhiteSpaceEndingThePageStaysInside) {
  ExpectWrittenBack({
      {"in a table after a formatting tag", "<table><i>\r\n"},
      {"in a table after lines of CR LF and LF", "x\r\ny\n<table><i>\r\n"},
      {"in a row and a row group", "<table><tr>\n<table><thead><tr><td>a</td></tr>\n"},
      {"in a select and an option", "<select>\n<select><option>a</option>\t<select><option>\n"},
      {"in a select after a table's tag", "<select><table>\n<h>\n"},
      {"in a select in a cell", "<table><tr><td><select>\n<table>\n"},
      {"in a frame set", "<html><frameset><frame src=\"a\">\n"},
      {"after the frame set", "<html><frameset></frameset>\r\n"},
  });
}

}  // namespace
}  // namespace markdesk
