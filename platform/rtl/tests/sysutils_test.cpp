/*
 * Pins down the string helpers and the conversions between text and integers, floats and booleans,
 * mainly by fixed examples. Table rows go to ExpectAll, which names the failing row; positions,
 * exceptions and results left untouched are asserted directly. The comparison tests contrast
 * ordinal order with locale-aware order, and the latter depends on a shared collation locale that
 * a fixture sets and restores. Where a conversion has a second way to the same answer, the tests
 * run both over many values and compare the results instead of listing expected texts.
 */
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/tests/textcases.h"

namespace rtl {
namespace {

// Compares as UTF-8 so that failures print readable text.
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(StringToUtf8(actual), StringToUtf8(expected))

// Delete changes the string it is given, so this works on a by-value copy and returns it, which
// lets one call stand as a table row.
String Deleted(String s, Integer index, Integer count) {
  Delete(s, index, count);
  return s;
}

// The index names the character that the source lands in front of: 2 puts XY between the a and the
// b of abc.
String Inserted(StringView source, String s, Integer index) {
  Insert(source, s, index);
  return s;
}

TEST(SysUtilsTest, PosIsOneBased) {
  EXPECT_EQ(Pos(u"b", u"abc"), 2);
  EXPECT_EQ(Pos(u"abc", u"abc"), 1);
  EXPECT_EQ(Pos(u"x", u"abc"), 0);
  // An empty pattern counts as not found, not as a match at the start.
  EXPECT_EQ(Pos(u"", u"abc"), 0);
  EXPECT_EQ(Pos(u"abcd", u"abc"), 0);
  // The third argument is where the search starts, but the result still counts from the start of
  // the text: from 3, the match at 2 is passed over and the one at 4 is found.
  EXPECT_EQ(Pos(u"bc", u"abcbc", 3), 4);
  EXPECT_EQ(Pos(u"bc", u"abcbc", 2), 2);
  // A start below 1 finds nothing, although a stands at 1; it is not moved up into range.
  EXPECT_EQ(Pos(u"a", u"abc", 0), 0);
  EXPECT_EQ(Pos(u"c", u"abc", 4), 0);
}

TEST(SysUtilsTest, CopyDeleteInsertClampToTheString) {
  // An index plus this count does not fit in an Integer, so the rows that use it need the end to
  // be clamped without forming that sum in 32 bits.
  constexpr Integer kMax = std::numeric_limits<Integer>::max();
  // An index below 1 is not treated alike: Copy and Insert act as if it were 1, and Copy still
  // returns the full count, while Delete leaves the text as it is.
  ExpectAll({
      {"copy middle", Copy(u"abcdef", 2, 3), u"bcd"},
      {"copy index below 1", Copy(u"abcdef", 0, 3), u"abc"},
      {"copy past the end", Copy(u"abcdef", 5, kMax), u"ef"},
      {"copy from after the end", Copy(u"abcdef", 7, 1), u""},
      {"copy negative count", Copy(u"abcdef", 2, -1), u""},
      {"delete middle", Deleted(u"abcdef", 2, 2), u"adef"},
      {"delete index 0", Deleted(u"abcdef", 0, 2), u"abcdef"},
      {"delete after the end", Deleted(u"abcdef", 7, 1), u"abcdef"},
      {"delete too many", Deleted(u"abcdef", 5, kMax), u"abcd"},
      {"insert middle", Inserted(u"XY", u"abc", 2), u"aXYbc"},
      {"insert index below 1", Inserted(u"XY", u"abc", -3), u"XYabc"},
      {"insert at length + 1", Inserted(u"XY", u"abc", 4), u"abcXY"},
      {"insert far past the end", Inserted(u"XY", u"abc", kMax), u"abcXY"},
  });
}

TEST(SysUtilsTest, TrimRemovesSpacesAndControlCharacters) {
  // Control characters such as U+0001 and U+001F go along with spaces, tabs and line ends, but
  // only at the ends of the text: the space between a and b stays. TrimLeft and TrimRight each
  // leave the other end alone.
  ExpectAll({
      {"trim", Trim(u"\t a b \r\n\x01"), u"a b"},
      {"trim left", TrimLeft(u" \n a "), u"a "},
      {"trim right", TrimRight(u" a \x1f"), u" a"},
      {"all blank", Trim(u" \t "), u""},
      {"no-break space stays", Trim(u"\u00A0a"), u"\u00A0a"},
  });
}

TEST(SysUtilsTest, CaseMapping) {
  // UpperCase and LowerCase touch ASCII letters only. The Ansi versions map other letters too, and
  // the length may change: U+00DF becomes SS, and U+0130 becomes i followed by U+0307, so the
  // result cannot be assumed to fit in the space of the source.
  ExpectAll({
      {"upper ASCII only", UpperCase(u"abc\u00E4"), u"ABC\u00E4"},
      {"lower ASCII only", LowerCase(u"ABC\u00C4"), u"abc\u00C4"},
      {"ansi upper", AnsiUpperCase(u"abc\u00E4\u00DF"), u"ABC\u00C4SS"},
      {"ansi lower", AnsiLowerCase(u"ABC\u00C4\u0130"), u"abc\u00E4i\u0307"},
  });
  EXPECT_TRUE(SameText(u"Abc", u"aBC"));
  // Case is ignored for ASCII letters only, so the two cases of an umlaut are different texts
  // here; AnsiSameText takes such a pair as equal.
  EXPECT_FALSE(SameText(u"\u00E4", u"\u00C4"));
  EXPECT_FALSE(SameText(u"abc", u"abcd"));
}

TEST(SysUtilsTest, OrdinalComparison) {
  EXPECT_LT(CompareStr(u"a", u"b"), 0);
  EXPECT_GT(CompareStr(u"b", u"a"), 0);
  EXPECT_EQ(CompareStr(u"abc", u"abc"), 0);
  EXPECT_LT(CompareStr(u"ab", u"abc"), 0);
  // The order is by code unit: B is 0x42 and a is 0x61, so capitals come before small letters.
  EXPECT_LT(CompareStr(u"B", u"a"), 0);
  // U+10000 is stored as the pair D800 DC00, and its first unit, D800, is below FFFF.
  EXPECT_GT(CompareStr(u"\uFFFF", u"\U00010000"), 0) << "UTF-16 code units, not code points";
  EXPECT_EQ(CompareText(u"abc", u"ABC"), 0);
  EXPECT_LT(CompareText(u"a", u"B"), 0);
  // The underscore is 0x5F, between A (0x41) and a (0x61), so folding to lower case instead would
  // turn this result round.
  EXPECT_GT(CompareText(u"_", u"a"), 0) << "letters compare as upper case";
}

// Runs each collation test under the English locale and then puts back the one found before it.
// The locale is shared state that outlives a test, so without the restore the order of the tests
// could change their results.
class CollationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This must be read before the locale is set, or TearDown would restore "en" instead of the
    // earlier value.
    saved_ = CollationLocale();
    SetCollationLocale("en");
  }
  void TearDown() override { SetCollationLocale(saved_); }

