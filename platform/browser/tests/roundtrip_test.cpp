// What a page read and written back keeps: each table gives the page and the
// exact text expected back (compared with the expectation, never with a
// reload, which would hide a loss made on the first load); what is written
// must also read back as itself.
#include <gtest/gtest.h>

#include "platform/browser/dom.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

struct RoundTripCase {
  const char16_t* html;
  const char16_t* expected;
};

// The markup as UTF-8 is the markup converted, character for character.
void ExpectUtf8FormsAgree(const Document& Doc) {
  EXPECT_EQ(OuterHTMLUtf8(*Doc.DocumentElement()), rtl::StringToUtf8(OuterHTML(*Doc.DocumentElement())));
  EXPECT_EQ(InnerHTMLUtf8(*Doc.Body()), rtl::StringToUtf8(InnerHTML(*Doc.Body())));
}

void ExpectReadsBackAsItself(const String& Written) {
  Document again;
  again.Load(Written);
  EXPECT_EQ(rtl::StringToUtf8(DocumentHTML(again)), rtl::StringToUtf8(Written));
}

// The body's content as written back.
void ExpectBodies(std::initializer_list<RoundTripCase> Cases) {
  for (const RoundTripCase& c : Cases) {
    Document doc;
    doc.Load(c.html);
    EXPECT_EQ(rtl::StringToUtf8(InnerHTML(*doc.Body())), rtl::StringToUtf8(c.expected)) << rtl::StringToUtf8(c.html);
    ExpectUtf8FormsAgree(doc);
    ExpectReadsBackAsItself(DocumentHTML(doc));
  }
}

// The whole page as written back.
void ExpectPages(std::initializer_list<RoundTripCase> Cases) {
  for (const RoundTripCase& c : Cases) {
    Document doc;
    doc.Load(c.html);
    EXPECT_EQ(rtl::StringToUtf8(DocumentHTML(doc)), rtl::StringToUtf8(c.expected)) << rtl::StringToUtf8(c.html);
    ExpectUtf8FormsAgree(doc);
    ExpectReadsBackAsItself(DocumentHTML(doc));
  }
}

TEST(RoundTripTest, UnknownAndPrefixedElementsWrittenEmptyStayEmpty) {
  ExpectBodies({
      {u"<quor_whitespace quor_wsp=\"1\"/>b", u"<quor_whitespace quor_wsp=\"1\"/>b"},
      {u"<asp:Button ID=b runat=server /><p>after</p>", u"<asp:Button ID=\"b\" runat=\"server\"/><p>after</p>"},
      {u"<div><x/><y>a</y></div>c", u"<div><x/><y>a</y></div>c"},
      {u"<table><tr><td><x/>1</td></tr></table>", u"<table><tbody><tr><td><x/>1</td></tr></tbody></table>"},
      // An unquoted value ending in "/" does not close the element.
      {u"<x a=b/>t</x>", u"<x a=\"b/\">t</x>"},
      // Known elements ignore the slash, as every HTML parser does.
      {u"<span/>t", u"<span>t</span>"},
      {u"<quor_directive/>", u"<quor_directive/>"},
      // An end tag closes the element of its name, not the innermost unknown one.
      {u"<asp:Panel runat=server><quor_x>a</asp:Panel>b",
       u"<asp:Panel runat=\"server\"><quor_x>a</quor_x></asp:Panel>b"},
      {u"<x><b><y></x>z", u"<x><b><y></y></b></x><b>z</b>"},
      {u"<x><div><y></z>t</y></div>u", u"<x><div><y>t</y></div>u</x>"},
      {u"<y><x>a</y>b</x>c", u"<y><x>a</x></y>bc"},
      {u"<div><x></div>y", u"<div><x></x></div>y"},
      {u"<h3><x>a</h3>\n</h3>y", u"<h3><x>a</x></h3>\ny"},
      {u"<div><h3><x></div> </div>y", u"<div><h3><x></x></h3></div> y"},
      // Behind the body's end tag an end tag takes the parser back into the
      // body, so the comment that follows goes into the open element.
      {u"<x></body></y><!--c-->", u"<x><!--c--></x>"},
      {u"<y><x/>a</y>b", u"<y><x/>a</y>b"},
      {u"<x/><y/>t</y>u", u"<x/><y/>tu"},
      // "<x/>" where it is no tag, or no HTML element, for the parser.
      {u"<p><!-- <x/> -->a</p>", u"<p><!-- <x/> -->a</p>"},
      {u"<p><script>s = \"<x/>t\"</script></p>", u"<p><script>s = \"<x/>t\"</script></p>"},
      {u"<p title=\"<x/>\">a</p>", u"<p title=\"&lt;x/>\">a</p>"},
      {u"<textarea><x/></textarea>", u"<textarea>&lt;x/&gt;</textarea>"},
      {u"<select><x/>a</select>", u"<select>a</select>"},
      {u"<p><script><!--<script>a</script><x/>b--></script>c</p>",
       u"<p><script><!--<script>a</script><x/>b--></script>c</p>"},
      {u"<p><noscript><x/>a</noscript></p>", u"<p><noscript><x/>a</noscript></p>"},
      {u"<svg><x/>t</svg>", u"<svg><x/>t</svg>"},
  });
}

