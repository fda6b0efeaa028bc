/*
 * Drives the editors that open inside the wizard's list cells, and the buttons beside the lists,
 * to pin down which entries are taken, which are refused and with what message. A test opens
 * projects, builds a wizard limited to a few pages with NewWizard, and plays the user inside Run:
 * ClickCell opens an editor, EnterText commits it, and Cell reads back what the list shows. Once
 * Run returns, the recorded messages and the wizard's project records are checked. Answers and
 * chooser results have to be set before Run, because the windows are answered while it is under
 * way.
 */
#include <gtest/gtest.h>

#include "translation/ide/tests/uvolocalizedprojectwizardform_fixture.h"

namespace uvohost {
namespace {

using namespace pantil;

using WizardEditorsTest = WizardTest;

// Finds the row by caption so that tests need not assume the list's order. It gives -1 when no row
// matches, and callers use the result unchecked, so the language has to be listed.
Integer RowOf(TListView& View, const String& Caption) {
  for (Integer i = 0; i < View.Items().Count(); ++i)
    if (View.Items()[i]->Caption() == Caption) return i;
  return -1;
}

// One entry typed into a cell. The cases of a table run in order on the same cell, so a refused
// text leaves what the case before left, and an accepted one changes the starting point of the
// next; that is why the accepted text comes last.
struct EditorCase {
  const char16_t* Typed;
  // The message shown; none when the text is taken.
  const char16_t* Message;
  // The cell afterwards.
  String Cell;
};

TEST_F(WizardEditorsTest, AnExtensionIsTwoOrThreeCharactersOfAnIdentifierThatNoOtherLanguageUses) {
  OpenProject(u"app/App.kvwproj", {Lang(u"DEU", kGerman, u"DEU")});
  NewWizard(rdmNormal, {pgSelectLanguages, pgFinish});
  // D has one character and DEUT four, so both fail on length, while 1DE has three but starts with
  // a digit. The text fra clashes although the project has no French: the creator offers French
  // with FRA, and case is ignored. The blanks around DX are dropped before the length is judged,
  // or its four characters would be refused.
  const EditorCase cases[] = {
      {u"D", u"扩展名只能是 2 个或 3 个字符。", u"DEU"},
      {u"DEUT", u"扩展名只能是 2 个或 3 个字符。", u"DEU"},
      // No identifier: cleared without a word, then reported as empty.
      {u"1DE", u"无效的扩展名。", u"DEU"},
      {u"fra", u"扩展名已被另一种语言使用。", u"DEU"},
      {u" DX ", nullptr, u"DX"},
  };
  Run([&](TfrmLocalizedProjectWizard& w) {
    const Integer german = RowOf(*w.lvLanguages, LangName(kGerman));
    for (const EditorCase& c : cases) {
      SCOPED_TRACE(StringToUtf8(c.Typed));
      messages_.clear();
      ClickCell(*w.lvLanguages, german, 2);
      ASSERT_EQ(w.InplaceEditor(), w.cbExt);
      // The editor opens with the cell's present text.
      EXPECT_EQ(w.cbExt->Text(), Cell(*w.lvLanguages, german, 2));
      EnterText(w, c.Typed);
      // A refused text closes the editor as well, and focus goes back to the list. Enter commits
      // the cell without also moving the wizard on.
      EXPECT_EQ(w.InplaceEditor(), nullptr);
      EXPECT_FALSE(w.cbExt->Visible());
      EXPECT_EQ(w.ActiveControl(), w.lvLanguages);
      EXPECT_EQ(w.CurrPage(), pgSelectLanguages);
      EXPECT_EQ(Cell(*w.lvLanguages, german, 2), c.Cell);
      EXPECT_EQ(messages_, c.Message ? std::vector<String>{c.Message} : std::vector<String>{});
    }
    // Scrolling the list commits the editor too.
    ClickCell(*w.lvLanguages, german, 2);
    w.cbExt->SetText(u"DY");
    w.lvLanguages->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(w.InplaceEditor(), nullptr);
    EXPECT_EQ(Cell(*w.lvLanguages, german, 2), u"DY");
  });
  // Next was never clicked, so the commit alone has carried the extension into the project's
  // record.
  EXPECT_EQ(LangOf(*wizard_->Proj(0), 0).FExt, u"DY");
}

// The same click opens cbExt in the test above; project and pages are the same, and only the
// creator's flag differs.
TEST_F(WizardEditorsTest, ACreatorThatFixesExtensionsOpensNoEditor) {
  OpenProject(u"app/App.kvwproj", {Lang(u"DEU", kGerman, u"DEU")});
  creator_->CanEdit = false;
  NewWizard(rdmNormal, {pgSelectLanguages, pgFinish});
  Run([&](TfrmLocalizedProjectWizard& w) {
    ClickCell(*w.lvLanguages, 0, 2);
    EXPECT_EQ(w.InplaceEditor(), nullptr);
  });
}

// A language folder is checked as a text: it must be creatable, unused by
// another language, not the project's own folder and, upper-cased, begin
// with the upper-cased root.
TEST_F(WizardEditorsTest, ALanguageFolderMustBeCreatableFreeAndBelowTheRoot) {
  OpenProject(u"app/App.kvwproj", {Lang(u"DEU", kGerman, u"DEU"), Lang(u"FRA", kFrench, u"FRA")});
  // A plain file in the way, so that a folder below it cannot be created.
  MakeFile(dir_.File(u"app/file"));
  NewWizard(rdmNormal, {pgSelectProjects, pgPath, pgFinish});
  const String upperRoot = AnsiUpperCase(dir_.File(u"app"));
  // The paths are written as if the private folder were the root. Case is ignored throughout:
  // /APP/fra meets the French folder FRA, and /APP is the project's own folder just as /app/ with
  // its trailing separator is.
  const EditorCase cases[] = {
      {u"", u"路径无效。", dir_.File(u"app/DEU")},
      {u"/app/file/x", u"路径无效。", dir_.File(u"app/DEU")},
      {u"/other/DEU", u"语言目录必须在工程根目录中。", dir_.File(u"app/DEU")},
      {u"/APP/fra", u"路径已被另一种语言使用。", dir_.File(u"app/DEU")},
      // The project's own folder: the language's files would replace the
      // project's.
      {u"/app/", u"语言目录不能是工程本身的目录。", dir_.File(u"app/DEU")},
      {u"/APP", u"语言目录不能是工程本身的目录。", dir_.File(u"app/DEU")},
      {u"/app/de/new", nullptr, dir_.File(u"app/de/new")},
  };
  Run([&](TfrmLocalizedProjectWizard& w) {
    w.NextButton->Click();
    ASSERT_EQ(w.CurrPage(), pgPath);
    const Integer german = RowOf(*w.lvPath, LangName(kGerman));
    for (const EditorCase& c : cases) {
      // The leading slash is dropped and the rest appended to the private folder, so /app/de/new
      // becomes app/de/new inside it. Empty text is handled apart, because skipping a character
      // there would step past its terminator.
      const String typed = c.Typed[0] == 0 ? String() : dir_.Path() + String(c.Typed + 1);
      SCOPED_TRACE(StringToUtf8(typed));
      messages_.clear();
      ClickCell(*w.lvPath, german, 1);
      ASSERT_EQ(w.InplaceEditor(), w.cbPath);
      EXPECT_TRUE(w.btnPathsPath->Visible());
      // The chooser button sits directly against the editor's right edge and comes and goes with
      // it.
      EXPECT_EQ(w.btnPathsPath->Left(), w.cbPath->Left() + w.cbPath->Width());
      EnterText(w, typed);
      EXPECT_FALSE(w.btnPathsPath->Visible());
      EXPECT_EQ(Cell(*w.lvPath, german, 1), c.Cell);
      EXPECT_EQ(messages_, c.Message ? std::vector<String>{c.Message} : std::vector<String>{});
    }
    // The root test is a prefix test on the upper-cased texts.
    ClickCell(*w.lvPath, german, 1);
    EnterText(w, upperRoot + u"/X");
    EXPECT_EQ(Cell(*w.lvPath, german, 1), upperRoot + u"/X");
  });
  // Accepting app/de/new only checked that it could be created; neither the check nor the commit
  // may leave a folder behind.
  EXPECT_FALSE(DirectoryExists(dir_.File(u"app/de")));
}

TEST_F(WizardEditorsTest, TheFolderChooserFillsThePathEditor) {
  OpenProject(u"app/App.kvwproj", {Lang(u"DEU", kGerman, u"DEU")});
  ForceDirectories(dir_.File(u"app/german"));
  folder_ = dir_.File(u"app/german");
  NewWizard(rdmNormal, {pgPath, pgFinish});
  Run([&](TfrmLocalizedProjectWizard& w) {
    ClickCell(*w.lvPath, 0, 1);
    // A real click moves the focus to the button first. That must not commit and close the editor,
    // since the chosen folder still has to be put into it; moving the focus to the list does
    // commit.
    w.btnPathsPath->SetFocus();
    w.btnPathsPath->Click();
    EXPECT_EQ(w.InplaceEditor(), w.cbPath);
    EXPECT_EQ(w.cbPath->Text(), folder_);
    w.lvPath->SetFocus();
    EXPECT_EQ(w.InplaceEditor(), nullptr);
    EXPECT_EQ(Cell(*w.lvPath, 0, 1), folder_);
  });
  EXPECT_EQ(folderTitles_, (std::vector<String>{u"选择" + LangName(kGerman) + u"的目录:"}));
  EXPECT_EQ(LangOf(*wizard_->Proj(0), 0).FPath, folder_);
}

TEST_F(WizardEditorsTest, ARootDirectoryMustExistAndTheBaseLanguageComesFromTheCreatorsList) {
  const String app = OpenProject(u"app/App.kvwproj");
  NewWizard(rdmNormal, {pgSelectProjects, pgFinish});
  Run([&](TfrmLocalizedProjectWizard& w) {
    ASSERT_EQ(w.CurrPage(), pgSelectProjects);
    ClickCell(*w.lvProjects, 0, 1);
    ASSERT_EQ(w.InplaceEditor(), w.cbBaseLang);
    // One combo box serves both columns of this list: column 1 as a folder that must exist, column
    // 2 as a language. InplaceEditorType tells which role it has at the moment.
    EXPECT_EQ(w.InplaceEditorType(), cbtPathMustExist);
    EnterText(w, dir_.File(u"missing"));
    EXPECT_EQ(Cell(*w.lvProjects, 0, 1), dir_.File(u"app"));
    ClickCell(*w.lvProjects, 0, 1);
    EnterText(w, dir_.File(u"app"));
    // An accepted root directory gets a trailing separator, so typing app gives app/; the refused
    // entry before left the cell as it was.
    EXPECT_EQ(Cell(*w.lvProjects, 0, 1), dir_.File(u"app/"));

    ClickCell(*w.lvProjects, 0, 2);
    ASSERT_EQ(w.InplaceEditorType(), cbtLang);
    ASSERT_EQ(w.cbBaseLang->Items().Count(), 3);
    // Items join the language name and the locale as eight hex digits, so 0x0411 ends in
    // *$00000411. The cell then shows just the number, and the name is found in the hint.
    const Integer japanese = w.cbBaseLang->Items().IndexOf(LangName(kJapanese) + u"*$00000411");
    ASSERT_GE(japanese, 0);
    w.cbBaseLang->SetItemIndex(japanese);
    w.cbBaseLang->SetDroppedDown(true);
    // The number column is as wide as ten digits in the combo box's font, and the dropped list has
    // to be wider than that to leave room for the names.
    EXPECT_EQ(w.WidthOfLCIDS(), MeasureText(*w.cbBaseLang->Font(), u"1234567890").cx);
    EXPECT_GT(w.cbBaseLang->Perform(CB_GETDROPPEDWIDTH, 0, 0), w.WidthOfLCIDS());
    // A click on Next only commits the base-language editor.
    w.NextButton->Click();
    EXPECT_EQ(w.CurrPage(), pgSelectProjects);
    EXPECT_EQ(w.InplaceEditor(), nullptr);
    EXPECT_EQ(Cell(*w.lvProjects, 0, 2), u"$00000411");
    String hint;
    w.lvProjectsGetHint(w.lvProjects, w.lvProjects->Items()[0], 2, hint);
    EXPECT_EQ(hint, LangName(kJapanese));
    w.NextButton->Click();
    w.NextButton->Click();
  });
  EXPECT_EQ(messages_, (std::vector<String>{u"路径必须存在。"}));
  EXPECT_EQ(wizard_->ProjLang(0), kJapanese);
  EXPECT_EQ(wizard_->Proj(0)->FBaseDir, dir_.File(u"app/"));
}

TEST_F(WizardEditorsTest, TheRootDirectoryButtonChoosesForTheSelectedRowOrForAllOfThem) {
  const String app = OpenProject(u"app/App.kvwproj");
  OpenProject(u"lib/Lib.kvwproj");
  ForceDirectories(dir_.File(u"shared"));
  folder_ = dir_.File(u"shared");
  NewWizard(rdmNormal, {pgSelectProjects, pgFinish});
  Run([&](TfrmLocalizedProjectWizard& w) {
    bool done = true;
    // The idle handler sets the button's state, so it is called by hand after each change that
    // should show in it.
    w.ApplicationEvents1Idle(nullptr, done);
    EXPECT_FALSE(w.btnEditRootDir->Enabled());
    // Click reaches the button's handler even while it is disabled, so the handler checks the
    // selection itself and reports that no project is selected.
    w.btnEditRootDir->Click();
    w.lvProjects->Items()[0]->SetSelected(true);
    w.ApplicationEvents1Idle(nullptr, done);
    EXPECT_TRUE(w.btnEditRootDir->Enabled());
    w.btnEditRootDir->Click();
    EXPECT_EQ(Cell(*w.lvProjects, 0, 1), folder_);
    EXPECT_EQ(Cell(*w.lvProjects, 1, 1), dir_.File(u"lib"));
    // This adds row 1 to the selection that already holds row 0. With two rows selected, the
    // chooser's title no longer names a project, and the chosen folder goes to both.
    w.lvProjects->Items()[1]->SetSelected(true);
    w.btnEditRootDir->Click();
    EXPECT_EQ(Cell(*w.lvProjects, 1, 1), folder_);
  });
  EXPECT_EQ(messages_.front(), u"没有选择项目。");
  EXPECT_EQ(folderTitles_, (std::vector<String>{u"选择" + app + u"的根目录:", u"选择工程的根目录:"}));
}

TEST_F(WizardEditorsTest, OverwritingIsConfirmedAndANewProjectsModeCannotBeEdited) {
  OpenProject(u"app/App.kvwproj", {Lang(u"DEU", kGerman, u"DEU"), Lang(u"FRA", kFrench, u"FRA")});
  // The German project file exists, so its mode starts as update; French has none and starts as
  // create new, a mode that opens no editor.
  MakeFile(dir_.File(u"app/DEU/App_DEU.kvwproj"));
  NewWizard(rdmNormal, {pgUpdateMode, pgFinish});
  // Taken in turn by the two overwrite questions: No leaves the cell at update in the first round,
  // and Yes sets overwrite in the second.
  answers_ = {mrNo, mrYes};
  Run([&](TfrmLocalizedProjectWizard& w) {
    const Integer german = RowOf(*w.lvUpdateMode, LangName(kGerman));
    const Integer french = RowOf(*w.lvUpdateMode, LangName(kFrench));
    EXPECT_EQ(Cell(*w.lvUpdateMode, german, 1), u"更新");
    EXPECT_EQ(Cell(*w.lvUpdateMode, french, 1), u"创建新的");
    ClickCell(*w.lvUpdateMode, french, 1);
    EXPECT_EQ(w.InplaceEditor(), nullptr);
    for (const char16_t* expected : {u"更新", u"覆盖"}) {
      ClickCell(*w.lvUpdateMode, german, 1);
      ASSERT_EQ(w.InplaceEditor(), w.cbUpdateMode);
      EXPECT_EQ(w.cbUpdateMode->Items().Text(), u"更新\r\n覆盖\r\n");
      w.cbUpdateMode->SetDroppedDown(true);
      // Both rounds pick index 1, overwrite; only the answer to the question differs.
      w.cbUpdateMode->SimulateSelect(1);
      EXPECT_EQ(w.InplaceEditor(), nullptr);
      EXPECT_EQ(Cell(*w.lvUpdateMode, german, 1), expected);
    }
    w.NextButton->Click();
    w.NextButton->Click();
  });
  const String question = u"\"覆盖\"将覆盖资源 DLL 工程中的所有文件。\r\n您仍然要使用\"覆盖\"模式吗？";
  EXPECT_EQ(messages_, (std::vector<String>{question, question}));
  TProj& proj = *wizard_->Proj(0);
  for (Integer i = 0; i < proj.FLangList.Count(); ++i)
    EXPECT_EQ(LangOf(proj, i).FUpdateMode, LangOf(proj, i).FLCID == kGerman ? u"覆盖" : u"创建新的");
}

TEST_F(WizardEditorsTest, ExtraFilesAreAddedWithTheirTypeRetypedAndRemoved) {
  OpenProject(u"app/App.kvwproj");
  files_ = {dir_.File(u"app/notes.txt"), dir_.File(u"app/more.txt")};
  for (const String& file : files_) MakeFile(file);
  NewWizard(rdmNormal, {pgMiscFiles, pgFinish});
  // The first answer closes the message about nothing being selected, the second confirms the
  // removal.
  answers_ = {mrOk, mrYes};
  Run([&](TfrmLocalizedProjectWizard& w) {
    // With no row selected, the button only reports it and asks for no confirmation.
    w.btnRemoveFile->Click();
    w.btnAddFile->Click();
    EXPECT_EQ(w.OpenDialog1->Title(), u"打开");
    EXPECT_TRUE(w.OpenDialog1->Filter().ends_with(u"所有文件(*.*)|*.*"));
    ASSERT_EQ(w.lvMiscFiles->Items().Count(), 2);
    EXPECT_EQ(Cell(*w.lvMiscFiles, 0, 1), u"<未知>");
    ClickCell(*w.lvMiscFiles, 0, 1);
    ASSERT_EQ(w.InplaceEditor(), w.cbFileType);
    EXPECT_EQ(w.cbFileType->Items().Strings(w.cbFileType->Items().Count() - 1), u"<未知>");
    // Next only commits the file-type editor.
    w.NextButton->Click();
    EXPECT_EQ(w.CurrPage(), pgMiscFiles);
    EXPECT_EQ(w.InplaceEditor(), nullptr);
    // The selection is cleared first so that only row 1 is removed.
    w.lvMiscFiles->SetSelected(nullptr);
    w.lvMiscFiles->Items()[1]->SetSelected(true);
    w.btnRemoveFile->Click();
    EXPECT_EQ(w.lvMiscFiles->Items().Count(), 1);
    w.NextButton->Click();
    w.NextButton->Click();
  });
  EXPECT_EQ(messages_, (std::vector<String>{u"没有选定要删除的文件。", u"删除选定的文件吗？"}));
  TProj& proj = *wizard_->Proj(0);
  ASSERT_EQ(proj.FMiscFilesList.Count(), 1);
  // The entry left is the first file, whose type was committed unchanged from the editor and so is
  // still the unknown one.
  EXPECT_EQ(static_cast<TMiscFile*>(proj.FMiscFilesList.Items(0))->Kind, u"<未知>");
}

}  // namespace
}  // namespace uvohost
