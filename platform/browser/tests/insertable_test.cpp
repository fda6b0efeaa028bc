// What the designer's insert actions ask of the browser: read-only state,
// frames, and whether a control can go where the caret stands.
#include "platform/browser/insertable.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf8.h"

namespace browser {
namespace {

// A fresh browser for each row keeps the caret and page of one case out of the next. The three
// false rows put the caret in elements whose content is plain text, where a control's tag could
// not become an element.
TEST(InsertableTest, AControlGoesOnlyWhereTheCaretLiesInContentOfTheBody) {
  struct Case {
    const char16_t* page;
    const char16_t* caretIn;  // the caret just inside the first element of this tag
    bool canInsert;
  };
  const Case cases[] = {
      {u"<p>a</p>", u"p", true},
      {u"<div><span>a</span></div>", u"span", true},
      {u"<table><tr><td>a</td></tr></table>", u"td", true},
      {u"<textarea>a</textarea>", u"textarea", false},
      {u"<p><script>x</script></p>", u"script", false},
      {u"<title>t</title><p>a</p>", u"title", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.page));
    TWebBrowserEx browser(nullptr);
    // Asking before a load has to answer false, not throw, since there is no document to take a
    // caret from.
    EXPECT_FALSE(CanInsertControl(browser));  // no page yet
    browser.LoadFromString(String(u"<html><body>") + c.page + u"</body></html>");
    Document& doc = *browser.GetActiveDocument();
    doc.Caret().MoveAdjacentToElement(*doc.getElementsByTagName(c.caretIn)[0], Adjacency::AfterBegin);
    EXPECT_EQ(CanInsertControl(browser), c.canInsert);
  }
}

TEST(InsertableTest, ABrowsedPageIsReadOnlyAndTakesNoControl) {
  TWebBrowserEx browser(nullptr);
  browser.LoadFromString(u"<html><body><p>a</p></body></html>");
  EXPECT_FALSE(IsReadOnly(browser));
  EXPECT_TRUE(CanInsertControl(browser));
  // The page and the caret stay as they were, so the two answers change through user mode alone.
  browser.SetUserMode(true);
  EXPECT_TRUE(IsReadOnly(browser));
  EXPECT_FALSE(CanInsertControl(browser));
}

TEST(InsertableTest, FramesCountTheFrameAndInlineFrameElements) {
  TWebBrowserEx browser(nullptr);
  browser.LoadFromString(u"<html><body><p>a</p></body></html>");
  EXPECT_EQ(FramesLength(*browser.GetActiveDocument()), 0);
  // The second frame has no address and sits inside a paragraph: neither nesting nor a missing src
  // keeps it from being counted.
  browser.LoadFromString(u"<html><body><iframe src=a.html></iframe><p><iframe></iframe></p></body></html>");
  EXPECT_EQ(FramesLength(*browser.GetActiveDocument()), 2);
  // The frameset page has frames in place of body content, and the count is again 2.
  browser.LoadFromString(u"<html><frameset><frame src=a.html><frame src=b.html></frameset></html>");
  EXPECT_EQ(FramesLength(*browser.GetActiveDocument()), 2);
}

}  // namespace
}  // namespace browser