// Values keep their quotes where they can, and void elements written "/>" are
// written so again.
TEST(RoundTripTest, AttributesAndEmptyTagsKeepHowTheyWereWritten) {
  ExpectBodies({
      {u"<input checked disabled='' title='a \"b\"' value=\"it's\" alt=x>",
       u"<input checked disabled='' title='a \"b\"' value=\"it's\" alt=\"x\">"},
      {u"<p title='a&#39;b' lang='&amp;'>t</p>", u"<p title=\"a'b\" lang='&amp;'>t</p>"},
      {u"<asp:Label Text='<%# Eval(\"x\") %>' runat=server />",
       u"<asp:Label Text='<%# Eval(\"x\") %>' runat=\"server\"/>"},
      {u"<br/><br /><img src=a.gif/>", u"<br/><br/><img src=\"a.gif/\">"},
  });
  // A value set is written in double quotes, also an empty one given to a
  // name written without a value; its undo gives back the page's.
  Document doc;
  doc.Load(u"<p title='a' hidden>t</p>");
  Element& p = *doc.Body()->Child(0)->AsElement();
  p.setAttribute(u"title", u"b");
  p.setAttribute(u"hidden", u"");
  EXPECT_EQ(rtl::StringToUtf8(OuterHTML(p)), "<p title=\"b\" hidden=\"\">t</p>");
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(rtl::StringToUtf8(OuterHTML(p)), "<p title='a' hidden>t</p>");
}

TEST(RoundTripTest, ServerBlocksStayAsTheyCame) {
  ExpectBodies({
      {u"<p><% if a < b then %>x<% end if %></p>", u"<p><% if a < b then %>x<% end if %></p>"},
      {u"<% Response.Write(\"<b>\") %>after", u"<% Response.Write(\"<b>\") %>after"},
      {u"<a href=\"<%= url & \"?a=1\" %>\">l</a>", u"<a href=\"<%= url & \"?a=1\" %>\">l</a>"},
      {u"<input <%= disabled %>>", u"<input <%= disabled %>>"},
      {u"<%-- note %> --%>t", u"<%-- note %> --%>t"},
      // Not closed: plain text.
      {u"a <% b", u"a &lt;% b"},
  });
}

