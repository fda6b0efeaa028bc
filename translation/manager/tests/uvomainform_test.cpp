// The main window as a frame: its start, its frame inside the host, its
// position, the recent files, key routing to the hosted editor form and
// the text labels of the workspace tool bar.
#include "platform/pantil/menus_shortcut.h"
#include "translation/manager/tests/uvomainform_fixture.h"
#include "translation/manager/uvoshortcuts.h"
#include "translation/model/uvostrs.h"

namespace uvobase::testmain {
namespace {

using namespace pantil;

TEST_F(MainFormTest, StartsWithAnEmptyNewProjectAndPublishesItself) {
  TUVOfrmMain& main = Main();
  EXPECT_EQ(UVOfrmMain, &main);
  EXPECT_EQ(Application->Title(), u"外部翻译管理器");
  EXPECT_EQ(Application->HelpFile(), u"m7rqv.hlp");
  EXPECT_EQ(main.HelpContext(), 7104);
  EXPECT_EQ(main.pnlDock->Height(), 3);
  // The editor forms reach the window through these global hooks, so they have to point to the
  // workspace panel and tree as soon as the window exists.
  EXPECT_EQ(GlobalParentPanel(), main.pnlWorkspace);
  EXPECT_EQ(GlobalParentTreeView, main.tvWorkspace);
  ASSERT_EQ(main.lvProject->Items().Count(), 1);
  EXPECT_EQ(main.lvProject->Items().Item(0)->Caption(), u"<新建工程>");
  // A new project is already in the list although it has no file name and is not modified.
  EXPECT_EQ(main.BaseProjectFileList().Count(), 1);
  EXPECT_TRUE(main.CurrFileName().empty());
  EXPECT_FALSE(main.GetModified());
  EXPECT_EQ(main.lvEnv->Items().Count(), UVOLanguages->Count());
  EXPECT_EQ(main.cbBaseLang->Items().Count(), UVOLanguages->Count());
  EXPECT_EQ(main.pcExternalTM->ActivePage(), main.tsEnv);
  EXPECT_EQ(main.FileNew->ShortCut(), ShortCut(u'N', {ssCtrl, ssShift}));
  EXPECT_EQ(main.ProjectRunUpdaters->ShortCut(), ShortCut(VK_F9, {}));
  EXPECT_FALSE(main.TranslatorsMenu->Visible());
  EXPECT_TRUE(main.FileMenu->Visible());

  // Errors of the whole environment reach the window.
  testing::ModalAnswerer answers({mrOk});
  // ShowError is a free function that knows no window. The answer is prepared first, because the
  // box is modal and has to be closed for the call to return.
  ShowError(u"broken");
  EXPECT_EQ(answers.Questions().size(), 1u);
}

// Every language once, as name and identifier, in the order a string list's
// own sort puts them.
TEST_F(MainFormTest, TheBaseLanguageBoxHoldsTheLanguagesAsAStringListSortsThem) {
  TUVOfrmMain& main = Main();
  TStringList expected;
  // An entry is the name, a bar and the identifier as eight hexadecimal digits after the display
  // prefix, so 0x0407 gives "00000407".
  for (Integer i = 0; i < UVOLanguages->Count(); ++i)
    expected.Add(UVOLanguages->GetName(i) + u"|" + HexDisplayPrefix +
                 IntToHex(static_cast<Integer>(UVOLanguages->GetLCID(i)), 8));
  expected.Sort();
  // Comparing the joined text checks content, number and order at once.
  EXPECT_EQ(main.cbBaseLang->Items().Text(), expected.Text());
}

TEST_F(MainFormTest, InsideTheHostOnlyTheOptionsRepositoryAndExitButtonsRemain) {
  // The flag is read while the window is being built, so it is set before Main() and put back
  // straight after, which keeps it from reaching other tests.
  InIDE = true;
  TUVOfrmMain& main = Main();
  InIDE = false;
  EXPECT_EQ(main.Caption(), u"翻译管理器");
  EXPECT_FALSE(main.FilesToolBar->Visible());
  for (Integer i = 0; i < main.MainMenu->Items()->Count(); ++i)
    EXPECT_FALSE(main.MainMenu->Items()->Items(i)->Visible());
  std::vector<String> shown;
  for (Integer i = 0; i < main.MainToolBar->ButtonCount(); ++i)
    if (main.MainToolBar->Buttons(i)->Visible()) shown.push_back(main.MainToolBar->Buttons(i)->Caption());
  // The empty text belongs to a visible button without a caption, which counts like the others.
  EXPECT_EQ(shown, (std::vector<String>{u"选项(&O)...", u"翻译资源库", u"", u"退出(&X)"}));
}

TEST_F(MainFormTest, IgnoresStoredBoundsWithoutAWidthAndStoresItsOwnWhenFreed) {
  // A width of 0 marks the stored bounds as unusable even though the height is valid, so the
  // window is centred instead.
  UVOINTOptionProps->RQVWidth->SetValue(0);
  UVOINTOptionProps->RQVHeight->SetValue(400);
  TUVOfrmMain& main = Main();
  EXPECT_EQ(main.Position(), poScreenCenter);
  main.SetBounds(30, 40, 700, 500);
  // The bounds are stored as the window is freed, so the options are checked after the delete.
  // Clearing form_ keeps the fixture from freeing it again.
  delete form_;
  form_ = nullptr;
  EXPECT_EQ(UVOINTOptionProps->RQVLeft->Value(), 30);
  EXPECT_EQ(UVOINTOptionProps->RQVTop->Value(), 40);
  EXPECT_EQ(UVOINTOptionProps->RQVWidth->Value(), 700);
  EXPECT_EQ(UVOINTOptionProps->RQVHeight->Value(), 500);
}

TEST_F(MainFormTest, RestoresStoredBounds) {
  UVOINTOptionProps->RQVLeft->SetValue(30);
  UVOINTOptionProps->RQVTop->SetValue(40);
  UVOINTOptionProps->RQVWidth->SetValue(700);
  UVOINTOptionProps->RQVHeight->SetValue(500);
  TUVOfrmMain& main = Main();
  EXPECT_EQ(main.Position(), poDesigned);
  // Rect takes right and bottom edges, not sizes: 30 + 700 = 730 and 40 + 500 = 540.
  EXPECT_EQ(main.BoundsRect(), Rect(30, 40, 730, 540));
}

TEST_F(MainFormTest, KeepsThirtyRecentFilesMostRecentFirstWithoutDuplicates) {
  TUVOfrmMain& main = Main();
  // The files are f0 to f30, one more than the list holds. The latest, f30, is at the front, f0
  // has dropped out, and f1 is last at index 29.
  for (Integer i = 0; i < 31; ++i) main.AddReopenItem(Format(u"/p/f%d.rqv", {i}));
  ASSERT_EQ(main.FileHistoryList().Count(), 30);
  EXPECT_EQ(main.FileHistoryList().Strings(0), u"/p/f30.rqv");
  EXPECT_EQ(main.FileHistoryList().Strings(29), u"/p/f1.rqv");
  // Names are compared without regard to letter case, so this finds f5, takes its place at the
  // front in the new spelling and leaves the count at 30.
  main.AddReopenItem(u"/P/F5.RQV");
  EXPECT_EQ(main.FileHistoryList().Count(), 30);
  EXPECT_EQ(main.FileHistoryList().Strings(0), u"/P/F5.RQV");
  EXPECT_EQ(main.FileHistoryList().IndexOf(u"/p/f5.rqv"), 0);

  // The reopen menu is filled when the File menu is clicked, so its items are read after this.
  // Access keys run from 0 to 9 and go on with letters: item 10 gets A, item 11 gets B.
  main.FileMenuClick(main.FileMenu);
  ASSERT_EQ(main.FileReopenMenu->Count(), 30);
  EXPECT_EQ(main.FileReopenMenu->Items(0)->Caption(), u"&0 /P/F5.RQV");
  EXPECT_EQ(main.FileReopenMenu->Items(9)->Caption().substr(0, 3), u"&9 ");
  EXPECT_EQ(main.FileReopenMenu->Items(10)->Caption().substr(0, 3), u"&A ");
  EXPECT_EQ(main.FileReopenMenu->Items(11)->Caption().substr(0, 3), u"&B ");
  EXPECT_EQ(main.FileReopenMenu->Items(11)->Name(), u"File11");
  EXPECT_TRUE(main.FileReopenMenu->Enabled());

  // A recent file that is gone stays in the list.
  testing::ModalAnswerer answers({mrOk});
  main.FileReopenMenu->Items(0)->Click();
  ASSERT_EQ(answers.Questions().size(), 1u);
  EXPECT_NE(answers.Questions()[0].find(u"文件没找到: \"/P/F5.RQV\""), String::npos);
  EXPECT_EQ(main.FileHistoryList().Strings(0), u"/P/F5.RQV");
}

// The shortcut belongs to the editor form but the key is pressed in a list of the main window. It
// reaches the form only while that form is the one shown.
TEST_F(MainFormTest, RoutesAShortcutOnlyToTheFormShownAndSwallowsItsCharacter) {
  TUVOfrmMain& main = Main();
  main.Show();
  TUVOTranslatorForm& editor = Form();
  Integer routed = 0;
  const TUVOShortcut shortcut =
      MakeUVOShortcut(&editor, keDown, u'K', {ssCtrl}, TNotifyEvent([&](TObject*) { ++routed; }));
  // The handler refers to a local counter, so the shortcut has to be unregistered before the test
  // ends.
  RegisterUVOShortcut(shortcut);
  Integer typed = 0;
  // Counts the characters that get through to the list, which shows whether the routed key's
  // character was held back.
  main.lvProject->OnKeyPress = TKeyPressEvent([&](TObject*, Char&) { ++typed; });

  main.lvProject->SimulateKey(u'K', {ssCtrl});
  EXPECT_EQ(routed, 0) << "not the form shown";

  main.ShowThisForm(&editor);
  EXPECT_EQ(main.CurrForm(), &editor);
  main.lvProject->SimulateKey(u'K', {ssCtrl});
  EXPECT_EQ(routed, 1);
  main.lvProject->SimulateKeyPress(u'k');
  EXPECT_EQ(typed, 0) << "the routed key's character is swallowed";
  // The swallowing ends with the routed key: a plain J also produces its character, and that one
  // is counted.
  main.lvProject->SimulateKey(u'J', {});
  EXPECT_EQ(typed, 1) << "other keys type as ever";
  UnRegisterUVOShortcut(shortcut);
}

TEST_F(MainFormTest, F11TogglesMaximisedAndF6MovesTheFocusBetweenTreeAndEditor) {
  TUVOfrmMain& main = Main();
  main.Show();
  main.pcExternalTM->SetActivePage(main.tsWorkspace);
  main.tvWorkspace->SimulateKey(VK_F11, {});
  EXPECT_EQ(main.WindowState(), wsMaximized);
  // F11 works with and without Shift, and each press turns the current state round.
  main.tvWorkspace->SimulateKey(VK_F11, {ssShift});
  EXPECT_EQ(main.WindowState(), wsNormal);

  TUVOTranslatorForm& editor = Form();
  main.ShowThisForm(&editor);
  editor.SetVisible(true);
  main.BringToFront();
  // The first F6 brings the focus to the tree, the second takes it away again. The editor has to
  // be shown and visible before that, so that the focus has somewhere to go.
  main.tvWorkspace->SimulateKey(VK_F6, {});
  EXPECT_TRUE(main.tvWorkspace->Focused());
  main.tvWorkspace->SimulateKey(VK_F6, {});
  EXPECT_FALSE(main.tvWorkspace->Focused());
}

TEST_F(MainFormTest, PlacesEditorFormsInTheWorkspacePanel) {
  TUVOfrmMain& main = Main();
  main.pcExternalTM->SetActivePage(main.tsWorkspace);
  // Measured anew at each call, so after the window is resized it gives the panel's new size.
  const auto panelRect = [&] { return Rect(0, 0, main.pnlWorkspace->Width(), main.pnlWorkspace->Height()); };
  TForm* child = new TForm(&main);
  // The form is shown on its own first, so that hiding it is something the configuring has to do.
  // KeyPreview lets the form see keys before its controls do.
  child->Show();
  GlobalConfigureChildForm(child, false);
  EXPECT_EQ(child->Parent(), main.pnlWorkspace);
  EXPECT_FALSE(child->Visible());
  EXPECT_TRUE(child->KeyPreview());
  EXPECT_EQ(child->BoundsRect(), panelRect());
  // The panel grows with the window, and configuring the form a second time has to fit it to the
  // new size. The width check below rules out two equal but tiny rectangles.
  main.SetBounds(0, 0, 900, 700);
  GlobalConfigureChildForm(child, true);
  EXPECT_EQ(child->BoundsRect(), panelRect());
  EXPECT_GT(child->Width(), 600);
}

TEST_F(MainFormTest, TextLabelsWidenTheWorkspaceButtonsToTheirCaptions) {
  TUVOfrmMain& main = Main();
  TToolBar& bar = *main.WorkspaceToolBar;
  const Integer height = bar.ButtonHeight();
  main.TextLabelsItem->Click();
  EXPECT_TRUE(main.TextLabelsItem->Checked());
  EXPECT_TRUE(bar.ShowCaptions());
  // The expected width is that of this caption, measured on the bar's own canvas, and 4 more.
  // Without captions the buttons return to the remembered height and are as wide as they are high.
  EXPECT_EQ(bar.ButtonWidth(), bar.Canvas()->TextWidth(u"展开所有级别") + 4);
  main.TextLabelsItem->Click();
  EXPECT_FALSE(bar.ShowCaptions());
  EXPECT_EQ(bar.ButtonHeight(), height);
  EXPECT_EQ(bar.ButtonWidth(), height);
}

TEST_F(MainFormTest, HelpAskForTheContentsOfTheHelpFile) {
  TUVOfrmMain& main = Main();
  main.HelpContents->Execute();
  // Application keeps a list of help requests, so the test can read the command and the help file
  // the window set at its start.
  ASSERT_EQ(Application->HelpRequests().size(), 1u);
  EXPECT_EQ(Application->HelpRequests()[0].Command, HELP_CONTENTS);
  EXPECT_EQ(Application->HelpRequests()[0].HelpFile, u"m7rqv.hlp");
}

}  // namespace
}  // namespace uvobase::testmain
