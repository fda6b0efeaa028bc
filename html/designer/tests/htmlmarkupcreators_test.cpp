// The gallery's web document items: new modules under a name of their own,
// filled from the templates we ship, the XML kinds read and written as
// UTF-8; and the project tree's web file creators.
#include "html/designer/htmlmarkupcreators.h"

#include <gtest/gtest.h>

#include "html/designer/markdesk.h"
#include "platform/hostkit/core/filefilters.h"
#include "platform/hostkit/core/host.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/commands.h"
#include "testing/startedunits.h"
#include "testing/tempdir.h"

namespace markdesk {
namespace {

// A host whose programs are the tree's shipped data and whose start-up
// folder is the test's own, with the gallery items registered.
class MarkupCreators : public ::testing::Test {
 protected:
  MarkupCreators() {
    host.Notifiers().SetBinDirectory(rtl::Utf8ToString(MARKDESK_DATA_DIR));
    hostkit::SetStartupDir(dir.Path());
    RegisterMarkupGalleryItems();
  }
  ~MarkupCreators() override {
    UnRegisterMarkupGalleryItems();
    hostkit::SetStartupDir(u"");
  }

  static std::string Template(const char* Name) {
    return rtl::ReadFileBytes(rtl::Utf8ToString(std::string(MARKDESK_DATA_DIR) + "/Markup/" + Name));
  }
  // The module the item Identifier makes.
  hostkit::TDocModule& New(const String& Identifier) {
    EXPECT_TRUE(hostkit::ExecuteGalleryItem(Identifier));
    const auto module = host.Modules().CurrentModule();
    return *hostkit::FindDocModule(module->GetFileName());
  }