 private:
  std::string saved_;
};

TEST_F(CollationTest, AnsiComparisonsAreLocaleAware) {
  EXPECT_LT(AnsiCompareText(u"a", u"B"), 0);
  EXPECT_GT(AnsiCompareText(u"B", u"a"), 0);
  EXPECT_EQ(AnsiCompareText(u"a", u"A"), 0);
  EXPECT_TRUE(AnsiSameText(u"\u00E4bc", u"\u00C4BC"));
  // The letter decides before the case does, so a sorts before B even here, where CompareStr puts
  // B first. Case still counts when the letters are the same, which is why a and A differ on the
  // next line.
  EXPECT_LT(AnsiCompareStr(u"a", u"B"), 0);
  EXPECT_NE(AnsiCompareStr(u"a", u"A"), 0);
  EXPECT_FALSE(AnsiSameStr(u"a", u"A"));
  EXPECT_TRUE(AnsiSameStr(u"a", u"a"));
  EXPECT_LT(AnsiCompareText(u"\u00E4", u"b"), 0) << "a with diaeresis sorts with a";
  EXPECT_GT(CompareText(u"\u00E4", u"b"), 0) << "but not ordinally";
}

// Sorted lists rely on a total order: AnsiCompareStr is 0 only for equal
// texts, AnsiCompareText only for texts that differ in letter case alone.
TEST_F(CollationTest, TiesAreBrokenSoThatOnlyMatchingTextsAreEqual) {
  // U+212B ANGSTROM SIGN is canonically equivalent to U+00C5 and case-folds
  // as it does.
  EXPECT_EQ(AnsiCompareText(u"\u212B", u"\u00C5"), 0);
  // The two characters are equivalent for collation but are different code units. A result of 0
  // would make a sorted list take two different texts for one.
  EXPECT_NE(AnsiCompareStr(u"\u212B", u"\u00C5"), 0);
  const String decomposed = u"a\u0301";
  // The sequence a plus U+0301 is equivalent to U+00E1, the small form of U+00C1. A collator that
  // ignores case may call them equal, but the texts differ in more than letter case, so the tie
  // has to be broken.
  EXPECT_FALSE(AnsiSameText(decomposed, u"\u00C1"));
  // Swapping the arguments must flip the sign, or sorting would depend on which text comes first.
  // The check also expects both results to have the same magnitude.
  EXPECT_EQ(AnsiCompareText(decomposed, u"\u00C1"), -AnsiCompareText(u"\u00C1", decomposed));
}

