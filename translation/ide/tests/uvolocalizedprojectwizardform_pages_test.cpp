/*
 * Plays the user of the wizard dialog and checks which pages come up, which messages are asked and
 * what the project objects hold afterwards. A test opens projects and makes files first, because
 * the wizard reads both, then builds the wizard with a mode and a page list, and usually hands Run
 * a callback that clicks buttons and changes list rows while the dialog is up. If the callback
 * returns with the dialog still open, Run ends it through the cancel question, which then also
 * lands in messages_. The wizard outlives the dialog in wizard_, so the choices can be read after
 * Run.
 */
#include <gtest/gtest.h>

#include "platform/rtl/format.h"
#include "testing/pinnedclock.h"
#include "translation/ide/tests/uvolocalizedprojectwizardform_fixture.h"

namespace uvohost {
namespace {

using namespace pantil;

using WizardPagesTest = WizardTest;

// The first test clicks through this list in order. Other tests pass a shorter one, and Next then
// goes straight from one listed page to the following one.
const TWizPages kNormalPages = {pgStart,     pgSelectProjects, pgSelectLanguages, pgPath,
                                pgMiscFiles, pgUpdateMode,     pgFinish};

// The whole road of a new resource-DLL request: two projects, one with a
// German language whose project already exists, one without languages.
TEST_F(WizardPagesTest, TheUserWalksEveryPageAndTheProjectsHoldTheChoices) {
  const String app = OpenProject(u"app/App.kvwproj", {Lang(u"DEU", kGerman, u"DEU")});
  const String lib = OpenProject(u"lib/Lib.kvwproj");
  // A project file of the same name in the language's folder is what makes German an update
  // further down. Nothing is made below lib, so French comes out there as newly created.
  MakeFile(dir_.File(u"app/DEU/App.kvwproj"));
  NewWizard(rdmNormal, kNormalPages);

  EXPECT_EQ(Run([&](TfrmLocalizedProjectWizard& w) {
              EXPECT_EQ(w.CurrPage(), pgStart);
              EXPECT_EQ(w.NextButton->Caption(), u"下一步(&N) >");
              EXPECT_FALSE(w.PrevButton->Enabled());
              EXPECT_FALSE(w.imgHeader->Visible());
              // The button is disabled on the first page, so the handler is called directly to see
              // that it does not step below page 0 by itself.
              w.NextPrevClick(w.PrevButton);
              EXPECT_EQ(w.CurrPage(), pgStart);

              w.NextButton->Click();
              ASSERT_EQ(w.CurrPage(), pgSelectProjects);
              EXPECT_TRUE(w.imgHeader->Visible());
              EXPECT_EQ(w.PageControl1->ActivePage(), w.tsSelectProjects);
              ASSERT_EQ(w.lvProjects->Items().Count(), 2);
              EXPECT_EQ(Cell(*w.lvProjects, 0, 0), app);
              EXPECT_EQ(Cell(*w.lvProjects, 0, 1), dir_.File(u"app"));
              EXPECT_TRUE(w.lvProjects->Items()[1]->Checked());

              w.NextButton->Click();
              ASSERT_EQ(w.CurrPage(), pgSelectLanguages);
              ASSERT_EQ(w.hlbSelectedLanguages->Items().Count(), 2);
              EXPECT_EQ(w.hlbSelectedLanguages->Items().Strings(0), u"App.kvwproj");
              // The number in the component's name and its Tag count from 1, while Proj counts
              // from 0: sbProject1 carries the full path of app, which is Proj(0). The list beside
              // it shows the bare file name.
              EXPECT_EQ(w.FindComponent(u"sbProject1")->Tag(), 1);
              EXPECT_EQ(static_cast<THintStatusBar*>(w.FindComponent(u"sbProject1"))->Hint(), app);
              ASSERT_EQ(w.lvLanguages->Items().Count(), 3);
              EXPECT_TRUE(w.lvLanguages->Items()[0]->Checked() || w.lvLanguages->Items()[1]->Checked() ||
                          w.lvLanguages->Items()[2]->Checked());

              // The library has no language yet: it is refused and shown.
              w.NextButton->Click();
              // The refusal also moves the selection from app to the project at fault, so the
              // language rows ticked next belong to lib.
              EXPECT_EQ(w.CurrPage(), pgSelectLanguages);
              EXPECT_EQ(w.CurrProj(), w.Proj(1));
              EXPECT_TRUE(w.hlbSelectedLanguages->Selected(1));
              EXPECT_FALSE(w.hlbSelectedLanguages->Selected(0));
              // All rows get their final state first, leaving French as the single tick, and one
              // click on the list follows, as it would from a user.
              for (Integer i = 0; i < w.lvLanguages->Items().Count(); ++i) {
                TListItem* row = w.lvLanguages->Items()[i];
                row->SetChecked(row->Caption() == LangName(kFrench));
              }
              w.lvLanguages->Click();

              w.NextButton->Click();
              ASSERT_EQ(w.CurrPage(), pgPath);
              EXPECT_EQ(Cell(*w.lvPath, 0, 1), dir_.File(u"app/DEU"));
              // The old selection is cleared first because items are selected one by one here; app
              // would otherwise stay selected beside lib. The click then makes lvPath show the
              // rows of lib.
              w.hlbPaths->ClearSelection();
              w.hlbPaths->SetSelected(1, true);
              w.hlbPaths->SetItemIndex(1);
              w.hlbPaths->Click();
              // No folder was entered for French. The path shown is the root of lib joined with
              // the extension FRA.
              EXPECT_EQ(Cell(*w.lvPath, 0, 1), dir_.File(u"lib/FRA"));

              w.NextButton->Click();
              ASSERT_EQ(w.CurrPage(), pgMiscFiles);
              w.NextButton->Click();
              ASSERT_EQ(w.CurrPage(), pgUpdateMode);
              EXPECT_EQ(Cell(*w.lvUpdateMode, 0, 1), u"更新");
              EXPECT_EQ(w.NextButton->Caption(), u"下一步(&N) >");

              w.NextButton->Click();
              ASSERT_EQ(w.CurrPage(), pgFinish);
              EXPECT_EQ(w.NextButton->Caption(), u"完成(&F)");
              EXPECT_TRUE(w.cbStats->Visible() && w.cbStats->Checked());
              EXPECT_FALSE(w.cbSkipNotFoundMQCs->Checked());
              const TStrings& log = w.WizMsgLog->Lines();
              // Two project lines and two language lines make four; the fifth is a closing line,
              // whose text is not checked here.
              ASSERT_EQ(log.Count(), 5);
              EXPECT_EQ(log.Strings(0), u"1) 工程： " + app);
              // The locale is written as eight hexadecimal digits, so German, 0x0407, reads
              // $00000407, and French below, 0x040C, reads $0000040C.
              EXPECT_EQ(log.Strings(1), Format(u"1.1) 更新 %s 语言 （区域ID：$00000407) 扩展名\"DEU\"在目录\"%s\"中",
                                               {LangName(kGerman), dir_.File(u"app/DEU")}));
              EXPECT_EQ(log.Strings(2), u"2) 工程： " + lib);
              EXPECT_EQ(log.Strings(3),
                        Format(u"2.1) 创建新的 %s 语言 （区域ID：$0000040C) 扩展名\"FRA\"在目录\"%s\"中",
                               {LangName(kFrench), dir_.File(u"lib/FRA")}));
              EXPECT_FALSE(w.WizMsgLog->DualFont());
              // The width of a twelve-character sample divided by 12, in whole numbers, stands for
              // one average character. A sample 90 wide gives 7, so a project line must have {0,
              // 14} and a language line {7, 14}. Measuring with the log's own font keeps the
              // expectation right whatever font is in use.
              const Integer w12 = MeasureText(*w.WizMsgLog->Font(), u"AaEeIiWwZz09").cx / 12;
              EXPECT_EQ(w.WizMsgLog->LineParagraph(0), (TParaAttributes{0, 2 * w12}));
              EXPECT_EQ(w.WizMsgLog->LineParagraph(1), (TParaAttributes{w12, 2 * w12}));

              w.NextButton->Click();
            }),
            mrOk);
  // One refused click, one message: app had its German already and is not mentioned.
  EXPECT_EQ(messages_, (std::vector<String>{Format(u"您需要选择工程\"%s\"的语言。", {lib})}));
  TProj& libProj = *wizard_->Proj(1);
  ASSERT_EQ(libProj.FLangList.Count(), 1);
  EXPECT_EQ(LangOf(libProj, 0).FExt, u"FRA");
  EXPECT_EQ(LangOf(libProj, 0).FLCID, kFrench);
  EXPECT_EQ(LangOf(libProj, 0).FPath, dir_.File(u"lib/FRA"));
  EXPECT_EQ(LangOf(libProj, 0).FUpdateMode, u"创建新的");
  EXPECT_EQ(LangOf(*wizard_->Proj(0), 0).FUpdateMode, u"更新");
}

// The host and the options know the project by its C:\P name, while its files lie in c/P below the
// test folder. The columns must keep the backslash form, yet the update mode can only be found by
// looking into c/P/DEU on disk.
TEST_F(WizardPagesTest, WindowsStyleNamesShowAsTheyStandAndAreLookedUpWhereTheHostKeepsTheirFiles) {
  MakeFile(dir_.File(u"c/P/App.kvwproj"));
  MakeFile(dir_.File(u"c/P/DEU/App.kvwproj"));
  const String app = u"C:\\P\\App.kvwproj";
  Host().OpenProject(app, u"Marosk.Personality");
  UVOOptionsList->GetUVOOptions(app)->AddLang(TLang(Lang(u"DEU", kGerman, u"")));
  NewWizard(rdmNormal, {pgSelectProjects, pgPath, pgUpdateMode, pgFinish});
  EXPECT_EQ(Run([&](TfrmLocalizedProjectWizard& w) {
              EXPECT_EQ(Cell(*w.lvProjects, 0, 1), u"C:\\P");
              w.NextButton->Click();
              ASSERT_EQ(w.CurrPage(), pgPath);
              EXPECT_EQ(Cell(*w.lvPath, 0, 1), u"C:\\P\\DEU");
              w.NextButton->Click();
              ASSERT_EQ(w.CurrPage(), pgUpdateMode);
              EXPECT_EQ(Cell(*w.lvUpdateMode, 0, 1), u"更新");
              // This click opens pgFinish; the one after it presses the finish button there and
              // closes the dialog with mrOk.
              w.NextButton->Click();
              w.NextButton->Click();
            }),
            mrOk);
  EXPECT_TRUE(messages_.empty());
}

// No row is clicked here: the Japanese tick has to come from the folder JPN holding a file named
// like the project. The callback also returns without finishing, so the entry in FLangList does
// not depend on the dialog ending with mrOk.
TEST_F(WizardPagesTest, AFolderWithACopyOfTheProjectChoosesItsLanguageForAProjectWithout) {
  OpenProject(u"app/App.kvwproj");
  MakeFile(dir_.File(u"app/JPN/App.kvwproj"));
  NewWizard(rdmNormal, {pgSelectLanguages, pgFinish});
  Run([](TfrmLocalizedProjectWizard& w) {
    for (Integer i = 0; i < w.lvLanguages->Items().Count(); ++i) {
      const TListItem* row = w.lvLanguages->Items()[i];
      EXPECT_EQ(row->Checked(), row->Caption() == LangName(kJapanese)) << StringToUtf8(row->Caption());
    }
  });
  ASSERT_EQ(wizard_->Proj(0)->FLangList.Count(), 1);
  EXPECT_EQ(LangOf(*wizard_->Proj(0), 0).FExt, u"JPN");
}

// The German folder lies beside app, not below it. Next checks the paths, stays and selects the
// offending row; Previous leaves the page without that check, so a user with a bad path is not
// locked in.
TEST_F(WizardPagesTest, APathOutsideTheRootIsRefusedWhenMovingOnButNotWhenGoingBack) {
  const String app = OpenProject(u"app/App.kvwproj", {Lang(u"DEU", kGerman, dir_.File(u"elsewhere/DEU"))});
  NewWizard(rdmNormal, {pgSelectProjects, pgPath, pgFinish});
  Run([&](TfrmLocalizedProjectWizard& w) {
    w.NextButton->Click();
    ASSERT_EQ(w.CurrPage(), pgPath);
    w.NextButton->Click();
    EXPECT_EQ(w.CurrPage(), pgPath);
    EXPECT_TRUE(w.lvPath->Items()[0]->Selected());
    w.PrevButton->Click();
    EXPECT_EQ(w.CurrPage(), pgSelectProjects);
  });
  // The first text comes from the refused Next. The second is the question asked when the callback
  // has returned with the dialog still open; going back adds none.
  EXPECT_EQ(messages_,
            (std::vector<String>{Format(u"%s: 语言\"%s\"的目录\"%s\"必须在工程\"%s\"的根目录下。",
                                        {app, LangName(kGerman), dir_.File(u"elsewhere/DEU"), dir_.File(u"app")}),
                                 u"取消 资源DLL向导 吗？"}));
}

TEST_F(WizardPagesTest, TheProjectsPageRefusesAMissingRootAndAnEmptyChoice) {
  OpenProject(u"app/App.kvwproj");
  NewWizard(rdmNormal, {pgSelectProjects, pgFinish});
  Run([&](TfrmLocalizedProjectWizard& w) {
    w.btnDeselectAllClick(nullptr);
    w.NextButton->Click();
    EXPECT_EQ(w.CurrPage(), pgSelectProjects);
    w.btnSelectAllClick(nullptr);
    // SubItems 0 is the second column, the root folder. This path runs through the project file
    // itself, so no such folder can exist.
    w.lvProjects->Items()[0]->SubItems().Put(0, dir_.File(u"app/App.kvwproj/x"));
    w.NextButton->Click();
    EXPECT_EQ(w.CurrPage(), pgSelectProjects);
    // This folder has not been made either, but it lies below a real folder and is accepted. The
    // trailing slash is kept in FBaseDir, as the last check shows.
    w.lvProjects->Items()[0]->SubItems().Put(0, dir_.File(u"app/new/"));
    w.NextButton->Click();
    EXPECT_EQ(w.CurrPage(), pgFinish);
    w.NextButton->Click();
  });
  EXPECT_EQ(messages_, (std::vector<String>{u"您需要选择一个工程。",
                                            Format(u"目录%s不存在。", {dir_.File(u"app/App.kvwproj/x")})}));
  EXPECT_EQ(wizard_->Proj(0)->FBaseDir, dir_.File(u"app/new/"));
}

// With a single page the first page is also the last, so the button reads as finish from the
// start. Of the two open projects the active one, app, is offered, and the other ends up disabled.
TEST_F(WizardPagesTest, OnlyTheActivePageShowsFinishAtOnceAndClosesOnceALanguageIsChosen) {
  const String app = OpenProject(u"app/App.kvwproj", {Lang(u"DEU", kGerman, u"DEU"), Lang(u"FRA", kFrench, u"FRA")});
  OpenProject(u"lib/Lib.kvwproj", {Lang(u"JPN", kJapanese, u"JPN")});
  NewWizard(rdmSetActiveLang, {pgSetActiveLang});
  EXPECT_EQ(Run([&](TfrmLocalizedProjectWizard& w) {
              EXPECT_EQ(w.NextButton->Caption(), u"完成(&F)");
              // Only the active project is offered, its base language first.
              ASSERT_EQ(w.hlbSetActiveLang->Items().Count(), 1);
              // The base language plus German and French.
              ASSERT_EQ(w.lvSetActiveLang->Items().Count(), 3);
              w.NextButton->Click();
              // mrNone means the dialog is still open after the click without a selection.
              EXPECT_EQ(w.ModalResult(), mrNone);
              w.lvSetActiveLang->Items()[1]->SetSelected(true);
              w.lvSetActiveLang->Click();
              w.NextButton->Click();
            }),
            mrOk);
  EXPECT_EQ(messages_, (std::vector<String>{u"需要选择要激活的语言。"}));
  TProj& proj = *wizard_->Proj(0);
  EXPECT_EQ(proj.FName, app);
  EXPECT_FALSE(wizard_->ProjEnabled(1));
  EXPECT_EQ(LangOf(proj, 0).FName, u"<" + LangName(proj.FBaseLang) + u">");
  // Counting the marks proves that choosing a language leaves exactly one selected, with no second
  // mark on the base language.
  Integer selected = 0;
  for (Integer i = 0; i < proj.FLangList.Count(); ++i) selected += LangOf(proj, i).FSelected ? 1 : 0;
  EXPECT_EQ(selected, 1);
}

TEST_F(WizardPagesTest, RemovingSummarisesOnlyTheCheckedLanguagesWithoutRunOptions) {
  const String app = OpenProject(u"app/App.kvwproj", {Lang(u"DEU", kGerman, u"DEU"), Lang(u"FRA", kFrench, u"FRA")});
  OpenProject(u"lib/Lib.kvwproj");
  NewWizard(rdmRemoveLang, {pgRemoveLangs, pgFinish});
  Run([&](TfrmLocalizedProjectWizard& w) {
    // lib has no language that could be removed, so it is not listed.
    ASSERT_EQ(w.hlbLangsSelected->Items().Count(), 1);
    for (Integer i = 0; i < w.lvLangsSelected->Items().Count(); ++i)
      w.lvLangsSelected->Items()[i]->SetChecked(w.lvLangsSelected->Items()[i]->Caption() == LangName(kFrench));
    w.lvLangsSelected->Click();
    w.NextButton->Click();
    ASSERT_EQ(w.CurrPage(), pgFinish);
    EXPECT_FALSE(w.cbStats->Visible());
    EXPECT_FALSE(w.cbSkipNotFoundMQCs->Visible());
    // Comparing the whole text also proves that German, left unticked, is absent. The last pair of
    // line ends is an empty closing line.
    EXPECT_EQ(w.WizMsgLog->Lines().Text(), u"1) 工程： " + app + u"\r\n" +
                                               Format(u"1.1） 删除 %s 语言 （区域ID：$0000040C)", {LangName(kFrench)}) +
                                               u"\r\n\r\n");
  });
}

// Without a project to work on, the request ends by itself a moment after
// the dialog showed, without asking whether to cancel.
TEST_F(WizardPagesTest, WithNoProjectToShowTheDialogClosesAfterATenthOfASecond) {
  for (const TResDLLMode mode : {rdmRemoveLang, rdmSetActiveLang}) {
    // The second mode must not see the message of the first.
    messages_.clear();
    // Showing the dialog processes messages: the timers must not move by
    // real time meanwhile.
    const testing::PinnedClock clock(0.0);
    NewWizard(mode, {mode == rdmRemoveLang ? pgRemoveLangs : pgSetActiveLang, pgFinish});
    EXPECT_EQ(Run([&](TfrmLocalizedProjectWizard& w) {
                // At 99 ms nothing may have happened yet; the one further millisecond reaches 100
                // and lets the timer close the dialog.
                Application->AdvanceTime(99);
                EXPECT_TRUE(messages_.empty());
                EXPECT_EQ(w.ModalResult(), mrNone);
                Application->AdvanceTime(1);
              }),
              mrCancel);
    EXPECT_EQ(messages_, (std::vector<String>{u"没有激活的工程。"}));
  }
}

TEST_F(WizardPagesTest, CancellingAsksAndStaysUnlessTheUserAgrees) {
  OpenProject(u"app/App.kvwproj");
  NewWizard(rdmAddLang, {pgSelectProjects, pgSelectLanguages, pgPath, pgUpdateMode, pgFinish});
  wizard_->SetCaption(u"添加语言");
  // The callback clicks Cancel once and gets No, so the dialog stays. The second question belongs
  // to the end of Run and gets Yes. Both name the caption set above.
  answers_ = {mrNo, mrYes};
  EXPECT_EQ(Run([](TfrmLocalizedProjectWizard& w) { w.CancelBtn->Click(); }), mrCancel);
  EXPECT_EQ(messages_, (std::vector<String>{u"取消 添加语言 吗？", u"取消 添加语言 吗？"}));
}

TEST_F(WizardPagesTest, F1ShowsTheHelpTopicOfTheMode) {
  Application->SetHelpFile(u"kvw.chm");
  const std::pair<TResDLLMode, Integer> cases[] = {
      {rdmNormal, 7010}, {rdmAddLang, 7012}, {rdmRemoveLang, 7013}, {rdmSetActiveLang, 7014}, {rdmUpdateResDLL, 7015}};
  for (const auto& [mode, topic] : cases) {
    NewWizard(mode, {pgStart}).SimulateKey(VK_F1);
    // back() on an empty container is undefined, hence the assertion. The requests are not cleared
    // between modes, but as the five topics differ, a key press that added nothing would leave the
    // previous topic at the end and fail the comparison.
    ASSERT_FALSE(Application->HelpRequests().empty());
    EXPECT_EQ(Application->HelpRequests().back().Data, topic);
  }
}

}  // namespace
}  // namespace uvohost
