/*
 * Checks the frame's file commands, its closing, its text search and its recent files menu. Tests
 * call the frame's handlers directly and answer the dialogs they raise through an answerer, which
 * is kept in a block where later steps must run without it. Records are added to the process's
 * repository, and results are read back from the repository, from the files in the test's folder,
 * from the stored options and from the grid. Where the content of a file matters, it is loaded
 * again, since the repository in memory may differ from what was written.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/pantil/dialogs.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "translation/manager/tests/uvorepositoryframe_fixture.h"
#include "translation/manager/uvorepositorysearchform.h"

namespace uvobase::testrepository {
namespace {

using namespace pantil;

using RepositoryFileTest = RepositoryFrameTest;

// Answers the save dialog with Name (and records what it proposed), every
// message box with Box.
struct TSaveAnswers {
  // The defaults say Yes to message boxes and cancel the file dialog.
  explicit TSaveAnswers(String AName = String(), TModalResult ABox = mrYes) : Name(std::move(AName)), Box(ABox) {}
  String Name;
  TModalResult Box;
  // What the last file dialog showed on opening, recorded even when the dialog is then cancelled.
  String Proposed;
  String Filter;
  Integer Boxes = 0;
  // Called for each modal form. The cast tells the file dialog from other forms, which count as
  // message boxes. Pass the object with std::ref, or the records end up in a copy.
  TModalResult operator()(TCustomForm& Form) {
    if (auto* dialog = dynamic_cast<TOpenDialogForm*>(&Form)) {
      Proposed = dialog->FileName();
      Filter = dialog->Dialog().Filter();
      if (Name.empty()) return mrCancel;
      dialog->SetFileName(Name);
      return mrOk;
    }
    ++Boxes;
    return Box;
  }
};

TEST_F(RepositoryFileTest, SaveAsProposesTheDefaultFileAndRefusesToOverwriteWithoutConsent) {
  MakeFrame();
  Add(u"Open", u"Öffnen");
  // Does not exist yet, so the first save asks nothing although the answer prepared for boxes is
  // No. That is why Boxes is 1, not 2, after the second save.
  const String target = dir.File(u"other.tmx");
  TSaveAnswers answers(target, mrNo);
  {
    testing::ModalAnswerer answerer(std::ref(answers));
    frame_->SaveAsButtonClick(frame_);
  }
  EXPECT_EQ(answers.Proposed, dir.File(u"default.tmx"));
  EXPECT_EQ(answers.Filter, u"XML 翻译资源库 (*.tmx)|*.tmx");
  EXPECT_TRUE(frame_->SaveAsDialog->FilterMatches(target));
  EXPECT_TRUE(FileExists(target));
  EXPECT_EQ(UVORepositoryGetFileName(), target);
  EXPECT_EQ(frame_->Text(), u"资源库翻译-" + target);

  // An existing file is written only after a Yes.
  Add(u"Close", u"Schließen");
  {
    testing::ModalAnswerer answerer(std::ref(answers));
    frame_->SaveAsButtonClick(frame_);
  }
  EXPECT_EQ(answers.Proposed, target) << "a named repository proposes its own name";
  EXPECT_EQ(answers.Boxes, 1);
  EXPECT_TRUE(UVORepositoryModified()) << "declining the overwrite writes nothing";
  // Reads the file back in place of the two records in memory: the single record shows that
  // "Close" never reached the disk.
  Repository()->LoadFromFile(target);
  EXPECT_EQ(Repository()->GetRecCount(), 1);
}

TEST_F(RepositoryFileTest, ARepositoryNamedAfterALegacyFileIsProposedAsTmx) {
  MakeFrame();
  // The file itself stays empty and is never loaded; only the name is given to the repository. The
  // proposal keeps folder and base name and changes .rps to .tmx.
  const String legacy = dir.File(u"x.rps");
  { TFileStream file(legacy, fmCreate); }
  Repository()->SetFileName(legacy);
  // With no name set the dialog is cancelled after its proposal is recorded, so nothing is
  // written.
  TSaveAnswers answers;
  testing::ModalAnswerer answerer(std::ref(answers));
  frame_->SaveAsButtonClick(frame_);
  EXPECT_EQ(answers.Proposed, dir.File(u"x.tmx"));
}

TEST_F(RepositoryFileTest, NewAsksAboutUnsavedChangesAndCancelKeepsThem) {
  MakeFrame();
  Add(u"Open", u"Öffnen");
  {
    testing::ModalAnswerer cancel({mrCancel});
    frame_->NewButtonClick(frame_);
    EXPECT_EQ(cancel.Questions().size(), 1u);
  }
  EXPECT_EQ(Repository()->GetRecCount(), 1);
  {
    // Yes, then the save dialog is cancelled: nothing happens.
    TSaveAnswers answers;
    // The Yes agrees to save, and the empty name then cancels the file dialog. Dropping the
    // records at that point would lose what the user wanted to keep.
    testing::ModalAnswerer answerer(std::ref(answers));
    frame_->NewButtonClick(frame_);
  }
  EXPECT_EQ(Repository()->GetRecCount(), 1);
  {
    testing::ModalAnswerer no({mrNo});
    frame_->NewButtonClick(frame_);
  }
  EXPECT_EQ(Repository()->GetRecCount(), 0);
  EXPECT_TRUE(Grid().Empty());
  // With no file name the title is the bare caption, without the dash and path a named repository
  // gets.
  EXPECT_EQ(frame_->Text(), u"翻译资源库");
}

TEST_F(RepositoryFileTest, OpenLoadsThePickedFileAndRemembersIt) {
  MakeFrame();
  Add(u"Open", u"Öffnen");
  const String file = dir.File(u"saved.tmx");
  UVORepositorySaveAs(file);
  // Empties the repository, so the text checked after opening can only come from the file.
  Repository()->New();
  {
    testing::ModalAnswerer answerer([&](TCustomForm& Form) {
      // A cast to a reference throws if another kind of form appears, so an unexpected message box
      // fails the test.
      auto& dialog = dynamic_cast<TOpenDialogForm&>(Form);
      EXPECT_EQ(dialog.Caption(), u"打开资源库");
      dialog.SetFileName(file);
      return mrOk;
    });
    frame_->OpenButtonClick(frame_);
  }
  EXPECT_EQ(Grid().Cells(1, 1), u"Öffnen");
  EXPECT_EQ(UVOINTOptionProps->UVOHistoryManager->GetHistoryList(u"hlRepositoryFilename").Strings(0), file);
  // The menu is filled when it pops up, so the handler has to run before the items are read.
  frame_->ClosedFilesPopupPopup(frame_->ClosedFilesPopup);
  ASSERT_EQ(frame_->ClosedFilesPopup->Items()->Count(), 1);
  EXPECT_EQ(frame_->ClosedFilesPopup->Items()->Items(0)->Caption(), u"&0 " + file);
  // The entry stays in the menu after its file is gone, and picking it must raise an error instead
  // of giving an empty repository.
  DeleteFile(file);
  EXPECT_THROW(frame_->ClosedFilesPopupOpen(frame_->ClosedFilesPopup->Items()->Items(0)), Exception);
}

TEST_F(RepositoryFileTest, ClosingWritesAnUnnamedRepositoryToTheDefaultFileOnlyWhileItDoesNotExist) {
  MakeFrame();
  Add(u"Open", u"Öffnen");
  // No answerer is set up: the default file does not exist, so this close has to save without
  // asking.
  frame_->FrameDestroy(frame_);
  EXPECT_TRUE(FileExists(dir.File(u"default.tmx")));
  EXPECT_EQ(UVOINTOptionProps->RepositoryFilename->Value(), dir.File(u"default.tmx"));

  // The default file exists now: closing asks where to save, and a refused
  // overwrite leaves it as it was.
  Repository()->New();
  Add(u"Close", u"Schließen");
  // Picks the file that already exists and then refuses to overwrite it. Exactly one box means
  // that closing does not ask again after the refusal.
  TSaveAnswers answers(dir.File(u"default.tmx"), mrNo);
  {
    testing::ModalAnswerer answerer(std::ref(answers));
    frame_->FrameDestroy(frame_);
  }
  EXPECT_EQ(answers.Boxes, 1);
  // Loads the file from disk; finding "Open" and not "Close" shows that the refused overwrite left
  // it alone.
  UVORepositorySetFileName(dir.File(u"default.tmx"));
  UVORepositoryOpen();
  EXPECT_EQ(Repository()->GetRecord(0)->Get(u"en-US"), u"Open");
}

// The frame closes inside its window's destruction: a save that fails
// there is reported and another name asked for, never thrown.
TEST_F(RepositoryFileTest, ClosingWithChangesThatCannotBeWrittenAsksForAnotherName) {
  // Where the files should go, a file stands in the way of the folder.
  const String blocked = dir.File(u"blocked");
  // A plain file bearing the name of the folder, so that no path below it can be created.
  WriteFileAtomically(blocked, "a file, not a folder");
  struct TCase {
    const char* Name;
    String Repository;  // empty: unnamed, with the default file below the blocked folder
  };
  for (const TCase& c : {TCase{"named", dir.File(u"named.tmx")}, TCase{"unnamed", String()}}) {
    SCOPED_TRACE(c.Name);
    // The frame of the pass before has to close first, while the options and records it works with
    // are still its own.
    form_.reset();
    UVOINTOptionProps->RepositoryFilename->SetDefault(blocked + u"/default.tmx");
    Repository()->New();
    MakeFrame();
    if (!c.Repository.empty()) {
      UVORepositorySaveAs(c.Repository);
      // A folder now takes the place of the file, so writing under the repository's own name fails
      // too.
      DeleteFile(c.Repository);
      ASSERT_TRUE(ForceDirectories(c.Repository)) << "a folder where the file was";
      UVORepositorySetFileName(c.Repository);
    }
    Add(u"Open", u"Öffnen");
    // Each pass uses a name of its own. An existing file would raise an overwrite question, which
    // would be counted as an error below.
    const String elsewhere = dir.File(String(u"elsewhere-") + (c.Repository.empty() ? u"1" : u"2") + u".tmx");
    std::vector<String> errors;
    testing::ModalAnswerer answerer([&](TCustomForm& Form) {
      if (auto* dialog = dynamic_cast<TOpenDialogForm*>(&Form)) {
        // The first name offered cannot be written either.
        dialog->SetFileName(errors.size() < 2 ? blocked + u"/other.tmx" : elsewhere);
        return mrOk;
      }
      errors.push_back(Form.ModalQuestion());
      return mrOk;
    });
    // Closing has to go on asking until a save succeeds, so it returns only after the third
    // attempt.
    EXPECT_NO_THROW(frame_->FrameDestroy(frame_));
    EXPECT_EQ(errors.size(), 2u) << "the failed save and the failed other name";
    EXPECT_TRUE(FileExists(elsewhere));
    EXPECT_FALSE(UVORepositoryModified());
    EXPECT_EQ(UVOINTOptionProps->RepositoryFilename->Value(), elsewhere);
    RemoveDir(c.Repository);
  }
}

TEST_F(RepositoryFileTest, CreatingTheFrameKeepsPendingChanges) {
  // Changes made before the editor exists, to a named repository: they are
  // written to its file before the editor names the repository after the
  // option's file.
  const String named = dir.File(u"named.tmx");
  Add(u"Open", u"Öffnen");
  UVORepositorySaveAs(named);
  Add(u"Close", u"Schließen");
  MakeFrame();
  // Names and loads the file again, so that the two records are those on disk: "Close" was written
  // while the frame was created.
  UVORepositorySetFileName(named);
  UVORepositoryOpen();
  EXPECT_EQ(Repository()->GetRecCount(), 2);

  // An unnamed repository keeps its changes, still marked as unsaved.
  form_.reset();
  Repository()->New();
  // Without a name there is no file to write to, so creating the frame must neither drop the
  // record nor clear the modified mark.
  Add(u"Save", u"Speichern");
  MakeFrame();
  EXPECT_EQ(Repository()->GetRecCount(), 1);
  EXPECT_TRUE(UVORepositoryModified());
}

TEST_F(RepositoryFileTest, FindWalksDownTheTableAndReportsAMiss) {
  MakeFrame();
  Add(u"foo bar", u"a");
  Add(u"foo_bar", u"b");
  Add(u"xfoo", u"c");
  form_->SetActiveControl(&Grid());
  // With whole words on, "foo" matches in "foo bar" but neither in "foo_bar", as the underscore
  // belongs to the word, nor in "xfoo".
  UVOINTOptionProps->RepositorySearchWholeWords->SetValue(true);
  testing::ModalAnswerer answerer([](TCustomForm& Form) {
    auto& search = dynamic_cast<TfrmRepositorySearchForm&>(Form);
    EXPECT_TRUE(search.ForwardDir->Checked());
    search.TextToFind->SetText(u"foo");
    return mrOk;
  });
  frame_->FindRepositoryExecute(frame_);
  EXPECT_EQ(Grid().Row(), 1);
  // The hit is shown as a selection in the cell's editor: start 0 and length 3 for "foo" in "foo
  // bar", and start 1 later for "xfoo".
  EXPECT_EQ(Grid().InplaceEditor()->SelStart(), 0);
  EXPECT_EQ(Grid().InplaceEditor()->SelLength(), 3);
  UVOINTOptionProps->RepositorySearchWholeWords->SetValue(false);
  frame_->FindNextRepositoryExecute(frame_);
  EXPECT_EQ(Grid().Row(), 2) << "foo_bar matches when whole words are off";
  frame_->FindNextRepositoryExecute(frame_);
  EXPECT_EQ(Grid().Row(), 3);
  EXPECT_EQ(Grid().InplaceEditor()->SelStart(), 1);
  // Takes over from the search dialog's answerer while it lives, as the message box needs a plain
  // OK.
  testing::ModalAnswerer miss({mrOk});
  frame_->FindNextRepositoryExecute(frame_);
  ASSERT_EQ(miss.Questions().size(), 1u);
  EXPECT_NE(miss.Questions()[0].find(u"搜索的字符串'foo'没找到"), String::npos);
  EXPECT_EQ(Grid().Row(), 3) << "a miss leaves the current cell";
}

TEST_F(RepositoryFileTest, SearchingForwardWalksDownATableSortedDescending) {
  MakeFrame();
  Add(u"foo 1", u"a");
  Add(u"foo 2", u"b");
  Add(u"foo 3", u"c");
  form_->SetActiveControl(&Grid());
  // The grid is already sorted ascending by column 0, so one click turns it to descending and puts
  // "foo 3" in row 1.
  frame_->UVORepositoryGridFixedColClick(&Grid(), 0, {}, 0, 0, 0, 0);
  ASSERT_EQ(Grid().SDir(), sdDown);
  ASSERT_EQ(Grid().Cells(0, 1), u"foo 3");
  Grid().SetRow(1);
  // Set directly, which spares the search dialog. Find then accepts a hit on the current row,
  // whereas the next-search handler moves on from it.
  frame_->FSearchText = u"foo";
  frame_->Find(false);
  EXPECT_EQ(Grid().Row(), 1) << "the search starts on the current row";
  frame_->FindNextRepositoryExecute(frame_);
  EXPECT_EQ(Grid().Row(), 2);
  frame_->FindNextRepositoryExecute(frame_);
  EXPECT_EQ(Grid().Row(), 3);
  {
    testing::ModalAnswerer miss({mrOk});
    frame_->FindNextRepositoryExecute(frame_);
    EXPECT_EQ(miss.Questions().size(), 1u) << "no wrapping around";
  }
  // Backward walks up the table.
  UVOINTOptionProps->RepositorySearchForward->SetValue(false);
  // Closes the editor that the last hit opened. The backward search then goes from row 3 to row 2,
  // so direction means table rows, not text order.
  Grid().SetEditorMode(false);
  frame_->FindNextRepositoryExecute(frame_);
  EXPECT_EQ(Grid().Row(), 2);
}

TEST_F(RepositoryFileTest, FindNextWithTheGridUnfocusedOpensTheEditorOnTheHit) {
  MakeFrame();
  Add(u"one foo", u"a");
  Add(u"two foo", u"b");
  form_->SetActiveControl(nullptr);
  ASSERT_FALSE(Grid().Focused());
  ASSERT_EQ(Grid().InplaceEditor(), nullptr) << "no editor made yet";
  frame_->FSearchText = u"foo";
  // Row 1 holds a hit as well, but it is the current one, so the search goes on to row 2. "foo"
  // starts after "two ", at position 4.
  frame_->FindNextRepositoryExecute(frame_);
  EXPECT_EQ(Grid().Row(), 2);
  ASSERT_NE(Grid().InplaceEditor(), nullptr);
  EXPECT_EQ(Grid().InplaceEditor()->SelStart(), 4);
  EXPECT_EQ(Grid().InplaceEditor()->SelLength(), 3);
}

TEST_F(RepositoryFileTest, TheRecentFilesMenuShowsThirtySixEntriesNumberedByDigitsThenLetters) {
  MakeFrame();
  rtl::TStrings& history = UVOINTOptionProps->UVOHistoryManager->GetHistoryList(u"hlRepositoryFilename");
  history.Clear();
  // Four more than the menu can show: ten digits and twenty-six letters give 36 entries, so file36
  // to file39 are left out.
  for (Integer i = 0; i < 40; ++i) history.Add(Format(u"file%d.tmx", {i}));
  frame_->ClosedFilesPopupPopup(frame_->ClosedFilesPopup);
  // Opened a second time on purpose: appending would give 72 items.
  frame_->ClosedFilesPopupPopup(frame_->ClosedFilesPopup);
  const TMenuItem& items = *frame_->ClosedFilesPopup->Items();
  ASSERT_EQ(items.Count(), 36) << "rebuilt, not appended, each time it opens";
  // The samples sit at both ends of each range: 0 and 9 for the digits, 10 and 35 for A and Z.
  const std::pair<Integer, String> expected[] = {
      {0, u"&0 file0.tmx"}, {9, u"&9 file9.tmx"}, {10, u"&A file10.tmx"}, {35, u"&Z file35.tmx"}};
  for (const auto& [index, caption] : expected) {
    EXPECT_EQ(items.Items(index)->Caption(), caption);
    // The tag is the entry's index in the history, independent of the caption.
    EXPECT_EQ(items.Items(index)->Tag(), index);
  }
}

}  // namespace
}  // namespace uvobase::testrepository
