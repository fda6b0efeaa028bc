// The property inspector beside the Design view, as the user reads it
// after a click on an element of the page.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/hostkit/ide/propinspector.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

const std::string kAddressPage =
    "<html>\n<body>\n<p><a id=\"single\" title=' href=\"no\"' href='docs/x.html?a=1&amp;b=2'>single</a> "
    "<a id=\"double\" href=\"y.html\">double</a> <a id=\"bare\" href=z.html>bare</a></p>\n"
    "<img id=\"picture\" src='pics/a b.gif'>\n</body>\n</html>\n";

// The address shows as the page wrote it, whichever quotes it is written in.
TEST(DesignerInspectorRoad, TheAddressRowShowsTheAddressAsWritten) {
  struct TCase {
    const char16_t* Id;
    bool Object;
    const char16_t* Row;
    const char16_t* Value;
  };
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"links.html", kAddressPage);
  editor.ShowTab(sDesignViewCaption);
  for (const TCase& c :
       {TCase{u"single", false, u"href", u"docs/x.html?a=1&b=2"}, TCase{u"double", false, u"href", u"y.html"},
        TCase{u"bare", false, u"href", u"z.html"}, TCase{u"picture", true, u"src", u"pics/a b.gif"}}) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Id));
    if (c.Object) {
      designertest::ClickOnElement(editor, c.Id);
    } else {
      designertest::ClickInDesign(editor, c.Id, 1);
    }
    pantil::Application->AdvanceTime(200);
    const ComPtr<hostkit::IProperty> row = driver.Inspector().FindItem(c.Row);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetValue(), c.Value);
  }
}

}  // namespace
}  // namespace markdesk
