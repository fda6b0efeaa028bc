// A new page from the host's gallery of new items, worked on in the Design
// view of an editor window.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/htmlviewframe.h"
#include "platform/hostkit/core/modules.h"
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

// Whether the designer's markup handler serves the open module Name.
bool GalleryFileHasMarkupHandler(const String& Name) {
  const hostkit::TDocModule* doc = hostkit::FindDocModule(hostkit::StartupDir() + Name);
  if (doc == nullptr) return false;
  for (const auto& handler : doc->ModuleHandlers())
    if (dynamic_cast<TBaseHtmlModuleHandler*>(handler.get())) return true;
  return false;
}

// The files of every markup language the host's markup-language manager
// reads get the designer's markup handler, also those of the gallery's
// schema and WML items; a style sheet, which the manager does not read as
// markup, gets none.
TEST(GalleryRoad, NewFilesOfTheMarkupLanguagesTheHostReadsGetTheMarkupHandler) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  driver.Host().Notifiers().SetBinDirectory(rtl::Utf8ToString(MARKDESK_DATA_DIR));
  hostkit::SetStartupDir(driver.Dir().Path());
  const rtl::TScopeExit startup([] { hostkit::SetStartupDir(u""); });
  const struct {
    const char16_t* item;
    const char16_t* file;
    bool markup;
  } cases[] = {{u"XMLSchema", u"无标题1.xsd", true},
               {u"NewWML", u"无标题1.wml", true},
               {u"XMLPage", u"无标题1.xml", true},
               {u"StyleSheet", u"无标题1.css", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.item));
    driver.New(c.item);
    EXPECT_EQ(GalleryFileHasMarkupHandler(c.file), c.markup);
  }
}

}  // namespace
}  // namespace markdesk
