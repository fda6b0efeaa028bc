// The workspace page: the checks on leaving the project page, the tree of
// projects, languages, file types and translation files with their counts
// and icons, and removing a translator.
#include <sys/stat.h>

#include "translation/manager/tests/uvomainform_fixture.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvoprojectstatusform.h"

namespace uvobase::testmain {
namespace {

using namespace pantil;

// Works on the main form in a fixed order: the project is filled, the German files are written to
// disk, and only then is the workspace shown, because showing it is what reads the counts into the
// tree.
class WorkspaceTest : public MainFormTest {
 protected:
  // Writes the German translation file of a source file with Translated
  // translated and Untranslated untranslated items.
  void WriteTranslation(const String& Source, Integer Translated, Integer Untranslated) {
    // The translation keeps the source's relative path under de, so sub/b.alt becomes
    // de/sub/b.alt. The folder has to be made first, since the manager saves into it.
    const String xlat = dir_.File(u"de/" + Source);
    ForceDirectories(ExtractFilePath(xlat));
    TTestTranslatorMgr mgr(xlat, false);
    mgr.GetStats()->SetOrigLCID(kEnglish);
    mgr.GetStats()->SetXlatLCID(kGerman);
    // The translated items come first: with 3 and 1, id0 to id2 are translated and id3 is not,
    // which the tree later shows as 3/1.
    for (Integer i = 0; i < Translated + Untranslated; ++i)
      mgr.Add(Format(u"id%d", {i}), u"text", u"Text", i < Translated ? rsTranslated : rsUnTranslated);
    mgr.CheckStats();
    mgr.Save(false, 0, 0, true);
  }

  // Goes through a click on the second tab, so that the checks on leaving the project page run and
  // can refuse the change.
  void ShowWorkspace() { Main().pcExternalTM->SimulateTabClick(1); }

  // A complete project whose translation files are up to date, so that
  // showing the workspace does not run the updaters first.
  void FillUpdatedProject(std::initializer_list<const char16_t*> Files) {
    FillProject(Files);
    // The updaters show a form when they run. The answerer has to be in scope during that call to
    // close it with mrOk.
    testing::ModalAnswerer statistics([](TCustomForm&) { return mrOk; });
    Main().ProjectRunUpdatersExecute(nullptr);
  }

