/*
 * Checks locale-aware comparison of UTF-16 and 8-bit texts and the sort keys that must agree with
 * it. A table fixes the results for chosen locales and flags, then loops over awkward texts test
 * that the comparison is a consistent order and that keys from the locale's collator give the same
 * one. The remaining tests cover failures, text lengths and the default locales; those that change
 * system settings run in a fixture with pinned settings.
 */
#include "platform/win/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/nls.h"
#include "platform/win/syssettings.h"
#include "testing/languages.h"
#include "testing/pinnedsettings.h"

namespace win {
namespace {

constexpr LCID kEnglishUS = 0x0409;
using ::testing::kGerman;
constexpr LCID kSwedish = 0x041D;
constexpr LCID kRussian = 0x0419;

// Compares by explicit lengths, so no terminator is needed. The result is 1 for less, 2 for equal,
// 3 for greater and 0 for failure, not a signed number around zero.
int Compare(LCID locale, DWORD flags, std::u16string_view s1, std::u16string_view s2) {
  return CompareStringW(locale, flags, s1.data(), static_cast<int>(s1.size()), s2.data(), static_cast<int>(s2.size()));
}

TEST(CollationTest, OrdersAndMatchesByTheFlags) {
  // Differences have ranks. "Äpfel" follows "Apfel" but precedes "Apfelsine", because the umlaut
  // counts only when the base letters tie. Ignoring case leaves accents in force, so "résumé"
  // still follows "RESUME", and ignoring accents leaves case in force. With symbols ignored, "a.b"
  // against "ab.c" is "ab" against "abc".
  const struct {
    LCID locale;
    DWORD flags;
    std::u16string s1;
    std::u16string s2;
    int expected;
  } cases[] = {
      {kEnglishUS, 0, u"a", u"B", CSTR_LESS_THAN},
      {kEnglishUS, 0, u"a", u"A", CSTR_LESS_THAN},
      {kEnglishUS, 0, u"abc", u"abc", CSTR_EQUAL},
      {kEnglishUS, NORM_IGNORECASE, u"a", u"A", CSTR_EQUAL},
      {kEnglishUS, NORM_IGNORECASE, u"Grüße", u"GRÜẞE", CSTR_EQUAL},
      {kEnglishUS, NORM_IGNORECASE, u"a", u"B", CSTR_LESS_THAN},
      {kEnglishUS, NORM_IGNORECASE, u"résumé", u"RESUME", CSTR_GREATER_THAN},
      // Canonically equivalent, but not the same text.
      {kEnglishUS, 0, u"a\u0301", u"á", CSTR_LESS_THAN},
      {kEnglishUS, NORM_IGNORECASE, u"A\u0301", u"á", CSTR_LESS_THAN},
      {kEnglishUS, NORM_IGNORENONSPACE, u"résumé", u"resume", CSTR_EQUAL},
      {kEnglishUS, NORM_IGNORENONSPACE, u"Resume", u"resume", CSTR_GREATER_THAN},
      {kEnglishUS, NORM_IGNORENONSPACE | NORM_IGNORECASE, u"Résumé", u"resume", CSTR_EQUAL},
      {kEnglishUS, NORM_IGNORESYMBOLS, u"a.b-c $d", u"abcd", CSTR_EQUAL},
      {kEnglishUS, NORM_IGNORESYMBOLS, u"a.b", u"ab.c", CSTR_LESS_THAN},
      // Word sort weighs hyphens and apostrophes last; string sort as symbols.
      {kEnglishUS, 0, u"co-op", u"coal", CSTR_GREATER_THAN},
      {kEnglishUS, SORT_STRINGSORT, u"co-op", u"coal", CSTR_LESS_THAN},
      {kEnglishUS, 0, u"co-op", u"coop", CSTR_LESS_THAN},
      {kEnglishUS, NORM_IGNORENONSPACE, u"co-op", u"coop", CSTR_LESS_THAN},
      {kEnglishUS, NORM_IGNORECASE, u"CO-OP", u"co-op", CSTR_EQUAL},
      // An umlaut sorts with its base letter in German, after "z" in Swedish.
      {kGerman, 0, u"Müller", u"Mund", CSTR_LESS_THAN},
      {kGerman, 0, u"Äpfel", u"Apfel", CSTR_GREATER_THAN},
      {kGerman, 0, u"Äpfel", u"Apfelsine", CSTR_LESS_THAN},
      {kGerman, 0, u"ä", u"z", CSTR_LESS_THAN},
      {kSwedish, 0, u"ä", u"z", CSTR_GREATER_THAN},
      {LOCALE_INVARIANT, 0, u"a", u"B", CSTR_LESS_THAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.locale << " flags " << c.flags << " case " << &c - cases);
    EXPECT_EQ(Compare(c.locale, c.flags, c.s1, c.s2), c.expected);
    // Swapping the texts must mirror the result: 4 minus 1 is 3, and 2 stays 2.
    EXPECT_EQ(Compare(c.locale, c.flags, c.s2, c.s1), 4 - c.expected);
  }
}

// Sorting relies on the comparison being a total order: antisymmetric and
// transitive, equal only for texts the flags cannot tell apart.
TEST(CollationTest, IsATotalOrder) {
  // Nearly equal texts strain an order most: the empty text beside a lone soft hyphen, composed
  // beside decomposed "á", and hyphens at different places in the same letters.
  const std::vector<std::u16string> texts = {
      u"",    u"a",     u"A",    u"á",     u"Á",      u"a\u0301", u"b",       u"B",  u"ab", u"a-b",        u"ab-",
      u"a'b", u"co-op", u"coop", u"CO-OP", u"Straße", u"strasse", u"STRASSE", u"ß",  u"ss", u"\u00AD",     u"a\u00ADb",
      u"ä",   u"ae",    u"z",    u"1",     u"10",     u"9",       u" a",      u"a ", u"ａ", u"\U0001F600",
  };
  const DWORD flagSets[] = {0,
                            NORM_IGNORECASE,
                            NORM_IGNORENONSPACE,
                            NORM_IGNORESYMBOLS,
                            SORT_STRINGSORT,
                            NORM_IGNORECASE | SORT_STRINGSORT,
                            NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS};
  const std::size_t n = texts.size();
  for (const LCID locale : {kEnglishUS, kGerman, kSwedish}) {
    for (const DWORD flags : flagSets) {
      SCOPED_TRACE(testing::Message() << std::hex << locale << " flags " << flags);
      // All pairs are compared once up front. With 32 texts that is 1,024 comparisons per locale
      // and flag set, and the 32,768 triples below only read the table.
      std::vector<std::vector<int>> order(n, std::vector<int>(n));
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) order[i][j] = Compare(locale, flags, texts[i], texts[j]);
      for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
          ASSERT_NE(order[i][j], 0);
          ASSERT_EQ(order[i][j], 4 - order[j][i]) << i << " " << j;
          // Unless a flag drops a difference, only a text and itself may be equal, so even
          // canonically equivalent texts need a tie-break. String sort is masked out because it
          // moves hyphens and apostrophes but ignores nothing.
          if ((flags & ~SORT_STRINGSORT) == 0) {
            ASSERT_EQ(order[i][j] == CSTR_EQUAL, i == j) << i << " " << j;
          }
          for (std::size_t k = 0; k < n; ++k) {
            // Equality is included on purpose: two texts that compare equal must also fall on the
            // same side of any third, or a sort could give varying results.
            if (order[i][j] != CSTR_GREATER_THAN && order[j][k] != CSTR_GREATER_THAN) {
              ASSERT_NE(order[i][k], CSTR_GREATER_THAN) << i << " " << j << " " << k;
            }
          }
        }
      }
    }
  }
}

