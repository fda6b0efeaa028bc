// Operations over the workspace: what each level of the tree hands to the
// file types, confirmations and waiting only in interactive use, the status
// change's revert rule, and the run of the updaters.
#include "platform/pantil/dialogs_file.h"
#include "translation/manager/tests/uvomainform_fixture.h"
#include "translation/manager/uvochangestatusdlg.h"
#include "translation/manager/uvostats.h"

namespace uvobase::testmain {
namespace {

using namespace pantil;

// Runs workspace commands on a small project and checks what the recording file type and updater
// were handed. ShowTree prepares the project, and the tests then select a node and call a command.
// The records are static, so they carry over between calls until they are cleared.
class BatchTest : public MainFormTest {
 protected:
  // The progress windows are freed by the messages they posted.
  ~BatchTest() override { Application->ProcessMessages(); }

  // A batch run's command line, read by the window when it is created.
  void BatchCommandLine() { RestartOn({u"-I"}); }

  // The project with German and the files, updated, shown as a tree.
  void ShowTree(std::initializer_list<const char16_t*> Files) {
    FillProject(Files);
    {
      // An interactive run of the updaters ends with the statistics window, which needs an answer.
      // The block ends this answerer before the test installs its own.
      testing::ModalAnswerer statistics([](TCustomForm&) { return mrOk; });
      Main().ProjectRunUpdatersExecute(nullptr);
    }
    Main().pcExternalTM->SimulateTabClick(1);
    // Drops the calls recorded while preparing, so a test counts only its own.
    TMainFileType::Calls.clear();
  }

