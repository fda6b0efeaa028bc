// Opening, showing, saving and closing projects in the main window, and the
// in-place editing and sorting of the project page's lists.
#include "platform/pantil/dialogs.h"
#include "platform/pantil/dialogs_file.h"
#include "translation/manager/tests/uvomainform_fixture.h"
#include "translation/model/tests/uvoprojectfile_fixture.h"

namespace uvobase::testmain {
namespace {

using namespace pantil;

// An imported project: English to German ("DEU") and Chinese, one file.
const char kRQVProject[] =
    "[Environment]\r\nLCID=$409\r\n[Extensions]\r\nx=DEU,$00000407,DEU\r\ny=CHS,$00000804,CHS\r\n"
    "[Files]\r\n1=a.src,Test\r\n";

// Answers every file dialog with Name and every box with Box.
TModalAnswerer SaveAnswers(const String& Name, TModalResult Box, std::vector<String>& Asked) {
  // Name and Box are copied into the answerer, but Asked is held by reference, so the caller's
  // vector has to outlive it. Each question is noted before it is answered, which lets a test
  // count dialogs and boxes together and check their order.
  return [=, &Asked](TCustomForm& form) {
    Asked.push_back(form.ModalQuestion());
    // The form's type tells a file dialog from a message box. The name has to be set before mrOk
    // is returned, as the caller reads it once the dialog has ended.
    if (auto* dialog = dynamic_cast<TOpenDialogForm*>(&form)) {
      dialog->SetFileName(Name);
      return mrOk;
    }
    return Box;
  };
}

// One window goes through three states here: a read-only imported project, a failed opening and a
// new project. Each step relies on what the one before left on the page.
TEST_F(MainFormTest, OpensProjectFilesByTheirExtensionInAnyLetterCase) {
  TUVOfrmMain& main = Main();
  const String rqv = dir_.File(u"old.RQV");
  WriteFileAtomically(rqv, kRQVProject);
  main.OpenFile(rqv);
  EXPECT_EQ(main.CurrFileName(), rqv);
  EXPECT_EQ(main.FileHistoryList().Strings(0), rqv);
  ASSERT_EQ(main.lvProject->Items().Count(), 1);
  EXPECT_TRUE(main.GetReadOnly());
  // A read-only project shows only its own languages.
  ASSERT_EQ(main.lvEnv->Items().Count(), 2);
  EXPECT_EQ(main.GetExt(0), u"DEU");
  ASSERT_EQ(main.lvFiles->Items().Count(), 1);
  EXPECT_EQ(main.GetKind(0), u"Test files");
  EXPECT_EQ(main.GetBaseLang(), kEnglish);

  const String txt = dir_.File(u"notes.txt");
  WriteFileAtomically(txt, "");
  // FAIL() ends the test if OpenFile returns. An exception of another type is not caught here and
  // fails the test as well.
  try {
    main.OpenFile(txt);
    FAIL() << "no error";
  } catch (const ERQVException& e) {
    EXPECT_EQ(e.Message, u"未知文件扩展名: .txt");
  }
  // The file enters the history before its extension is checked, so even a refused file becomes
  // the most recent one, while the page is not touched.
  EXPECT_EQ(main.FileHistoryList().Strings(0), txt) << "named before it is read";
  EXPECT_EQ(main.GetExt(0), u"DEU") << "the page keeps the old project";

  // A new project after it shows every language again, none of them checked.
  main.FileNewExecute(nullptr);
  // The list was cut to two rows for the imported project and has to be filled again. German gets
  // back its own extension "DED", so "DEU" from the old project has not stuck.
  EXPECT_EQ(main.lvEnv->Items().Count(), UVOLanguages->Count());
  EXPECT_FALSE(LangRow(kGerman)->Checked());
  EXPECT_EQ(LangRow(kGerman)->SubItems().Strings(1), u"DED");
}

TEST_F(MainFormTest, AnImportedProjectIsSavedAsAProjectFileOfTheSameName) {
  TUVOfrmMain& main = Main();
  const String rqv = dir_.File(u"old.rqv");
  WriteFileAtomically(rqv, kRQVProject);
  main.OpenFile(rqv);
  // Update() brings each action's state up to date at once, so Enabled() can be checked without
  // waiting for the application to do it. For the read-only project, saving under its own name and
  // adding files are off, and Save As stays on.
  main.FileSave->Update();
  main.FileSaveAs->Update();
  main.ProjectAddFile->Update();
  EXPECT_FALSE(main.FileSave->Enabled());
  EXPECT_TRUE(main.FileSaveAs->Enabled());
  EXPECT_FALSE(main.ProjectAddFile->Enabled());

  String proposed;
  // The file dialog is the one form expected here, hence the unchecked cast. Its name is noted
  // before the answer, and Cancel ends the command with nothing written.
  testing::ModalAnswerer answers([&](TCustomForm& form) {
    proposed = static_cast<TOpenDialogForm&>(form).FileName();
    return mrCancel;
  });
  main.FileSaveAs->Execute();
  EXPECT_EQ(proposed, dir_.File(u"old.kvwproj"));
}

TEST_F(MainFormTest, SavesTheProjectAndReadsItBack) {
  TUVOfrmMain& main = Main();
  FillProject({u"a.src", u"sub/b.alt", u"c.txt"});
  EXPECT_TRUE(main.GetModified());
  // A file directly in the root folder shows ".\" as its path, one in a subfolder shows "sub/".
  // The .txt file has no registered type and so gets the kind for unknown files.
  EXPECT_EQ(main.GetPath(0), u".\\");
  EXPECT_EQ(main.GetPath(1), u"sub/");
  EXPECT_EQ(main.GetKind(2), u"<未知>");
  const String file = dir_.File(u"p.kvwproj");
  std::vector<String> asked;
  {
    // The answerer lives in a block of its own, so it is gone before the project is opened again.
    // One entry in asked means the file dialog came and no box followed it.
    testing::ModalAnswerer answers(SaveAnswers(file, mrYes, asked));
    main.FileSave->Execute();
  }
  EXPECT_EQ(asked.size(), 1u) << "a new project asks for its name";
  EXPECT_FALSE(main.GetModified());
  // Checks just the end of the caption: the front part is taken from the caption itself, so the
  // test does not depend on the text before the file name.
  EXPECT_EQ(main.Caption(), main.Caption().substr(0, main.Caption().size() - file.size()) + file);

  // A new project shows every language again, none of them checked.
  main.FileNewExecute(nullptr);
  // Emptying the page in between makes sure that the values checked after OpenFile were read from
  // the file and are not left over.
  EXPECT_EQ(main.lvEnv->Items().Count(), UVOLanguages->Count());
  EXPECT_FALSE(LangRow(kGerman)->Checked());
  EXPECT_EQ(LangRow(kGerman)->SubItems().Strings(2), u"");
  main.OpenFile(file);
  EXPECT_FALSE(main.GetReadOnly());
  // The root folder is shown without its trailing delimiter, so the expected path has to lose it
  // too.
  EXPECT_EQ(main.ebRootPath->Text(), ExcludeTrailingPathDelimiter(dir_.Path()));
  EXPECT_EQ(main.GetBaseLang(), kEnglish);
  EXPECT_TRUE(LangRow(kGerman)->Checked());
  EXPECT_EQ(LangRow(kGerman)->SubItems().Strings(2), u"de/");
  ASSERT_EQ(main.lvFiles->Items().Count(), 3);
  EXPECT_EQ(main.GetFullName(1), u"sub/b.alt");
  EXPECT_EQ(main.GetKind(1), u"Test files");
  EXPECT_EQ(main.GetKind(2), u"<未知>");
}

TEST_F(MainFormTest, AFileBesideTheProjectFileIsSavedUnderItsBareName) {
  using projecttest::FileList;
  using projecttest::OldProject;
  using projecttest::Section;
  const String file = dir_.File(u"p.kvwproj");
  // One source lies beside the project file and one in a subfolder. The page shows ".\" as the
  // path of the first, and that must not end up in the saved name.
  WriteFileAtomically(file, OldProject("RQV.Personality",
                                       Section("Options", {{"BaseLang", "1033"}}) +
                                           Section("Languages", {{"Item0", "$00000407*DEU*DEU"}}) +
                                           FileList({{"a.src", "Test"}, {"sub/b.src", "Test"}}),
                                       "Base"));
  TUVOfrmMain& main = Main();
  main.OpenFile(file);
  main.FileSave->Execute();
  // The saved file is read through the model instead of the window, because the window would add
  // its display path to the name again.
  TUVOBaseProjectFileList saved;
  saved.LoadFromProjectFile(file);
  const TUVOStringPairList& files = saved.GetProject(0).SourceFiles();
  ASSERT_EQ(files.Count(), 2);
  EXPECT_EQ(files.Strings(0), u"a.src");
  EXPECT_EQ(files.Strings(1), u"sub/b.src");
}

TEST_F(MainFormTest, SaveAsEndsWithoutSavingWhenTheReplaceQuestionIsAnsweredNo) {
  TUVOfrmMain& main = Main();
  FillProject({u"a.src"});
  const String file = Touch(u"taken.kvwproj");
  // The first question is the file dialog, the second the replace box, which is answered No. A
  // third entry would mean that the dialog had come back.
  std::vector<String> asked;
  testing::ModalAnswerer answers(SaveAnswers(file, mrNo, asked));
  main.FileSaveAs->Execute();
  ASSERT_EQ(asked.size(), 2u) << "the dialog is not shown again";
  EXPECT_NE(asked[1].find(u"替换文件: \"" + file + u"\"？"), String::npos);
  // "x" is what Touch put into the file, so the old content is still there. The project stays
  // modified because nothing was saved.
  EXPECT_EQ(ReadFileBytes(file), "x");
  EXPECT_TRUE(main.GetModified());
}

TEST_F(MainFormTest, TheCloseQuestionSavesUnderTheProjectsOwnName) {
  TUVOfrmMain& main = Main();
  FillProject({u"a.src"});
  const String file = dir_.File(u"p.kvwproj");
  // The project gets a name and is saved once, so that the file exists and saving it later has
  // something to replace. The modified mark is then set again to bring up the close question.
  main.SetCurrFileName(file);
  main.Save();
  main.SetModified(true);
  std::vector<String> asked;
  {
    // Yes to saving, No to replacing the file: the window stays.
    std::vector<TModalResult> results{mrYes, mrNo};
    testing::ModalAnswerer answers([&](TCustomForm& form) {
      asked.push_back(form.ModalQuestion());
      const TModalResult result = results.front();
      results.erase(results.begin());
      return result;
    });
    // No to replacing means that nothing was saved, so closing is refused and the project stays
    // modified.
    EXPECT_FALSE(main.CanProjectClose());
  }
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[0].find(u"工程已更改。保存吗？"), String::npos);
  EXPECT_NE(asked[1].find(file), String::npos);
  EXPECT_TRUE(main.GetModified());