// Sorted indexes compare the sort keys of CompareStringW's own collator:
// the keys must order texts exactly as the comparison, and their leading
// bytes, which an index compares first, must never contradict it.
TEST(CollationTest, SortKeysOrderTextsAsTheComparison) {
  // The texts aim at the locales below: "ch" and "ll" sort as single letters in traditional
  // Spanish, and "ch" in Czech, while "c-h" and "l-l" put a hyphen inside them. The dotted and
  // dotless "i" matter for Turkish. Control characters and the zero-width space test text that may
  // weigh nothing.
  const std::vector<std::u16string> texts = {
      u"",      u"a",         u"A",        u"b",    u"ä",      u"a\u0308", u"co-op",  u"coop", u"co'op",
      u"-",     u"co-op-",    u"coop-",    u"cOop", u"resume", u"résumé",  u"Résumé", u"ch",   u"cz",
      u"ll",    u"lz",        u"i",        u"ı",    u"I",      u"İ",       u"汉字",   u"漢字", u"ひらがな",
      u"a\x01", u"a\x01\x02", u"a\u200Bb", u"ab",   u"1",      u"10",      u"9",      u" a",   u"a b",
      u"a-b",   u"ab-",       u"a'b'",     u"a--b", u"Straße", u"Strasse", u"ss",     u"ß",    u"z",
      u"'",     u"-'",        u"'-",       u"a'b",  u"a_-b",   u"a-_b",    u"A-b",    u"c-h",  u"l-l"};
  constexpr LCID kSpanishTraditional = 0x040A;
  constexpr LCID kTurkish = 0x041F;
  using ::testing::kChinese;
  constexpr LCID kCzech = 0x0405;
  // std::string::compare may return any magnitude, so its result is reduced to -1, 0 or 1 before
  // it is compared.
  const auto sign = [](int order) { return (order > 0) - (order < 0); };
  for (const LCID locale : {kEnglishUS, kGerman, kSwedish, kSpanishTraditional, kTurkish, kChinese, kCzech}) {
    for (const DWORD flags : {DWORD{0}, SORT_STRINGSORT}) {
      const rtl::TCollator* collator = LocaleCollator(locale, flags);
      ASSERT_NE(collator, nullptr);
      for (const std::u16string& a : texts) {
        const std::string keyA = collator->SortKey(a);
        for (const std::u16string& b : texts) {
          SCOPED_TRACE(testing::Message() << std::hex << locale << " flags " << flags << ": " << rtl::StringToUtf8(a)
                                          << " / " << rtl::StringToUtf8(b));
          const std::string keyB = collator->SortKey(b);
          // Shifts 1, 2, 3 to -1, 0, 1, the scale of CompareKeys.
          const int expected = Compare(locale, flags, a, b) - CSTR_EQUAL;
          EXPECT_EQ(collator->CompareKeys(keyA, keyB), expected);
          std::string partA(rtl::TCollator::OrderingOf(keyA).Bytes);
          std::string partB(rtl::TCollator::OrderingOf(keyB).Bytes);
          const std::size_t length = std::max(partA.size(), partB.size());
          // Both parts are filled with zero bytes to one length, as in a column of fixed width. A
          // shorter part then ties with a longer one that differs only by trailing zeros.
          partA.resize(length);
          partB.resize(length);
          const int byPart = sign(partA.compare(partB));
          // A tie is allowed because the full keys can still decide. The opposite sign is not: an
          // index that trusts the leading bytes would file the entry in the wrong place. Texts
          // that compare equal must tie here too.
          EXPECT_TRUE(byPart == 0 || byPart == expected);
        }
      }
    }
  }
}

