/*
 * Checks what a request does once the choices are made, first by calling ProcessRequest on a
 * prepared wizard, then through ResDLLWizardExec, which saves open files, builds the wizard and
 * hands it to a callback. In the first group AddToRequest fills in projects and languages that the
 * pages would otherwise supply, and the options, the project group and the files on disk are read
 * after the run. The creator notes what it was handed in created_ and the answerer collects the
 * texts in messages_, so the order of the entries shows the order of the work.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/hostkit/core/host.h"
#include "testing/pinnedclock.h"
#include "translation/ide/tests/uvolocalizedprojectwizardform_run_fixture.h"
#include "translation/ide/uvolocalizedprojectwizardform_texts.h"
#include "translation/ide/uvoproject.h"

namespace uvohost {
namespace {

using ::testing::ElementsAre;

// Copies the list so that ElementsAre can compare it whole and print it on failure.
std::vector<String> Strings(const TStrings& List) {
  std::vector<String> result;
  for (Integer i = 0; i < List.Count(); ++i) result.push_back(List.Strings(i));
  return result;
}

TEST_F(WizardRunTest, ARequestUpdatesEveryLanguageOfEveryProjectAndWritesTheChoicesIntoTheOptions) {
  const String app1 = OpenFormProject(u"App1");
  const String app2 = OpenFormProject(u"App2");
  TUVOOptions& options1 = *UVOOptionsList->GetUVOOptions(app1);
  TUVOOptions& options2 = *UVOOptionsList->GetUVOOptions(app2);
  // The first keeps its active language among the chosen ones, the second
  // loses it.
  options1.AddLang(TLang(Lang(u"FRA", kFrench, u"FRA")));
  options1.SetActiveLang(u"FRA");
  options2.AddLang(TLang(Lang(u"JPN", kJapanese, u"JPN")));
  options2.SetActiveLang(u"JPN");
  // The creator returns this one object for all languages of both projects, which is why its
  // reload count below adds up over the whole run.
  resDLL_ = MakeInterfaced<TCustomProject>(dir_.File(u"App1/DEU/App1_DEU.kvwproj"), u"W32ResourceDLL.Personality");
  auto& wizard = NewWizard(rdmNormal, {pgSelectProjects, pgFinish});
  TProj& proj1 = AddToRequest(wizard, app1, {{u"DEU", kGerman}, {u"FRA", kFrench}});
  TProj& proj2 = AddToRequest(wizard, app2, {{u"DEU", kGerman}, {u"FRA", kFrench}});
  Host().Group().SetActiveProject(Host().Group().FindProject(app2));

  wizard.ProcessRequest(false, false);

  EXPECT_THAT(messages_, ElementsAre());
  // Two projects with two languages. The index in the loop fixes the order: all languages of the
  // first project come before the second project.
  ASSERT_EQ(created_.size(), 4u);
  for (const auto& [index, project, ext] : {std::tuple{0, u"App1", u"DEU"}, std::tuple{1, u"App1", u"FRA"},
                                            std::tuple{2, u"App2", u"DEU"}, std::tuple{3, u"App2", u"FRA"}}) {
    const auto& created = created_[static_cast<std::size_t>(index)];
    const String xlat = dir_.File(String(project) + u"/" + ext + u"/Unit1.mfm");
    EXPECT_EQ(created.Ext, ext);
    EXPECT_THAT(created.Files, ElementsAre(xlat));
    EXPECT_TRUE(FileExists(xlat)) << StringToUtf8(xlat);
  }
  for (TProj* proj : {&proj1, &proj2}) {
    EXPECT_EQ(proj->FStats.ProjCount, 1);
    EXPECT_EQ(proj->FStats.LangCount, 2);
    // One form translated into two languages gives two new files for each project.
    EXPECT_EQ(proj->FStats.NewCount, 2);
  }
  // The created project's folder is kept relative to the root.
  EXPECT_EQ(LangOf(proj1, 0).FPath, u"DEU");
  // One reload per language run, 2 × 2.
  EXPECT_EQ(resDLL_->ReloadCount(), 4);

  // The options held French alone before. The request's list replaces it, so German now comes
  // first and French is not entered twice.
  ASSERT_EQ(options1.GetLangCount(), 2);
  EXPECT_EQ(options1.GetLang(0).FExt, u"DEU");
  EXPECT_EQ(options1.GetLang(0).FPath, u"DEU");
  EXPECT_EQ(options1.GetLang(1).FExt, u"FRA");
  EXPECT_EQ(options1.GetProjLang(), kEnglish);
  EXPECT_EQ(options1.GetBaseDir(), dir_.File(u"App1"));
  // The unit itself is of no registered file type.
  EXPECT_THAT(Strings(options1.SourceFiles()), ElementsAre(u"Unit1.mfm"));
  EXPECT_EQ(options1.GetActiveLang(), u"FRA");
  EXPECT_EQ(options2.GetActiveLang(), u"");
  // The project that was active before the run is active again.
  EXPECT_EQ(ActiveProjectName(), app2);
  EXPECT_TRUE(WizardExecuted);
  EXPECT_FALSE(Running);
}

// Besides the project's own forms, the handler's map file and extra files
// and the user's extra files of a registered type are translated; the
// existing map and extra files become source files of the project.
TEST_F(WizardRunTest, TheMapFileTheExtraFilesAndTheUsersFilesOfKnownTypesAreTranslatedToo) {
  const String app = OpenFormProject(u"App");
  for (const char16_t* name : {u"App/Map.mfm", u"App/Extra.mfm", u"App/Misc.mfm", u"App/Other.mfm"})
    WriteForm(dir_.File(name));
  handler_->MapFile = dir_.File(u"App/Map.mfm");
  // Gone.mfm is listed but never written, to show how a missing extra file is treated.
  handler_->ExtraFiles = {dir_.File(u"App/Extra.mfm"), dir_.File(u"App/Gone.mfm")};
  auto& wizard = NewWizard(rdmNormal, {pgSelectProjects, pgFinish});
  TProj& proj = AddToRequest(wizard, app, {{u"DEU", kGerman}});
  // A user's file is matched to its type by this description. Index 0 is valid because the
  // fixture's SetUp asserts at least one registered type.
  const String formType = uvobase::UVOFileTypes->GetUVOFileType(0)->GetDesc();
  proj.FMiscFilesList.Add(new TMiscFile(u"Misc.mfm", formType));
  // The file is on disk, but its type is unknown, so it must be left out altogether.
  proj.FMiscFilesList.Add(new TMiscFile(u"Other.mfm", u"No such type"));

  wizard.ProcessRequest(false, false);

  ASSERT_EQ(created_.size(), 1u);
  const auto xlat = [&](const char16_t* Name) { return dir_.File(String(u"App/DEU/") + Name); };
  // The updater names the translation of the missing extra file without
  // writing one.
  EXPECT_THAT(created_[0].Files, ElementsAre(xlat(u"Unit1.mfm"), xlat(u"Map.mfm"), xlat(u"Extra.mfm"),
                                             xlat(u"Gone.mfm"), xlat(u"Misc.mfm")));
  EXPECT_TRUE(FileExists(xlat(u"Misc.mfm")));
  EXPECT_FALSE(FileExists(xlat(u"Gone.mfm")));
  EXPECT_FALSE(FileExists(xlat(u"Other.mfm")));
  // Misc.mfm is translated but does not become a source file, and neither does the missing
  // Gone.mfm.
  EXPECT_THAT(Strings(UVOOptionsList->GetUVOOptions(app)->SourceFiles()),
              ElementsAre(u"Unit1.mfm", u"Map.mfm", u"Extra.mfm"));
}

TEST_F(WizardRunTest, ALanguageDroppedFromANewRequestTakesItsOldStyleProjectOutOfTheGroup) {
  const String app = OpenFormProject(u"App");
  const String kept = OpenProject(u"App/DEU/App.mqproj");
  const String dropped = OpenProject(u"App/JPN/App.mqproj");
  auto& wizard = NewWizard(rdmNormal, {pgSelectProjects, pgFinish});
  TProj& proj = AddToRequest(wizard, app, {{u"DEU", kGerman}});
  // The original list is what the project had before the request. German stands in both lists and
  // is kept; Japanese stands in this one alone, so it counts as dropped, and App/JPN/App.mqproj
  // leaves the group.
  proj.FOrigLangList.Add(new TLang(Lang(u"DEU", kGerman, u"DEU")));
  proj.FOrigLangList.Add(new TLang(Lang(u"JPN", kJapanese, u"JPN")));

  wizard.ProcessRequest(false, false);

  EXPECT_TRUE(ProjectExistsInProjectGroup(kept));
  EXPECT_FALSE(ProjectExistsInProjectGroup(dropped));
}

TEST_F(WizardRunTest, OnlyTheMarkedOldStyleProjectsLeaveTheGroup) {
  const String app = OpenFormProject(u"App");
  const String other = OpenProject(u"Other/Other.mqproj");
  const String old = OpenProject(u"App/DEU/App.mqproj");
  auto& wizard = NewWizard(rdmNormal, {pgSelectProjects, pgFinish});
  // The wizard marks the copy below its source project as it shows.
  wizard.FormShow(nullptr);
  // Other.mqproj is not below a project of the same name and must not be marked; the copy in
  // App/DEU is the single entry.
  ASSERT_EQ(wizard.ObsoleteM7Proj().Count(), 1);

  wizard.ProcessRequest(false, false);

  EXPECT_FALSE(ProjectExistsInProjectGroup(old));
  EXPECT_TRUE(ProjectExistsInProjectGroup(app));
  EXPECT_TRUE(ProjectExistsInProjectGroup(other));
  // The run empties the list, so a second run would not try to remove the same project again.
  EXPECT_EQ(wizard.ObsoleteM7Proj().Count(), 0);
}

TEST_F(WizardRunTest, AHostThatNeverReportsTheProjectActiveEndsTheRunWithAMessageOnTheClock) {
  const String app1 = OpenFormProject(u"App1");
  const String app2 = OpenFormProject(u"App2");
  auto& wizard = NewWizard(rdmNormal, {pgSelectProjects, pgFinish});
  AddToRequest(wizard, app1, {{u"DEU", kGerman}});
  AddToRequest(wizard, app2, {{u"DEU", kGerman}});
  Host().Group().SetActiveProject(Host().Group().FindProject(app2));
  // app2 is active and the host now ignores activation, so app1, first in the request, can never
  // become the active project.
  Host().Group().SetIgnoreActivation(true);
  // The tick count starts at 1000 and is held by the test, so the wait for activation runs out
  // without real time passing. The bounds below are counted from that 1000.
  testing::PinnedClock clock(45000.0, 1000);

  wizard.ProcessRequest(true, false);

  // A single message, and nothing created: the run stops at app1 and does not go on to app2.
  EXPECT_THAT(messages_, ElementsAre(Format(sProjectNotActivated, {app1, 9000})));
  EXPECT_TRUE(created_.empty());
  EXPECT_GE(GetTickCount(), 1000u + kActivationWait);
  EXPECT_LT(GetTickCount(), 1000u + kActivationWait + 100);
  EXPECT_FALSE(Running);
}

TEST_F(WizardRunTest, AProjectWithoutHandlerOrCompiledProgramIsSkippedAndTheRunGoesOn) {
  const String app1 = OpenFormProject(u"App1");
  const String app2 = OpenFormProject(u"App2");
  handler_->Handles = [&](TCustomProject* Project) { return Project->GetFileName() != app1; };
  auto& wizard = NewWizard(rdmNormal, {pgSelectProjects, pgFinish});
  AddToRequest(wizard, app1, {{u"DEU", kGerman}});
  AddToRequest(wizard, app2, {{u"DEU", kGerman}});

  wizard.ProcessRequest(false, false);
  // Here the run does go on: app1 is reported and passed over, and the one record left belongs to
  // app2.
  EXPECT_THAT(messages_, ElementsAre(Format(sNoProjectHandler, {app1})));
  ASSERT_EQ(created_.size(), 1u);
  EXPECT_EQ(created_[0].Project, app2);

  // With no function set, the handler takes both projects again, and what stops them now is the
  // missing compiled program.
  handler_->Handles = nullptr;
  handler_->Compiled = false;
  // Cleared so that the record of the first run does not hide whether the second one created
  // anything.
  created_.clear();
  wizard.ProcessRequest(false, false);
  EXPECT_TRUE(created_.empty());
  // One check in the first run, for app2, as app1 had no handler, and two in the second run, for
  // app1 and app2.
  EXPECT_EQ(handler_->Checked.size(), 3u);
}

// The creator may close the source project (it works in the host's group);
// the run still asks the handler about the project it started with.
TEST_F(WizardRunTest, AProjectClosedWhileItsLanguagesAreMadeIsStillThereForTheRestOfItsRun) {
  const String app = OpenFormProject(u"App");
  creator_->Create = [&](TCustomProject* Source, uvobase::TProj&, uvobase::TLang&, TStrings&) -> TCustomProject* {
    // Holds a reference of its own, so that the object outlives its removal from the group and the
    // closing of its module within this function.
    const ComPtr<hostkit::IWQEProject> source(Source);
    Host().Group().RemoveProject(source);
    Host().Modules().CloseModule(app);
    return nullptr;
  };
  auto& wizard = NewWizard(rdmNormal, {pgSelectProjects, pgFinish});
  AddToRequest(wizard, app, {{u"DEU", kGerman}});

  wizard.ProcessRequest(false, false);
  EXPECT_EQ(ProjectFromName(app), nullptr);
  // The handler was asked twice during the run, both times about app, although the host can no
  // longer find that project by name at the end.
  EXPECT_THAT(handler_->MapAskedFor, ElementsAre(app, app));
}

// --- The request around the wizard ---

class WizardExecTest : public WizardRunTest {
 protected:
  // Runs a request; the callback notes the wizard it was handed.
  void Exec(TResDLLMode Mode, const TWizPages& Pages) {
    // The global wizard exists only while the request runs and is null again after it, so its
    // pages are copied inside the callback.
    ResDLLWizardExec(Pages, u"Caption", Mode, TNotifyEvent([this](TObject* Sender) {
                       handedTo_ = Sender;
                       pages_ = frmLocalizedProjectWizard->WizPages();
                       maxPage_ = frmLocalizedProjectWizard->MaxPageIndex();
                     }));
  }
  // A modified open file, so that the host's Save All is due.
  ComPtr<hostkit::TDocument> OpenModifiedFile() {
    const auto document = Host().OpenDocument(dir_.File(u"Unit9.pas"), "x");
    document->SetModified(true);
    return document;
  }

  // Stays null when a request ends before the wizard is handed over. It serves for that comparison
  // alone, as the wizard is gone from the global by the time a test reads it.
  TObject* handedTo_ = nullptr;
  TWizPages pages_;
  // -1 tells a callback that never ran from a real last index of 0.
  Integer maxPage_ = -1;
};

TEST_F(WizardExecTest, AnUpdateRequestSavesTheFilesAndHandsTheWizardOverWithoutShowingIt) {
  OpenFormProject(u"App");
  const auto document = OpenModifiedFile();
  // With automatic saving off the user is asked first. The fixture answers Yes by default, which
  // leads to the one save counted below.
  uvobase::UVOINTOptionProps->AutomaticSaveFiles->SetValue(false);
  // Any form shown but the question would be answered with Cancel.
  Exec(rdmUpdateResDLL, {});
  EXPECT_THAT(messages_, ElementsAre(uvobase::sSaveAllOpenFilesW32));
  EXPECT_EQ(document->SaveCount(), 1);
  EXPECT_NE(handedTo_, nullptr);
  EXPECT_TRUE(pages_.empty());
  EXPECT_EQ(frmLocalizedProjectWizard, nullptr);
}

TEST_F(WizardExecTest, DecliningOrFailingTheSaveEndsTheRequestBeforeTheWizard) {
  const auto document = OpenModifiedFile();
  uvobase::UVOINTOptionProps->AutomaticSaveFiles->SetValue(false);
  // Declining brings a second message saying that the request cannot go on, and the file stays
  // unsaved.
  answer_ = pantil::mrNo;
  Exec(rdmUpdateResDLL, {});
  EXPECT_THAT(messages_, ElementsAre(uvobase::sSaveAllOpenFilesW32, uvobase::sCannotProceedWithOpenFiles));
  EXPECT_EQ(document->SaveCount(), 0);

  messages_.clear();
  // Now no question is asked; the save is tried at once and the document refuses it, so the
  // failure is the single message.
  uvobase::UVOINTOptionProps->AutomaticSaveFiles->SetValue(true);
  document->SetRefuseSave(true);
  Exec(rdmUpdateResDLL, {});
  EXPECT_THAT(messages_, ElementsAre(uvobase::sUnableToSaveAllOpenFiles));
  // Never reset between the two requests, so null here proves that neither of them reached the
  // callback.
  EXPECT_EQ(handedTo_, nullptr);
}

TEST_F(WizardExecTest, SettingTheActiveLanguageNeitherSavesNorAsksAndEndsThePagesWithDone) {
  const String app = OpenFormProject(u"App");
  UVOOptionsList->GetUVOOptions(app)->AddLang(TLang(Lang(u"DEU", kGerman, u"DEU")));
  const auto document = OpenModifiedFile();
  // Replaces the fixture's answerer, which would close the wizard with mrOk without touching its
  // pages. This one chooses a language and presses the button as a user would.
  answerer_.emplace([&](pantil::TCustomForm& Form) -> pantil::TModalResult {
    if (auto* box = dynamic_cast<pantil::TMessageForm*>(&Form)) {
      messages_.push_back(box->Message());
      return pantil::mrOk;
    }
    auto& wizard = dynamic_cast<TfrmLocalizedProjectWizard&>(Form);
    // Row 0 is the base language, so row 1 is the German added above.
    wizard.lvSetActiveLang->Items()[1]->SetSelected(true);
    wizard.NextButton->Click();
    return pantil::mrNone;
  });
  Exec(rdmSetActiveLang, {pgSetActiveLang});
  EXPECT_THAT(messages_, ElementsAre());
  // The modified file is open as in the tests before, but this mode leaves it alone.
  EXPECT_EQ(document->SaveCount(), 0);
  EXPECT_NE(handedTo_, nullptr);
  // One page was passed in; the request itself appends pgDone and pgNoChange.
  EXPECT_EQ(pages_, (TWizPages{pgSetActiveLang, pgDone, pgNoChange}));
  // The last index counts the page passed in and not the two appended ones, so the wizard treats
  // pgSetActiveLang as its final page.
  EXPECT_EQ(maxPage_, 0);
}

}  // namespace
}  // namespace uvohost
