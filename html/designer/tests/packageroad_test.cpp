// The designer package as the host's package loader takes it in and out,
// with pages open in editor windows: loaded twice it is there once, and
// unloaded under an open Design view it leaves the window its page.
#include <gtest/gtest.h>

#include <filesystem>

#include "html/designer/htmlerrorlist.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/tests/designerroads.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/hostdriver.h"
#include "testing/tempdir.h"

namespace markdesk {
namespace {

const std::string kPage = "<html><body><p id=p>text</p></body></html>";

String Package() {
  return rtl::Utf8ToString(MARKDESK_FILE);
}

// The designer's items in the host's Edit menu, shown or not.
std::vector<String> DesignerEditItems(testing::THostDriver& Driver) {
  std::vector<String> names;
  const pantil::TMenuItem* edit = Driver.FindMenu({u"Edit"});
  for (rtl::Integer i = 0; edit && i < edit->Count(); ++i)
    if (edit->Items(i)->Name().starts_with(u"HTML")) names.push_back(edit->Items(i)->Name());
  return names;
}

// Loaded twice before the main window stands, the package registers once:
// the main window's start makes one command form and one snippet manager,
// an HTML page has one Design tab, and the package stays until it is unloaded
// as often as it was loaded.
TEST(PackageRoad, APackageLoadedTwiceIsThereOnceUntilUnloadedTwice) {
  testing::THostDriver driver({Package(), Package()});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kPage);
  const std::vector<String> withDesign{u"page.html", sDesignViewCaption};
  EXPECT_EQ(editor.Tabs(), withDesign);
  EXPECT_EQ(driver.Host().Palette().PaletteNotifierCount(), 1);

  driver.UnloadPackage(Package());
  EXPECT_EQ(editor.Tabs(), withDesign);
  editor.ShowTab(sDesignViewCaption);
  driver.UnloadPackage(Package());
  EXPECT_EQ(editor.Tabs(), std::vector<String>{u"page.html"});
  EXPECT_EQ(driver.Host().Palette().PaletteNotifierCount(), 0);
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

// Unloaded while a page shows in the Design view with an edit not yet
// written back, the package hands the page to the module and takes its view
// and its menu items out of the window and the host: the window shows the
// module's code, and closing it saves the edited page.
TEST(PackageRoad, UnloadingThePackageUnderADesignViewLeavesThePageToSave) {
  testing::THostDriver driver({Package()});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kPage);
  editor.ShowTab(sDesignViewCaption);
  EXPECT_TRUE(editor.Edit(u"Select All"));
  EXPECT_TRUE(editor.Edit(u"Delete"));
  EXPECT_EQ(DesignerEditItems(driver), std::vector<String>{u"HTMLSelectAllControlsItem"});

  driver.UnloadPackage(Package());
  EXPECT_EQ(editor.Tabs(), std::vector<String>{u"page.html"});
  EXPECT_TRUE(DesignerEditItems(driver).empty());
  const std::string edited = driver.BufferText(u"page.html");
  EXPECT_EQ(edited.find("text"), std::string::npos) << edited;
  EXPECT_TRUE(driver.BufferModified(u"page.html"));
  // The keys go to the code editor again.
  editor.Type(u"x");
  EXPECT_EQ(driver.BufferText(u"page.html"), "x" + edited);

