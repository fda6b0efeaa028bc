// Every page of the round-trip corpus through the Design view: opened in the
// host, shown in the browser, written back unchanged by the user, saved. No
// element, attribute or text is lost, and what the designer keeps as written
// comes back byte for byte.
#include <gtest/gtest.h>

#include "html/designer/markup/tests/gumbotree.h"
#include "html/designer/markup/tests/roadcorpus.h"
#include "html/designer/tests/designertesting.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

// The text before "<html", without the white space that ends it.
std::string TextBeforeHTML(const std::string& Page) {
  std::string before = Page.substr(0, Page.find("<html"));
  while (!before.empty() && static_cast<unsigned char>(before.back()) <= ' ') before.pop_back();
  return before;
}

TEST(DesignerCorpus, EveryPageKeepsItsTreeThroughTheDesignView) {
  int written = 0;
  for (const roadtest::TRoadCase& c : roadtest::kRoadCases) {
    SCOPED_TRACE(c.name);
    TDesignerHost host;
    hostkit::TDocModule& doc = host.Open(u"page.html", c.page);
    const std::string original = doc.Text();  // UTF-8, as the editor holds it
    THTMLEditorFrame& frame = TDesignerHost::Design(doc);
    frame.WebBrowserEx1->SetModified(true);
    doc.SetModified(true);
    ASSERT_TRUE(doc.Save());
    const std::string& saved = doc.Text();
    EXPECT_EQ(saved.find("quor_"), std::string::npos) << saved;
    // Where the designer puts a value in the browser's words, the page as
    // the markup round trip writes it is the reference.
    const std::string& reference = c.sameTree ? original : c.saved;
    EXPECT_EQ(gumbotest::GumboTree(saved), gumbotest::GumboTree(reference)) << saved;
    if (original.find("<html") != std::string::npos) {
      EXPECT_EQ(saved.substr(0, TextBeforeHTML(original).size()), TextBeforeHTML(original));
      EXPECT_EQ(saved.substr(saved.rfind("</html>")), original.substr(original.rfind("</html>")));
    }
    if (frame.IsValidHTML()) ++written;
    EXPECT_EQ(host.app.Log(), std::vector<rtl::String>());
  }
  // Pages the designer refuses are never written back: most are not.
  EXPECT_GE(written, 18);
}

}  // namespace
}  // namespace markdesk