TEST(RoundTripTest, ForeignAndPrefixedNamesKeepTheirSpelling) {
  ExpectBodies({
      {u"<svg viewBox=\"0 0 1 1\"><clipPath id=c><use xlink:href=\"#c\"/></clipPath></svg>",
       u"<svg viewBox=\"0 0 1 1\"><clipPath id=\"c\"><use xlink:href=\"#c\"/></clipPath></svg>"},
      {u"<math><mi xml:space=preserve>x</mi></math>", u"<math><mi xml:space=\"preserve\">x</mi></math>"},
      {u"<asp:Label RunAt=server Text=T></asp:Label>", u"<asp:Label RunAt=\"server\" Text=\"T\"></asp:Label>"},
      // Text of style and script inside SVG is markup, written escaped.
      {u"<svg><style>a &lt; b</style><script>if (a &amp;&amp; b)</script></svg>",
       u"<svg><style>a &lt; b</style><script>if (a &amp;&amp; b)</script></svg>"},
      {u"<p><style>a < b</style>", u"<p><style>a < b</style></p>"},
  });
}

TEST(RoundTripTest, DocumentTypeKeepsItsIdentifiersAndPlace) {
  ExpectPages({
      {u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"><p>x",
       u"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"
       u"<html><head></head><body><p>x</p></body></html>"},
      {u"<!-- before --><!DOCTYPE html SYSTEM 'about:legacy-compat'><!-- after -->",
       u"<!-- before --><!DOCTYPE html SYSTEM \"about:legacy-compat\"><!-- after -->"
       u"<html><head></head><body></body></html>"},
      {u"<!DOCTYPE html><!-- after -->", u"<!DOCTYPE html><!-- after --><html><head></head><body></body></html>"},
      // A malformed type puts the page in quirks mode (a table stays in a
      // paragraph); written back, it must do so again.
      {u"<!DOCTYPE html PUBLX><p><table></table>",
       u"<!DOCTYPE html quirks><html><head></head><body><p><table></table></p></body></html>"},
  });
}

TEST(RoundTripTest, TextEndingAFormStaysInIt) {
  ExpectBodies({
      {u"<form>a</form>b", u"<form>a</form>b"},
      {u"<form><input>a &amp; b</form>", u"<form><input>a &amp; b</form>"},
      {u"<form></form>b", u"<form></form>b"},
      {u"<formbody><form></form>a</formbody>", u"<formbody><form></form>a</formbody>"},
      {u"<form>x<b>y</b>a</FORM >b", u"<form>x<b>y</b>a</form>b"},
  });
}

TEST(RoundTripTest, CharactersAndLineFeedsSurviveEveryLoad) {
  ExpectBodies({
      {u"<p>a\x01"
       u"b\x7f"
       u"c\x85"
       u"d</p>",
       u"<p>a\x01"
       u"b\x7f"
       u"c\x85"
       u"d</p>"},
      {u"<p title=\"\x02\">x</p>", u"<p title=\"\x02\">x</p>"},
      {u"<x\x08y>a</x\x08y>b", u"<x\x08y>a</x\x08y>b"},
      {u"</><td:>a</td:>", u"<td:>a</td:>"},
      {u"<p>a&#13;b\r\nc</p>", u"<p>a&#13;b\nc</p>"},
      {u"<pre>\n\nfirst</pre>", u"<pre>\n\nfirst</pre>"},
      // The line feed the parser drops is written back where the page had it.
      {u"<pre>\nfirst</pre>", u"<pre>\nfirst</pre>"},
      {u"<pre>first</pre>", u"<pre>first</pre>"},
      {u"<textarea>\n\nt</textarea>", u"<textarea>\n\nt</textarea>"},
      {u"a&nbsp;b<p title=\"&nbsp;\">", u"a&nbsp;b<p title=\"&nbsp;\"></p>"},
  });
}

