// The pages of a project in the host's project tree: their pictures, their
// context menu and their opening through the project, with the designer
// package loaded and after it is unloaded.
#include <gtest/gtest.h>

#include "html/designer/htmlcontainer.h"
#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmlmodule.h"
#include "html/designer/htmlviewframe.h"
#include "platform/hostkit/core/defaultview.h"
#include "platform/hostkit/core/projectimages.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace markdesk {
namespace {

const std::string kSitePage = "<html><body><p id=p>text</p></body></html>";

String DesignerPackage() {
  return rtl::Utf8ToString(MARKDESK_FILE);
}

// A host with the designer and a project "Site.kvwproj" of the files
// Files (those given text are on disk).
struct TSite {
  explicit TSite(const std::vector<std::pair<String, std::string>>& Files,
                 const std::function<ComPtr<hostkit::TCustomProject>(const String&)>& MakeProject = nullptr)
      : driver({DesignerPackage()}) {
    const String file = driver.Dir().File(u"Site.kvwproj");
    if (MakeProject) {
      project = MakeProject(file);
      driver.Host().AddProject(project);
    } else {
      project = driver.Host().OpenProject(file, u"Marosk.Personality");
    }
    for (const auto& [name, text] : Files) {
      if (!text.empty()) rtl::WriteFileAtomically(driver.Dir().File(name), text);
      project->AddModule(driver.Dir().File(name), String());
    }
  }
  testing::TProjectTreeDriver& Tree() { return driver.ProjectTree(); }
  hostkit::TDocModule* Doc(const String& Name) { return hostkit::FindDocModule(driver.Dir().File(Name)); }

  testing::THostDriver driver;
  ComPtr<hostkit::TCustomProject> project;
};

// The welcome page sees each file offered to it and takes none unless told.
struct TWelcomePage {
  TWelcomePage() {
    hostkit::SetWelcomePageOpener([this](const ComPtr<hostkit::IWQEModule>&, const String& FileName) {
      offered.push_back(rtl::ExtractFileName(FileName));
      return takes;
    });
  }
  ~TWelcomePage() { hostkit::SetWelcomePageOpener(nullptr); }
  std::vector<String> offered;
  bool takes = false;
};

// A project kind of another package that opens none of its files itself:
// they are a list it deploys.
class TDeployListProject : public hostkit::TCustomProject {
 public:
  using TCustomProject::TCustomProject;
  void OpenModule(const String&, bool, ComPtr<hostkit::IWQEModule>& Module) override { Module = nullptr; }
};

// A project kind of a web package: it views its pages in a browser, and
// with another browser only while it is not busy.
class TWebProject : public rtl::TImplements<hostkit::TCustomProject, IViewInBrowserProject> {
 public:
  using TImplements::TImplements;
  bool CanViewInBrowser(const String&, bool& Busy) override {
    Busy = false;
    return true;
  }
  void ViewInBrowser(const String& FileName) override { viewed.push_back(rtl::ExtractFileName(FileName)); }
  bool CanViewWith(const String&, bool& Busy) override {
    Busy = busy;
    return canViewWith;
  }
  void ViewWith(const String& FileName) override { viewed.push_back(rtl::ExtractFileName(FileName)); }

  std::vector<String> viewed;
  bool canViewWith = true;
  bool busy = true;
};

Integer DesignerImage(Integer Image) {
  return HTMLDesignerCommands->ImageOffset() + Image;
}

// A page shows the designer's page image; one that is neither on disk nor
// open carries the missing mark, which goes when the file is written. Other
// web files keep the host's own pictures.
TEST(ProjectTreeRoad, PagesShowTheDesignersImageAndAMissingPageItsMark) {
  TSite site({{u"index.htm", kSitePage}, {u"gone.html", ""}, {u"style.css", "p {}"}});
  testing::TProjectTreeDriver& tree = site.Tree();
  EXPECT_EQ(tree.Nodes(), (std::vector<String>{u"Site.kvwproj", u"index.htm", u"gone.html", u"style.css"}));
  const struct {
    const char16_t* node;
    Integer image;
    Integer mark;
  } cases[] = {{u"index.htm", DesignerImage(2), -1},
               {u"gone.html", DesignerImage(2), DesignerImage(3)},
               {u"style.css", hostkit::DefaultImageIndex(u".css"), -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.node));
    EXPECT_EQ(tree.Image(c.node), c.image);
    EXPECT_EQ(tree.StateImage(c.node), c.mark);
  }
  rtl::WriteFileAtomically(site.driver.Dir().File(u"gone.html"), kSitePage);
  EXPECT_EQ(tree.StateImage(u"gone.html"), -1);
}

