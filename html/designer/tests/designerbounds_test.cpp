// The designer frame's numbers at the ends of the Integer range: bring to
// front and send to back on a page whose z-indices already stand there, and
// a keyboard move of an element placed there (off the page, where no click
// reaches it), stay there.
#include <gtest/gtest.h>

#include <limits>

#include "html/designer/tests/designertesting.h"
#include "platform/browser/style.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

TEST(DesignerBounds, ZIndicesStayAtTheEndsOfTheRange) {
  TDesignerHost host;
  THTMLEditorFrame& frame = TDesignerHost::Design(host.Open(u"z.html",
                                                            "<html><body><p style='z-index:2147483647'>top</p>"
                                                            "<p style='z-index:-2147483648'>bottom</p></body></html>"));
  for (int click = 0; click < 2; ++click) {
    EXPECT_EQ(frame.NextZIndex(), std::numeric_limits<Integer>::max());
    EXPECT_EQ(frame.PrevZIndex(), std::numeric_limits<Integer>::min());
  }
}

TEST(DesignerBounds, AKeyboardMoveStopsAtTheFarthestPlace) {
  TDesignerHost host;
  THTMLEditorFrame& frame = TDesignerHost::Design(
      host.Open(u"far.html",
                "<html><body><div style=\"position:absolute;left:-2147483648px;top:2147483647px\">far</div>"
                "</body></html>"));
  browser::Element& far = *TDesignerHost::Page(frame).getElementsByTagName(u"div").front();
  TDesignerHost::Page(frame).SelectControls({&far});
  for (const rtl::Word arrow : {pantil::VK_LEFT, pantil::VK_DOWN}) {
    rtl::Word key = arrow;
    frame.WebBrowserEx1KeyDown(nullptr, key, {pantil::ssCtrl});
  }
  EXPECT_EQ(browser::HTMLStyle(far).left(), u"-2147483648px");
  EXPECT_EQ(browser::HTMLStyle(far).top(), u"2147483647px");
}

}  // namespace
}  // namespace markdesk