TEST(CollationTest, LocaleCollatorIsTheOneOfTheComparison) {
  // These compare pointers: the same locale and flags must give the same collator object again,
  // and another locale or flag a different one.
  EXPECT_EQ(LocaleCollator(kGerman, 0), LocaleCollator(kGerman, 0));
  EXPECT_NE(LocaleCollator(kGerman, 0), LocaleCollator(kSwedish, 0));
  EXPECT_NE(LocaleCollator(kGerman, 0), LocaleCollator(kGerman, NORM_IGNORECASE));
  // The collator's own Compare returns 0 for equal, unlike CompareStringW, where 0 means failure.
  EXPECT_EQ(LocaleCollator(kGerman, NORM_IGNORECASE)->Compare(u"Ä", u"ä"), 0);
  // An unknown locale or flag gives null, so a caller must check before using the collator.
  EXPECT_EQ(LocaleCollator(0x1234, 0), nullptr);
  EXPECT_EQ(LocaleCollator(kEnglishUS, 0x00010000), nullptr);
}

TEST(CollationTest, FailsForUnknownLocalesFlagsAndMissingTexts) {
  EXPECT_EQ(Compare(0x1234, 0, u"a", u"b"), 0);
  // The low word 0407 alone would be German. The bit above it makes the identifier unknown and
  // must not be dropped silently.
  EXPECT_EQ(Compare(0x00010407, 0, u"a", u"b"), 0);
  EXPECT_EQ(Compare(kEnglishUS, 0x00010000, u"a", u"b"), 0);
  // One missing text is enough to fail; it is not treated as empty.
  EXPECT_EQ(CompareStringW(kEnglishUS, 0, nullptr, -1, u"b", -1), 0);
  EXPECT_EQ(CompareStringA(kEnglishUS, 0, "a", -1, nullptr, -1), 0);
  EXPECT_EQ(CompareStringA(0x1234, 0, "a", -1, "a", -1), 0);
}

