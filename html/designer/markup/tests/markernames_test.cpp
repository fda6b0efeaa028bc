// The page's own names go through the designer carried so that none reads as
// a marker, and each comes back as the page writes it.
#include "html/designer/markup/markernames.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

TEST(MarkerNames, EveryNameOfThePageComesBackAndNoneReadsAsAMarker) {
  for (const char16_t* name : {u"quor_x", u"QUOR_Attrinfo", u"qquor_x", u"QqQuor_y", u"q", u"qa", u"uor_x", u"a",
                               u"data-quor_x", u"quor", u"quor-x", u"", u"qquor", u"x_quor_", u"_quor_x"}) {
    SCOPED_TRACE(rtl::StringToUtf8(name));
    const rtl::String carried = CarriedName(name);
    EXPECT_FALSE(IsMarkerName(carried));
    EXPECT_EQ(PageName(carried), name);
  }
  // Only the names that would read as one, or as one carried, change.
  EXPECT_EQ(CarriedName(u"qa"), u"qa");
  EXPECT_EQ(CarriedName(u"Quor_x"), u"qQuor_x");
  EXPECT_EQ(CarriedName(u"data-quor_x"), u"data-quor_x");
  EXPECT_TRUE(IsMarkerName(u"QUOR_wsp"));
  EXPECT_FALSE(IsMarkerName(u"cQUOR_"));
}

}  // namespace
}  // namespace markdesk