// A page the user makes from the gallery joins the active project; until it
// is saved it is on disk only as the open module, so it carries no mark
// while it is open.
TEST(ProjectTreeRoad, ANewPageOfTheProjectCarriesNoMarkWhileItIsOpen) {
  TSite site({});
  site.driver.Host().Notifiers().SetBinDirectory(rtl::Utf8ToString(MARKDESK_DATA_DIR));
  site.driver.Host().Group().SetActiveProject(ComPtr<hostkit::IWQEProject>(site.project.get()));
  testing::TEditorDriver& editor = site.driver.New(u"NewHTMLPage");
  testing::TProjectTreeDriver& tree = site.Tree();
  EXPECT_EQ(tree.Nodes(), (std::vector<String>{u"Site.kvwproj", u"无标题1.htm"}));
  EXPECT_EQ(tree.StateImage(u"无标题1.htm"), -1);
  {
    testing::ModalAnswerer discard([](pantil::TCustomForm&) { return pantil::mrNo; });
    EXPECT_TRUE(editor.Close());
  }
  EXPECT_FALSE(site.Doc(u"无标题1.htm"));
  EXPECT_EQ(tree.StateImage(u"无标题1.htm"), DesignerImage(3));
}

// A double click or Enter on a page offers it to the welcome page, then has
// the project open it and shows its module; what the welcome page takes or
// the project does not open stays closed.
TEST(ProjectTreeRoad, APageOpensThroughTheWelcomePageOrTheProject) {
  TWelcomePage welcome;
  {
    TSite site({{u"index.htm", kSitePage}, {u"about.htm", kSitePage}});
    site.Tree().DoubleClick(u"index.htm");
    ASSERT_TRUE(site.Doc(u"index.htm"));
    EXPECT_EQ(site.Doc(u"index.htm")->Text(), kSitePage);
    EXPECT_EQ(site.Doc(u"index.htm")->ShowCount(), 1);
    site.Tree().Enter(u"index.htm");
    EXPECT_EQ(site.Doc(u"index.htm")->ShowCount(), 2);
    welcome.takes = true;
    site.Tree().Enter(u"about.htm");
    EXPECT_FALSE(site.Doc(u"about.htm"));
    EXPECT_EQ(welcome.offered, (std::vector<String>{u"index.htm", u"index.htm", u"about.htm"}));
  }
  welcome.takes = false;
  TSite list({{u"index.htm", kSitePage}},
             [](const String& File) { return rtl::MakeInterfaced<TDeployListProject>(File, u"Marosk.Personality"); });
  list.Tree().DoubleClick(u"index.htm");
  EXPECT_FALSE(list.Doc(u"index.htm"));
  EXPECT_EQ(list.driver.App().Log(), std::vector<String>());
}

// The page's menu, after the file node's own Open: its markup and its
// Design view, each opening the page through the project into an editor
// window, where the user edits and saves it, twice.
TEST(ProjectTreeRoad, ThePagesMenuShowsItsMarkupOrItsDesignViewToEditAndSave) {
  TSite site({{u"index.htm", kSitePage}});
  testing::TProjectTreeDriver& tree = site.Tree();
  EXPECT_EQ(tree.Menu(u"index.htm"), (std::vector<String>{u"打开(O)", u"-", u"显示标记(M)", u"显示设计器(D)"}));
  const auto shownView = [&](testing::TEditorDriver& Editor) {
    const hostkit::TShownSubView shown = hostkit::ShownEditorSubView(Editor.Window());
    return shown.SubView ? shown.SubView->GetViewIdentifier() : String();
  };

  ASSERT_TRUE(tree.ContextMenu(u"index.htm", u"显示标记(M)"));
  testing::TEditorDriver& editor = site.driver.ShownWindow(u"index.htm");
  EXPECT_EQ(editor.Tabs(), (std::vector<String>{u"index.htm", sDesignViewCaption}));
  EXPECT_EQ(shownView(editor), String());
  editor.Type(u"x");
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(site.driver.FileBytes(u"index.htm"), "x" + kSitePage);

  ASSERT_TRUE(tree.ContextMenu(u"index.htm", u"显示设计器(D)"));
  EXPECT_EQ(&site.driver.ShownWindow(u"index.htm"), &editor);
  EXPECT_EQ(shownView(editor), sHTMLDesignerViewName);
  EXPECT_TRUE(editor.Edit(u"Select All"));
  EXPECT_TRUE(editor.Edit(u"Delete"));
  EXPECT_TRUE(editor.Save());
  const std::string designed = site.driver.FileBytes(u"index.htm");
  EXPECT_EQ(designed.find("text"), std::string::npos) << designed;

  ASSERT_TRUE(tree.ContextMenu(u"index.htm", u"显示标记(M)"));
  EXPECT_EQ(shownView(editor), String());
  editor.Key(pantil::VK_HOME, {pantil::ssCtrl});
  editor.Type(u"y");
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(site.driver.FileBytes(u"index.htm"), "y" + designed);
  EXPECT_EQ(site.driver.App().Log(), std::vector<String>());
}

