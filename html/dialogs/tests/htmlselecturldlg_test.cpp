/*
 * Checks how a chosen file name becomes a URL, first in the path builder alone and then through
 * the dialog. The builder derives the site root from a document's URL path and its file name, and
 * answers an empty string where no relative path exists. The dialog takes the host's open document
 * as its base, offers the kinds of URL that base allows and asks again after a file it cannot
 * express.
 */
#include "html/dialogs/htmlselecturldlg.h"

#include "dialogtesting.h"
#include "platform/hostkit/core/host.h"
#include "platform/rtl/fileutils.h"
#include "testing/tempdir.h"

namespace markpanels {
namespace {

using testing::Utf8;

TEST(PreviewUrlBuilderTest, BuildsDocumentAndRootRelativeURLs) {
  const TPreviewUrlBuilder windows(u"/", u"/site/pages/index.htm", u"C:\\web\\site\\pages\\index.htm");
  EXPECT_EQ(Utf8(windows.PhysicalRootFolder()), "C:\\web\\");
  EXPECT_TRUE(windows.CanGetRootRelativePath());
  struct Case {
    const char16_t* file;
    const char* documentRelative;
    const char* rootRelative;
  };
  // A file above the page's folder has only a root-relative path, and one on another drive has
  // neither. Folders match whatever their case, but the result keeps the spelling of the file
  // passed in.
  const Case cases[] = {
      {u"C:\\web\\img\\a.gif", "", "/img/a.gif"},
      {u"C:\\web\\site\\pages\\pic\\b.png", "pic/b.png", "/site/pages/pic/b.png"},
      {u"c:\\WEB\\Site\\Pages\\c.htm", "c.htm", "/Site/Pages/c.htm"},
      {u"D:\\other\\x.gif", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(windows.GetDocumentRelativePath(c.file)), c.documentRelative) << Utf8(c.file);
    EXPECT_EQ(Utf8(windows.GetRootRelativePath(c.file)), c.rootRelative) << Utf8(c.file);
  }

  const TPreviewUrlBuilder posix(u"/app/", u"/docs/index.html", u"/srv/www/docs/index.html");
  // The root is /srv/www/ here, so css/s.css remains and is put after the root folder /app/.
  EXPECT_EQ(Utf8(posix.GetRootRelativePath(u"/srv/www/css/s.css")), "/app/css/s.css");
  EXPECT_EQ(Utf8(posix.GetDocumentRelativePath(u"/srv/www/docs/i/a.png")), "i/a.png");

  // Without a root folder or a document path there is no site root.
  for (const TPreviewUrlBuilder& none : {TPreviewUrlBuilder(u"", u"/docs/index.html", u"/srv/www/docs/index.html"),
                                         TPreviewUrlBuilder(u"/", u"", u"/srv/www/docs/index.html")}) {
    EXPECT_FALSE(none.CanGetRootRelativePath());
    EXPECT_EQ(Utf8(none.GetRootRelativePath(u"/srv/www/docs/a.gif")), "");
    // Document-relative paths need only the document's file name, so they work without a root.
    EXPECT_EQ(Utf8(none.GetDocumentRelativePath(u"/srv/www/docs/a.gif")), "a.gif");
  }
}

// The dialog in a host whose current module is the page being edited.
class SelectURLDialogTest : public testing::DialogTest {
 protected:
  void EditPage(const String& FileName) { host_.OpenDocument(FileName, ""); }

  // Declared before dialog_, so the host outlives it.
  hostkit::THost host_;
  TSelectURLDialog dialog_{nullptr};
};

TEST_F(SelectURLDialogTest, OffersTheKindsTheDocumentAllows) {
  EditPage(u"/srv/www/docs/index.html");
  ::testing::ModalAnswerer cancel({pantil::mrCancel, pantil::mrCancel});
  // Execute fills the list before it shows the dialog, so the kinds can be checked even after a
  // cancel.
  EXPECT_FALSE(dialog_.Execute());
  ASSERT_EQ(dialog_.URLCombo->Items().Count(), 2);
  EXPECT_EQ(Utf8(dialog_.URLCombo->Text()), "相对于文档");
  EXPECT_EQ(Utf8(dialog_.InitialDir()), "/srv/www/docs/");
  EXPECT_EQ(Utf8(dialog_.ModuleFileName()), "/srv/www/docs/index.html");

  dialog_.SetRootFolder(u"/");
  dialog_.SetDocumentPath(u"/docs/index.html");
  EXPECT_FALSE(dialog_.Execute());
  ASSERT_EQ(dialog_.URLCombo->Items().Count(), 3);
  // Once a site root is known, the root-relative kind is added and becomes the one selected.
  EXPECT_EQ(Utf8(dialog_.URLCombo->Text()), "根目录相对");
  EXPECT_EQ(Utf8(dialog_.Title()), "选择 URL");
}

TEST_F(SelectURLDialogTest, RefusesFilesOutsideTheDocumentAndPreviewsTheURL) {
  const ::testing::ScopedTempDir dir;
  const String docs = dir.File(u"docs/");
  ForceDirectories(docs + u"pic");
  EditPage(docs + u"index.html");
  std::vector<String> asked;
  const std::vector<String> picks = {dir.File(u"outside.gif"), docs + u"pic/b.png"};
  std::size_t pick = 0;
  ::testing::ModalAnswerer answer([&](pantil::TCustomForm& Form) {
    asked.push_back(Form.ModalQuestion());
    if (auto* open = dynamic_cast<pantil::TOpenDialogForm*>(&Form)) {
      // The outside file is refused with an error box and the picker returns for b.png: three
      // forms in all. A third pick would make at() throw.
      open->SetFileName(picks.at(pick++));
      return pantil::mrOk;
    }
    return pantil::mrOk;  // the error box
  });
  EXPECT_TRUE(dialog_.Execute());
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_NE(Utf8(asked[1]).find("无法构造文件\"" + Utf8(picks[0]) + "\"的相对路径"), std::string::npos);
  EXPECT_EQ(Utf8(dialog_.PreviewURL()), "pic/b.png");
  // Item 0 previews the full file name, unlike the relative kind shown before.
  dialog_.URLCombo->SimulateSelect(0);
  EXPECT_EQ(dialog_.PreviewURLLabel->Text(), picks[1]);
  EXPECT_TRUE(dialog_.PreviewTimer->Enabled());
  // A folder previews with its delimiter.
  dialog_.URLCombo->SimulateSelect(1);
  // The folder was created above, which lets it be told from a file.
  dialog_.SetFileName(docs + u"pic");
  dialog_.UpdatePreviewURL();
  EXPECT_EQ(Utf8(dialog_.PreviewURLLabel->Text()), "pic/");
}

}  // namespace
}  // namespace markpanels
