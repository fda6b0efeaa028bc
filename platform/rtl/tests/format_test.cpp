/*
 * Compares the text that Format builds from a pattern and an argument list with literal expected
 * text. Most tests hand a table of label, result and expected text to ExpectAll, so each Format
 * call runs while the table is being built, before anything is compared. Calls without a settings
 * argument depend on the process-wide FormatSettings, which one test changes and puts back. The
 * last tests check the invariant settings and an exception constructor that formats its message.
 */
#include "platform/rtl/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/tests/textcases.h"

namespace rtl {
namespace {

TEST(FormatTest, Integers) {
  // The smallest Int64 has no positive counterpart of the same type, so its digits can't be had by
  // simply negating the value.
  constexpr Int64 kMin64 = std::numeric_limits<Int64>::min();
  // The type of the argument sets the width of the unsigned and hexadecimal forms: -1 gives
  // 4294967295 as an Integer but 18446744073709551615 as an Int64. Precision counts digits without
  // the sign, width counts the whole text: %6.3d of -5 makes "-005" first and then adds two
  // blanks.
  ExpectAll({
      {"d", Format(u"%d", {42}), u"42"},
      {"d negative", Format(u"%d", {-42}), u"-42"},
      {"d width", Format(u"[%5d]", {42}), u"[   42]"},
      {"d left", Format(u"[%-5d]", {42}), u"[42   ]"},
      {"d precision pads digits", Format(u"%.3d", {5}), u"005"},
      {"d sign before zeros", Format(u"%.3d", {-5}), u"-005"},
      {"d width and precision", Format(u"[%6.3d]", {-5}), u"[  -005]"},
      {"d Int64 min", Format(u"%d", {kMin64}), u"-9223372036854775808"},
      {"d bool", Format(u"%d", {true}), u"1"},
      {"u of negative Integer", Format(u"%u", {-1}), u"4294967295"},
      {"u of negative Int64", Format(u"%u", {Int64{-1}}), u"18446744073709551615"},
      {"u UInt64", Format(u"%u", {std::numeric_limits<UInt64>::max()}), u"18446744073709551615"},
      {"x upper case", Format(u"%x", {255}), u"FF"},
      {"x minimum digits", Format(u"%.8x", {255}), u"000000FF"},
      {"x width and digits", Format(u"%2.2x", {10}), u"0A"},
      {"x zero-padded width", Format(u"$%08x", {0x804}), u"$00000804"},
      {"d zero-padded width keeps the sign first", Format(u"%05d", {-42}), u"-0042"},
      {"zero-padded width left-aligned pads with blanks", Format(u"%-05d|", {42}), u"42   |"},
      {"index then zero-padded width", Format(u"%1:04d %0:s", {u"a", 7}), u"0007 a"},
      {"x negative Integer", Format(u"%x", {-1}), u"FFFFFFFF"},
      {"x negative Int64", Format(u"%x", {Int64{-2}}), u"FFFFFFFFFFFFFFFE"},
      {"x Cardinal", Format(u"%x", {Cardinal{0xDEADBEEF}}), u"DEADBEEF"},
      {"type letter in upper case", Format(u"%D %X", {7, 171}), u"7 AB"},
      {"p", Format(u"%p", {reinterpret_cast<const void*>(std::uintptr_t{0xBEEF})}), u"000000000000BEEF"},
  });
}

TEST(FormatTest, Floats) {
  // Swaps the two separators, so a result that took either one from the process settings would
  // differ: 1234.5 has to become 1.234,50.
  TFormatSettings comma;
  comma.DecimalSeparator = u',';
  comma.ThousandSeparator = u'.';
  // Ties are decided on the stored binary value. 0.125 is exact, a true half, and goes up to 0.13,
  // while 1.005 is stored slightly below the half and gives 1.00.
  ExpectAll({
      {"e default precision", Format(u"%e", {1000.0}), u"1.00000000000000E+003"},
      {"e precision", Format(u"%.3e", {-0.000123456}), u"-1.23E-004"},
      {"f default two decimals", Format(u"%f", {3.14159}), u"3.14"},
      {"f rounds half away from zero", Format(u"%.2f", {0.125}), u"0.13"},
      {"f negative half", Format(u"%.0f", {-2.5}), u"-3"},
      {"f binary value below the half", Format(u"%.2f", {1.005}), u"1.00"},
      {"f width", Format(u"[%8.3f]", {-1.5}), u"[  -1.500]"},
      {"g shortest", Format(u"%g", {123.456}), u"123.456"},
      {"g precision", Format(u"%.3g", {0.1234}), u"0.123"},
      {"g exponent form", Format(u"%g", {1e-5}), u"1E-005"},
      {"n thousands", Format(u"%n", {1234567.891}), u"1,234,567.89"},
      {"n no decimals", Format(u"%.0n", {-1234.5}), u"-1,235"},
      {"m currency", Format(u"%m", {1234.5}), u"$1,234.50"},
      {"settings separators", Format(u"%.2n", {1234.5}, comma), u"1.234,50"},
      {"settings decimal", Format(u"%.1f", {0.5}, comma), u"0,5"},
  });
}

TEST(FormatTest, TextIndexAndStar) {
  // A star takes its number from the argument list ahead of the value: with 6, 3 and 7, %-*.*d
  // reads width 6, precision 3 and value 7, giving "007" and three blanks. An explicit index also
  // moves the running one: after %0:s the next plain %s takes argument 1.
  ExpectAll({
      {"s", Format(u"<%s>", {u"abc"}), u"<abc>"},
      {"s precision truncates", Format(u"%.2s", {u"abc"}), u"ab"},
      {"s width", Format(u"[%5s]", {u"abc"}), u"[  abc]"},
      {"s left", Format(u"[%-5s]", {u"abc"}), u"[abc  ]"},
      {"s shorter than precision", Format(u"%.9s", {u"abc"}), u"abc"},
      {"s of Char", Format(u"%s%s", {Char{u'x'}, u'y'}), u"xy"},
      {"s of UTF-8", Format(u"%s", {"h\xC3\xA9"}), u"h\u00E9"},
      {"percent", Format(u"100%% %s", {u"sure"}), u"100% sure"},
      {"no specifiers", Format(u"plain", {}), u"plain"},
      {"index resets running index", Format(u"%1:s %0:s %s", {u"a", u"b"}), u"b a b"},
      {"index reused", Format(u"%0:s-%0:s", {u"x"}), u"x-x"},
      {"star width", Format(u"[%*d]", {5, 42}), u"[   42]"},
      {"star width and precision", Format(u"[%-*.*d]", {6, 3, 7}), u"[007   ]"},
      {"star precision on float", Format(u"%.*f", {1, 2.25}), u"2.3"},
      {"negative star width ignored", Format(u"[%*d]", {-4, 1}), u"[1]"},
  });
}

TEST(FormatTest, InvalidSpecifiersRaiseConvertError) {
  // The calls are wrapped in lambdas so that each one throws inside EXPECT_THROW below and not
  // while this table is being built.
  const std::vector<std::pair<const char*, std::function<String()>>> cases = {
      {"d with string", [] { return Format(u"%d", {u"x"}); }},
      {"s with integer", [] { return Format(u"%s", {1}); }},
      {"f with integer", [] { return Format(u"%f", {1}); }},
      {"x with float", [] { return Format(u"%x", {1.5}); }},
      {"p with integer", [] { return Format(u"%p", {1}); }},
      {"missing argument", [] { return Format(u"%d %d", {1}); }},
      {"unknown type", [] { return Format(u"%y", {1}); }},
      {"lone percent at end", [] { return Format(u"50%", {}); }},
      {"specifier without type", [] { return Format(u"%5", {1}); }},
      {"index out of range", [] { return Format(u"%3:d", {1}); }},
      {"star with string",
       [] {
         // The star claims the string as its width, and the call must fail although a fitting
         // integer follows for %d.
         return Format(u"%*d", {u"x", 1});
       }},
  };
  for (const auto& [name, run] : cases) {
    // The cases share one EXPECT_THROW line, so only this label tells which of them failed.
    SCOPED_TRACE(name);
    EXPECT_THROW(run(), EConvertError);
  }
  // EXPECT_THROW doesn't hand over the exception, so the message, which must quote the offending
  // specifier, is checked with a plain try block.
  try {
    Format(u"%d", {u"x"});
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, u"Format '%d' invalid or incompatible with argument");
  }
}

TEST(FormatTest, UsesProcessSettingsByDefault) {
  // A copy, not a reference: the next line changes the shared settings in place, and the old
  // values are needed to restore them.
  const TFormatSettings saved = FormatSettings();
  FormatSettings().DecimalSeparator = u',';
  const String text = Format(u"%.1f", {1.5});
  // Put back before the comparison, so that whatever runs later sees the former separator; the
  // text under test is already built.
  FormatSettings() = saved;
  EXPECT_EQ(StringToUtf8(text), "1,5");
}

TEST(FormatSettingsTest, InvariantUsesFixedForms) {
  const TFormatSettings& inv = TFormatSettings::Invariant();
  EXPECT_EQ(inv.DecimalSeparator, u'.');
  EXPECT_EQ(inv.ThousandSeparator, u',');
  EXPECT_EQ(inv.DateSeparator, u'/');
  EXPECT_EQ(inv.TimeSeparator, u':');
  EXPECT_EQ(StringToUtf8(inv.ShortDateFormat), "MM/dd/yyyy");
  EXPECT_EQ(StringToUtf8(inv.LongTimeFormat), "hh:nn:ss");
  // Compares addresses, not contents: repeated calls must return the same object.
  EXPECT_EQ(&inv, &TFormatSettings::Invariant());
}

TEST(ExceptionTest, CreateFmtFormatsTheMessage) {
  const EConvertError e(u"%s at %d", {u"bad", 3});
  // The formatted text has to arrive in both forms, the UTF-16 Message and the narrow string that
  // what() returns.
  EXPECT_EQ(StringToUtf8(e.Message), "bad at 3");
  EXPECT_STREQ(e.what(), "bad at 3");
}

}  // namespace
}  // namespace rtl
