// Where a place in the document falls in the UTF-8 markup written of it: the
// caret's place, found as the markup is written.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/browser/dom.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

struct PlaceCase {
  const char16_t* page;
  // The container: the first element of this name, or its child Child.
  const char16_t* tag;
  int child;
  std::size_t offset;
  // The body's content (or the whole document element) written, "|" where
  // the place falls; without "|" when it falls nowhere.
  bool inner;
  const char* expected;
};

TEST(MarkupPlace, FallsWhereTheMarkupOfWhatComesBeforeItEnds) {
  const PlaceCase cases[] = {
      // Between an element's children, after the last one, and past them.
      {u"<p>a<b>b</b>c</p>", u"p", -1, 1, true, "<p>a|<b>b</b>c</p>"},
      {u"<p>a<b>b</b>c</p>", u"p", -1, 3, true, "<p>a<b>b</b>c|</p>"},
      {u"<p>a<b>b</b>c</p>", u"p", -1, 9, true, "<p>a<b>b</b>c|</p>"},
      {u"<p>x<br>y</p>", u"br", -1, 0, true, "<p>x<br>|y</p>"},
      // The line feed written behind the start tag is before every child.
      {u"<pre>\n\nx</pre>", u"pre", -1, 0, true, "<pre>\n|\nx</pre>"},
      // In text: after the references the characters before it are written as.
      {u"<p>a&amp;b&lt;c</p>", u"p", 0, 2, true, "<p>a&amp;|b&lt;c</p>"},
      // After characters of two, three and four bytes; a place between the
      // two units of a character falls behind it.
      {u"<p>\u00E9\u4E2D\U0001F600b</p>", u"p", 0, 2, true, "<p>\xC3\xA9\xE4\xB8\xAD|\xF0\x9F\x98\x80" "b</p>"},
      {u"<p>\u00E9\u4E2D\U0001F600b</p>", u"p", 0, 3, true, "<p>\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80|b</p>"},
      {u"<p>\u00E9\u4E2D\U0001F600b</p>", u"p", 0, 4, true, "<p>\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80|b</p>"},
      // A server block is not cut: a place within it falls at the text's start.
      {u"<p>x<% a %>y</p>", u"p", 0, 1, true, "<p>x|<% a %>y</p>"},
      {u"<p>x<% a %>y</p>", u"p", 0, 3, true, "<p>|x<% a %>y</p>"},
      {u"<p>x<% a %>y</p>", u"p", 0, 9, true, "<p>x<% a %>y|</p>"},
      // Raw text, written as it stands: so is the place, but after what an
      // element's text would escape.
      {u"<p>x</p><script>a<b</script>", u"script", 0, 1, true, "<p>x</p><script>a|<b</script>"},
      {u"<p>x</p><script>a<b</script>", u"script", 0, 3, true, "<p>x</p><script>|a<b</script>"},
      {u"<p>a<!--c--></p>", u"p", 1, 0, true, "<p>a|<!--c--></p>"},
      // In the content of the body itself, and outside what is written.
      {u"<p>a</p><p>b</p>", u"body", -1, 0, true, "|<p>a</p><p>b</p>"},
      {u"<p>a</p><p>b</p>", u"body", -1, 2, true, "<p>a</p><p>b</p>|"},
      {u"<title>t</title><p>a</p>", u"title", 0, 1, true, "<p>a</p>"},
      {u"<title>t</title><p>a</p>", u"title", 0, 1, false,
       "<html><head><title>t|</title></head><body><p>a</p></body></html>"},
      {u"<p>a</p>", u"html", -1, 1, false, "<html><head></head>|<body><p>a</p></body></html>"},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.page) + " " + std::to_string(c.offset));
    Document doc;
    doc.Load(c.page);
    const Node* container = doc.getElementsByTagName(c.tag)[0];
    if (c.child >= 0) container = container->Child(static_cast<std::size_t>(c.child));
    MarkupPlace place{container, c.offset, std::nullopt};
    const Node& written = c.inner ? static_cast<const Node&>(*doc.Body()) : *doc.DocumentElement();
    std::string html = c.inner ? InnerHTMLUtf8(written, &place) : OuterHTMLUtf8(written, &place);
    // Looking for the place changes nothing of what is written.
    EXPECT_EQ(html, c.inner ? InnerHTMLUtf8(written) : OuterHTMLUtf8(written));
    if (place.At) html.insert(*place.At, "|");
    EXPECT_EQ(html, c.expected);
  }
}

}  // namespace
}  // namespace browser
