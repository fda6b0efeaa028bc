// A page opened in the Design view and saved without an edit comes back as
// its author wrote it, through the browser's document as the product takes
// it; saving again changes nothing, and no marker reaches the page. Where the
// saved page differs from the page, the case says what differs and why.
#include <gtest/gtest.h>

#include "html/designer/markup/tests/writtenbackcase.h"

namespace markdesk {
namespace {

using writtenbacktest::ExpectShownAsABrowserReadsIt;
using writtenbacktest::ExpectWrittenBack;

TEST(PageThroughBrowser, TextBelowPreformattedElementsIsVerbatimAtAnyDepth) {
  ExpectWrittenBack({
      {"pre with an inline element", "<pre>line1\n<b>line2\n   line3</b>\n</pre>"},
      {"highlighted code sample",
       "<pre class=\"code\"><code><span class=\"c\">/* one\n *  two */</span>\n<span class=\"k\">if</span> (a)\n"
       "  <span class=\"f\">run</span>(\n\tb);\n</code></pre>"},
      {"white space alone between inline elements", "<pre><b>a</b>\n\n  <i>b</i>\n</pre>"},
      {"deeper still", "<div><pre><span><em>x\n  y</em>\n</span></pre></div>"},
      {"script and style", "<script>\n  var a = 1;\n  if (a < 2) go();\n</script>\n<style>\n p {\n  x: y }\n</style>"},
  });
  // The Design view shows the lines too: the browser is given them.
  EXPECT_NE(roadtest::RunBrowserRoad("<pre><b>a\nb</b></pre>").shown.find("a\nb"), std::string::npos);
}

TEST(PageThroughBrowser, LineBreakBeforeAnEndTagStaysOne) {
  ExpectWrittenBack({
      {"paragraph", "<p>Thanks.\n</p>"},
      {"line breaks and indent", "<div>\n  <p>one\n  two\n\n  </p>\n</div>"},
      {"list item after an element", "<ul>\n  <li><b>x</b> y\n  </li>\n</ul>"},
      {"CR LF page", "<p>Thanks.\r\n</p>\r\n<p title=\"a\r\nb\">c\r\n  d</p>\r\n<!-- e\r\n f -->\r\n"},
      {"CR LF text outside any element", "Dear reader,\r\nthanks.\r\n<p>x</p>"},
      {"CR LF and LF alone in text outside any element", "Dear reader,\r\nthanks.\n<p>x</p>"},
      {"CR LF mixed with LF in one element", "<div title=\"a\r\nb\nc\">one\r\ntwo\nthree\r\n<b>x\ry</b>\n</div>\r\n"},
      {"full page",
       "<html>\n<head>\n<title>T</title>\n</head>\n<body>\n<p>Dear reader,\nthanks.\n</p>\n</body>\n</html>"},
  });
}

TEST(PageThroughBrowser, NamesTravelEncodedInMarkers) {
  ExpectWrittenBack({
      {"stray quote after a value", "<p>a <a href=\"x.html\"\" title=t>x</a></p>",
       "<p>a <a href=\"x.html\"\" title=\"t\">x</a></p>"},
      {"name beginning with =", "<p =\"a\">x</p>"},
      // The browser writes an empty value for a name before one that begins
      // with "=": only the page's own empty value comes back.
      {"name without a value before a name beginning with =", "<p s/=>x</p><p t=\"\"/=>y</p><p u/ =>z</p>"},
      {"name with a comma", "<p a ,b>x</p>"},
      {"name of quotes", "<p x=\"1\" '\">x</p>"},
      {"name of a control character", "<p \x01 a=\"1\">x</p>"},
      {"name holding the markers' prefix in capitals", "<d cQUOR_>x</d><p data-QUOR_x=\"1\" a>y</p>"},
      {"names beginning with the markers' prefix",
       "<p quor_x=\"1\" QUOR_Attrinfo=\"a\" Quor_Wsp>x</p><p b quor_tagcase=\"c\" quor_x=\"2\">y</p>"},
      {"names beginning as the page's names that do are carried", "<p qquor_x=\"1\" QqQUOR_y=\"2\" q>x</p>"},
      {"name beginning with the markers' prefix written twice", "<p quor_x=\"1\" QUOR_X=\"2\">x</p>"},
      {"elements named with the markers' prefix",
       "<quor_x a=\"1\">y</quor_x><p>z<QUOR_Wsp>w</QUOR_Wsp><qquor_c>v</qquor_c><quor_d/></p>"},
      {"elements named as the designer's own marker elements",
       "<p>a<quor_directive/>b<quor_whitespace>c</quor_whitespace><quor_caretpos>d</quor_caretpos></p>"},
      {"tag name with a quote", "<p>a<x\"y z=1>b</x\"y>c</p>", "<p>a<x\"y z=\"1\">b</x\"y>c</p>"},
      // A value written without quotes comes back in quotes, the other kind
      // where it holds one.
      {"bare value with a quote", "<p x=a\"b y=c'd>x</p>", "<p x='a\"b' y=\"c'd\">x</p>"},
      {"bare value with both quotes", "<p x=a\"b'c>x</p>", "<p x=\"a&quot;b'c\">x</p>"},
      {"directive in the body",
       "<html><head><title>T</title></head><body>\n  <%@ Register TagPrefix=\"x\"  Namespace=\"n\" %>\n<p>a</p>\n"
       "</body></html>"},
  });
}

TEST(PageThroughBrowser, DeclarationsStayInPlaceAsWritten) {
  ExpectWrittenBack({
      {"revealed conditional comment", "<p>a<![if !IE]><b>b</b><![endif]>c</p>"},
      {"CDATA section and element declaration", "<div>x\n  <![CDATA[ a<b && c ]]>\n  y<!ELEMENT foo (#PCDATA)></div>"},
      {"document type inside an element", "<div><!DOCTYPE html>x</div>"},
      {"document type after the content", "<p>x</p>\n<!DOCTYPE html>"},
      // A browser ends it at a ">" in quotes.
      {"document type holding a > in quotes", "<!DOCTYPE \"><t o=\">\n"},
      {"in a full page",
       "<html><head><![if IE]><link rel=\"stylesheet\" href=\"ie.css\"><![endif]></head>"
       "<body><![if !IE]><p>x</p><![endif]></body></html>"},
  });
}

TEST(PageThroughBrowser, HashTagsKeepTheirEndTags) {
  ExpectWrittenBack({
      {"list", "<#list items as i>\n  <p>${i}</p>\n</#list>"},
      {"nested", "<div><#if a><#if b>y</#if>z</#if></div>"},
      // A value written without quotes comes back in quotes.
      {"self-contained", "<p>a<#assign x=1 />b</p>", "<p>a<#assign x=\"1\" />b</p>"},
      {"end tag without start tag", "<p>a</#if>b</p>"},
      // The heading's end tag closes the "#" tag left open in it.
      {"left open in a heading", "<h3><#></h3>\n</h3>"},
      {"unknown element left open in a block", "<div><x></div>\nz"},
      {"unknown element left open in a heading in a block", "<div><h3><v></div> </div>"},
  });
}

TEST(PageThroughBrowser, RepeatedAttributeKeepsEachValue) {
  ExpectWrittenBack({
      {"twice", "<p class=\"a\" class=\"b\">x</p>"},
      {"three times in any letter case", "<p id=\"a\" ID='b' Id=\"c\" title=\"t\">x</p>"},
  });
}

TEST(PageThroughBrowser, InstructionsAndTagEndsStayAsWritten) {
  ExpectWrittenBack({
      {"instruction ending without ?", "<p>x<?foo bar>y</p>"},
      {"server-side instruction", "<div>\n  <?php echo $a ?>\n</div>"},
      {"blank before > without attributes", "<p >x</p><div\n>y</div>"},
      {"blank before > of end tags", "<P\n>x</P\n><b>y</b >"},
      {"end tags spelled otherwise than their start tags", "<DIV><B>x</b> <Span>y</SPAN><STYLE>s</style></Div>"},
      // A browser ignores what follows an end tag's name.
      {"more than a name in end tags", "<p>x</p\ny>z<b>w</b x=1>"},
      // The end tag that closes a link written self-closed, whose "/" a
      // browser ignores, stays as written.
      {"end tag holding more than its name after a link written self-closed", "<a/>x\n</a\na>\n"},
      {"self-contained tags", "<p>a<br/>b<br  />c<img src=\"i\"/></p>"},
      {"name written with = and no value", "<p><a n=>x</a><a n= >y</a><a t=\"1\" n =\n>z</a><img n=></p>"},
      // A bare value is written quoted, and keeps the blanks around its "=".
      {"blanks around =", "<p a = \"1\" b= c d =e f=\n'g' h==i>x<%@ Register x =1 %></p>",
       "<p a = \"1\" b= \"c\" d =\"e\" f=\n'g' h=\"=i\">x<%@ Register x =\"1\" %></p>"},
      // A "/" that makes no tag self-contained, and the "/" a browser
      // ignores on an element that is not void, stay with their blanks.
      {"slash among blanks before a tag's end", "<x/ >y</x><p a=\"1\" / >z</p><p>a<br/ >b<img src=\"i\" / ></p>"},
      {"element that is not void written self-closed with a blank", "<div><p />x</div><span />y"},
      {"no blank after a quoted value", "<p a=\"1\"b=\"2\">x</p>"},
      {"slash between attributes", "<img src=\"a\" / alt=\"b\">"},
      {"directives without a name", "<%@%>\n<p>a<%@ %>b</p>"},
      {"> among a directive's attributes", "<%@>\n> %>\n<p>a<%@>\n> %>b<%@ Page a=\"1\" > %></p>"},
  });
}

TEST(PageThroughBrowser, HeadKeepsItsContentAndLayout) {
  ExpectWrittenBack({
      {"comment after white space in the head",
       "<html>\n<head>\n  <title>t</title>\n  <!-- c -->\n  <meta name=\"a\" content=\"b\">\n"
       "  <link rel=\"stylesheet\" href=\"s.css\">\n</head>\n<body>\n<p>x</p>\n</body>\n</html>"},
      {"comment between html and head",
       "<html>\n<!-- c -->\n<head><title>t</title></head>\n<body><p>x</p></body>\n</html>"},
      {"comment between head and body",
       "<html><head><title>t</title></head>\n  <!-- c -->\n<body><p>x</p></body></html>"},
      {"page without a head", "<html>\n<body>\n<p>x</p>\n</body>\n</html>"},
      {"head content without a head tag", "<html>\n<title>t</title>\n<body><p>x</p></body>\n</html>"},
      {"empty head written", "<html><head></head><body><p>x</p></body></html>"},
      // A browser ends the head before what belongs in the body.
      {"paragraph in the head", "<html><head><title>t</title><p>x</p>y</head><body>z</body></html>"},
      {"rule written self-closed in the head", "<html><head><hr/>\n</head>\n<p>x</p></html>"},
      {"text in the head",
       "<html>\n<head>\n  <title>t</title>\n  __CSS__\n  <meta name=\"a\" content=\"b\">\n</head>\n"
       "<body class=\"c\">\n<p>x</p>\n</body>\n</html>"},
  });
}

// A browser moves text written right in the html element into a body of
// its own, dropping the white space it begins with before the head, white
// space written as character references too.
TEST(PageThroughBrowser, TextRightInTheHtmlElementKeepsItsLayout) {
  ExpectWrittenBack({
      {"white space before the text", "<html>\tx</html>"},
      {"after the head", "<html><head></head>\tx</html>"},
      {"before a paragraph", "<html><head><title>t</title></head>\n\ty\n<p>z</p></html>"},
      {"after a comment", "<html>\n<!--c-->\n\tx</html>"},
      {"carriage return in the text", "<html>x\ry\n</html>"},
      // A browser drops a NUL in text, and keeps the white space after it.
      {"NUL before the white space", std::string("<html>\0 /", 9)},
      {"references to white space before the head", "<html>&#32;<head><title>t</title></head><body>x</body></html>"},
      {"reference to a line feed before an empty head", "<html>&#10;<head></head><body>x</body></html>"},
      {"reference between head and body", "<html><head></head>&#32;<body>x</body></html>"},
      {"references and blanks on both sides of the head", "<html>&#x20;\n<head></head>\n&#10;<body>x</body></html>"},
      {"named references and references without a semicolon",
       "<html>&Tab;&#x000a&NewLine;<head></head>&#0032<body>x</body></html>"},
      {"references before text", "<html>&#32;&#10;x<head></head><body>y</body></html>"},
      {"references after the body", "<html><body>x</body>&#32;\n<!-- c -->&#10;</html>"},
  });
}

// White space written as character references is layout as blanks are,
// and keeps its references.
TEST(PageThroughBrowser, WhiteSpaceWrittenAsReferencesStaysSo) {
  ExpectWrittenBack({
      {"before the body's end tag", "<html><body><p>x</p>&#32;</body></html>"},
      {"before the body's end tag in a page without html", "<p>x</p>&#32;</body>"},
      {"with a line break between paragraphs", "<p>x</p>&#32;\n<p>y</p>"},
      {"named, between inline elements, CR LF", "<div>\r\n<b>a</b>&Tab;&#x0A;<b>c</b>&#9\r\n</div>"},
  });
}

// The character references a page writes in its texts come back as
// written, wherever the text stands.
TEST(PageThroughBrowser, CharacterReferencesStayAsWritten) {
  ExpectWrittenBack({
      {"decimal and hex", "<p>a&#32;b&#x4E2D;c&#X4e2D;&#20013;&#x1F600;</p>"},
      {"named", "<p>&copy; 2004 &eacute;t&eacute;&nbsp;&Tab;x&amp;y&lt;z&gt;&hellip;</p>"},
      {"without a semicolon", "<p>&#32x&#x4E2D y &copy 2004 AT&T &amp &#38</p>"},
      {"names no browser knows, and a lone ampersand", "<p>&foo; &#; & x&</p>"},
      {"text right in html", "<html>&#320;x</html>"},
      {"inside pre", "<pre>\nif (a &lt; b &amp;&amp; c&#62;d)\n  &#x9;x&#10;</pre>"},
      {"around elements, in a list", "<div>x <b>y&#33;</b> &#38; z<ul><li>&hellip;</li></ul></div>"},
      {"CR LF", "<p>a&#x4E2D;\r\nb</p>\r\n<p>c&#13;</p>\r\n"},
      {"CR LF in a fragment's text", "&copy; x\r\ny\r\n<p>z</p>\r\n"},
      {"CR LF and a reference to a line feed", "\r\n&#10<"},
      {"a reference without a semicolon before an element", "<p>&#32<b>x</b>&copy</p>"},
      {"a reference without a semicolon read into the letters after it", "<p>&lt2 x>y &copyx &notin &notit</p>"},
      {"dashes", "<p>a--&#32;-</p>"},
      {"in a fragment's first text", "&copy; x\n<p>y</p>"},
      {"a lone ampersand before a NUL, which a browser drops", std::string("<p>x &\0> y</p>&\0<", 18)},
      // The reference is one a browser reads as another character than its
      // own: it goes as the browser reads it, the NUL after it as written.
      {"a NUL after a reference a browser reads otherwise", std::string("<p>&#128;x\0</p>", 15),
       std::string("<p>\xE2\x82\xACx\0</p>", 12)},
      // A CR alone is a line feed to a browser.
      {"a CR alone and a NUL in a fragment's text", std::string("<\r(\0", 4)},
      {"a CR alone after an ampersand, a NUL at the end", std::string("&\r`\0", 4)},
      {"CRs alone in a paragraph and in a fragment's text", "<p>a\r&amp;b\rc</p>x\r&lt;\ry"},
      // Beside such line breaks, a reference to a CR is one to a browser,
      // which is given every CR so.
      {"a reference to a CR beside CR LF and a line feed alone",
       "<p title='a&#x0D;\r\nb\nc'>a &#13;\r\nb\nc &amp; &#13;</p><pre>&#13;\r\nx\n</pre>"},
      {"a reference to a CR beside a CR alone", "<p>a&#13;b\rc</p>"},
      // The browser's markup writes these as references.
      {"characters the browser writes as references", "<p>2 > 1 &copy;\xC2\xA0" "x a < b</p>"},
      {"a reference read on into letters", "<p>Ehm&notl></p>"},
      {"in a title and a text area", "<title>a &mdash; b</title><form><textarea>&#10;x&#60;</textarea></form>"},
  });
  // References the browser's markup writes as the page does travel as they
  // are, at no cost.
  EXPECT_EQ(roadtest::RunBrowserRoad("<p>a &amp; b&lt;c&gt;d&nbsp;</p>").loaded.find("quor_text"), std::string::npos);
}

// An attribute's value keeps its "&"s and references as written: the
// browser's markup writes every "&" as "&amp;" and references as characters.
TEST(PageThroughBrowser, AmpersandsAndReferencesInValuesStayAsWritten) {
  ExpectWrittenBack({
      {"ampersands of a query", "<a href=\"x?a=1&b=2&region=3&times=4&lang=en\">x</a>"},
      {"references", "<p title=\"&copy; &#169;&#xE9;t&eacute; &amp;&lt;&gt;&nbsp;&quot;q&quot;&copy\">x</p>"},
      {"a name without a semicolon before \"=\" or a letter", "<a href=\"?x&copy=1&notit=2&amp=3&lt4\">x</a>"},
      {"in single quotes, with quotes", "<p title='a&b \"c\" &#39;'>x</p>"},
      {"without quotes", "<p title=a&b&copy;>x</p>", "<p title=\"a&b&copy;\">x</p>"},
      // The browser's markup writes "<" and ">" in a value as references.
      {"less-than and greater-than", "<p title=\"a<b>c\">x</p>"},
      {"less-than after a reference to NUL, which reads as U+FFFD", "<n f=&#0<>", "<n f=\"\xEF\xBF\xBD<\">"},
  });
}

// What the user changed in a text goes as the browser's markup writes it;
// the references before and after it stay, but for one that would read
// otherwise before what the user typed.
TEST(PageThroughBrowser, ReferencesAroundAnEditStayAsWritten) {
  struct TEdit {
    const char* name;
    std::string page, before, after, saved;  // Before, in the browser's markup, is edited to After
  };
  const TEdit edits[] = {
      {"between references", "<p>&#x4E2D;one&copy;</p>", "one", "twice", "<p>&#x4E2D;twice&copy;</p>"},
      {"next to a reference", "<p>a&#32;b</p>", " b", " c", "<p>a&#32;c</p>"},
      {"of the referenced character", "<p>a&#x4E2D;b</p>", "\xE4\xB8\xAD", "\xE6\x96\x87",
       "<p>a\xE6\x96\x87"
       "b</p>"},
      {"typed text that is markup", "<p>&copy; x</p>", " x", " &lt;&amp;", "<p>&copy; &lt;&amp;</p>"},
      {"a digit after a reference without a semicolon", "<p>&#32x</p>", " x", " 5", "<p> 5</p>"},
      {"letters after a reference without a semicolon", "<p>&not x</p>", "\xC2\xAC x", "\xC2\xACin;",
       "<p>\xC2\xACin;</p>"},
      {"letters after a reference read on into letters", "<p>&notit; x</p>", "\xC2\xACit; x", "\xC2\xACin;",
       "<p>\xC2\xACin;</p>"},
      {"a letter after a less-than", "<p>&copy;< x</p>", "&lt; x", "&lt;b", "<p>&copy;&lt;b</p>"},
      {"letters after a lone ampersand", "<p>&amp;&copy;a&b</p>", "a&amp;b", "a&amp;copy;",
       "<p>&amp;&copy;a&amp;copy;</p>"},
      // U+2242 U+0338 is what "&NotEqualTilde;" reads as, "<" U+20D2 "&nvlt;".
      {"next to references of two characters", "<p>a&NotEqualTilde;b&nvlt; x</p>", " x", " y",
       "<p>a&NotEqualTilde;b&nvlt; y</p>"},
      {"of one of a reference's two characters", "<p>a&NotEqualTilde;b</p>", "\xE2\x89\x82\xCC\xB8", "\xE2\x89\x82",
       "<p>a\xE2\x89\x82" "b</p>"},
      // The browser's markup writes a "<%" it reads in one text as server
      // markup.
      {"beside text that reads as server markup", "<p>&lt;%= x %&gt; y</p>", " y", " z", "<p>&lt;%= x %&gt; z</p>"},
      {"of text that reads as server markup", "<p>&#60;%= x %> y</p>", "x", "w", "<p>&#60;%= w %> y</p>"},
      // A browser drops a line feed right after a pre's start tag, not after a NUL.
      {"after a NUL and a line feed in a pre", std::string("<pre>\0\none</pre>", 16), "one", "two",
       std::string("<pre>\0\ntwo</pre>", 16)},
      {"that leaves a line feed first in a pre", "<pre>a&#10;b</pre>", ">a\nb", ">\n\nb", "<pre>\n&#10;b</pre>"},
      {"in a text area", "<textarea>&#60;one&copy;</textarea>", "&lt;one", "&lt;two",
       "<textarea>&#60;two&copy;</textarea>"},
  };
  for (const TEdit& e : edits) {
    SCOPED_TRACE(e.name);
    markup::TMLSymbolManager manager;
    const bool fragment = roadtest::IsFragment(e.page);
    std::string shown = roadtest::ThroughBrowser(roadtest::Load(e.page, manager), fragment);
    const std::size_t at = shown.find(e.before);
    ASSERT_NE(at, std::string::npos) << shown;
    shown.replace(at, e.before.size(), e.after);
    EXPECT_EQ(roadtest::Save(shown, manager), e.saved) << shown;
  }
}

TEST(PageThroughBrowser, PageWithoutHtmlTagGainsNone) {
  ExpectWrittenBack({
      {"body alone", "<body>\n<p>x</p>\n</body>"},
      {"head and body", "<head>\n  <title>t</title>\n  <!-- c -->\n</head>\n<body><p>x</p></body>"},
      // Kept as written as the page's first content, an element whose text
      // holds markup, or a tag, stays in the page, and so does what follows.
      {"title holding markup first", "<title>a<br>c</title>\n<body>\n<p>x</p>\n</body>"},
      {"and a head's end tag", "<title>a<title>c</title></head><body>x</body>"},
      {"text area holding markup first", "<textarea>a<b>c</textarea><body>x</body>"},
      {"tag a browser reads otherwise first", "<h<><body>x</body>"},
  });
}

// A browser takes what the page writes in html after its body's end tag,
// but for white space and comments, into the body, where the element left
// open there holds it: that end tag stays where the page has it.
TEST(PageThroughBrowser, ContentAfterTheBodysEndTagStaysAfterIt) {
  ExpectWrittenBack({
      {"text and a paragraph", "<html><body><p>x</p></body>\ntext<p>y</p>\n</html>"},
      {"after a comment, into the element left open", "<html><body><div>x</body>\n<!-- c -->\ntext\n</html>"},
      {"after the end tag written twice", "<html><body>x</body>\n</BODY ><p>y</p></html>"},
      {"html left open", "<html><body>x</body>y"},
      {"comments and white space stay the designer's", "<html><body><p>x</p></body>\n<!-- c --></BODY></html>"},
  });
}

// White space that ends the page stays where it ends: a browser would take
// it, shown as a tag, into the body after the body's end tag (a page left
// without </html>) and before a table left open, or drop it in a select and
// in a page of frames.
TEST(PageThroughBrowser, WhiteSpaceEndingThePageStaysWhereItEnds) {
  ExpectWrittenBack({
      {"after the body", "<html><body>x</body>\n"},
      {"after an empty body, CR LF", "<html><body></body>\r\n\r\n"},
      {"after a comment", "<html><body><p>x</p>\n</body><!-- c -->\n"},
      {"page without html", "<head></head><body>x</body>\n"},
      {"after a frame set", "<html><frameset><frame src=\"a\"></frameset>\n"},
      {"after a table a page of frames drops", "<frameset><frame src=\"a\"></frameset><table/> "},
      {"in a frame set left open", "<html><frameset><frame src=\"a\">\n"},
      {"in a table left open", "<table><tr><td>x</td></tr>\n"},
      {"in a select left open", "<p><select><option>a</option>\r\n"},
  });
}

// A page included into others: what the browser cannot hold in a page of
// its own (rows and cells outside a table, end tags that close nothing) is
// kept as written, as what lies outside <html> is.
TEST(PageThroughBrowser, FragmentKeepsWhatTheBrowserCannotHold) {
  ExpectWrittenBack({
      {"table-row include", "<tr>\n  <td class=\"a\">a</td>\n  <th>b</th>\n</tr>\n"},
      {"row group and columns", "<tbody><tr><td>a</td></tr></tbody><colgroup><col span=\"2\"/></colgroup>"},
      {"footer closing its page", "<div id=\"f\">x</div>\n</div>\n</body></html>\n"},
      {"head in a fragment", "<head><title>t</title></head>\n<p>x</p>"},
      {"head and a tag whose name begins with html", "<head><title>t</title></head>\n<p>x</p><htmlish>y</htmlish>"},
      {"head and whole-page tags in a comment and a script",
       "<head><title>t</title></head>\n<!-- <html> -->\n<script>w('<body>')</script><style></style><p>x</p>"},
      {"head and an html tag in a server block", "<head><title>t</title></head>\n<% w(\"<html>\") %>\n<p>x</p>"},
      {"head and whole-page tags written self-closed", "<head><title>t</title></head>\n<body/><html/>\n<p>x</p>"},
      // A browser drops a NUL in text: alone, it goes as layout.
      {"head before a NUL", std::string("<head>\0", 7)},
      {"stray end tag a browser makes an element of", "<div>a</p>b</br>c</div>"},
      {"cells inside a table stay the designer's", "<div><table><tr><td>a</td></tr></table></div>"},
      // A browser would read the end tags of the page the fragment is shown
      // in as the text of an element left open at its end.
      {"style left open", "<style>"},
      {"script left open after content", "<p>x</p>\n<script>var a = 1;\n"},
      {"title left open in a block", "<div><title>t"},
      {"textarea left open", "<form><textarea name=\"t\">x"},
      {"xmp left open", "<xmp>a"},
      {"closed style at the end stays the designer's", "<p>x</p><style>p{}</style>"},
  });
}

// A table gains the parts a browser implies (a tbody around its rows, a
// colgroup around a col written right in it); only those the page wrote are
// written back.
TEST(PageThroughBrowser, TableKeepsOnlyThePartsThePageWrote) {
  ExpectWrittenBack({
      {"col right in a table", "<table><col><col width=\"2\">\n<thead><tr><td>a</td></tr></thead></table>"},
      {"colgroup written", "<table>\n  <colgroup><col></colgroup>\n  <tr><td>a</td></tr>\n</table>"},
      {"colgroup with attributes", "<table><colgroup span=\"2\"></colgroup><tr><td>a</td></tr></table>"},
      {"cells right in a table and after a row",
       "<table>\n<td>a</td>\n</table><table><tr><td>a</td></tr><td>b</table>"},
  });
}

// What a page puts right in a table, a row group or a row, other than the
// table's parts, a browser moves before the table: it stays in place as
// written, a server block that loops over the rows above all.
TEST(PageThroughBrowser, WhatABrowserMovesOutOfATableStaysInPlace) {
  ExpectWrittenBack({
      {"server blocks around rows", "<table>\n<% For Each r %>\n  <tr><td><%= r %></td></tr>\n<% Next %>\n</table>"},
      {"server comment in a row group", "<table><tbody><%-- rows --%><tr><td>a</td></tr></tbody></table>"},
      {"text and elements right in a table and a row", "<table>x<tr>y<td>a</td></tr><b>z</b></table>"},
      {"paragraph end tag and start tag", "<table></p><p>"},
      {"form around rows", "<table><form><tr><td><input name=\"a\"></td></tr></form></table>"},
      {"table right in a table", "<div><table><table><tr><td>x</td></tr></table></table></div>"},
      // A browser closes nothing outside the table from there.
      {"end tag of a row around the table", "<table><tr><td><table></tr><tr><td>x</td></tr></table></td></tr></table>"},
      // Nor from a cell of a table in a cell: the browser ends the row it
      // made for that cell.
      {"end tags of parts around the table from a cell in it",
       "<table><tr><td><table><td>a</tr>b</td>c</tbody></table>d</td></tr></table>"},
      {"end tags of elements open around the table", "<div><b><table></div></b>x<tr><td>a</td></tr></table></b></div>"},
      // Not even the body and the page: what follows stays in the table.
      {"end tags of the body and the page", "<html><body><table><tr><td>x</td></tr>\n</body>\n<!-- c -->\n</html>"},
      {"end tag of the body, the page left open", "<html><body><table>\n</body>\n"},
      {"script and style stay the designer's",
       "<table><script>x()</script><style>p{}</style><tr><td>a</td></tr></table>"},
  });
}

// A browser ends a paragraph before a block written in it; the page's end
// tag after the block then closes nothing and stays where it is.
TEST(PageThroughBrowser, ParagraphEndedByABlockKeepsItsEndTag) {
  ExpectWrittenBack({
      {"pre in a paragraph", "<p>a form\n<pre>\n  x\n</pre></p>\n\n<p>b</p>"},
      {"div and rule", "<div><P class=\"c\">a<div>b</div>c</P\n><p>d<hr>e</p></div>"},
      {"list after inline content", "<p>a <b>b</b> <ul><li>c</ul></p>"},
      {"rule written self-closed", "<p><hr/>\n.</p>"},
      // Elements open in the paragraph end with it.
      {"block in formatting in a paragraph", "<p><b>x<div>y</b>z</div>w</p>"},
      {"list in a span in a paragraph", "<p><span>a<ul><li>b</ul>c</span>d</p>"},
      {"rule in a span in a paragraph", "<p>a<span>b<hr>c</span></p>"},
      {"heading and a link in a link in a paragraph", "<p><a><h3><a href=\"x\">y</p>"},
      {"block in a button in a paragraph stays inside", "<p>a<button><div>b</div></button>c</p>"},
  });
}

// A browser ends a heading before a heading written right in it, a list
// item (or a term) before another written in a block inside it, and a
// select before a select (which it drops) or a control written in it: the
// end tags the page writes after them then close nothing and stay where
// they are.
TEST(PageThroughBrowser, ElementEndedByAStartTagKeepsItsEndTag) {
  ExpectWrittenBack({
      {"heading in a heading", "<h1>a<h2>b</h2>c</h1>d"},
      {"heading in a heading ended by its own end tag", "<div><h3 class=\"x\">a<h4>b</h3>c</h4>d</div>"},
      {"heading in formatting in a heading stays inside", "<h1>a<b><h2>b</h2>c</b></h1>d"},
      {"item in a block in an item", "<ul><li>a<div><li>b</div>c</ul>"},
      {"item in formatting in an item", "<ul>\n  <li><b>a<li>b</b>c</li>\n</ul>"},
      {"term in a block in a definition", "<dl><dd>a<div><dt>b</div>c<dd>d</dl>"},
      {"item in a list in an item stays inside", "<ul><li>a<ul><li>b</ul>c</ul>"},
      {"select in a select", "<select><option>a<select>b</select>c\n"},
      {"input in a select", "<select><option>a<input name=\"i\">b</select>c"},
      {"textarea in a select", "<select><option>a<textarea>b</textarea>c</select>"},
      {"select in a select with its end tags",
       "<select><option>a</option><select><option>b</option></select>c</select>\n<p>d</p>"},
  });
  // Outside a select a browser ends an option at a group's start tag, and
  // nests the group in the group around them.
  ExpectWrittenBack({
      {"group after an option in a group", "<optgroup>a<option>b<optgroup>c</optgroup>d</optgroup>e"},
      {"group right in a group", "<optgroup>a<optgroup>c</optgroup>d</optgroup>e"},
  });
}

// Any heading's end tag ends the innermost heading a browser has open, and
// one of another name stays as written after it: the browser is shown the
// page as a browser reads it, and what follows is edited outside the
// heading.
TEST(PageThroughBrowser, HeadingEndsAtAnyHeadingsEndTag) {
  ExpectShownAsABrowserReadsIt({
      {"heading ended by another heading's end tag", "<h2>b</h1>c</h2>d"},
      {"heading in a heading ended by the outer heading's end tag", "<h1>a<h2>b</h1>c"},
      {"heading holding a paragraph", "<div><h3>a<p>b</h4>c</div>d"},
      {"heading's end tag in a cell of a table in a heading", "<h1><table><tr><td>a</h2>b</td></tr></table>c</h1>"},
  });
}

// What a browser reads as the text of a title or textarea, where the page
// holds markup, is kept as written with the element.
TEST(PageThroughBrowser, TextElementsHoldingMarkupStayAsWritten) {
  ExpectWrittenBack({
      {"unclosed title", "<html><head><title>T</head><body><p class=a>x</p></body></html>"},
      {"tag in a title", "<html><head><title>a <b>b</b></title></head><body><p>x</p></body></html>"},
      {"textarea with markup", "<form><textarea name=\"t\">\n<p>x</p>\n</textarea></form>"},
      {"end tag inside a value that follows", "<p><title>x<a href=\"</title>\" id=y>z</a></p>"},
      // The host's parser reads a tag beginning with "#" as a tag too.
      {"tag beginning with # in a textarea and a title", "<form><textarea><#if x></textarea></form><p><title><#>"},
      {"title as text only stays the designer's", "<html><head><title>a &lt; b</title></head><body></body></html>"},
      // A browser reads a NUL in such text as U+FFFD.
      {"NULs in a title, a textarea, a script and a style",
       std::string("<title>a\0b</title><textarea>c\0&amp;</textarea><script>d\0</script><style>e\0</style>", 82)},
      // In svg and math a browser reads a script's and a style's text as
      // markup, and writes "<", ">" and "&" in it as references.
      {"script and style of svg's with CDATA sections",
       "<svg><script><![CDATA[ if (a < b && c) x(); ]]></script><style><![CDATA[ g > a {} ]]></style></svg>"},
      {"script of svg's holding a tag, style of math's with a reference",
       "<svg><g><script>a<b>c</script></g></svg><math><style>a &gt; b{}</style></math>"},
      {"script in svg's HTML stays the designer's", "<svg><foreignObject><script>a<b</script></foreignObject></svg>"},
  });
}

// What a browser reads otherwise than the host's parser does stays as
// written: it would end or begin a comment elsewhere, or read a tag as text.
TEST(PageThroughBrowser, WhatTheBrowserReadsOtherwiseStaysAsWritten) {
  ExpectWrittenBack({
      {"end tag without a name before a tag", "<p>a</<b class=c>b</b></p>"},
      {"end tag without a name before a declaration", "<p>a</<!x>b</p>"},
      // The host's parser reads what follows as a style's or script's text,
      // a browser as markup: a tag, a comment, an instruction.
      {"end tag without a name before a style's tag, a tag's start after", "</<style><s"},
      {"end tag without a name before a script's tag, tags after", "<p>a</<script>b<i>c</i>d</p>e"},
      {"end tag without a name before a style's tag, a comment and more after",
       "<pre></<style>x<!-- c -->y<?z?><b>w</pre>"},
      {"empty end tag", "<p>a</>b</p>"},
      {"comment ended at once", "<p>a<!-->b<i>c</i>--></p>"},
      {"unclosed comment", "<p>a</p><!-- b <p x=1>"},
      {"NUL in a comment", std::string("<p>a<!--b\0c-->d</p>", 19)},
      {"tag name beginning with _", "<p>a<_x y=1>b</_x></p>"},
      {"tag name holding a server block's start", "<d<%>%>"},
      {"NUL characters in a tag", std::string("<h \0 \0>x</h>", 12)},
      {"NUL in the tag of an element whose content is text",
       std::string("<style \0>a<b>c</b></style>d<title\0>e<i>f</title>g<style \0><p ", 61)},
      {"NUL in the html tag", std::string("<html \0>\n<title>t</title><p>x</p></html>", 40)},
      // A browser reads a NUL in the text of an svg or math element as
      // U+FFFD, and drops it in the HTML they hold.
      {"NUL before a < in svg", std::string("<svg>\0<", 7)},
      {"< and a NUL in svg", std::string("<svg><`\0", 8)},
      {"NULs in math and in its mi", std::string("<math>a\0&lt;<mi>b\0&lt;</mi></math>", 34)},
      {"NUL in an svg element named as math's that holds HTML", std::string("<svg><mi>b\0&lt;</mi></svg>", 26)},
      // In the other language's elements a math or svg tag begins no language.
      {"NUL in an mi of an svg element named math", std::string("<svg><math><mi>\0", 16)},
      // An mi keeps an mglyph math's.
      {"NULs in an mglyph and after a malignmark in an mi",
       std::string("<math><mi><mglyph>a\0b</mglyph><malignmark/>c\0d</mi></math>", 58)},
      {"NUL in an mtext of a math element in an svg group",
       std::string("<svg><g><math><mtext>a\0b</mtext></math></g></svg>", 49)},
      // A math in svg is svg's, and an svg in math math's, with all they hold.
      {"NUL in a math's mi in svg", std::string("<svg><math><mi>\0\x18</mi></math></svg>", 35)},
      {"NUL in an svg's desc in math", std::string("<math><svg><desc>\0y</desc></svg></math>", 39)},
      {"NUL in an svg's desc in an annotation",
       std::string("<math><annotation-xml><svg><desc>\0y</desc></svg></annotation-xml></math>", 72)},
      // White space and NULs alone are white space to a browser.
      {"white space and a NUL in a paragraph", std::string("<p>\n\0</p>", 9)},
      {"white space and a NUL at the end of a select", std::string("<select>\n\0", 10)},
      {"NUL in a foreignObject", std::string("<svg><foreignObject>x\0&amp;</foreignObject></svg>", 49)},
      // A browser ignores the end tag of an element holding a block it has
      // open, where the tag's name is neither a block's nor a formatting
      // element's.
      {"end tag of an element holding an open block", "<span><div c></span>:</span>x"},
      {"end tag of an unknown element holding an open block", "<x><p><div>a</x>b</div>c</x>d"},
      {"end tag of a noscript holding an open paragraph", "<noscript><p>a</noscript>b"},
      {"end tag of a search holding an open paragraph", "<div><search><i><p>a</search>b</div>"},
      // Nor does a list item's end tag reach past a list open in it, or a
      // paragraph's past a button.
      {"end tags of a list item holding an open list", "<li><ul></li></li\n>"},
      {"end tag of a list item in a list in a list item", "<ul><li>a<ul><li>b</li></li>c</ul>d</li></ul>"},
      {"end tag of a paragraph holding a button", "<p>a<button>b</p>c</button>d</p>"},
      // A browser makes the page's html, head and body elements where they
      // belong and only lends them the attributes of such tags elsewhere.
      {"body tag in preformatted text", "<pre><body></pre></body>"},
      {"body tag in a block", "<div><body>x</div>y"},
      {"html tag in a paragraph", "<html><body><p>x<html lang=\"en\">y</p></body></html>"},
      {"head tag in a paragraph", "<html><body><p>x<head>y</p></body></html>"},
      // Nor does it nest forms, and it leaves open what is open in a form
      // at the form's end tag.
      {"form in a form", "<form>a<form>b</form>c</form>d"},
      {"form in a block left open before a form", "<div><form>a</div><form>b</form>c"},
      {"end tag of a form holding an open block", "<form><div>a</form>b</div>c"},
      {"end tag of a form holding an open span", "<form><span>a</form>b</span>c"},
      {"end tag of a form holding an open paragraph", "<form><p>a</form>b"},
      // Content the browser puts into a body before the page's body tag
      // makes the body: the tag then only lends it its attributes.
      {"body tag after content", "<p>x</p>\n<body class=\"c\">\n<p>y</p>\n</body>"},
      {"body tag after content in html", "<html><p>x</p>\n<body>\n<p>y</p>\n</body></html>"},
      {"head tag after content", "<html><p>x</p><head><title>t</title></head><body><p>y</p></body></html>"},
      {"body tag after head content and white space stays the page's",
       "<html>\n<title>t</title>\n<!-- c -->\n<body><p>y</p></body></html>"},
      {"second head and body", "<html><head><head><title>t</title></head></head><body>x<body>y</body></body></html>"},
      // What the page writes right in html makes the browser begin its head
      // or body there.
      {"head tag after text", "<html>x<head><title>t</title></head><body>y</body></html>"},
      {"head tag after head content", "<html><title>t</title><head><meta name=\"a\"></head><body>y</body></html>"},
      {"body tag after a paragraph", "<html><p>x</p><body class=\"b\">y</body></html>"},
      {"body tag after a paragraph in a page without html", "<p>x</p><body class=\"b\">y</body>"},
      // Any start tag or text before the html tag makes the browser begin its
      // page.
      {"html tag after a paragraph", "<p>x</p>\n<html lang=\"en\"><body>y</body></html>"},
      {"html tag after head content", "<title>t</title><html lang=\"en\"><p>y</p></html>"},
      {"html tag after a rule written self-closed", "<hr/><html lang=\"en\"><body>y</body></html>"},
      {"html tag after text", "x\n<html lang=\"en\"><body>y</body></html>"},
      // A browser ignores the "/" of a start tag that is not a void element's
      // and reads what follows inside the element.
      {"table written self-closed", "<div><table/><td>x</div>\n<table/>y<tr><td>z</td></tr></table>"},
      {"select written self-closed", "<select/><b>x</b>"},
      {"cells written self-closed", "<table><td/>x<table>y</tr><th/><caption/>z</table>"},
      // Other parts keep the "/" a browser ignores, as a link does.
      {"other table parts written self-closed", "<table><tbody/>x<tr/><td>y</td><colgroup/>z<col/></table>"},
      // So does any other element that is not void.
      {"blocks written self-closed", "<div><div/>x</div>y<pre><pre/>z</pre>w<p><pre/>v</p>u"},
      {"preformatted text written self-closed in its own kind", "<pre><pre/></pre><"},
      {"text elements written self-closed",
       "<div><textarea/><p>x</p></textarea><script/><p>y</p></script><title/><p>z</p></div><style/><b>w</b>"},
  });
}

// A page may end in markup begun and not finished. What follows it in the
// browser (the designer's markers, the end tags of the page a fragment is
// shown in) must not become part of it, and what a browser drops there
// stays as written. (The host's parser finds all but "</" an incomplete
// tag, and the Design view shows such a page read-only: the builder keeps
// it all the same.)
TEST(PageThroughBrowser, MarkupBegunAtThePagesEndStaysAsWritten) {
  ExpectWrittenBack({
      {"end tag begun after CR LF", "\r\n</"},
      {"end tag begun in a fragment", "<p>x</p>\ny</"},
      {"end tag begun in a fragment's element", "<div>y</"},
      {"declaration begun", "<p>x</p>\ny<!"},
      {"instruction begun", "<p>x</p>\ny<?"},
      {"end tag without its >", "<p>x</p>\ny</x"},
      {"comment's start begun", "<p>x</p>\ny<!-"},
      {"instruction without its >", "<p>x</p>\ny<?x"},
      {"start tag without its >", "<p>y<x a=\"b"},
      {"after white space", "<p>x</p>\n</x"},
      {"end tag begun in a whole page", "<html><body>y</"},
      {"end tag begun in a whole page after CR LF", "<html>\r\n<body>y\r\n</"},
      {"declaration begun in a whole page", "<html><body>y<!"},
      {"end tag without its > in a whole page", "<html><body><p>y</p\n"},
      // In an element whose content a browser reads as text.
      {"a script's end tag without its >", "<script></script\n"},
      {"a text area's end tag without its >, in a paragraph", "<p><textarea>x</textarea a"},
      {"a style's end tag without its > in a whole page", "<html><body><style>x</style\n"},
      {"a title's end tag without its > in a whole page", "<html><title>x</title/"},
      // Server markup left open reads on over the end tag of the script or
      // style that holds it, where a browser ends them.
      {"directive begun in a style left open", "<html><style>@<%@"},
      {"server block left open in a script", "<html><script>a<% </script><p>x</p></html>"},
      {"server comment left open in a style", "<html><body><style>a<%-- </style><p>x</p></body></html>"},
      {"directive left open in a style", "<html><style>a<%@</style><p>x</p></html>"},
      // A directive travels as an element, which would be text there.
      {"directives in a style and a script",
       "<html><style>a<%@ B %>b</style><body><script><%@ C x=\"1\" %></script></body></html>"},
  });
  // A browser reads "</" at the page's end as text: the Design view shows it.
  EXPECT_NE(roadtest::RunBrowserRoad("<p>x</p>\ny</").shown.find("y&lt;/"), std::string::npos);
}

// A formatting element left open goes on in what follows, where the browser
// makes it again: those copies are not the page's.
TEST(PageThroughBrowser, FormattingLeftOpenIsWrittenOnce) {
  ExpectWrittenBack({
      {"link in a heading in a link", "<h3><a><h3><a>"},
      {"bold into the next paragraph", "<p class=\"a\"><b>x</p>\n<p>y</p>\ntail"},
      {"in pre", "<pre>a\n<b id=\"b\">line2</pre>\n<p>Thanks.\n</p>"},
      // The text after the element goes into the browser's copy of it, and
      // keeps its own line breaks there.
      {"line breaks after it", "<p><b><i></b>x\r\ny</p>"},
      {"in a cell of a row the browser adds", "<table><td><i><tt></i>>\r\n<td>x"},
      // A link opened in a link ends the outer one, and the browser makes
      // again what was open in it.
      {"link opened in formatting in a link", "<a><tt><a></tt>"},
      {"with content and end tags", "<a href=\"1\"><tt>x<a href=\"2\">y</a>z</tt>w</a>v"},
      {"link opened in an unknown element in a link", "<a><span>x<a>y</span>z</a>"},
      {"nobr", "<nobr><b>x<nobr>y</b>z</nobr>"},
      // The slash of a formatting element, which a browser ignores, stays.
      {"link written self-closed", "<a><tt><a/>x</tt>y"},
      {"link written self-closed before a link in a paragraph", "<a/><p><a>"},
      // The browser makes the first link again around the next element,
      // and the second link ends that copy with the element, which the
      // browser makes again in turn.
      {"link left open in formatting ended before a link", "<code><a></code><code><a></code>"},
      {"with content and line breaks of its own", "<p><code><a>x</code>y <code>z<a>w</a>v\r\nu</code>\nt</p>"},
      // The end tag ends the browser's last element of its name, one left
      // open inside the next paragraph, not the outer one, which the browser
      // then makes again around what follows.
      {"end tag after one of its name left open", "<p><i><p><b><i></b></p></i>x"},
      {"with text in the copies", "<p><i>a<p><b>b<i>c</b>d</p>e</i>x"},
      {"in a div", "<div><i>a<p><b>b<i>c</b></p></i>x</div>"},
      // The paragraph ended the outer one too, and the browser's copy of it
      // ended with the inner paragraph: its end tag closes nothing either.
      {"and the outer one's end tag after it", "<p><i><p><b><i></b></p></i></i>x"},
      {"with line breaks after it", "<p><i>a<p><b>b<i>c</b></p></i>x\r\ny"},
      // The first end tag takes the inner one off the browser's formatting
      // elements, so that the second ends the outer one.
      {"two end tags after one left open in a div", "<div><i>a<p><b>b<i>c</b></p></i></i>x"},
      {"and a stray end tag between", "<div><i>a<p><b>b<i>c</b></p></p></i></i>x"},
      // Made again around what follows, the inner one's copy is what the
      // first end tag ends.
      {"with text between them", "<div><i>a<p><b>b<i>c</b></p>y</i></i>x"},
      {"with elements between them", "<div><i>a<p><b>b<i>c</b></p><span>y</span><br></i></i>x"},
      // Made again in the next paragraph, the copy ends with it: the first
      // end tag takes it off the browser's formatting elements alone.
      {"two end tags after one made again in a paragraph since ended", "<i><p><i>c<p>x</p></i></i>y"},
      {"and a third after them", "<i><p><i>c<p>x</p></i></i></i>y"},
  });
}

// Made again in the next paragraph around elements opened there, the copy
// is what the end tag ends, with those elements, of which the browser makes
// the formatting again around what follows: the Design view shows what a
// browser reads, and the tags stay as written, the outer one's end tag too.
TEST(PageThroughBrowser, EndTagEndsTheCopyWithWhatIsOpenInIt) {
  ExpectShownAsABrowserReadsIt({
      {"at the page's end", "<i><p><i>c<p>x<b>y</i>"},
      {"text after it", "<i><p><i>c<p>x<b>y</i>z</b>w"},
      {"and the outer one's end tag after the paragraph", "<i><p><i>c<p>x<b>y</i>z</b>w</p>v</i>t"},
      {"formatting ended right after it", "<i><p><i>c<p>x<b>y</i></b>w</p>v</i>t"},
      {"two formatting elements", "<i><p><i>c<p>x<b><u>y</i>z</b>w</u></p>v</i>t"},
      {"a link", "<i><p><i>c<p>x<a>y</i>z</a>w</p>v</i>t"},
      {"another of the name after it", "<i><p><i>c<p>x<b>y</i>z</b>w<i>q</i>r</p>v</i>t"},
      // What is no formatting element the browser ends there for good: its
      // end tag after it closes nothing.
      {"an element of another kind", "<i><p><i>c<p>x<span>y</i>z</span>w</p>v</i>t"},
      {"and formatting open in it", "<i><p><i>c<p>x<u><span><b>y</i>z</b></span>q</u>w</p>v</i>t"},
      {"left open, in a div", "<div><i>a<p><b>b<i>c</b></p>y<span></i></i>x"},
      // One left open in the copy, taken off the browser's formatting
      // elements by its end tag, leaves the copy there for the next end tag
      // of the copy's name to take off: the one after ends the outer one.
      {"one left open in the copy", "<i>a<p><i><p>b<i></p></i></i></i>x"},
      {"and a stray end tag after them", "<i>a<p><i><p>b<i></p></i></i></i></i>x"},
      {"and text between them", "<i>a<p><i><p>b<i></p></i>y</i></i>x"},
      {"one of another name left open in the copy", "<i>a<p><i><p>b<b></p></b></i></i>x"},
  });
}

// A browser moves a block out of a formatting element ended while the block
// is open in it, and out of a link a link is opened in below the block:
// such end tags and links stay as written.
TEST(PageThroughBrowser, FormattingEndedInsideABlockStaysAsWritten) {
  ExpectWrittenBack({
      {"font around paragraphs", "<font face=\"x\"><p>para1<p>para2</font>\n<p>after"},
      {"bold ended in a div", "<b><div>x</b>y</div>"},
      {"link in a block in a link", "<a><div><a>x</a>y</div>z</a>w"},
      {"bold ended in a paragraph", "<b><p>x</b>y</p>"},
      {"bold ended in a paragraph in a div", "<b><div><p>x</b>y"},
      {"CR LF in two copies", "<b><div><p>x\r\nz</b>y\r\n"},
      {"block closed inside the link stays the designer's", "<a href=\"x\"><div>block link</div></a>"},
  });
}

// A browser ends a cell, a caption or a column group before another part of
// the table written in it, and a row before a part other than a cell; from inside a cell, a caption or an object it
// ends nothing open around them but with the table's own end tags.
TEST(PageThroughBrowser, CellEndsWhereABrowserEndsIt) {
  ExpectWrittenBack({
      {"column in a cell", "<table><tr><td><i><col></i>x</table>"},
      {"column written self-closed in a cell", "<table><tr><td><i><col/></i>x</table>"},
      {"column in a term in a cell", "<table><td><i><dt><col></i>"},
      {"cell in formatting in a cell", "<table><tr><td><b>x<td>y</b>z</table>"},
      {"row in a cell", "<table><tr><td>a<tr><td>b</td>c</td></tr></table>"},
      {"row group in a caption", "<table><caption><b>c<tbody></b>x<tr><td>y</table>"},
      // A column group holds columns alone.
      {"cell in a column group", "<table><colgroup><td></colgroup>>"},
      {"row group in a column group", "<table><colgroup span=\"2\"><col><tbody><tr><td>x</colgroup>y</table>"},
      // A row ends at a column, a caption, a column group or a row group
      // written right in it, and so does its row group; the page's end tags
      // after them close nothing.
      {"column in a row", "<table><tr><col><td></tr>>"},
      {"column group in a row", "<table><tbody><tr><colgroup><col></colgroup><tr><td>x</td></tr></tbody></table>"},
      {"caption in a row", "<table><tr><td>a</td><caption>c</caption><td>b</tr></table>"},
      {"row groups in a row", "<table><thead><tr><tbody><tr><td>b</tr><tfoot><tr><td>d</table>"},
      {"caption in a row group", "<table><tbody><caption>c</caption><tr><td>b</td></tr></tbody></table>"},
      {"column in a row group", "<table><tbody><col><tr><td>b</td></tr></tbody></table>"},
      // The text after the column goes before the table, as written.
      {"text after a column in a row", "<table><tr><col>x<td>y</table>"},
      {"row group after a row group stays the designer's",
       "<table><thead><tr><th>a</th></tr><tbody><tr><td>b</td></tr></tbody></table>"},
      {"end tag of a block around the table", "<div><table><tr><td>x</div>y</td></tr></table></div>"},
      {"end tag of formatting around the table", "<b><table><tr><td>x</b>y</td></tr></table></b>"},
      {"end tag of the body in a cell", "<html><body><table><tr><td>x</body>y</td></tr></table></body></html>"},
      {"end tag of a block around an object", "<div><object></div>x</object>y"},
      // The table's own end tags end the cell.
      {"end tag of the table in formatting in a cell", "<div><table><tr><td><b>x</table>y</div>"},
  });
}

}  // namespace
}  // namespace markdesk
