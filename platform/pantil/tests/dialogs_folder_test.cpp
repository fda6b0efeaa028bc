/*
 * Checks the folder dialog from request to result, with a scripted answerer or none in place of
 * the user. The directory string goes in as the preselection and comes back changed only when a
 * folder is accepted. While the dialog runs, the application's other forms are disabled, and they
 * are enabled again afterwards. With validation requested, a bad path brings up an error box and
 * the dialog asks again.
 */
#include "platform/pantil/dialogs_folder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/dialogs.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "testing/answerer.h"
#include "testing/tempdir.h"

namespace {

using namespace pantil;
using rtl::String;

// Creates the folder "chosen" in a temporary directory, so that each test has one path that
// validation accepts.
class FolderDialogTest : public ::testing::Test {
 protected:
  FolderDialogTest() { rtl::ForceDirectories(dir.File(u"chosen")); }

  testing::ApplicationScope app;
  testing::ScopedTempDir dir;
};

TEST_F(FolderDialogTest, AnswererSeesTheRequestAndPicksAFolderWhileTheOtherFormsAreDisabled) {
  TForm* main;
  Application->CreateForm(main);
  main->Show();
  const String chosen = dir.File(u"chosen");
  testing::ModalAnswerer answerer([&](TCustomForm& form) {
    auto& dialog = dynamic_cast<TFolderDialogForm&>(form);
    EXPECT_EQ(dialog.Title(), u"Pick one");
    EXPECT_EQ(dialog.Root(), dir.Path());
    // The owner is just a number here. The test checks that it reaches the dialog unchanged.
    EXPECT_EQ(dialog.OwnerWnd(), HWND{42});
    EXPECT_EQ(dialog.Flags(), BIF_RETURNONLYFSDIRS | BIF_EDITBOX);
    EXPECT_EQ(dialog.Directory(), u"/preselected");
    EXPECT_FALSE(main->Enabled());
    dialog.SetDirectory(chosen);
    return mrOk;
  });
  String directory = u"/preselected";
  EXPECT_TRUE(BrowseForFolder(u"Pick one", dir.Path(), 42, BIF_RETURNONLYFSDIRS | BIF_EDITBOX, directory));
  EXPECT_EQ(directory, chosen);
  EXPECT_TRUE(main->Enabled());
  EXPECT_EQ(answerer.Questions(), (std::vector<String>{u"Browse for folder \"Pick one\" (/preselected)"}));
}

TEST_F(FolderDialogTest, AFormFreedWhileTheDialogRunsIsNotEnabledAgain) {
  TForm* doomed;
  TForm* kept;
  Application->CreateForm(doomed);
  Application->CreateForm(kept);
  doomed->Show();
  kept->Show();
  testing::ModalAnswerer answerer([&](TCustomForm&) {
    // The form is freed after it was disabled for the dialog. Enabling the forms afterwards must
    // skip it, or the call would touch freed memory.
    delete doomed;
    return mrCancel;
  });
  String directory;
  EXPECT_FALSE(BrowseForFolder(u"Pick", u"", 0, BIF_RETURNONLYFSDIRS, directory));
  EXPECT_TRUE(kept->Enabled());
  EXPECT_EQ(Screen->FormCount(), 1);
}

TEST_F(FolderDialogTest, CancelAndTheUnansweredRunLeaveTheDirectory) {
  String directory = dir.Path();
  {
    testing::ModalAnswerer answerer({mrCancel});
    EXPECT_FALSE(BrowseForFolder(u"Pick", u"", 0, BIF_RETURNONLYFSDIRS, directory));
  }
  // The answerer went out of scope with the block above, so this run has nobody to reply. It ends
  // as a cancel and leaves a line in the application log.
  EXPECT_FALSE(BrowseForFolder(u"Pick", u"", 0, BIF_RETURNONLYFSDIRS, directory));
  EXPECT_EQ(directory, dir.Path());
  // The run that was answered with a cancel is not logged, so there is exactly one entry.
  ASSERT_EQ(app.Log().size(), 1u);
  EXPECT_EQ(app.Log()[0], u"Unanswered: Browse for folder \"Pick\" (" + dir.Path() + u") -> mrCancel");
}

// The answerer serves both the folder dialog and the error box and tells them apart by type. Only
// folder dialogs advance the run counter, so a refused first path is followed by a valid second
// one.
TEST_F(FolderDialogTest, ValidationShowsTheInvalidPathBoxAndAsksAgain) {
  const String missing = dir.File(u"missing");
  const String file = dir.File(u"file.txt");
  rtl::WriteFileAtomically(file, "x");
  struct Case {
    rtl::Cardinal Flags;
    String Typed;
    bool Refused;
  };
  // A missing folder is refused, and so is a file unless files are included in the browsing.
  // Without the validation flag even a missing path is accepted as typed.
  const Case cases[] = {
      {BIF_VALIDATE, missing, true},
      {BIF_VALIDATE, file, true},
      {BIF_VALIDATE | BIF_BROWSEINCLUDEFILES, file, false},
      {BIF_VALIDATE, dir.File(u"chosen"), false},
      {0, missing, false},
  };
  for (const Case& c : cases) {
    std::vector<String> errors;
    int runs = 0;
    testing::ModalAnswerer answerer([&](TCustomForm& form) {
      if (auto* box = dynamic_cast<TMessageForm*>(&form)) {
        EXPECT_EQ(box->DlgType(), mtError);
        errors.push_back(box->Message());
        return mrOk;
      }
      auto& dialog = dynamic_cast<TFolderDialogForm&>(form);
      // Types the case's name first, then picks an existing folder.
      dialog.SetDirectory(runs++ == 0 ? c.Typed : dir.File(u"chosen"));
      return mrOk;
    });
    String directory;
    // Succeeds in each case, because a refused path leads to a second run that picks the existing
    // folder. The directory and the errors show which way it went.
    EXPECT_TRUE(BrowseForFolder(u"Pick", u"", 0, c.Flags | BIF_EDITBOX, directory));
    EXPECT_EQ(directory, c.Refused ? dir.File(u"chosen") : c.Typed) << rtl::StringToUtf8(c.Typed);
    EXPECT_EQ(errors,
              c.Refused ? std::vector<String>{u"\"" + c.Typed + u"\" is an invalid path"} : std::vector<String>{});
  }
}

}  // namespace
