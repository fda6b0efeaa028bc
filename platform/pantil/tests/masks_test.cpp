/*
 * Checks MatchesMask against a table of names and masks, where the whole name must match and
 * letter case is ignored. The loop adds the name and mask to a failure's output, since the table
 * rows have no titles of their own.
 */
#include "platform/pantil/masks.h"

#include <gtest/gtest.h>

namespace pantil {
namespace {

TEST(MatchesMaskTest, WildcardsSetsAndCase) {
  struct Case {
    const char16_t* name;
    const char16_t* mask;
    bool matches;
  };
  // An empty mask matches no text here, a set may be negated with an exclamation mark, and a
  // bracket left open matches nothing, not even itself.
  const Case cases[] = {
      {u"index.html", u"*.html", true},
      {u"INDEX.HTML", u"*.html", true},
      {u"index.htm", u"*.html", false},
      {u"a.b.c", u"*.c", true},
      {u"abc", u"a?c", true},
      {u"ac", u"a?c", false},
      {u"b1.txt", u"[a-c]?.txt", true},
      {u"d1.txt", u"[a-c]?.txt", false},
      {u"d1.txt", u"[!a-c]?.txt", true},
      {u"aXbXc", u"a*b*c", true},
      {u"abcab", u"*ab", true},
      {u"", u"*", true},
      {u"x", u"", false},
      {u"[x", u"[x", false},
      {u"文件.TXT", u"文件.*", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches)
        << rtl::StringToUtf8(c.name) << " ~ " << rtl::StringToUtf8(c.mask);
}

}  // namespace
}  // namespace pantil