TEST_F(CollationTest, WordsSortWithHyphensWeighedLast) {
  // With the hyphen left out of the first weighing, co-op reads as coop, and its second o sorts
  // after the a of coal. A hyphen weighed as an ordinary character would come before the letters
  // and put co-op ahead of coal.
  EXPECT_GT(AnsiCompareText(u"co-op", u"coal"), 0);
  EXPECT_GT(AnsiCompareStr(u"co-op", u"coal"), 0);
  // The letters tie here, so the hyphen decides after all, and the two spellings stay distinct.
  EXPECT_LT(AnsiCompareText(u"co-op", u"coop"), 0);
  EXPECT_TRUE(AnsiSameText(u"CO-OP", u"co-op"));
}

TEST_F(CollationTest, LocaleCanBeChanged) {
  EXPECT_EQ(CollationLocale(), "en");
  EXPECT_LT(AnsiCompareText(u"\u00F6", u"z"), 0);
  SetCollationLocale("sv");
  EXPECT_EQ(CollationLocale(), "sv");
  EXPECT_GT(AnsiCompareText(u"\u00F6", u"z"), 0) << "Swedish sorts o with diaeresis after z";
  // Going back must bring the English order back as well; a collator kept from the previous locale
  // would fail this check or the one above it.
  SetCollationLocale("en");
  EXPECT_LT(AnsiCompareText(u"\u00F6", u"z"), 0);
}

TEST(SysUtilsTest, StringReplace) {
  using enum TReplaceFlag;
  // The search goes on behind each match and does not look at the text put in: replacing a by aa
  // in aaa ends with six letters, and aaaa holds two separate matches of aa, not three overlapping
  // ones. An empty pattern changes nothing, even with rfReplaceAll. Ignoring case affects only the
  // finding, so text outside the matches keeps its own case.
  ExpectAll({
      {"first only", StringReplace(u"aXbXc", u"X", u"-", {}), u"a-bXc"},
      {"all", StringReplace(u"aXbXc", u"X", u"-", {rfReplaceAll}), u"a-b-c"},
      {"case matters", StringReplace(u"axbXc", u"X", u"-", {rfReplaceAll}), u"axb-c"},
      {"ignore case", StringReplace(u"axbXc", u"X", u"-", {rfReplaceAll, rfIgnoreCase}), u"a-b-c"},
      {"ignore case keeps other text", StringReplace(u"Hello HELLO", u"hello", u"Bye", {rfIgnoreCase}), u"Bye HELLO"},
      {"ignore case beyond ASCII", StringReplace(u"\u00C4x\u00E4", u"\u00E4", u"ae", {rfReplaceAll, rfIgnoreCase}),
       u"aexae"},
      {"replacement containing the pattern", StringReplace(u"aaa", u"a", u"aa", {rfReplaceAll}), u"aaaaaa"},
      {"empty pattern", StringReplace(u"abc", u"", u"x", {rfReplaceAll}), u"abc"},
      {"to empty", StringReplace(u"a--b--", u"--", u"", {rfReplaceAll}), u"ab"},
      {"overlapping occurrences", StringReplace(u"aaaa", u"aa", u"b", {rfReplaceAll}), u"bb"},
  });
}

