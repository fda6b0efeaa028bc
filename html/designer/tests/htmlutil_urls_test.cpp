/*
 * Checks that absolute addresses become relative to the page that holds them. A table of base and
 * address pairs goes straight through RelativeUrlPath, where an empty result means the address has
 * no relative form to use. FixAbsoluteUrlPaths is then run three times on one loaded document, and
 * each run depends on what the earlier ones left in its attributes.
 */
#include <gtest/gtest.h>

#include "html/designer/htmlutil.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

// The base's last segment is the page itself, so paths start from its folder: from
// c:\site\page.htm, c:\other\a.gif goes up out of site and down again, giving ../other/a.gif.
// Letter case separates web folders, so /App/ seen from /app/ gives ../App/x.htm, while HOST still
// matches host. Another drive, scheme or host gives an empty result.
TEST(HTMLUtilUrls, AddressesAreMadeRelativeToThePage) {
  struct Case {
    const char16_t* Base;
    const char16_t* Url;
    const char16_t* Relative;  // empty: left as it is
  } cases[] = {
      // Drive paths and file addresses, whose names ignore case.
      {u"c:\\site\\page.htm", u"c:\\site\\images\\a.gif", u"images/a.gif"},
      {u"c:\\site\\page.htm", u"file:///C:/Site/images/a.gif", u"images/a.gif"},
      {u"file:///c:/site/page.htm", u"c:\\other\\a.gif", u"../other/a.gif"},
      {u"file://c:/site/sub/page.htm", u"file:///c:/a.gif", u"../../a.gif"},
      {u"c:\\site\\page.htm", u"d:\\site\\a.gif", u""},
      {u"c:\\site\\page.htm", u"\\\\server\\share\\a.gif", u""},
      {u"c:\\site\\page.htm", u"c:\\site\\", u""},
      // Relative addresses stay as they are.
      {u"c:\\site\\page.htm", u"images/a.gif", u""},
      {u"c:\\site\\page.htm", u"#top", u""},
      {u"c:\\site\\page.htm", u"mailto:someone@example.org", u""},
      {u"c:\\site\\page.htm", u"javascript:void(0)", u""},
      // Web addresses: server-relative, scheme-relative, query and fragment kept.
      {u"http://host/app/page.aspx", u"/app/img/a.gif", u"img/a.gif"},
      {u"http://host/app/page.aspx", u"/other/b.gif", u"../other/b.gif"},
      {u"http://host/app/page.aspx", u"//host/app/c.gif", u"c.gif"},
      {u"http://host/app/page.aspx", u"http://HOST/app/sub/d.htm?q=1#f", u"sub/d.htm?q=1#f"},
      {u"http://host/app/page.aspx", u"http://host/App/x.htm", u"../App/x.htm"},
      {u"http://host/app/page.aspx", u"https://host/app/x.htm", u""},
      {u"http://host/app/page.aspx", u"http://elsewhere/app/x.htm", u""},
      // An empty base is the root of drive C:.
      {u"", u"c:\\pics\\a.gif", u"pics/a.gif"},
      {u"", u"file:///c:/dir/x.gif", u"dir/x.gif"},
      {u"", u"/images/a.gif", u""},
      {u"", u"d:\\a.gif", u""},
      {u"", u"c:", u""},
      {u"c:\\site\\page.htm", u"C:\\", u"../"},
      {u"file:///c:", u"c:\\a.gif", u"a.gif"},
  };
  for (const Case& c : cases) {
    // All pairs share one expectation, so the trace is what tells which pair failed.
    SCOPED_TRACE(StringToUtf8(c.Base) + " " + StringToUtf8(c.Url));
    EXPECT_EQ(RelativeUrlPath(c.Base, c.Url), c.Relative);
  }
}

TEST(HTMLUtilUrls, LinksAndImagesOfThePageAreRewritten) {
  TWebBrowserEx browser(nullptr);
  browser.LoadFromString(
      u"<a id=a href='c:\\site\\x.htm'>x</a><img id=i src='file:///c:/site/i.gif'>"
      u"<a id=away href='http://elsewhere/'>y</a><img id=skip src='c:\\site\\skip.gif'>"
      u"<link href='c:\\site\\style.css'><a id=empty href=''>z</a>");
  browser::Document& doc = *browser.GetActiveDocument();
  const auto byId = [&](StringView Id) {
    for (Element* e : doc.all()) {
      if (e->RawAttribute(u"id") == Id) return e;
    }
    // The cast gives both returns the type Element*, which the lambda's deduced return type needs.
    return static_cast<Element*>(nullptr);
  };
  // True lets an element be rewritten, so only the image with id skip is held back.
  const TFixAbsoluteUrlPathsFilterProc notSkip = [&](Element* E) { return E != byId(u"skip"); };
  EXPECT_TRUE(TFixAbsoluteUrlPaths::FixAbsoluteUrlPaths(u"c:\\site\\page.htm", doc, notSkip));
  EXPECT_EQ(byId(u"a")->RawAttribute(u"href"), u"x.htm");
  EXPECT_EQ(byId(u"i")->RawAttribute(u"src"), u"i.gif");
  // A web address cannot be reached relatively from a page on a drive, so it stays whole.
  EXPECT_EQ(byId(u"away")->RawAttribute(u"href"), u"http://elsewhere/");
  EXPECT_EQ(byId(u"skip")->RawAttribute(u"src"), u"c:\\site\\skip.gif");
  EXPECT_EQ(byId(u"empty")->RawAttribute(u"href"), u"");
  // Nothing is left to rewrite; without a filter the skipped image goes too.
  EXPECT_FALSE(TFixAbsoluteUrlPaths::FixAbsoluteUrlPaths(u"c:\\site\\page.htm", doc, notSkip));
  EXPECT_TRUE(TFixAbsoluteUrlPaths::FixAbsoluteUrlPaths(u"c:\\site\\page.htm", *doc.Body(), nullptr));
  EXPECT_EQ(byId(u"skip")->RawAttribute(u"src"), u"skip.gif");
}

}  // namespace
}  // namespace markdesk