TEST(CollationTest, CountsAndTerminators) {
  // The count of 3 cuts off the "X", while -1 reads up to the terminator.
  EXPECT_EQ(CompareStringW(kEnglishUS, 0, u"abcX", 3, u"abc", -1), CSTR_EQUAL);
  // A count of -2 also reads to the terminator, so this is "abc" against "ab".
  EXPECT_EQ(CompareStringW(kEnglishUS, 0, u"abc", -2, u"abd", 2), CSTR_GREATER_THAN);
  EXPECT_EQ(CompareStringA(kEnglishUS, 0, "abcX", 3, "abc", -1), CSTR_EQUAL);
  // A count of 0 is a valid empty text here, whereas the code page conversions reject it.
  EXPECT_EQ(CompareStringW(kEnglishUS, 0, u"", 0, u"", -1), CSTR_EQUAL);
}

// The default locales come from the system settings.
class DefaultLocaleCollationTest : public ::testing::Test {
 protected:
  ::testing::PinnedSettings pinned_;
};

TEST_F(DefaultLocaleCollationTest, DefaultLocalesFollowTheSettings) {
  SetUserDefaultLCID(kSwedish);
  EXPECT_EQ(Compare(LOCALE_USER_DEFAULT, 0, u"ä", u"z"), CSTR_GREATER_THAN);
  // Identifier 0 also stands for the user default locale.
  EXPECT_EQ(Compare(0, 0, u"ä", u"z"), CSTR_GREATER_THAN);
  // The system default is a setting of its own: changing the user's leaves "ä" before "z" here.
  EXPECT_EQ(Compare(LOCALE_SYSTEM_DEFAULT, 0, u"ä", u"z"), CSTR_LESS_THAN);
}

// 8-bit text is read in the locale's ANSI code page: in 1251 the bytes B8
// and C5 are "ё" and "Е", which differ only in case and diacritic; in 1252
// they are a cedilla and "Å".
TEST_F(DefaultLocaleCollationTest, EightBitTextIsInTheLocalesCodePage) {
  // With case and diacritics ignored, the two bytes are equal only if read in 1251, so the result
  // shows which code page was used.
  const DWORD flags = NORM_IGNORECASE | NORM_IGNORENONSPACE;
  EXPECT_EQ(CompareStringA(kRussian, flags, "\xB8", -1, "\xC5", -1), CSTR_EQUAL);
  EXPECT_NE(CompareStringA(kEnglishUS, flags, "\xB8", -1, "\xC5", -1), CSTR_EQUAL);
  // The invariant locale takes the system's ANSI code page, so the same call turns equal once that
  // is set to 1251.
  EXPECT_NE(CompareStringA(LOCALE_INVARIANT, flags, "\xB8", -1, "\xC5", -1), CSTR_EQUAL);
  SetAnsiCodePage(1251);
  EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, flags, "\xB8", -1, "\xC5", -1), CSTR_EQUAL);
  // Hindi has no ANSI code page of its own: the system's serves.
  EXPECT_EQ(CompareStringA(0x0439, flags, "\xB8", -1, "\xC5", -1), CSTR_EQUAL);
  // The words differ only in their first letter, CF for the capital and EF for the small one.
  // Small sorts first, so the capitalized word is greater.
  EXPECT_EQ(CompareStringA(kRussian, 0, "\xCF\xF0\xE8\xE2\xE5\xF2", -1, "\xEF\xF0\xE8\xE2\xE5\xF2", -1),
            CSTR_GREATER_THAN);
}

}  // namespace
}  // namespace win