TEST(SysUtilsTest, Quoting) {
  // A quote inside the text is doubled when quoting and halved when dequoting. AnsiDequotedStr
  // returns its input unchanged unless it is properly quoted, so 'abc without a closing quote
  // keeps its opening one. A negative repeat count gives an empty string.
  ExpectAll({
      {"string of char", StringOfChar(u'x', 3), u"xxx"},
      {"string of char negative", StringOfChar(u'x', -1), u""},
      {"quoted", QuotedStr(u"it's"), u"'it''s'"},
      {"quoted empty", QuotedStr(u""), u"''"},
      {"ansi quoted", AnsiQuotedStr(u"a\"b", u'"'), u"\"a\"\"b\""},
      {"dequote", AnsiDequotedStr(u"'a''b'", u'\''), u"a'b"},
      {"dequote unquoted", AnsiDequotedStr(u"abc", u'\''), u"abc"},
      {"dequote unterminated", AnsiDequotedStr(u"'abc", u'\''), u"'abc"},
      {"dequote empty quotes", AnsiDequotedStr(u"''", u'\''), u""},
      {"dequote empty", AnsiDequotedStr(u"", u'\''), u""},
  });
}

TEST(SysUtilsTest, AnsiExtractQuotedStrAdvancesPastTheClosingQuote) {
  const String text = u"x'a''b'c";
  // This position is a zero-based offset, unlike the one-based index of Pos, and the call moves it
  // forward.
  std::size_t pos = 0;
  EXPECT_TEXT(AnsiExtractQuotedStr(text, pos, u'\''), u"");
  EXPECT_EQ(pos, 0u) << "not at a quote: nothing read";
  pos = 1;
  EXPECT_TEXT(AnsiExtractQuotedStr(text, pos, u'\''), u"a'b");
  // The opening quote is at 1, the doubled pair at 3 and 4 counts as content, and the closing
  // quote is at 6, so reading stops at 7, on the c.
  EXPECT_EQ(pos, 7u);
  const String open = u"'abc";
  pos = 0;
  // Without a closing quote the rest of the text is taken and the opening quote dropped, whereas
  // AnsiDequotedStr hands such a text back whole.
  EXPECT_TEXT(AnsiExtractQuotedStr(open, pos, u'\''), u"abc");
  EXPECT_EQ(pos, open.size());
}

TEST(SysUtilsTest, DelimitersAndLineBreaks) {
  // The first argument is a set of characters, not a sequence. The slash is at 2 and the backslash
  // at 4, and the later one wins; the result counts from one, with 0 for none.
  EXPECT_EQ(LastDelimiter(u"\\/", u"a/b\\c"), 4);
  EXPECT_EQ(LastDelimiter(u".", u"abc"), 0);
  EXPECT_TRUE(IsDelimiter(u",;", u"a,b", 2));
  EXPECT_FALSE(IsDelimiter(u",;", u"a,b", 1));
  // Indexes outside the text, 0 and 4 for three characters, answer false.
  EXPECT_FALSE(IsDelimiter(u",;", u"a,b", 0));
  EXPECT_FALSE(IsDelimiter(u",;", u"a,b", 4));
  // A CR followed by LF is one break, so existing CRLF pairs are not doubled, while a lone CR or
  // LF becomes a full pair.
  EXPECT_TEXT(AdjustLineBreaks(u"a\nb\rc\r\nd\n\n"), u"a\r\nb\r\nc\r\nd\r\n\r\n");
  // The first CR is followed by another CR and stands alone; the second joins the LF. That makes
  // two breaks, not three.
  EXPECT_TEXT(AdjustLineBreaks(u"\r\r\nno break\r"), u"\r\n\r\nno break\r\n");
  EXPECT_TEXT(AdjustLineBreaks(u"no break"), u"no break");
}

TEST(SysUtilsTest, IntegersToText) {
  // The digit count of IntToHex is a minimum: 255 is padded to 00FF, but 0x12345 keeps its five
  // digits when two are asked for. Negative numbers show their two's complement at the width of
  // the argument's type, so -1 has eight digits as an Integer and sixteen as an Int64.
  ExpectAll({
      {"int", IntToStr(-5), u"-5"},
      {"int64 min", IntToStr(std::numeric_limits<Int64>::min()), u"-9223372036854775808"},
      {"hex padded", IntToHex(255, 4), u"00FF"},
      {"hex wider than digits", IntToHex(0x12345, 2), u"12345"},
      {"hex negative Integer", IntToHex(-1, 2), u"FFFFFFFF"},
      {"hex negative Int64", IntToHex(Int64{-1}, 0), u"FFFFFFFFFFFFFFFF"},
  });
}

