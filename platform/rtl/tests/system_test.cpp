/*
 * Checks the Pascal-style sets and the GUID functions of the run-time library. The set tests read
 * the raw bits as well as the answers, so they pin which bit an enumerator takes and how many
 * bytes a set occupies. The GUID tests go through text in both directions, starting from a fixed
 * sample, from malformed texts and from newly created values.
 */
#include "platform/rtl/system.h"

#include <gtest/gtest.h>

#include "platform/rtl/interfaces.h"

namespace rtl {
namespace {

enum class TColor { Red, Green, Blue, Alpha };
enum class TWide { W0, W8 = 8, W33 = 33, W63 = 63 };

TEST(SystemTest, SetsBehaveAsPascalSets) {
  using TColors = Set<TColor>;
  TColors s{TColor::Red, TColor::Blue};
  // An enumerator's value is its bit number: Red is bit 0 and Blue is bit 2, which gives 0b101.
  EXPECT_EQ(s.Bits(), 0b101);
  EXPECT_TRUE(s.Contains(TColor::Blue));
  EXPECT_FALSE(s.Contains(TColor::Green));
  s.Include(TColor::Green).Exclude(TColor::Red);
  EXPECT_EQ(s, (TColors{TColor::Green, TColor::Blue}));
  // Both ends belong to the range: bits 1 to 3 are set.
  EXPECT_EQ(TColors::Range(TColor::Green, TColor::Alpha).Bits(), 0b1110);
  const TColors a{TColor::Red, TColor::Green};
  const TColors b{TColor::Green, TColor::Blue};
  EXPECT_EQ((a + b).Bits(), 0b111);
  EXPECT_EQ((a - b).Bits(), 0b001);
  EXPECT_EQ((a * b).Bits(), 0b010);
  EXPECT_TRUE(TColors{TColor::Green}.SubsetOf(a));
  EXPECT_FALSE(a.SubsetOf(b));
  EXPECT_TRUE(TColors{}.Empty());
  EXPECT_EQ(TColors::FromBits(0b1000), TColors{TColor::Alpha});
}

TEST(SystemTest, SetStorageGrowsWithTheNumberOfValues) {
  static_assert(sizeof(Set<TColor>) == 1);
  // The second argument counts values, so 9 of them need a second byte, 17 go straight to four
  // bytes and 33 to eight.
  static_assert(sizeof(Set<TWide, 9>) == 2);
  static_assert(sizeof(Set<TWide, 17>) == 4);
  static_assert(sizeof(Set<TWide, 33>) == 8);
  const Set<TWide, 64> wide{TWide::W0, TWide::W33, TWide::W63};
  EXPECT_EQ(wide.Bits(), (UInt64{1} << 63) | (UInt64{1} << 33) | 1);
  EXPECT_EQ((Set<TWide, 9>{TWide::W8}.Bits()), 0x100);
}

constexpr TGUID kSample = GUID("{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A}");

TEST(SystemTest, GUIDToStringWritesTheRegistryForm) {
  EXPECT_EQ(StringToUtf8(GUIDToString(kSample)), "{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A}");
  EXPECT_EQ(StringToUtf8(GUIDToString(TGUID{})), "{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(StringToGUID(u"{8b82eae6-e57a-4983-b93a-0a2dd8baf51a}"), kSample);
}

TEST(SystemTest, StringToGUIDRejectsOtherForms) {
  // In order: empty, no braces, no closing brace, a hyphen one place late, a digit beyond F, and a
  // blank after the end.
  for (const String text : {u"", u"8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A", u"{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A",
                            u"{8B82EAE6E-57A-4983-B93A-0A2DD8BAF51A}", u"{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51G}",
                            u"{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A} "}) {
    SCOPED_TRACE(StringToUtf8(text));
    EXPECT_THROW(StringToGUID(text), EConvertError);
  }
}

TEST(SystemTest, CreateGUIDMakesDistinctVersion4GUIDs) {
  TGUID a;
  TGUID b;
  ASSERT_EQ(CreateGUID(a), S_OK);
  ASSERT_EQ(CreateGUID(b), S_OK);
  EXPECT_FALSE(a == b);
  // The version is the top four bits of D3; the variant is the top two bits of D4[0], which must
  // be binary 10.
  EXPECT_EQ(a.D3 >> 12, 4);
  EXPECT_EQ(a.D4[0] & 0xC0, 0x80);
  EXPECT_EQ(StringToGUID(GUIDToString(a)), a);
}

}  // namespace
}  // namespace rtl