  testing::ModalAnswerer save({pantil::mrYes});
  EXPECT_TRUE(editor.Close());
  EXPECT_EQ(driver.FileBytes(u"page.html"), "x" + edited);
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

// Another designer package shows markup errors through this package's error
// manager; when this package is unloaded its manager leaves the message
// view with it: the group's tab goes and the view no longer calls it.
TEST(PackageRoad, UnloadingThePackageTakesItsErrorsOutOfTheMessageView) {
  testing::THostDriver driver({Package()});
  hostkit::TMessageServices& view = driver.Host().Messages();
  const rtl::Integer notifiers = view.MessageNotifierCount();
  HTMLErrorMgr().AddToolMessage(driver.Dir().File(u"page.html"), u"bad tag", u"[HTML]", 2, 5);
  const rtl::Integer group = HTMLErrorMgr().MsgGroup();
  EXPECT_TRUE(view.HasMessageGroup(group));
  EXPECT_EQ(view.MessageNotifierCount(), notifiers + 1);

  driver.UnloadPackage(Package());
  EXPECT_FALSE(view.HasMessageGroup(group));
  EXPECT_EQ(view.MessageNotifierCount(), notifiers);
}

// A copy of the package that no test program links, so that its unload
// takes its code out of the process as the host's does: whatever of it the
// host still held would be reached in unmapped memory. The page of a
// project is edited in the Design view and saved, with a second window on
// it, the project tree showing it and the snippets on the palette; the
// package is unloaded under them all, the page edited and saved in both
// windows and the tree and the palette worked, then it is loaded again and
// the project tree, the snippets and the Design view work as before.
TEST(PackageRoad, TheUnloadedPackageLeavesNothingOfItsCodeBehind) {
  testing::ScopedTempDir folder;
  const String copy = folder.File(u"markdesk.qpl");
  std::filesystem::copy_file(MARKDESK_FILE, rtl::StringToUtf8(copy));
  testing::THostDriver driver({copy}, rtl::Utf8ToString(MARKDESK_DATA_DIR));
  const auto editAndSave = [&driver](testing::TEditorDriver& Editor, const String& Name) {
    Editor.ShowTab(sDesignViewCaption);
    designertest::ClickInDesign(Editor, u"p", 0);
    Editor.Type(u"a ");
    ASSERT_TRUE(Editor.Save());
    EXPECT_NE(driver.FileBytes(Name).find(">a text<"), std::string::npos) << driver.FileBytes(Name);
  };
  const ComPtr<hostkit::TCustomProject> project =
      driver.Host().OpenProject(driver.Dir().File(u"Site.kvwproj"), u"Marosk.Personality");
  testing::TEditorDriver& first = driver.Open(u"index.html", kPage);
  project->AddModule(driver.Dir().File(u"index.html"), String());
  testing::TProjectTreeDriver& tree = driver.ProjectTree();
  const std::vector<String> hostsMenu{u"打开(O)"};
  EXPECT_NE(tree.Menu(u"index.html"), hostsMenu);
  EXPECT_GE(driver.ToolPalette().RowOf(u"HtmlItem0"), 0);
  editAndSave(first, u"index.html");
  testing::TEditorDriver& second = driver.NewWindow(u"index.html");
  second.ShowTab(sDesignViewCaption);

  driver.UnloadPackage(copy);
  for (testing::TEditorDriver* editor : {&first, &second}) {
    EXPECT_EQ(editor->Tabs(), std::vector<String>{u"index.html"});
    editor->Type(u"b");
    ASSERT_TRUE(editor->Save());
  }
  EXPECT_EQ(driver.FileBytes(u"index.html").substr(0, 8), "bb<html>");
  EXPECT_EQ(tree.Menu(u"index.html"), hostsMenu);
  EXPECT_LT(driver.ToolPalette().RowOf(u"HtmlItem0"), 0);
  EXPECT_EQ(driver.Open(u"plain.html", kPage).Tabs(), std::vector<String>{u"plain.html"});

  driver.LoadPackage(copy);
  EXPECT_NE(tree.Menu(u"index.html"), hostsMenu);
  editAndSave(driver.Open(u"again.html", kPage), u"again.html");
  EXPECT_GE(driver.ToolPalette().RowOf(u"HtmlItem0"), 0);
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

// Loaded into the running host while a page's code editor is in front, the
// package shows its snippets there at once, takes them away when it is
// unloaded and shows them again when loaded again; with another file's
// editor in front it shows none.
TEST(PackageRoad, LoadedIntoTheRunningHostItsSnippetsShowAtOnceInAPagesEditor) {
  testing::THostDriver driver({}, rtl::Utf8ToString(MARKDESK_DATA_DIR));
  const auto shown = [&driver] { return driver.ToolPalette().RowOf(u"HtmlItem0") >= 0; };
  driver.Open(u"page.html", kPage);
  for (int round = 0; round < 2; ++round) {
    driver.LoadPackage(Package());
    EXPECT_TRUE(shown()) << round;
    driver.UnloadPackage(Package());
    EXPECT_FALSE(shown()) << round;
  }
  driver.Open(u"notes.txt", "text");
  driver.LoadPackage(Package());
  EXPECT_FALSE(shown());
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

// How often the menu bar shows a menu of that caption, and the Edit menu
// the designer's Format Document item.
int BarMenus(testing::THostDriver& Driver, const String& Caption) {
  int count = 0;
  for (const pantil::TMenuItem* item : Driver.Host().Native().GetMainMenu()->BarItems())
    count += pantil::StripHotkey(item->Caption()) == Caption;
  return count;
}
int FormatDocumentItems(testing::THostDriver& Driver) {
  int count = 0;
  const pantil::TMenuItem* edit = Driver.FindMenu({u"Edit"});
  for (rtl::Integer i = 0; edit && i < edit->Count(); ++i) count += edit->Items(i)->Name() == u"FormatDocumentMenuItem";
  return count;
}

// The table rows the saved page writes.
int Rows(const std::string& Page) {
  int rows = 0;
  for (std::size_t at = Page.find("<tr"); at != std::string::npos; at = Page.find("<tr", at + 1)) ++rows;
  return rows;
}

// Loaded again into the running host, whose main window's start it has
// missed, the package makes its command form at once: the page opened
// again in the Design view has the designer's Table menu (once, as the Edit
// menu its Format Document item), the same table command edits it, the tag
// editor opens from the View menu, and the saved file holds both edits.
TEST(PackageRoad, APackageLoadedIntoTheRunningHostHasItsCommandsOnce) {
  testing::THostDriver driver({Package()});
  const std::vector<String> rowAbove = {u"表", u"插入", u"行上面(A)"};
  const auto addRowAndSave = [&](const std::string& Page) {
    testing::TEditorDriver& editor = driver.Open(u"page.html", Page);
    editor.ShowTab(sDesignViewCaption);
    EXPECT_EQ(BarMenus(driver, u"表"), 1);
    EXPECT_EQ(FormatDocumentItems(driver), 1);
    designertest::ClickInDesign(editor, u"e", 0);
    EXPECT_TRUE(driver.Menu(rowAbove));
    EXPECT_TRUE(editor.Save());
    return &editor;
  };
  testing::TEditorDriver* editor =
      addRowAndSave("<html><body><table><tr><td id=\"e\">a</td></tr></table></body></html>");
  const std::string once = driver.FileBytes(u"page.html");
  EXPECT_EQ(Rows(once), 2) << once;
  EXPECT_TRUE(editor->Close());

  driver.UnloadPackage(Package());
  EXPECT_EQ(BarMenus(driver, u"表"), 0);
  EXPECT_EQ(FormatDocumentItems(driver), 0);
  driver.LoadPackage(Package());
  editor = addRowAndSave(once);
  ASSERT_TRUE(driver.Menu({u"View", u"标签编辑器"}));
  ASSERT_TRUE(TagEditorFrm);
  EXPECT_TRUE(TagEditorFrm->Visible());
  const std::string twice = driver.FileBytes(u"page.html");
  EXPECT_EQ(Rows(twice), 3) << twice;
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace markdesk
