/*
 * Checks that the named colours convert to text and back, and that text in other forms is either
 * understood or refused.
 */
#include "html/dialogs/webcolors.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/rtl/utf8.h"

namespace markpanels {
namespace {

TEST(WebColorsTest, NamesAndValuesConvertBothWays) {
  const auto& colors = WebNamedColors();
  ASSERT_EQ(colors.size(), 138u);
  std::set<TColor> values;
  for (const TWebColor& c : colors) {
    // Looking up a name by value stops at the first match, so two names with one value could not
    // both convert back.
    EXPECT_TRUE(values.insert(c.Value).second) << rtl::StringToUtf8(c.Name) << " shares its value";
    EXPECT_EQ(ColorToWebColorName(c.Value), c.Name);
    EXPECT_EQ(WebColorStrToColor(c.Name), c.Value);
  }
  struct Case {
    const char16_t* text;
    std::optional<TColor> color;
  };
  // Values hold blue in the high byte: #FF8000 has red FF, green 80 and blue 00, which gives
  // 0x0080FF.
  const Case cases[] = {
      {u"Red", 0x0000FF},         {u"clWebNavy", 0x800000},    {u"  lightgray ", 0xD3D3D3},
      {u"#FF8000", 0x0080FF},     {u"#ff8000", 0x0080FF},      {u"#ff800", std::nullopt},
      {u"#gg0000", std::nullopt}, {u"nocolour", std::nullopt}, {u"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WebColorStrToColor(c.text), c.color) << rtl::StringToUtf8(c.text);
  EXPECT_EQ(rtl::StringToUtf8(ColorToWebColorName(0x0080FF)), "#FF8000");
}

}  // namespace
}  // namespace markpanels
