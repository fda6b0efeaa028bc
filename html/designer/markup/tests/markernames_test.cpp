// The page's own names go through the designer carried so that none reads as
// a marker, and each comes back as the page writes it.
#include "html/designer/markup/markernames.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

TEST(MarkerNames, EveryNameOfThePageComesBackAndNoneReadsAsAMarker) {
  for (const char16_t* name : {u"quor_x", u"QUOR_Attrinfo", u"_quor_x", u"__Quor_y", u"_", u"_a", u"a", u"data-quor_x",
                               u"quor", u"quor-x", u"", u"_quor", u"x_quor_"}) {
    SCOPED_TRACE(rtl::StringToUtf8(name));
    const rtl::String carried = CarriedName(name);
    EXPECT_FALSE(IsMarkerName(carried));
    EXPECT_EQ(PageName(carried), name);
  }
  // Only the names that would read as one, or as one carried, change.
  EXPECT_EQ(CarriedName(u"_a"), u"_a");
  EXPECT_EQ(CarriedName(u"data-quor_x"), u"data-quor_x");
  EXPECT_TRUE(IsMarkerName(u"QUOR_wsp"));
  EXPECT_FALSE(IsMarkerName(u"cQUOR_"));
}

}  // namespace
}  // namespace markdesk