TEST(SysUtilsTest, StrToIntAcceptsTheRunTimeSyntax) {
  // Hexadecimal may start with $, x or 0x in either case, after an optional sign. Hexadecimal
  // digits may fill all 32 bits, so $FFFFFFFF is -1, while a decimal number must lie within the
  // signed range. Blanks are accepted in front only.
  const std::vector<std::pair<String, Integer>> valid = {
      {u"12", 12},
      {u" 12", 12},
      {u"-12", -12},
      {u"+12", 12},
      {u"007", 7},
      {u"$FF", 255},
      {u"$ff", 255},
      {u"0x1F", 31},
      {u"0X1f", 31},
      {u"xA", 10},
      {u"XA", 10},
      {u"-$10", -16},
      {u"$FFFFFFFF", -1},
      {u"2147483647", 2147483647},
      {u"-2147483648", std::numeric_limits<Integer>::min()},
  };
  for (const auto& [text, value] : valid) {
    SCOPED_TRACE(StringToUtf8(text));
    Integer parsed = 0;
    EXPECT_TRUE(TryStrToInt(text, parsed));
    EXPECT_EQ(parsed, value);
    EXPECT_EQ(StrToInt(text), value);
  }
  // These include a prefix without digits, a blank after the sign, values one past either decimal
  // limit and a ninth significant hexadecimal digit. U+0661 is a digit in Unicode, but only ASCII
  // digits count.
  for (const String text : {u"12 ", u"", u" ", u"abc", u"12a", u"1.5", u"$", u"0x", u"- 1", u"2147483648",
                            u"-2147483649", u"$100000000", u"\u0661"}) {
    SCOPED_TRACE(StringToUtf8(text));
    Integer parsed = 99;
    EXPECT_FALSE(TryStrToInt(text, parsed));
    EXPECT_EQ(parsed, 99) << "untouched on failure";
    EXPECT_EQ(StrToIntDef(text, -7), -7);
    EXPECT_THROW(StrToInt(text), EConvertError);
  }
  // The message needs the caught exception itself, so this uses a try block; FAIL is reached only
  // when nothing is thrown.
  try {
    StrToInt(u"abc");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_TEXT(e.Message, u"'abc' is not a valid integer value");
  }
}

TEST(SysUtilsTest, StrToInt64UsesTheFullWidth) {
  EXPECT_EQ(StrToInt64(u"9223372036854775807"), std::numeric_limits<Int64>::max());
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), std::numeric_limits<Int64>::min());
  EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
  // 2 to the power 32 has its low 32 bits all zero, so a parse cut to Integer width would give 0.
  EXPECT_EQ(StrToInt64(u"4294967296"), Int64{1} << 32);
  EXPECT_THROW(StrToInt64(u"9223372036854775808"), EConvertError);
  // Sixteen hexadecimal digits fill an Int64; this has seventeen significant ones.
  EXPECT_THROW(StrToInt64(u"$10000000000000000"), EConvertError);
  EXPECT_EQ(StrToInt64Def(u"x", 5), 5);
  Int64 v = 0;
  EXPECT_TRUE(TryStrToInt64(u" -$A", v));
  EXPECT_EQ(v, -10);
}

TEST(SysUtilsTest, FloatToStrWritesTheShortestGeneralForm) {
  TFormatSettings comma;
  comma.DecimalSeparator = u',';
  // At most fifteen significant digits are written, and trailing zeros are dropped. Fixed notation
  // goes down to 0.0001 and up to fifteen integer digits; beyond that an exponent follows, so 1E-5
  // and the sixteen-digit integer use one. Negative zero loses its sign.
  ExpectAll({
      {"zero", FloatToStr(0.0), u"0"},
      {"negative zero", FloatToStr(-0.0), u"0"},
      {"tenth", FloatToStr(0.1), u"0.1"},
      {"decimals", FloatToStr(123.456), u"123.456"},
      {"negative", FloatToStr(-1.5), u"-1.5"},
      {"fifteen digits", FloatToStr(1.0 / 3), u"0.333333333333333"},
      {"rounded last digit", FloatToStr(2.0 / 3), u"0.666666666666667"},
      {"large integer", FloatToStr(123456789012345.0), u"123456789012345"},
      {"too many integer digits", FloatToStr(1234567890123456.0), u"1.23456789012346E15"},
      {"big", FloatToStr(1e20), u"1E20"},
      {"small", FloatToStr(1e-5), u"1E-5"},
      {"smallest fixed", FloatToStr(0.0001), u"0.0001"},
      {"small with digits", FloatToStr(-1.25e-7), u"-1.25E-7"},
      {"denormal", FloatToStr(4.9406564584124654e-324), u"4.94065645841247E-324"},
      {"nan", FloatToStr(std::nan("")), u"NAN"},
      {"infinity", FloatToStr(-HUGE_VAL), u"-INF"},
      {"settings", FloatToStr(0.5, comma), u"0,5"},
      {"invariant", FloatToStr(0.5, TFormatSettings::Invariant()), u"0.5"},
  });
}

