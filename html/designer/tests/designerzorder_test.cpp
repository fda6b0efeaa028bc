// Bring to front and send to back on a page whose z-indices already stand at
// the ends of the Integer range: the next ones stay there.
#include <gtest/gtest.h>

#include <limits>

#include "html/designer/tests/designertesting.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

TEST(DesignerZOrderBounds, TheNextIndicesStayAtTheEndsOfTheRange) {
  TDesignerHost host;
  THTMLEditorFrame& frame = TDesignerHost::Design(host.Open(u"z.html",
                                                            "<html><body><p style='z-index:2147483647'>top</p>"
                                                            "<p style='z-index:-2147483648'>bottom</p></body></html>"));
  for (int click = 0; click < 2; ++click) {
    EXPECT_EQ(frame.NextZIndex(), std::numeric_limits<Integer>::max());
    EXPECT_EQ(frame.PrevZIndex(), std::numeric_limits<Integer>::min());
  }
}

}  // namespace
}  // namespace markdesk
