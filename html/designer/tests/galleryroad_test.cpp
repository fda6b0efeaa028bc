// A new page from the host's gallery of new items, worked on in the Design
// view of an editor window.
#include <gtest/gtest.h>

#include "html/designer/htmlviewframe.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace markdesk {
namespace {

// The page the gallery's HTML item makes is a page of the designer's like
// one opened from disk: its window has the Design tab, and an element put
// in there goes into the page's text.
TEST(GalleryRoad, APageFromTheGalleryIsWorkedOnInTheDesignView) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  // The templates we ship stand beside the host's programs; new files are
  // named in the host's start-up folder.
  driver.Host().Notifiers().SetBinDirectory(rtl::Utf8ToString(MARKDESK_DATA_DIR));
  hostkit::SetStartupDir(driver.Dir().Path());
  const rtl::TScopeExit startup([] { hostkit::SetStartupDir(u""); });

  testing::TEditorDriver& editor = driver.New(u"NewHTMLPage");
  const String page = u"无标题1.htm";
  ASSERT_EQ(editor.Tabs(), (std::vector<String>{page, sDesignViewCaption}));
  editor.ShowTab(sDesignViewCaption);
  {
    testing::ModalAnswerer confirm({pantil::mrOk});
    testing::ClickCaption(editor.Window(), u"输入...");
  }
  EXPECT_TRUE(driver.BufferModified(page));
  editor.ShowCode();
  const std::string text = driver.BufferText(page);
  EXPECT_NE(text.find("<body><input type=\"text\">"), std::string::npos) << text;
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace markdesk