// SameFloatToStr answers as comparing the texts would: values that read
// back from their text, their neighbours, values a half away in the last
// digit, signs, zeros and the values that are no numbers.
TEST(SysUtilsTest, SameFloatToStrAnswersAsTheTextsCompare) {
  // Different values may share a text: 999999999999999.5 rounds to 1E15 at fifteen digits, and 0.0
  // and -0.0 both print as 0. NaN is unequal to itself but prints as NAN both times. A plain
  // comparison of the numbers would get these pairs wrong.
  std::vector<std::pair<double, double>> pairs = {
      {0.0, -0.0},
      {0.0, 1e-300},
      {1.5, -1.5},
      {std::nan(""), std::nan("")},
      {HUGE_VAL, HUGE_VAL},
      {HUGE_VAL, -HUGE_VAL},
      {HUGE_VAL, 1e308},
      {1e20, 1.00000000000001e20},
      {0.125, 0.125},
      {1.0 / 3, 0.333333333333333},
      {4.9406564584124654e-324, 4.94065645841247e-324},
      {999999999999999.5, 1e15},
      {0.1234567890123455, 0.123456789012346},
  };
  // Times of files (whole milliseconds) against the text a translation file
  // keeps for them, read back, and against the next time.
  for (int ms = 0; ms < 86'400'000; ms += 7'777'777) {
    const double time = 46372 + ms / 86'400'000.0;
    const double kept = StrToFloat(FloatToStr(time, TFormatSettings::Invariant()), TFormatSettings::Invariant());
    // With five digits before the point, fifteen digits leave ten decimals. A millisecond is about
    // 1.16E-8 of a day, so the next time has another text, while the neighbouring double is only
    // about 7E-12 away and still prints like kept.
    pairs.insert(pairs.end(), {{time, kept}, {time, std::nextafter(kept, 0.0)}, {time, time + 1 / 86'400'000.0}});
  }
  for (const auto& [a, b] : pairs) {
    for (const TFormatSettings& settings : {TFormatSettings::Invariant(), FormatSettings()}) {
      // Seventeen digits identify a double, so a failure shows values that the fifteen-digit texts
      // could not tell apart.
      SCOPED_TRACE(testing::Message() << std::setprecision(17) << a << " " << b);
      EXPECT_EQ(SameFloatToStr(a, b, settings), FloatToStr(a, settings) == FloatToStr(b, settings));
      EXPECT_EQ(SameFloatToStr(b, a, settings), FloatToStr(a, settings) == FloatToStr(b, settings));
    }
  }
}

TEST(SysUtilsTest, FloatToStrF) {
  using enum TFloatFormat;
  // The first number is the count of significant digits. The second is the number of decimals for
  // fixed, number and currency, and the least number of exponent digits for exponent and general.
  // Precision is applied first: 12.345 becomes 12.3 and is then padded to 12.30. A number with
  // more integer digits than the precision, such as 1234.5 at three, switches to an exponent. A
  // result that rounds to zero loses its minus sign.
  ExpectAll({
      {"fixed rounds to precision first", FloatToStrF(12.345, ffFixed, 3, 2), u"12.30"},
      {"fixed falls back to exponent", FloatToStrF(1234.5, ffFixed, 3, 2), u"1.23E+003"},
      {"fixed", FloatToStrF(1234.5, ffFixed, 15, 2), u"1234.50"},
      {"fixed carry into a new digit", FloatToStrF(99.96, ffFixed, 15, 1), u"100.0"},
      {"fixed half away from zero", FloatToStrF(-0.125, ffFixed, 15, 2), u"-0.13"},
      {"fixed rounds to zero without sign", FloatToStrF(-0.001, ffFixed, 15, 2), u"0.00"},
      {"fixed small", FloatToStrF(0.05, ffFixed, 15, 3), u"0.050"},
      {"number", FloatToStrF(1234567.891, ffNumber, 15, 2), u"1,234,567.89"},
      {"number short", FloatToStrF(-123.0, ffNumber, 15, 0), u"-123"},
      {"currency", FloatToStrF(-1234.5, ffCurrency, 15, 2), u"-$1,234.50"},
      {"exponent", FloatToStrF(1000.0, ffExponent, 4, 2), u"1.000E+03"},
      {"exponent negative", FloatToStrF(0.000123, ffExponent, 3, 0), u"1.23E-4"},
      {"exponent zero", FloatToStrF(0.0, ffExponent, 3, 2), u"0.00E+00"},
      {"general exponent digits", FloatToStrF(1e-5, ffGeneral, 15, 2), u"1E-05"},
      {"general precision", FloatToStrF(1234.5, ffGeneral, 4, 0), u"1235"},
      {"general too few digits", FloatToStrF(12345.0, ffGeneral, 4, 0), u"1.235E4"},
      {"infinity", FloatToStrF(HUGE_VAL, ffFixed, 15, 2), u"INF"},
  });
}

