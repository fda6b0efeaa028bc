#include "platform/rtl/collation.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace rtl {
namespace {

using enum TCollateFlag;

int Sign(int order) {
  return (order > 0) - (order < 0);
}

TEST(CollateCompareTest, OrdersAndMatchesByTheFlags) {
  const struct {
    const char* locale;
    TCollateFlags flags;
    String s1;
    String s2;
    int expected;
  } cases[] = {
      {"en", {}, u"a", u"B", -1},
      {"en", {}, u"a", u"A", -1},
      {"en", {cfIgnoreCase}, u"Grüße", u"GRÜẞE", 0},
      {"en", {cfIgnoreCase}, u"résumé", u"RESUME", 1},
      // Canonically equivalent but different texts are told apart, unless
      // accents are ignored.
      {"en", {}, u"a\u0301", u"á", -1},
      {"en", {cfIgnoreCase}, u"A\u0301", u"á", -1},
      {"en", {cfIgnoreNonSpace}, u"a\u0301", u"á", 0},
      {"en", {cfIgnoreNonSpace}, u"Resume", u"résumé", 1},
      {"en", {cfIgnoreSymbols}, u"a.b-c $d", u"abcd", 0},
      {"en", {}, u"co-op", u"coal", 1},
      {"en", {cfStringSort}, u"co-op", u"coal", -1},
      {"en", {cfIgnoreCase}, u"CO-OP", u"co-op", 0},
      {"de", {}, u"ö", u"z", -1},
      {"sv", {}, u"ö", u"z", 1},
      {"root", {}, u"ö", u"z", -1},
      // A name ICU does not know collates as the root.
      {"xx", {}, u"ö", u"z", -1},
      // Long texts that fold to longer ones, after short ones in the same
      // thread's scratch space.
      {"en", {cfIgnoreCase}, String(1000, u'ß') + u"-", String(1000, u'ẞ') + u"-", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locale << " case " << &c - cases);
    EXPECT_EQ(Sign(CollateCompare(c.locale, c.flags, c.s1, c.s2)), c.expected);
    EXPECT_EQ(Sign(CollateCompare(c.locale, c.flags, c.s2, c.s1)), -c.expected);
  }
}

// Each thread remembers the collator it used last: switching locale or flags
// between calls, and comparing on several threads at once, must still use
// the right one.
TEST(CollateCompareTest, InterleavedLocalesAndFlagsKeepTheirOwnCollators) {
  auto check = [] {
    for (int i = 0; i < 200; ++i) {
      ASSERT_LT(CollateCompare("de", {}, u"ö", u"z"), 0);
      ASSERT_GT(CollateCompare("sv", {}, u"ö", u"z"), 0);
      ASSERT_NE(CollateCompare("sv", {}, u"a", u"A"), 0);
      ASSERT_EQ(CollateCompare("sv", {cfIgnoreCase}, u"a", u"A"), 0);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(check);
  check();
  for (std::thread& t : threads) t.join();
}

TEST(CollateCompareTest, FailsForANameICUCannotOpen) {
  int result = 42;
  EXPECT_FALSE(TryCollateCompare("de@colNumeric=maybe", {}, u"a", u"b", result));
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(TryCollateCompare("de", {}, u"a", u"b", result));
  EXPECT_LT(result, 0);
  try {
    CollateCompare("de@colNumeric=maybe", {}, u"a", u"b");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find(u"de@colNumeric=maybe"), String::npos);
  }
}

// Keys order as the comparison only where it finds identical texts alone
// equal; other collators refuse to make them rather than make wrong ones.
TEST(CollateCompareTest, OnlyCollatorsThatTellEveryTextApartMakeSortKeys) {
  EXPECT_NO_THROW(TCollator::Get("en", {}).SortKey(u"a"));
  EXPECT_NO_THROW(TCollator::Get("en", {cfStringSort}).SortKey(u"a"));
  for (const TCollateFlags flags :
       {TCollateFlags{cfIgnoreCase}, TCollateFlags{cfIgnoreNonSpace}, TCollateFlags{cfIgnoreSymbols, cfStringSort}})
    EXPECT_THROW(TCollator::Get("en", flags).SortKey(u"a"), Exception);
}

}  // namespace
}  // namespace rtl
