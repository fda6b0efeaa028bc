#include "translation/forms/uvoformvalues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace mfm160 {
namespace {

// Values that fill several blocks of texts, one of them longer than a block:
// letting the blocks before an index go keeps every value from that index on
// as it was added, whichever block it lies in.
TEST(UvoformValuesTest, ReleasingTheValuesBeforeAnIndexKeepsTheRest) {
  struct TCase {
    Integer Count;
    Integer ReleaseBefore;
  };
  const TUVOClassName button = std::make_shared<const String>(u"TButton");
  const auto path = [](Integer I) { return u"O:Form1.O:B" + IntToStr(I) + u".Caption"; };
  // Every 1000th value holds a text longer than a block, which takes a block
  // of its own.
  const auto text = [](Integer I) {
    return String(I % 1000 == 5 ? 300'000 : 1 + I % 200, static_cast<Char>(u'a' + I % 26));
  };
  for (const TCase c :
       {TCase{5'000, 0}, TCase{5'000, 1}, TCase{5'000, 2'600}, TCase{5'000, 4'999}, TCase{5'000, 5'000}, TCase{3, 2}}) {
    SCOPED_TRACE(testing::Message() << c.Count << " values, released before " << c.ReleaseBefore);
    TUVOFormValues values;
    for (Integer i = 0; i < c.Count; ++i)
      EXPECT_EQ(values.Add(path(i), text(i), i % 2 ? button : nullptr, i % 3 ? u"" : u"(", u"end"), i);
    values.SetClose(c.Count - 1, u"end>");
    values.ReleaseBefore(c.ReleaseBefore);
    ASSERT_EQ(values.Count(), c.Count);
    for (Integer i = c.ReleaseBefore; i < c.Count; ++i) {
      ASSERT_EQ(values.Path(i), path(i)) << i;
      ASSERT_EQ(values.Text(i), text(i)) << i;
      ASSERT_EQ(ClassNameView(values.ObjClass(i)), i % 2 ? u"TButton" : u"") << i;
      ASSERT_EQ(values.Open(i), i % 3 ? u"" : u"(") << i;
      ASSERT_EQ(values.Close(i), i == c.Count - 1 ? u"end>" : u"end") << i;
    }
    // Values added after a release go on behind the others.
    EXPECT_EQ(values.Add(u"O:Form1.Tag", u"7", nullptr, u"", u""), c.Count);
    EXPECT_EQ(values.Text(c.Count), u"7");
    if (c.ReleaseBefore < c.Count) {
      EXPECT_EQ(values.Path(c.Count - 1), path(c.Count - 1));
    }
    values.Clear();
    EXPECT_EQ(values.Count(), 0);
  }
}

// A merge passes a large form's values one by one: the records of the values
// passed go while the block that holds their texts (here a single one, their
// paths being one letter long) stays. Each record holds its class, so the
// class's users tell how many records are left.
TEST(UvoformValuesTest, TheRecordsOfTheValuesPassedGoBeforeTheirTextsDo) {
  const TUVOClassName button = std::make_shared<const String>(u"TButton");
  const auto path = [](Integer I) { return String(1, static_cast<Char>(u'a' + I % 26)); };
  TUVOFormValues values;
  for (Integer i = 0; i < 100'000; ++i) values.Add(path(i), u"", button, u"", u"");
  ASSERT_EQ(button.use_count(), 1 + 100'000);
  for (Integer i = 1; i <= 80'000; ++i) values.ReleaseBefore(i);
  // The 20,000 values from 80,000 on, and the records of values before them
  // that share a block with them.
  EXPECT_LT(button.use_count(), 1 + 60'000);
  for (Integer i = 80'000; i < 100'000; ++i) {
    ASSERT_EQ(values.Path(i), path(i)) << i;
    ASSERT_EQ(ClassNameView(values.ObjClass(i)), u"TButton") << i;
  }
  values.Clear();
  EXPECT_EQ(button.use_count(), 1);
}
}  // namespace
}  // namespace mfm160
