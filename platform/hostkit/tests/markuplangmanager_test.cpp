/*
 * Checks how the markup language manager picks its files, finds the tag around the cursor and
 * writes attribute values back into the buffer. ParseFromCursor reads the buffer at its cursor and
 * sets the current tag, which the later queries and WriteAttributeValue work on. Moving the cursor
 * alone therefore changes nothing until the next parse.
 */
#include "platform/hostkit/ide/markuplangmanager.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf8.h"

namespace hostkit {
namespace {

TEST(MarkupLanguageManager, ItReadsTheFilesOfTheMarkupLanguagesItKnows) {
  const TMarkupLanguageManager manager;
  // The extension is compared without case and only the last one counts, so d.xml.bak is refused,
  // as is a bare xml with no dot.
  for (const char16_t* name : {u"a.htm", u"b.HTML", u"c.aspx", u"d.xml", u"e.Xsd", u"f.xslt", u"g.wml", u"h.config"})
    EXPECT_TRUE(manager.AcceptsFileName(name)) << rtl::StringToUtf8(name);
  for (const char16_t* name : {u"a.css", u"b.js", u"c.txt", u"xml", u"d.xml.bak"})
    EXPECT_FALSE(manager.AcceptsFileName(name)) << rtl::StringToUtf8(name);
}

TEST(MarkupLanguageManager, TheCurrentTagIsTheOneTheCursorStandsIn) {
  TMarkupLanguageManager manager;
  TDocument buffer(u"page.htm", "<p>x</p>\n<a  href=\"a.htm\" title='t'>y</a>");
  buffer.SetCursorPos({5, 2});
  manager.ParseFromCursor(buffer);
  ASSERT_TRUE(manager.HasCurrentTag());
  EXPECT_EQ(manager.CurrentTagName(), u"a");
  // CurrentTagName keeps the spelling of the text, while the tag object gives the name in upper
  // case.
  EXPECT_EQ(manager.GetCurrentTag()->GetName(), u"A");
  EXPECT_EQ(manager.GetCurrentAttributeValue(u"HREF"), u"a.htm");
  EXPECT_EQ(manager.GetCurrentAttributeValue(u"name"), u"");
  buffer.SetCursorPos({2, 1});
  manager.ParseFromCursor(buffer);
  EXPECT_EQ(manager.CurrentTagName(), u"p");
  // Between the tags there is none; while locked the last one stays.
  buffer.SetCursorPos({5, 1});
  // A parse under the lock leaves the current tag alone even though the cursor has moved out of
  // it, so p is still reported.
  manager.Lock();
  manager.ParseFromCursor(buffer);
  EXPECT_EQ(manager.CurrentTagName(), u"p");
  manager.Unlock();
  manager.ParseFromCursor(buffer);
  EXPECT_FALSE(manager.HasCurrentTag());
}

TEST(MarkupLanguageManager, AValueIsWrittenWhereTheOldOneStandsInItsQuotes) {
  // Each case changes one attribute of the same tag and gives the whole text expected afterwards.
  // Only the quote character that delimits the value is escaped for its sake: a double quote
  // becomes &quot; in href, an apostrophe becomes &#39; in title. New values get double quotes.
  struct Case {
    const char* name;
    const char16_t* attribute;
    const char16_t* value;
    std::string text;
  } cases[] = {
      {"double quotes", u"href", u"say \"hi\" & go", "<a href=\"say &quot;hi&quot; &amp; go\" title='t' nowrap>"},
      {"single quotes", u"title", u"it's", "<a href=\"a.htm\" title='it&#39;s' nowrap>"},
      {"a name without value", u"nowrap", u"nowrap", "<a href=\"a.htm\" title='t' nowrap=\"nowrap\">"},
      {"a new attribute", u"id", u"k", "<a href=\"a.htm\" title='t' nowrap id=\"k\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMarkupLanguageManager manager;
    TDocument buffer(u"page.htm", "<a href=\"a.htm\" title='t' nowrap>");
    buffer.SetCursorPos({3, 1});
    manager.ParseFromCursor(buffer);
    manager.WriteAttributeValue(buffer, c.attribute, c.value);
    EXPECT_EQ(buffer.Text(), c.text);
    // The manager knows the written value without another ParseFromCursor.
    EXPECT_EQ(manager.GetCurrentAttributeValue(c.attribute).empty(), false);
    // However the text is changed, one write has to be one undo step.
    EXPECT_EQ(buffer.UndoCount(), 1);
  }
  TMarkupLanguageManager manager;
  TDocument single(u"page.htm", "<br/>");
  single.SetCursorPos({2, 1});
  manager.ParseFromCursor(single);
  manager.WriteAttributeValue(single, u"class", u"c");
  // A new attribute goes before the slash of a self-closing tag.
  EXPECT_EQ(single.Text(), "<br class=\"c\"/>");
  // On a read-only buffer the write is dropped without an exception.
  single.SetReadOnly(true);
  manager.WriteAttributeValue(single, u"class", u"d");
  EXPECT_EQ(single.Text(), "<br class=\"c\"/>");
}

}  // namespace
}  // namespace hostkit