  testing::ApplicationScope app;
  testing::ScopedTempDir dir;
  hostkit::THost host;
  // Shut down first: the creators forget the markup folder they found.
  testing::TStartedUnits units{PackageUnits(), "HTMLMarkupCreators"};
};

TEST_F(MarkupCreators, TheEightItemsAreInTheWebDocumentsCategoryInOrder) {
  std::vector<String> ids;
  for (const hostkit::TGalleryItem& item : hostkit::GalleryItems()) {
    EXPECT_EQ(item.Category->IdString, sMarkupCategoryID);
    EXPECT_EQ(item.Category->DisplayName, u"Web 文档");
    ids.push_back(item.IdString);
  }
  EXPECT_EQ(ids, (std::vector<String>{u"NewHTMLPage", u"StyleSheet", u"XMLPage", u"XMLSchema", u"XSLT", u"JavaScript",
                                      u"XSLStylesheet", u"NewWML"}));
  UnRegisterMarkupGalleryItems();
  EXPECT_TRUE(hostkit::GalleryItems().empty());
}

// Numbers taken by an open module or a file on disk are passed over, in the
// active project's folder, else in the start-up folder.
TEST_F(MarkupCreators, ANewPageTakesTheFirstNumberNeitherOpenNorOnDisk) {
  host.OpenDocument(dir.File(u"无标题1.htm"), "");
  rtl::WriteFileAtomically(dir.File(u"无标题2.htm"), "x");
  hostkit::TDocModule& page = New(u"NewHTMLPage");
  EXPECT_EQ(page.FileName(), dir.File(u"无标题3.htm"));
  std::string expected = Template("HTMLPageTemplate.htm");
  const std::string parameters = "$(ProductName) $(ProductVersion)";
  expected.replace(expected.find(parameters), parameters.size(), "markdesk 16.0");
  EXPECT_EQ(page.Text(), expected);

  // The XHTML page, not in the gallery, from its own template.
  TNewXHTMLPage().Execute();
  EXPECT_EQ(hostkit::FindDocModule(dir.File(u"无标题4.htm"))->Text(), Template("XHTMLTemplate.htm"));

  rtl::ForceDirectories(dir.File(u"app"));
  host.OpenProject(dir.File(u"app/App.mqproj"), u"Marosk.Personality");
  EXPECT_EQ(New(u"StyleSheet").FileName(), dir.File(u"app/无标题1.css"));
}

// Each kind from its template; the XML kinds with the UTF-8 filter, the
// others with the host's default; the simple kinds shown.
TEST_F(MarkupCreators, EachKindIsFilledFromItsTemplateAndTheXMLKindsAreUTF8) {
  struct TCase {
    const char16_t* Identifier;
    const char16_t* Ext;
    const char* Template;
    bool UTF8;
  };
  const TCase cases[] = {
      {u"StyleSheet", u".css", "CSSTemplate.css", false}, {u"XMLPage", u".xml", "XMLTemplate.xml", true},
      {u"XMLSchema", u".xsd", "XSDTemplate.xsd", false},  {u"XSLT", u".xslt", "XSLTTemplate.xslt", true},
      {u"JavaScript", u".js", "JSTemplate.js", false},    {u"XSLStylesheet", u".xsl", "XSLTemplate.xsl", true},
      {u"NewWML", u".wml", "WMLTemplate.wml", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Identifier));
    hostkit::TDocModule& doc = New(c.Identifier);
    EXPECT_EQ(doc.FileName(), dir.File(u"无标题1" + String(c.Ext)));
    EXPECT_EQ(doc.Text(), Template(c.Template));
    EXPECT_EQ(doc.ShowCount(), 1);
    const auto filter = doc.FileFilter().Query<hostkit::IWQEFileFilter>();
    EXPECT_EQ(filter ? filter->GetIDString() : String(), c.UTF8 ? hostkit::sUTF8FileFilterID : String());
  }
}

// What the items put into new modules, and the snippets file, read by an
// independent parser: the XML kinds as XML, the HTML page as HTML. The new
// XML page is only its declaration, for the user to write the root.
TEST_F(MarkupCreators, TheShippedTemplatesAndSnippetsReadWithAnIndependentParser) {
  if (!testing::ToolInstalled("xmllint")) GTEST_SKIP() << "xmllint is not installed (scripts/setup.sh installs it)";
  const std::string data = MARKDESK_DATA_DIR;
  const std::pair<const char*, const char*> files[] = {

      {"Markup/XSDTemplate.xsd", ""}, {"Markup/XSLTTemplate.xslt", ""}, {"Markup/XSLTemplate.xsl", ""},
      {"Markup/WMLTemplate.wml", ""}, {"Markup/XHTMLTemplate.htm", ""}, {"Markup/HTMLPageTemplate.htm", "--html"},
      {"HtmlSnippets.xml", ""},
  };
  for (const auto& [file, mode] : files) {
    const testing::TCommandResult run = testing::RunTool("xmllint --nonet --noout", mode, data + "/" + file);
    EXPECT_EQ(run.Status, 0) << file << ": " << run.Output;
  }
}

TEST_F(MarkupCreators, TheProjectTreeCreatorsClaimTheirFiles) {
  THTMLTool html;
  TWebFilesTool web;
  std::vector<String> htmlDefaults, webDefaults;
  html.DefaultFor(htmlDefaults);
  web.DefaultFor(webDefaults);
  EXPECT_EQ(htmlDefaults, (std::vector<String>{u".htm", u".html"}));
  EXPECT_EQ(webDefaults, (std::vector<String>{u".css", u".js", u".xslt", u".xml", u".wml", u".xsd"}));
  EXPECT_EQ(web.GetFilters(), u"Web文件(*.html;*.htm;*.css;*.js;*.xml;*.xslt)|*.html;*.htm;*.js;*.css;*.xml;*.xslt");
  EXPECT_TRUE(html.CanHandle(u"C:\\Site\\Index.HTM"));
  EXPECT_FALSE(html.CanHandle(u"style.css"));
  EXPECT_FALSE(web.CanHandle(u"style.css"));

  const Integer before = static_cast<Integer>(hostkit::ContainerManager().ContainerCreators().size());
  RegisterMarkupContainers();
  EXPECT_EQ(static_cast<Integer>(hostkit::ContainerManager().ContainerCreators().size()), before + 2);
  UnRegisterMarkupContainers();
  EXPECT_EQ(static_cast<Integer>(hostkit::ContainerManager().ContainerCreators().size()), before);
}

// A template that cannot be read is reported by name and makes no module.
TEST_F(MarkupCreators, AMissingTemplateIsAnErrorAndMakesNoModule) {
  units.Restart();
  host.Notifiers().SetBinDirectory(dir.Path());
  const Integer modules = host.Modules().GetModuleCount();
  try {
    hostkit::ExecuteGalleryItem(u"StyleSheet");
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& E) {
    EXPECT_EQ(E.Message, u"找不到模板文件 " + dir.File(u"Markup/CSSTemplate.css"));
  }
  EXPECT_EQ(host.Modules().GetModuleCount(), modules);
}

}  // namespace
}  // namespace markdesk