// A project that views pages in browsers adds its two commands to a page's
// menu as far as it can view the page, the one it is busy for disabled.
TEST(ProjectTreeRoad, AWebProjectsBrowsersJoinThePagesMenu) {
  ComPtr<TWebProject> web;
  TSite site({{u"index.htm", kSitePage}}, [&](const String& File) {
    web = rtl::MakeInterfaced<TWebProject>(File, u"Marosk.Personality");
    return ComPtr<hostkit::TCustomProject>(web.get());
  });
  testing::TProjectTreeDriver& tree = site.Tree();
  EXPECT_EQ(tree.Menu(u"index.htm"), (std::vector<String>{u"打开(O)", u"-", u"显示标记(M)", u"显示设计器(D)", u"-",
                                                          u"在浏览器中的查看(B)", u"浏览与..."}));
  EXPECT_TRUE(tree.ContextMenu(u"index.htm", u"在浏览器中的查看(B)"));
  EXPECT_FALSE(tree.ContextMenu(u"index.htm", u"浏览与..."));
  web->busy = false;
  EXPECT_TRUE(tree.ContextMenu(u"index.htm", u"浏览与..."));
  EXPECT_EQ(web->viewed, (std::vector<String>{u"index.htm", u"index.htm"}));
  web->canViewWith = false;
  EXPECT_EQ(tree.Menu(u"index.htm"),
            (std::vector<String>{u"打开(O)", u"-", u"显示标记(M)", u"显示设计器(D)", u"-", u"在浏览器中的查看(B)"}));
}

// Unloaded, the package takes its nodes out of the tree: the pages are the
// host's plain file nodes, whose menu is Open alone and which open through
// the project, and the tree calls nothing of the package's any more.
TEST(ProjectTreeRoad, WithThePackageUnloadedPagesAreTheHostsPlainFileNodes) {
  TSite site({{u"index.htm", kSitePage}, {u"gone.html", ""}});
  testing::TProjectTreeDriver& tree = site.Tree();
  EXPECT_EQ(tree.Menu(u"index.htm").size(), 4u);
  EXPECT_EQ(tree.StateImage(u"gone.html"), DesignerImage(3));

  site.driver.UnloadPackage(DesignerPackage());
  EXPECT_EQ(tree.Nodes(), (std::vector<String>{u"Site.kvwproj", u"index.htm", u"gone.html"}));
  EXPECT_EQ(tree.Menu(u"index.htm"), std::vector<String>{u"打开(O)"});
  EXPECT_EQ(tree.StateImage(u"gone.html"), -1);
  EXPECT_EQ(tree.Image(u"index.htm"), hostkit::DefaultImageIndex(u".htm"));
  ASSERT_TRUE(tree.ContextMenu(u"index.htm", u"打开(O)"));
  ASSERT_TRUE(site.Doc(u"index.htm"));
  EXPECT_EQ(site.Doc(u"index.htm")->ShowCount(), 1);
  tree.DoubleClick(u"index.htm");
  EXPECT_EQ(site.Doc(u"index.htm")->ShowCount(), 2);
  EXPECT_EQ(site.driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace markdesk