// The UTF-8 markup is converted in pieces as it is written: a character of
// two units stays whole wherever a piece ends, a lone surrogate is written
// as the whole text's conversion writes it, and so is a text in no piece's
// measure.
TEST(RoundTripTest, MarkupAsUtf8KeepsEveryCharacterAcrossItsPieces) {
  for (std::size_t lead = 4000; lead < 4100; ++lead) {
    Document doc;
    doc.Load(u"<p title=\"\U0001F600&\">x</p>");
    Element& p = *doc.Body()->getElementsByTagName(u"p")[0];
    const String text = String(lead, u'a') + u"\U0001F600&\xD800<\xDC00 b\u00A0" + String(9000, u'\u4E2D') + u"\U0001F600";
    doc.InsertNode(p, 1, *doc.CreateTextNode(text));
    ExpectUtf8FormsAgree(doc);
  }
}

// An attribute whose name is a NUL alone is read as the standard reads it,
// and dropped when it repeats another name read so.
TEST(RoundTripTest, AttributeNamedByANulReadsAsReplacementCharacter) {
  for (const String& page :
       {String(u"<img \0 alt=a>", 14), String(u"<img \uFFFD \0 alt=a>", 16), String(u"<img \0 \uFFFD alt=a>", 16)}) {
    Document doc;
    doc.Load(page);
    EXPECT_EQ(rtl::StringToUtf8(InnerHTML(*doc.Body())), "<img \xEF\xBF\xBD alt=\"a\">");
  }
}

// A repeated attribute is dropped alone: the name that follows it stays its
// own, and a later attribute of a name already read is dropped with its value.
TEST(RoundTripTest, RepeatedAttributesAreDroppedAlone) {
  ExpectBodies({
      // Written bare, the first name would take the "=" of the next as its value.
      {u"<x W- w-/=DC>", u"<x W-=\"\" =DC></x>"},
      {u"<div a a b>", u"<div a b></div>"},
      {u"<x a ab a b=2 c>", u"<x a ab b=\"2\" c></x>"},
      {u"<x b a a=1 b=2>", u"<x b a></x>"},
      {u"<svg a a viewBox xlink:href=1>", u"<svg a viewBox xlink:href=\"1\"></svg>"},
  });
}

TEST(RoundTripTest, TablesMetaAndProcessingInstructions) {
  ExpectPages({
      {u"<html><head><meta name=GENERATOR content=\"MSHTML 11\"><meta charset=utf-8></head>"
       u"<table><tr><td>1</td></tr></table>",
       u"<html><head><meta name=\"GENERATOR\" content=\"MSHTML 11\"><meta charset=\"utf-8\"></head>"
       u"<body><table><tbody><tr><td>1</td></tr></tbody></table></body></html>"},
      {u"<html><?xml version=\"1.0\"?><body>x",
       u"<html><!--?xml version=\"1.0\"?--><head></head><body>x</body></html>"},
      {u"<plaintext><b>x", u"<html><head></head><body><plaintext><b>x"},
  });
}

// Content put inside an element that can hold none would read back as a
// different tree: the document refuses it.
TEST(RoundTripTest, VoidElementsRefuseContent) {
  Document doc;
  doc.Load(u"<img src=a.gif><p>x</p>");
  Element& img = *doc.Body()->Child(0)->AsElement();
  Element& p = *doc.Body()->Child(1)->AsElement();
  EXPECT_THROW(doc.InsertNode(img, 0, *doc.CreateTextNode(u"t")), EMarkupError);
  EXPECT_THROW(doc.MoveNode(p, img, 0), EMarkupError);
  EXPECT_THROW(img.setInnerHTML(u"<b>x</b>"), EMarkupError);
  EXPECT_THROW(img.setInnerText(u"x"), EMarkupError);
  EXPECT_EQ(rtl::StringToUtf8(InnerHTML(*doc.Body())), "<img src=\"a.gif\"><p>x</p>");
  // Foreign elements of the same name are no HTML elements.
  doc.Load(u"<svg><img/></svg>");
  EXPECT_EQ(rtl::StringToUtf8(InnerHTML(*doc.Body())), "<svg></svg><img/>");
}

}  // namespace
}  // namespace browser
