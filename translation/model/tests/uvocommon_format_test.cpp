/*
 * Checks how ExtractFormatSpecifier rewrites the specifiers of a text as bracketed ones that name
 * their argument, and what BuildStringFont does with no list, an empty text and too few arguments.
 */
#include "translation/model/uvocommon_format.h"

#include <gtest/gtest.h>

#include "platform/pantil/graphics.h"
#include "platform/rtl/exceptions.h"

namespace uvobase {
namespace {

struct SpecifierCase {
  const char16_t* Text;
  const char16_t* Expected;
};

// A specifier without an index takes the one after the last used: "%1:s, dann %s" gives 1, then 2.
// "%%" is consumed as a pair, so the s in "%%s" stays plain text.
TEST(FormatParserTest, ExtractsNormalisedSpecifiers) {
  const SpecifierCase cases[] = {
      {u"100%% sicher", u""},
      {u"%s und %d", u"[%0:s][%1:d]"},
      {u"%1:s, dann %s", u"[%1:s][%2:s]"},
      {u"%5d", u"[%0:5d]"},
      {u"%-5.2f", u"[%0:-5.2f]"},
      {u"%.3F", u"[%0:.3F]"},
      {u"%*.*f", u"[%0:*.*f]"},
      {u"%0:-8x", u"[%0:-8x]"},
      {u"%w", u""},
      {u"%5.f", u""},
      {u"%5", u""},
      {u"am Ende %", u""},
      {u"%s-5 und %d12", u"[%0:s][%1:d]"},
      {u"%%s", u""},
      // An index too large for an integer is invalid like any other fault,
      // and so is the numbering past the largest one.
      {u"%99999999999:s und %s", u"[%1:s]"},
      {u"%2147483647:s %s %0:d", u"[%2147483647:s][%0:d]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtractFormatSpecifier(c.Text, nullptr, false), c.Expected) << rtl::StringToUtf8(c.Text);
}

// The faulty %w yields no entry but uses up index 0, which leaves 1 for %s.
TEST(FormatParserTest, InvalidSpecifierStillTakesAnIndex) {
  EXPECT_EQ(ExtractFormatSpecifier(u"%w %s", nullptr, false), u"[%1:s]");
}

TEST(FormatParserTest, EnvironmentFlagChangesNoResult) {
  for (const char16_t* text : {u"%PATH% %s", u"%1:d %-3.1f", u"%%"})
    EXPECT_EQ(ExtractFormatSpecifier(text, nullptr, true), ExtractFormatSpecifier(text, nullptr, false))
        << rtl::StringToUtf8(text);
}

TEST(FormatParserTest, BuildStringFontEdges) {
  EXPECT_NO_THROW(BuildStringFont(nullptr, u"%s", {}, {}));

  rtl::TStringList runs;
  BuildStringFont(&runs, u"", {}, {});
  EXPECT_EQ(runs.Count(), 0);

  pantil::TFont font;
  // Two placeholders meet a single argument, which has to raise.
  EXPECT_THROW(BuildStringFont(&runs, u"%s %s", {rtl::String(u"x")}, {&font}), rtl::Exception);
}

}  // namespace
}  // namespace uvobase