// Half a unit in the last place is rounded away from zero, which takes the
// digits of the exact value where the rounded ones stop just at a half.
TEST(SysUtilsTest, FloatsRoundHalfAwayFromZeroAtEveryPrecision) {
  using enum TFloatFormat;
  // The tie 2.5 gives 3, where rounding to even would give 2, and 0.125 at one digit stays at 0.1
  // because 1.25 is below 1.5. The sum 0.1 + 0.2 is slightly above 0.3, which shows at eighteen
  // digits but not at fifteen.
  ExpectAll({
      {"tie at the sixteenth digit", FloatToStr(1000000000000005.0), u"1.00000000000001E15"},
      {"negative tie", FloatToStr(-1000000000000005.0), u"-1.00000000000001E15"},
      {"tie after fifteen integer digits", FloatToStr(100000000000000.5), u"100000000000001"},
      {"tie carrying into a new digit", FloatToStr(999999999999999.5), u"1E15"},
      {"tie at one digit", FloatToStrF(2.5, ffGeneral, 1, 0), u"3"},
      {"just below a half", FloatToStrF(0.125, ffGeneral, 1, 0), u"0.1"},
      {"digits past the fifteenth", FloatToStr(0.1 + 0.2), u"0.3"},
      {"eighteen digits", FloatToStrF(0.1 + 0.2, ffExponent, 18, 0), u"3.00000000000000044E-1"},
      {"smallest normal", FloatToStr(2.2250738585072014e-308), u"2.2250738585072E-308"},
      {"largest denormal", FloatToStr(2.2250738585072009e-308), u"2.2250738585072E-308"},
      {"below a power of ten", FloatToStr(9.9999999999999992e22), u"1E23"},
  });
  // A time written with fifteen digits reads back to a number that writes
  // the same text, and one with more digits is rounded.
  EXPECT_TEXT(FloatToStr(StrToFloat(u"45352.5074305556", TFormatSettings::Invariant())), u"45352.5074305556");
  EXPECT_TEXT(FloatToStr(45352.507430555554), u"45352.5074305556");
}

TEST(SysUtilsTest, StrToFloat) {
  // Blanks are allowed on both sides, unlike for StrToInt, and digits may be missing on one side
  // of the point. A value too small for a double becomes 0. The two very long texts have more
  // digits than a 64-bit integer can hold, and their value must still round correctly.
  const std::vector<std::pair<String, double>> valid = {
      {u"1.5", 1.5},
      {u" 1.5 ", 1.5},
      {u"-1.5e3", -1500},
      {u"+.5", 0.5},
      {u"5.", 5},
      {u"1E+2", 100},
      {u"2e-1", 0.2},
      {u"0", 0},
      {u"1e-400", 0},
      {u"123456789012345678901234567890", 1.2345678901234568e29},
      {u"1234567890123456789012345678901234567890123456789012345678901234567890.5", 1.2345678901234567e69},
      {u"0.000000000000000000000000000000000000000000000000000000000000000000000000001234e-5", 1.234e-80},
  };
  for (const auto& [text, value] : valid) {
    SCOPED_TRACE(StringToUtf8(text));
    EXPECT_EQ(StrToFloat(text, TFormatSettings::Invariant()), value);
  }
  // Too large is an error although too small is not: 1e400 fails where 1e-400 gave 0. Hexadecimal
  // and inf are refused too, so the INF that FloatToStr writes cannot be read back.
  for (const String text :
       {u"", u" ", u"abc", u"1,5", u"1.5x", u"1e", u"e5", u".", u"1e400", u"--1", u"1 .5", u"1.5.2", u"0x10", u"inf"}) {
    SCOPED_TRACE(StringToUtf8(text));
    double parsed = 7;
    EXPECT_FALSE(TryStrToFloat(text, parsed, TFormatSettings::Invariant()));
    EXPECT_EQ(parsed, 7);
    EXPECT_EQ(StrToFloatDef(text, -1, TFormatSettings::Invariant()), -1);
  }
  try {
    StrToFloat(u"x", TFormatSettings::Invariant());
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_TEXT(e.Message, u"'x' is not a valid floating point value");
  }
}

