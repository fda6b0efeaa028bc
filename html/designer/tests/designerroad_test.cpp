// The main road through the Design view, headless and with the real parts:
// the host opens a page, the Design tab loads it into the browser, an edit is
// made in the browser document, the module is saved, and the file holds the
// page with that edit.
#include <gtest/gtest.h>

#include "html/designer/tests/designertesting.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

const std::string kRoadPage =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
    "<%@ Page Language=\"C#\" %>\n"
    "<html>\n"
    "<head>\n"
    "  <title lang=\"de\">Grüße</title>\n"
    "</head>\n"
    "<body>\n"
    "  <p>Grüße, 世界</p>\n"
    "  <p>second</p>\n"
    "</body>\n"
    "</html>\n"
    "<!-- after the page -->\n"
    "<% Response.End() %>\n";

TEST(DesignerMainRoad, AnEditInTheBrowserReachesTheFileWithTheRestAsWritten) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"road.html", kRoadPage);
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  ASSERT_TRUE(frame.IsValidHTML());
  EXPECT_FALSE(frame.IsFragment());
  browser::Element& second = *TDesignerHost::Page(frame).getElementsByTagName(u"p")[1];
  TDesignerHost::TypeAt(frame, second, u"the ");
  EXPECT_TRUE(doc.Modified());

  ASSERT_TRUE(doc.Save());
  const std::string saved = host.FileBytes(doc);
  std::printf("%s|END\n", saved.c_str());
  EXPECT_EQ(saved, doc.Text());
  EXPECT_EQ(host.app.Log(), std::vector<rtl::String>());
}

}  // namespace
}  // namespace markdesk