  // Index counts through the whole tree from top to bottom. With one language and one file type, 0
  // is the project, 1 the language, 2 the type, and files begin at 3.
  TTreeNode* Node(Integer Index) { return Main().tvWorkspace->Items().Item(Index); }
  // Expected paths lie in the German folder, because the file type is handed the translated files
  // and not the sources.
  std::vector<String> Files(std::initializer_list<const char16_t*> Names) {
    std::vector<String> files;
    for (const char16_t* name : Names) files.push_back(dir_.File(u"de/") + name);
    return files;
  }
};

TEST_F(BatchTest, EachLevelHandsItsFilesToTheFileTypeWithoutAskingInABatchRun) {
  // Comes before ShowTree, because the window reads its command line when it is created and the
  // project is filled in after that.
  BatchCommandLine();
  ShowTree({u"a.src", u"b.src", u"c.src"});
  // Would answer any dialog that appears, so an unwanted question ends in the failed check below
  // and not in a test that hangs.
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
  // Project, language, file type, file b.
  const std::vector<std::pair<Integer, std::vector<String>>> cases = {
      {0, Files({u"a.src", u"b.src", u"c.src"})},
      {1, Files({u"a.src", u"b.src", u"c.src"})},
      {2, Files({u"a.src", u"b.src", u"c.src"})},
      {4, Files({u"b.src"})},
  };
  for (const auto& [index, files] : cases) {
    SCOPED_TRACE(index);
    TMainFileType::Calls.clear();
    // The command takes its files from the selected node. Index 4 is the second file, b.src, while
    // 0 to 2 each cover all three files.
    Node(index)->SetSelected(true);
    Main().WorkspacePurgeExecute(nullptr);
    // One call carries the complete list. The files are not handed over one by one.
    ASSERT_EQ(TMainFileType::Calls.size(), 1u);
    EXPECT_EQ(TMainFileType::Calls[0].EventType, lePurge);
    EXPECT_EQ(TMainFileType::Calls[0].Files, files);
    EXPECT_EQ(TMainFileType::Calls[0].Total, static_cast<Integer>(files.size()));
  }
  EXPECT_TRUE(answers.Questions().empty()) << "nothing is asked or waited for";
}

TEST_F(BatchTest, MakeDictionaryWritesThePairsOfEveryFileIntoTheChosenFile) {
  BatchCommandLine();
  ShowTree({u"a.src", u"b.src"});
  for (const char16_t* name : {u"a.src", u"b.src"})
    WriteFile(u"de/" + String(name), {{name, u"One " + String(name), u"Eins", rsTranslated}});
  TMainFileType::PassOn = true;
  const String dictionary = dir_.File(u"words.dct");
  testing::ModalAnswerer answers([&](TCustomForm& form) {
    // Only the file dialog gets a name. Other forms are just accepted.
    if (auto* dialog = dynamic_cast<TOpenDialogForm*>(&form)) {
      dialog->SetFileName(dictionary);
    }
    return mrOk;
  });
  Node(0)->SetSelected(true);
  Main().OptionsMakeDictionaryExecute(nullptr);
  ASSERT_TRUE(FileExists(dictionary));
  // One line per string, original=translation, ended by CR LF and in the order of the files. "One
  // a.src" and "One b.src" stay two entries although both are translated as "Eins".
  EXPECT_EQ(ReadFileBytes(dictionary), "One a.src=Eins\r\nOne b.src=Eins\r\n");
}

TEST_F(BatchTest, ATypeNodeWithoutFilesIsStillHandedOnWithAnEmptyList) {
  BatchCommandLine();
  // Set before the tree is built. The tree then lacks a node for a.src and has three nodes where
  // it would otherwise have four.
  UVOINTOptionProps->HideEmptyItems->SetValue(true);
  ShowTree({u"a.src"});
  ASSERT_EQ(Main().tvWorkspace->Items().Count(), 3) << "project, language, empty type";
  // The language is selected, one level above the type. The type below it still gets its one call,
  // with no files in it.
  Node(1)->SetSelected(true);
  Main().WorkspaceEggBuildExecute(nullptr);
  ASSERT_EQ(TMainFileType::Calls.size(), 1u);
  EXPECT_EQ(TMainFileType::Calls[0].EventType, leEggBuild);
  EXPECT_TRUE(TMainFileType::Calls[0].Files.empty());
}

TEST_F(BatchTest, InteractiveUseAsksFirstAndACancelledRequestStopsAtOnce) {
  // No batch switch is given, so the command has to ask before it acts.
  ShowTree({u"a.src"});
  Node(0)->SetSelected(true);
  {
    // Answers no. The block ends this answerer, so the second attempt below gets a fresh one.
    testing::ModalAnswerer answers({mrNo});
    Main().WorkspaceRecreateXlatExecute(nullptr);
    EXPECT_NE(answers.Questions()[0].find(u"重新创建翻译的文件？"), String::npos);
  }
  EXPECT_TRUE(TMainFileType::Calls.empty());
  // Makes the file type cancel when it receives the list. The request is still recorded once, and
  // nothing may follow it.
  TMainFileType::CancelList = true;
  testing::ModalAnswerer answers({mrYes});
  Main().WorkspaceRecreateXlatExecute(nullptr);
  ASSERT_EQ(TMainFileType::Calls.size(), 1u);
  EXPECT_EQ(TMainFileType::Calls[0].EventType, leRecreateXlat);
}

TEST_F(BatchTest, OnlyStatusesThatDropTheTranslationRevertToTheOriginal) {
  BatchCommandLine();
  ShowTree({u"a.src"});
  Node(3)->SetSelected(true);
  // The revert option is switched on in each case. It must reach the file type only with
  // untranslated, hold and do not translate, and be turned off for translated and auto-translated,
  // which keep a translation.
  const std::vector<std::pair<TResStatus, bool>> cases = {{rsTranslated, false},
                                                          {rsUnTranslated, true},
                                                          {rsHold, true},
                                                          {rsDoNotTranslate, true},
                                                          {rsAutoTranslated, false}};
  for (const auto& [status, revert] : cases) {
    SCOPED_TRACE(static_cast<int>(status));
    TMainFileType::Calls.clear();
    // Plays the dialog by setting the options themselves, not the controls. The command has to
    // read them after the dialog has closed with OK.
    testing::ModalAnswerer answers([&](TCustomForm&) {
      UVOINTOptionProps->ChangeStatusNewStatus->SetValue(status);
      UVOINTOptionProps->ChangeStatusRevertToOriginal->SetValue(true);
      UVOINTOptionProps->ChangeStatusHold->SetValue(true);
      return mrOk;
    });
    Main().WorkspaceChangeStatusExecute(nullptr);
    ASSERT_EQ(TMainFileType::Calls.size(), 1u);
    // Ends the test before the next line would dereference an empty optional.
    ASSERT_TRUE(TMainFileType::Calls[0].ChangeStatus.has_value());
    const TUVOChangeStatusData& data = *TMainFileType::Calls[0].ChangeStatus;
    EXPECT_EQ(data.NewStatus, status);
    EXPECT_EQ(data.Revert, revert);
    // Hold was ticked as a status to change from, so it has to be in the set, whatever the new
    // status is.
    EXPECT_TRUE(data.CurrentStatus.Contains(rsHold));
  }
}

TEST_F(BatchTest, TheUpdatersRunPerLanguageInStepOrderFromTheRootOfANewProject) {
  FillProject({u"a.src", u"b.alt"});
  // German is already checked by the fixture. Checking French as well gives the second run.
  pantil::TListItem* french = LangRow(0x040C);
  french->SetChecked(true);
  // Column 2 holds the folder for the language's files. The trailing slash typed here does not
  // appear in the path handed to the updater.
  french->SubItems().Put(2, u"fr/");
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
  Main().ProjectRunUpdatersExecute(nullptr);
  // One run per language and file type; the step list is the project, then
  // each language, and a language's step is current while it runs.
  ASSERT_EQ(TRecordingUpdater::Runs.size(), 2u);
  const String root = IncludeTrailingPathDelimiter(dir_.Path());
  // Both files are in each run, the .alt file as well, since one file type covers them.
  const std::vector<String> sources = {root + u"a.src", root + u"b.alt"};
  for (Integer i = 0; i < 2; ++i) {
    const TRecordingUpdater::TRun& run = TRecordingUpdater::Runs[i];
    EXPECT_EQ(run.BaseDir, root) << "a project without file name is rooted in the page's root";
    EXPECT_EQ(run.Files, sources);
    // Step 0 belongs to the project, so German runs as step 1 and French as step 2.
    EXPECT_EQ(run.Step, i + 1);
  }
  EXPECT_EQ(TRecordingUpdater::Runs[0].XlatPath, root + u"de");
  EXPECT_EQ(TRecordingUpdater::Runs[1].XlatPath, root + u"fr");
  // The output keeps the full source name and adds .tnf, inside the language's folder.
  EXPECT_TRUE(FileExists(root + u"fr/a.src.tnf"));
  ASSERT_EQ(answers.Questions().size(), 1u) << "the statistics";
  EXPECT_NE(answers.Questions()[0].find(u"TfrmStats"), String::npos);
}

TEST_F(BatchTest, ABatchRunShowsNoStatistics) {
  BatchCommandLine();
  FillProject({u"a.src"});
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
  // The command line object is passed as the sender here, where the interactive tests pass
  // nullptr.
  Main().ProjectRunUpdatersExecute(Main().CmdLine());
  EXPECT_EQ(TRecordingUpdater::Runs.size(), 1u);
  EXPECT_TRUE(answers.Questions().empty());
  // The update must also clear the mark that files were added since the last run.
  EXPECT_FALSE(Main().FilesAddedButNotUpdated());
}

TEST_F(BatchTest, AFileWhoseUpdateFailsIsLoggedWithItsNameAndTheBatchRunFails) {
  BatchCommandLine();
  FillProject({u"a.src", u"b.src"});
  WriteFileAtomically(dir_.File(u"a.src"), "a=One\n");
  WriteFileAtomically(dir_.File(u"b.src"), "b=Two\n");
  // A borrowed pointer, used only to set the failure. The cast gives null if the file type has
  // some other updater, which the next line catches.
  auto* updater = dynamic_cast<TRecordingUpdater*>(translator_->UVOFileType()->GetUpdater().get());
  ASSERT_NE(updater, nullptr);
  // Index 0 is the first file, a.src, so a good file follows the failing one.
  updater->FailAt = 0;
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
  Main().ProjectRunUpdatersExecute(Main().CmdLine());
  EXPECT_TRUE(answers.Questions().empty());
  const TRqvCommandLine& cmdLine = *Main().CmdLine();
  EXPECT_EQ(cmdLine.FErrorCount, 1);
  EXPECT_NE(cmdLine.ExitCode(), 0) << "the run does not report success";
  const std::string log = cmdLine.LogBytes();
  // The log is UTF-8 bytes, so the path is converted before the search.
  EXPECT_NE(log.find(StringToUtf8(dir_.File(u"a.src")) + ": Disk full"), std::string::npos) << log;
  EXPECT_EQ(log.find(StringToUtf8(dir_.File(u"b.src"))), std::string::npos) << "the other file went through";
  // One failure does not stop the run: b.src has its output, while a.src must not leave one
  // behind.
  EXPECT_TRUE(FileExists(dir_.File(u"de/b.src.tnf")));
  EXPECT_FALSE(FileExists(dir_.File(u"de/a.src.tnf")));
}

}  // namespace
}  // namespace uvobase::testmain