  // No to saving is different: the changes are given up, the modified mark is cleared and closing
  // may go on.
  testing::ModalAnswerer no({mrNo});
  EXPECT_TRUE(main.CanProjectClose());
  EXPECT_FALSE(main.GetModified());
  bool canClose = true;
  main.SetModified(true);
  main.FormCloseQuery(nullptr, canClose);
  EXPECT_TRUE(canClose) << "without a sender only the editors are asked";
}

TEST_F(MainFormTest, TheCompletenessChecksReportTheFirstMissingField) {
  TUVOfrmMain& main = Main();
  // The steps add up: each supplies the field reported before it and thereby uncovers the next.
  // The first starts from an empty root folder and also clears the base language, so that one is
  // missing when its turn comes. The last leaves nothing to report.
  const std::vector<std::pair<std::function<void()>, String>> steps = {
      {[&] { main.cbBaseLang->SetItemIndex(-1); }, u"没有输入根目录。"},
      {[&] { main.ebRootPath->SetText(dir_.Path()); }, u"没有输入基本的语言。"},
      {[&] { main.cbBaseLang->SetItemIndex(main.FindLangIndexFromCB(LCIDToStr(kEnglish))); }, u"没有选定的语言。"},
      {[&] { LangRow(kGerman)->SetChecked(true); }, u"没有要处理的文件。"},
      {[&] { main.AddItemToListView(Touch(u"a.src"), false); }, u""},
  };
  for (const auto& [step, problem] : steps) {
    step();
    // With false, nothing is shown and the text can be read from ProblemList().
    EXPECT_EQ(main.AllFieldsEntered(false), problem.empty());
    EXPECT_EQ(main.ProblemList(), problem);
  }
  // All other fields are filled by now, so the root folder is the one thing missing. With true,
  // the problem is shown in a box and the list is empty afterwards.
  main.ebRootPath->SetText(u"");
  testing::ModalAnswerer answers({mrOk});
  EXPECT_FALSE(main.AllFieldsEntered(true));
  EXPECT_NE(answers.Questions()[0].find(u"没有输入根目录。"), String::npos);
  EXPECT_TRUE(main.ProblemList().empty());
}

TEST_F(MainFormTest, CheckingALanguageGivesItATranslationFolderAndUncheckingTakesItAway) {
  TUVOfrmMain& main = Main();
  TListItem* german = LangRow(kGerman);
  german->SetChecked(true);
  // The check is set from code, so the mouse release that belongs to a click is simulated after
  // it; the space key below does the same for unchecking. The folder given is the row's extension
  // with a slash.
  main.lvEnv->SimulateMouseUp(mbLeft, {}, 5, 5);
  EXPECT_EQ(german->SubItems().Strings(2), german->SubItems().Strings(1) + u"/");
  EXPECT_TRUE(main.GetModified());
  EXPECT_TRUE(main.FilesAddedButNotUpdated());
  german->SetChecked(false);
  main.lvEnv->SimulateKey(VK_SPACE, {});
  EXPECT_EQ(german->SubItems().Strings(2), u"");
}

// Opens the editor of column Col of the selected language row, types Text
// and leaves the editor.
void EditLanguageCell(TUVOfrmMain& main, Integer Col, const String& Text) {
  // Column 3, the translation folder, has a button beside its editor; column 2, the extension, has
  // none.
  TButton* button = Col == 3 ? main.btnXlatPath : nullptr;
  // The point -1, -1 lies on no row, so the selected row is edited and the column comes from Col.
  ASSERT_TRUE(main.DoColClick(-1, -1, main.lvEnv, csSimple, main.cbExt_XlatPath, button, Col));
  main.cbExt_XlatPath->SetText(Text);
  // Moving the focus away is what checks the typed text and stores or refuses it.
  main.lvEnv->SetFocus();
}

TEST_F(MainFormTest, ValidatesExtensionsAndTranslationFoldersTypedIntoTheLanguageList) {
  TUVOfrmMain& main = Main();
  main.Show();
  // The Chinese row holds the values the German one must not repeat. It is not checked, yet its
  // extension and folder still count as taken.
  LangRow(0x0804)->SubItems().Put(1, u"CHS");
  LangRow(0x0804)->SubItems().Put(2, u"zh/");
  TListItem* german = LangRow(kGerman);
  german->SetChecked(true);
  german->SetSelected(true);
  german->SubItems().Put(1, u"OLD");
  struct Case {
    Integer Col;
    const char16_t* Typed;
    const char16_t* Error;
    const char16_t* Stored;
  };
  // All cases work on one row, so a refused entry leaves the value of the last accepted one.
  // "..qx" loses its dots and becomes "qx", and the five refused extensions after it still find
  // "qx". Empty, one and four characters break the length rule, while "1QX" has a valid length but
  // starts with a digit. "chs" and "ZH/" clash with "CHS" and "zh/" because letter case is
  // ignored.
  const Case cases[] = {
      {2, u"..qx", nullptr, u"qx"},
      {2, u"q", u"扩展名只能是 2 个或 3 个字符。", u"qx"},
      {2, u"QXYZ", u"扩展名只能是 2 个或 3 个字符。", u"qx"},
      {2, u"1QX", u"无效的扩展名。", u"qx"},
      {2, u"chs", u"扩展名已被另一种语言使用。", u"qx"},
      {2, u"", u"扩展名只能是 2 个或 3 个字符。", u"qx"},
      {3, u".", nullptr, u".\\"},
      {3, u"ZH/", u"路径已被另一种语言使用。", u".\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Typed));
    testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
    EditLanguageCell(main, c.Col, c.Typed);
    EXPECT_FALSE(main.cbExt_XlatPath->Visible());
    ASSERT_EQ(answers.Questions().size(), c.Error ? 1u : 0u);
    if (c.Error) {
      EXPECT_NE(answers.Questions()[0].find(c.Error), String::npos);
    }
    // The caption is column 1 and not a sub-item, so column 2 is sub-item 1 and column 3 is
    // sub-item 2.
    EXPECT_EQ(german->SubItems().Strings(c.Col - 1), c.Stored);
  }
  LangRow(0x0804)->SetSelected(true);
  EXPECT_FALSE(main.DoColClick(-1, -1, main.lvEnv, csSimple, main.cbExt_XlatPath, nullptr, 2))
      << "only checked rows are edited";
}

TEST_F(MainFormTest, TheFolderButtonKeepsTheEditorOpenAndScrollingCommitsIt) {
  TUVOfrmMain& main = Main();
  main.Show();
  TListItem* german = LangRow(kGerman);
  german->SetChecked(true);
  german->SetSelected(true);
  ASSERT_TRUE(main.DoColClick(-1, -1, main.lvEnv, csSimple, main.cbExt_XlatPath, main.btnXlatPath, 3));
  EXPECT_TRUE(main.btnXlatPath->Visible());
  main.cbExt_XlatPath->SetText(u"out");
  // Leaving the editor normally commits and closes it. The button works on the same cell, so
  // moving there is the exception.
  main.btnXlatPath->SetFocus();
  EXPECT_TRUE(main.cbExt_XlatPath->Visible()) << "moving to the button keeps the editor";
  // Perform handles the message before it returns, so the result can be checked at once. The
  // editor lies over its row and would stay behind when the list scrolls. Committing adds the
  // delimiter: "out" becomes "out\".
  main.lvEnv->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_FALSE(main.cbExt_XlatPath->Visible());
  EXPECT_FALSE(main.btnXlatPath->Visible());
  EXPECT_EQ(german->SubItems().Strings(2), u"out\\");
}

// The editor writes into a row of the list when it is left. Rows can vanish under it by removing a
// file or by opening another project, and in both cases a late exit must not write into whatever
// row is there then.
TEST_F(MainFormTest, AnOpenInPlaceEditorClosesBeforeItsRowsGo) {
  TUVOfrmMain& main = Main();
  main.Show();
  FillProject({u"a.src", u"b.src"});
  main.pcProject->SetActivePage(main.tsProjFiles);
  main.SetActiveControl(main.lvFiles);
  // The second row is edited and removed, so its index 1 no longer exists in the list of one row
  // that remains.
  main.lvFiles->Items().Item(0)->SetSelected(false);
  main.lvFiles->Items().Item(1)->SetSelected(true);
  // A csDropDownList box accepts only texts from its list, so the kinds have to be filled in
  // before the editor opens on one.
  main.cbKindFillDropDown(nullptr);
  ASSERT_TRUE(main.DoColClick(-1, -1, main.lvFiles, csDropDownList, main.cbKind, nullptr, 2));
  {
    testing::ModalAnswerer yes([](TCustomForm&) { return mrYes; });
    main.ProjectRemoveFileExecute(nullptr);
  }
  EXPECT_EQ(main.EditingComboBox(), nullptr);
  ASSERT_EQ(main.lvFiles->Items().Count(), 1);
  // What leaving the editor runs.
  main.ComboBoxExit(main.cbKind);
  EXPECT_EQ(main.GetKind(0), u"Test files");

  main.pcProject->SetActivePage(main.tsProjLang);
  TListItem* german = LangRow(kGerman);
  german->SetSelected(true);
  ASSERT_TRUE(main.DoColClick(-1, -1, main.lvEnv, csSimple, main.cbExt_XlatPath, nullptr, 2));
  // Typed but not committed. Row 0 of the project opened next is "DEU", and "GER" must not get
  // into it.
  main.cbExt_XlatPath->SetText(u"GER");
  const String rqv = dir_.File(u"old.rqv");
  WriteFileAtomically(rqv, kRQVProject);
  main.OpenFile(rqv);
  EXPECT_EQ(main.EditingComboBox(), nullptr);
  main.ComboBoxExit(main.cbExt_XlatPath);
  EXPECT_EQ(main.GetExt(0), u"DEU") << "the other project's rows keep their values";
}

TEST_F(MainFormTest, NoEditorOpensOnAReadOnlyProject) {
  TUVOfrmMain& main = Main();
  main.Show();
  const String rqv = dir_.File(u"old.rqv");
  WriteFileAtomically(rqv, kRQVProject);
  main.OpenFile(rqv);
  // Enter needs a selected row; without one no editor would open anyway and the check would prove
  // nothing. The second try uses the mouse in the file list.
  main.lvEnv->Items().Item(0)->SetSelected(true);
  main.lvEnv->SimulateKeyPress(u'\r');
  EXPECT_EQ(main.EditingComboBox(), nullptr);
  main.lvFiles->SimulateMouseDown(mbLeft, {}, 310, 25);
  EXPECT_EQ(main.EditingComboBox(), nullptr);
}

// Name order is a, b, c, although a.src lies in "z/". Each further click on the same column turns
// the order round.
TEST_F(MainFormTest, ClickingAFilesColumnTwiceSortsDescendingAndAnotherColumnAscending) {
  TUVOfrmMain& main = Main();
  FillProject({u"b.src", u"z/a.src", u"c.alt"});
  const auto names = [&] {
    std::vector<String> result;
    for (Integer i = 0; i < main.lvFiles->Items().Count(); ++i) result.push_back(main.GetFileName(i));
    return result;
  };
  TListColumn* name = main.lvFiles->Columns().Items(0);
  TListColumn* path = main.lvFiles->Columns().Items(1);
  main.lvFilesColumnClick(main.lvFiles, name);
  EXPECT_EQ(names(), (std::vector<String>{u"a.src", u"b.src", u"c.alt"}));
  main.lvFilesColumnClick(main.lvFiles, name);
  EXPECT_EQ(names(), (std::vector<String>{u"c.alt", u"b.src", u"a.src"}));
  main.lvFilesColumnClick(main.lvFiles, name);
  EXPECT_EQ(names(), (std::vector<String>{u"a.src", u"b.src", u"c.alt"}));
  // Leaves the name column descending, so the click on the path column has a direction to reset.
  // By path the two files in ".\" come first, and a.src in "z/" ends at index 2.
  main.lvFilesColumnClick(main.lvFiles, name);
  main.lvFilesColumnClick(main.lvFiles, path);
  EXPECT_FALSE(main.DecendingSort());
  EXPECT_EQ(main.GetFileName(2), u"a.src") << "\"z/\" sorts after \".\\\"";
}

}  // namespace
}  // namespace uvobase::testmain