TEST(SysUtilsTest, StrToFloatUsesOnlyTheSettingsDecimalSeparator) {
  TFormatSettings comma;
  comma.DecimalSeparator = u',';
  EXPECT_EQ(StrToFloat(u"1,5", comma), 1.5);
  EXPECT_THROW(StrToFloat(u"1.5", comma), EConvertError);
  // Underflow keeps the sign, which only signbit can show, since -0.0 == 0.0.
  EXPECT_TRUE(std::signbit(StrToFloat(u"-1e-999", comma)));
}

// Times and other short decimals take shorter ways through both
// conversions, which must give what the general ways give, byte for byte
// and bit for bit: the fixed format always rounds the general way, and a
// blank in front sends a text the general way.
TEST(SysUtilsTest, ShortDecimalsConvertAsTheGeneralWaysDo) {
  const TFormatSettings& invariant = TFormatSettings::Invariant();
  // The fixed seed repeats the same sequence on each run, so a failing value can be found again.
  std::mt19937_64 random(20240607);
  // These are powers of ten, so values run from 0.001 to 1e15. FloatToStr writes that range
  // without an exponent, which the comparison with the fixed format below needs.
  std::uniform_real_distribution<double> magnitude(-3, 15);
  std::uniform_real_distribution<double> date(36526, 73051);
  // 9.999999999999999 has sixteen nines, so at fifteen digits the carry runs through all of them
  // and the text becomes 10.
  std::vector<double> values = {1,      9.999999999999999,  99999.99999999999, 100000000000000.5,
                                0.5,    0.0012345678901234, 45352.5074305556,  123456789012345.0,
                                2.5e14, 1.0000000000000002, 3.0000000000000004};
  for (int i = 0; i < 4000; ++i) {
    values.push_back(std::pow(10.0, magnitude(random)));
    // Dates of this century and the next, to the millisecond and not.
    const double time = date(random);
    values.push_back(time);
    values.push_back(std::round(time * 86400000) / 86400000);
  }
  for (const double value : values) {
    for (const double signed_value : {value, -value}) {
      const String text = FloatToStr(signed_value, invariant);
      // Eighteen decimals lose nothing: at 0.001 the first significant digit is the third decimal,
      // so the fifteenth is the seventeenth.
      String fixed = FloatToStrF(signed_value, TFloatFormat::ffFixed, 15, 18, invariant);
      // FloatToStr writes no trailing zeros, so they are cut here. The text still has its decimal
      // point at this step, which keeps the zeros of a whole number: 100.000 is cut to 100. and
      // then loses the point.
      fixed.erase(fixed.find_last_not_of(u'0') + 1);
      if (fixed.back() == u'.') fixed.pop_back();
      SCOPED_TRACE(StringToUtf8(fixed));
      EXPECT_TEXT(text, fixed);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(StrToFloat(text, invariant)),
                std::bit_cast<std::uint64_t>(StrToFloat(u" " + text, invariant)));
    }
  }
}

TEST(SysUtilsTest, Booleans) {
  // True is written as -1 with all bits set, not as 1; the second argument selects words instead.
  EXPECT_TEXT(BoolToStr(true), u"-1");
  EXPECT_TEXT(BoolToStr(false), u"0");
  EXPECT_TEXT(BoolToStr(true, true), u"True");
  EXPECT_TEXT(BoolToStr(false, true), u"False");
  EXPECT_TRUE(StrToBool(u"true"));
  EXPECT_TRUE(StrToBool(u"TRUE"));
  EXPECT_FALSE(StrToBool(u"False"));
  EXPECT_FALSE(StrToBool(u"0"));
  EXPECT_TRUE(StrToBool(u"-1"));
  // Any number other than zero reads as true, not only the -1 that BoolToStr writes. Words are
  // matched without regard to case, but only True and False count, so yes is refused below.
  EXPECT_TRUE(StrToBool(u"2"));
  bool value = false;
  EXPECT_FALSE(TryStrToBool(u"yes", value));
  try {
    StrToBool(u"yes");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_TEXT(e.Message, u"'yes' is not a valid boolean value");
  }
}

}  // namespace
}  // namespace rtl
