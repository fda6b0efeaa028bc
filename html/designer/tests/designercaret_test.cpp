// The caret a save puts where the browser caret was, on a line longer than
// 32,767 characters: at its column, not at a wrapped one.
#include <gtest/gtest.h>

#include <algorithm>

#include "html/designer/htmlviewframe.h"
#include "html/designer/tests/designerroads.h"
#include "platform/hostkit/core/modules.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ClickInDesign;

TEST(DesignerCaret, TheCaretLandsPastColumn32767AfterASave) {
  // A long comment before the text: the text's line is long, its layout in
  // the browser short.
  const std::string comment = "<!--" + std::string(40000, 'x') + "-->";
  const std::string page = "<html>\n<body>\n" + comment + "<p id=\"f\">one end</p>\n</body>\n</html>\n";
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"long.html", page);
  const hostkit::TDocModule& doc = *hostkit::FindDocModule(driver.Dir().File(u"long.html"));
  // The first write-back of a view leaves the caret alone.
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"f", 0);
  editor.Type(u"a");
  ASSERT_TRUE(editor.Save());
  editor.ShowCode();
  editor.ShowTab(sDesignViewCaption);
  // Before "end".
  ClickInDesign(editor, u"f", 5);
  editor.Type(u"y");
  ASSERT_TRUE(editor.Save());

  const std::string saved = doc.Text();
  const std::string edited = comment + "<p id=\"f\">aone y";
  const std::size_t caret = saved.find(edited + "end");
  ASSERT_NE(caret, std::string::npos) << saved.substr(0, 30) << "..." << saved.substr(saved.size() - 60);
  // After "y".
  const std::size_t after = caret + edited.size();
  const std::size_t lineStart = saved.rfind('\n', after) + 1;
  const auto line =
      static_cast<Integer>(std::count(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(after), '\n')) + 1;
  EXPECT_EQ(doc.CursorPos(), (hostkit::TWQEEditPos{static_cast<Integer>(after - lineStart) + 1, line}));
}

}  // namespace
}  // namespace markdesk