  // Each node as its level, caption and counts.
  std::vector<String> Tree() {
    std::vector<String> nodes;
    // GetNext walks depth first, so each node is followed by its own children before its next
    // sibling. The expected lists and the flat Item indexes in the tests rely on this order.
    for (TTreeNode* node = Main().tvWorkspace->Items().GetFirstNode(); node != nullptr; node = node->GetNext()) {
      const auto* info = static_cast<const TNodeInfo*>(node->Data());
      // A node without a record gives its bare text. The cast above relies on each other node's
      // data being a TNodeInfo.
      nodes.push_back(info == nullptr
                          ? node->Text()
                          : Format(u"%d %s %d/%d", {node->Level(), node->Text(), info->XCount, info->UnXCount}));
    }
    return nodes;
  }
};

TEST_F(WorkspaceTest, LeavingTheProjectPageNeedsARootAndALanguage) {
  TUVOfrmMain& main = Main();
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
  ShowWorkspace();
  EXPECT_EQ(main.pcExternalTM->ActivePage(), main.tsEnv);
  // Now a root is given but still no language, so the second click has to fail on the next check
  // instead of the first.
  main.ebRootPath->SetText(u".");
  ShowWorkspace();
  EXPECT_EQ(main.pcExternalTM->ActivePage(), main.tsEnv);
  // Two refused clicks leave exactly one message each. The size is asserted because the next lines
  // index into the list.
  ASSERT_EQ(answers.Questions().size(), 2u);
  EXPECT_NE(answers.Questions()[0].find(u"没有输入根目录。"), String::npos);
  EXPECT_NE(answers.Questions()[1].find(u"没有选定的语言。"), String::npos);
  LangRow(kGerman)->SetChecked(true);
  ShowWorkspace();
  EXPECT_EQ(main.pcExternalTM->ActivePage(), main.tsWorkspace);
  EXPECT_EQ(main.ebRootPath->Text(), GetCurrentDir()) << "a relative root becomes absolute";
  // No files: the project and its language only.
  EXPECT_EQ(Tree(), (std::vector<String>{u"0 <新建工程> 0/0", u"1 " + LCIDToLangName(kGerman) + u" 0/0"}));
  main.WorkspaceRefresh->Update();
  EXPECT_TRUE(main.WorkspaceRefresh->Enabled());
}

TEST_F(WorkspaceTest, ShowsEveryTranslationFileWithItsCountsSummedUpTheTree) {
  TUVOfrmMain& main = Main();
  FillUpdatedProject({u"a.src", u"sub/b.alt", u"c.src", u"notes.txt"});
  // Only two of the three listed sources get a translation with items. c.src therefore shows 0/0,
  // and notes.txt gets no node at all.
  WriteTranslation(u"a.src", 3, 1);
  WriteTranslation(u"sub/b.alt", 2, 0);
  const std::string before = ReadFileBytes(dir_.File(u"de/a.src.tnf"));
  ShowWorkspace();
  const String german = LCIDToLangName(kGerman);
  // Each level above the files holds the sum of its children: 3 + 2 + 0 translated and 1 + 0 + 0
  // untranslated give 5/1 for the file type, the language and the project.
  EXPECT_EQ(Tree(), (std::vector<String>{u"0 <新建工程> 5/1", u"1 " + german + u" 5/1", u"2 Test files 5/1", u"3 a 3/1",
                                         u"3 b 2/0", u"3 c 0/0"}));
  EXPECT_EQ(ReadFileBytes(dir_.File(u"de/a.src.tnf")), before) << "counting only reads";
  TTreeNode* first = main.tvWorkspace->Items().GetFirstNode();
  EXPECT_TRUE(first->Selected());
  EXPECT_TRUE(frmUVOProjectStatus->Visible());

  // Files with untranslated items are marked when colours are used.
  const ComPtr<IUVOFileType> type = UVOFileTypes->GetUVOFileType(0);
  // Item counts through the whole tree in display order: 0 is the project, 1 the language, 2 the
  // file type, 3 the file a and 4 the file b.
  TTreeNode* a = main.tvWorkspace->Items().Item(3);
  TTreeNode* b = main.tvWorkspace->Items().Item(4);
  UVOColorSchemes->SetUseColors(true);
  main.UpdateTreeViewImages(nullptr);
  // Bitmap 1 is the marked image and bitmap 0 the plain one. a has one untranslated item and is
  // marked; b has none and stays plain.
  EXPECT_EQ(a->ImageIndex(), type->GetFileBitmap(1)->Index);
  EXPECT_EQ(b->ImageIndex(), type->GetFileBitmap(0)->Index);
  // The grandparent of a file node is its language. It carries the summed count 5/1, so one
  // unfinished file is enough to mark the globe as well.
  EXPECT_EQ(a->Parent()->Parent()->SelectedIndex(), UVOFileTypes->GlobeBitmap(1)->Index);
  UVOColorSchemes->SetUseColors(false);
  main.UpdateTreeViewImages(nullptr);
  EXPECT_EQ(a->ImageIndex(), type->GetFileBitmap(0)->Index);

  // A file node opens its file in the translator's editor.
  a->SetSelected(true);
  EXPECT_EQ(main.CurrForm(), &Form());
  EXPECT_TRUE(Form().Visible());
  EXPECT_FALSE(frmUVOProjectStatus->Visible());

  // Only c with 0/0 counts as empty. It drops out and leaves five of the six nodes, with b as the
  // last one.
  UVOINTOptionProps->HideEmptyItems->SetValue(true);
  main.RefreshDisplay();
  EXPECT_EQ(Tree().back(), u"3 b 2/0");
  EXPECT_EQ(Tree().size(), 5u);
}

TEST_F(WorkspaceTest, SavedColourSchemesRedrawTheTreeImagesAndSwitchingColouringResetsTheIcons) {
  TUVOfrmMain& main = Main();
  FillUpdatedProject({u"a.src"});
  WriteTranslation(u"a.src", 1, 1);
  UVOColorSchemes->SetUseColors(true);
  ShowWorkspace();
  TTreeNode* german = main.tvWorkspace->Items().Item(1);
  const Integer marked = UVOFileTypes->GlobeBitmap(1)->Index;
  ASSERT_EQ(german->ImageIndex(), marked);
  // Reads a pixel out of the image list itself, at a spot that is painted in the colour for
  // untranslated items. This tells whether the images were redrawn, which the node's image index
  // can't show.
  const auto markColour = [&main, marked] {
    TBitmap image;
    main.ilTreeView->GetBitmap(marked, image);
    return image.Canvas().Pixels(5, 0);
  };

  SelectedColorsScheme()->SetColor(iclUntranslatedItemColor, clLime);
  // Setting the colour alone must not touch the images yet; otherwise the check after SaveAll
  // would prove nothing.
  ASSERT_NE(markColour(), clLime);
  UVOColorSchemes->SaveAll(false);
  EXPECT_EQ(markColour(), clLime) << "the marked images are drawn again in the saved colour";
  EXPECT_EQ(german->ImageIndex(), marked);

  UVOColorSchemes->SetUseColors(false);
  // Nothing calls UpdateTreeViewImages here: saving the schemes is what makes the tree fall back
  // to the plain globe.
  UVOColorSchemes->SaveAll(true);
  EXPECT_EQ(german->ImageIndex(), UVOFileTypes->GlobeBitmap(0)->Index);
  EXPECT_EQ(german->SelectedIndex(), UVOFileTypes->GlobeBitmap(0)->Index);
}

TEST_F(WorkspaceTest, UnreadableCountsAreListedInAPrivateFileAndReportedOnce) {
  FillUpdatedProject({u"a.src", u"b.src"});
  // Switched on after the updaters have run, so that it is the counting done for the workspace
  // that fails.
  TMainFileType::FailStats = true;
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
  ShowWorkspace();
  EXPECT_EQ(Tree()[3], u"3 a -1/-1");
  // The -1 of an unreadable file stands for unknown and is left out of the sums. Adding it up
  // would give -2/-2 for the two files.
  EXPECT_EQ(Tree()[0], u"0 <新建工程> 0/0");
  ASSERT_EQ(answers.Questions().size(), 1u);
  const String& message = answers.Questions()[0];
  const auto start = message.find(u"保存文件： ");
  ASSERT_NE(start, String::npos);
  const auto end = message.find(u"\r\n", start);
  // The label is six characters long with its colon and space, so the path starts at start + 6 and
  // runs up to the line break.
  const String list = message.substr(start + 6, end - start - 6);
  EXPECT_EQ(ExtractFileName(list), u"FilesWithBadStats.txt");
  EXPECT_NE(IncludeTrailingPathDelimiter(ExtractFileDir(list)), TempDirectory());
  struct stat folder {};
  ASSERT_EQ(stat(StringToUtf8(ExtractFileDir(list)).c_str(), &folder), 0);
  // The mask drops the file type bits of st_mode. What remains must let the owner in and nobody
  // else.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  // Both files are listed in one go, in the order of the tree, and the last path ends with a line
  // break too.
  EXPECT_EQ(ReadFileBytes(list), StringToUtf8(dir_.File(u"de/a.src") + u"\r\n" + dir_.File(u"de/b.src") + u"\r\n"));
}

TEST_F(WorkspaceTest, RemovingATranslatorLetsGoOfItsNodesAndFormBeforeItIsUnloaded) {
  TUVOfrmMain& main = Main();
  FillProject({u"a.src"});
  ShowWorkspace();
  // Item 3 is the file a. Selecting it makes the translator's form the current one, so there is a
  // form to let go of.
  main.tvWorkspace->Items().Item(3)->SetSelected(true);
  ASSERT_EQ(main.CurrForm(), &Form());
  // A handle that is no package: unloading fails, after everything that
  // pointed into the package was let go.
  constexpr std::intptr_t kHandle = 0x5150;
  // The list entry and the tag of the menu item carry the same value, which ties the menu item to
  // its translator.
  main.TranslatorList().AddObject(u"/lib/fake.qpl", reinterpret_cast<TObject*>(kHandle));
  auto* item = new TMenuItem(&main);
  item->SetTag(kHandle);
  main.TranslatorsRemoveMenu->Add(item);
  EXPECT_ANY_THROW(main.RemoveFileTypeClick(item));
  EXPECT_EQ(main.tvWorkspace->Items().Count(), 0);
  EXPECT_EQ(main.tvWorkspace->Selected(), nullptr);
  EXPECT_EQ(main.CurrForm(), nullptr);
}

}  // namespace
}  // namespace uvobase::testmain
