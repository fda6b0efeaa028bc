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

// The rows are the attributes the page's own document type allows, also
// once the tag editor has read the element apart from its page: a strict
// page's paragraph has no alignment, a transitional page's has.
TEST(DesignerInspectorRoad, TheRowsAreThoseThePagesDocumentTypeAllows) {
  struct TCase {
    const char* DocType;
    bool Align;
  };
  for (const TCase& c : {TCase{"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n", false},
                         TCase{"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n", true}}) {
    SCOPED_TRACE(c.DocType);
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor =
        driver.Open(u"page.html", std::string(c.DocType) + "<html><body><p id=\"para\">text</p></body></html>\n");
    editor.ShowTab(sDesignViewCaption);
    ASSERT_TRUE(driver.Menu({u"View", u"标签编辑器"}));
    designertest::ClickInDesign(editor, u"para", 1);
    pantil::Application->AdvanceTime(200);
    ASSERT_TRUE(driver.Inspector().FindItem(u"id"));
    EXPECT_EQ(driver.Inspector().FindItem(u"align") != nullptr, c.Align);
  }
}

}  // namespace
}  // namespace markdesk
