/*
 * Exercises the language and translation manager commands in a running host: where their submenus
 * land in the View menu, when their actions are enabled, and what adding, removing and activating
 * a language does to a project. A test opens projects, gives them languages through
 * UVOOptionsList, then runs a command's Execute. Commands that show the wizard need Play called
 * first, because the wizard appears inside Execute and the prepared answerer then acts as the
 * user. Results are read from the project's options, from the model that ProjContainer returns,
 * and from the messages, windows and refreshes the fixture records.
 */
#include "translation/ide/uvoidecmds.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/hostkit/core/hostevents.h"
#include "translation/ide/tests/uvolocalizedprojectwizardform_run_fixture.h"
#include "translation/ide/uvoaddlang.h"
#include "translation/ide/uvoprojcontainer.h"
#include "translation/ide/uvoremovelang.h"
#include "translation/ide/uvosetactivelang.h"
#include "translation/manager/uvocommon.h"

namespace uvohost {
namespace {

using ::testing::ElementsAre;

// The host's main window made, so the commands and the update command
// exist, and the translation manager's refresh request counted.
class CommandsTest : public WizardRunTest {
 protected:
  // Host() is called before the event is fired, and UVOIDECommands is checked straight after,
  // because the tests go on to use it without a check of their own.
  void SetUp() override {
    WizardRunTest::SetUp();
    Host();
    hostkit::MainFormCreated.Fire(nullptr);
    ASSERT_NE(UVOIDECommands, nullptr);
    // The host's open files are saved without asking.
    uvobase::UVOINTOptionProps->AutomaticSaveFiles->SetValue(true);
    // The lambda holds this fixture in a global that outlives it, so TearDown has to clear it.
    uvobase::GlobalRefreshTM = [this](TObject*) { ++refreshes_; };
  }
  // The global is cleared before the base tears down, so nothing that happens during that teardown
  // can still call into the counter.
  void TearDown() override {
    uvobase::GlobalRefreshTM = nullptr;
    WizardRunTest::TearDown();
  }

  // The user's part in the wizard: Act, once it shows.
  void Play(const std::function<void(TfrmLocalizedProjectWizard&)>& Act) {
    // The answerer stays installed after Play returns and acts once a command shows a window,
    // which is why Act is captured by copy. Message boxes are recorded and answered Yes, and other
    // windows are recorded by caption and answered OK. The wizard gets mrNone, so closing it is
    // left to the clicks Act makes. Act runs again if the wizard asks for an answer again.
    answerer_.emplace([this, Act](pantil::TCustomForm& Form) -> pantil::TModalResult {
      if (auto* box = dynamic_cast<pantil::TMessageForm*>(&Form)) {
        messages_.push_back(box->Message());
        return pantil::mrYes;
      }
      auto* wizard = dynamic_cast<TfrmLocalizedProjectWizard*>(&Form);
      if (wizard == nullptr) {
        shown_.push_back(Form.Caption());
        return pantil::mrOk;
      }
      Act(*wizard);
      return pantil::mrNone;
    });
  }
  // Sets the check of each row, so rows not named are unchecked. A caption that matches no row is
  // passed over silently, so a misspelt name shows up only in the test's later expectations.
  static void CheckRows(TUVOListView& View, const std::vector<String>& Captions) {
    for (Integer i = 0; i < View.Items().Count(); ++i) {
      pantil::TListItem* row = View.Items()[i];
      row->SetChecked(std::find(Captions.begin(), Captions.end(), row->Caption()) != Captions.end());
    }
    View.Click();
  }

  // Refresh requests since SetUp; a command that handles several languages is expected to add just
  // one.
  Integer refreshes_ = 0;
  // The captions of the other windows shown, such as the statistics.
  std::vector<String> shown_;
};

// The host package unloaded while the active project's model holds the
// form translator's file types: shutdown lets go of them before it unloads
// the translator, which then leaves the process.
class ShutdownTest : public CommandsTest {
 protected:
  // With RTLD_NOLOAD, dlopen loads nothing and returns a handle only for a library that is still
  // resident, so null proves the translator has left the process. The check has to follow the base
  // teardown, which does the unloading.
  void TearDown() override {
    CommandsTest::TearDown();
    EXPECT_EQ(::dlopen(MFM160_FILE, RTLD_NOW | RTLD_NOLOAD), nullptr);
  }
};

// The body only brings about the state that matters; the expectation about unloading is in
// TearDown.
TEST_F(ShutdownTest, TheTranslatorsFileTypesAreLetGoBeforeTheTranslatorUnloads) {
  const String app = OpenFormProject(u"App");
  TUVOOptions& options = *UVOOptionsList->GetUVOOptions(app);
  options.AddLang(TLang(Lang(u"DEU", kGerman, u"DEU")));
  options.SetActiveLang(u"DEU");
  TProjContainer* model = RefreshProjContainer();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->GetCount(), 1);
  // Without at least one file in the language, the model would hold none of the translator's types
  // and the check in TearDown would prove nothing.
  EXPECT_GE(model->GetLang(0)->GetCount(), 1);
}

TEST_F(CommandsTest, TheSubmenusGoInFrontOfTheHostsDesktopsAndProjectSourceItems) {
  pantil::TMenuItem* view = Host().Native().FindMenuItem(u"ViewMenu");
  std::vector<String> names;
  for (Integer i = 0; i < view->Count(); ++i) names.push_back(view->Items(i)->Name());
  // ElementsAre compares order and number, so a submenu added twice or put behind its neighbour
  // fails here too.
  EXPECT_THAT(names,
              ElementsAre(u"Language1", u"ViewPrjSourceItem", u"ViewTranslationManagerMenu", u"ViewDesktopsMenu"));
  EXPECT_EQ(UVOIDECommands->Language1->Count(), 5);
  EXPECT_EQ(UVOIDECommands->ViewTranslationManagerMenu->Count(), 2);
}

TEST_F(CommandsTest, TheSubmenusAreAvailableOnlyInSupportedPersonalitiesAndFrameworks) {
  struct TCase {
    const char16_t* Personality;
    const char16_t* Framework;
    bool Available;
  };
  // The first two rows are the supported pairs. The third changes only the framework of the first,
  // and the fourth only its personality, so each condition is seen to refuse on its own.
  for (const TCase& c :
       {TCase{u"Tarnwick.Personality", u"Pantil", true}, TCase{u"Marosk.Personality", u"None", true},
        TCase{u"Tarnwick.Personality", u"Portable", false}, TCase{u"Other.Personality", u"Pantil", false}}) {
    const String file = dir_.File(String(u"P/") + c.Personality + u".mqproj");
    const auto project = Host().OpenProject(file, c.Personality);
    project->SetFrameworkType(c.Framework);
    Host().Group().SetActiveProject(Host().Group().FindProject(file));
    // Enabled is read after Update, which works out the state for the project that has just been
    // made active.
    UVOIDECommands->UVOTranslationManagerAction->Update();
    UVOIDECommands->UVOLanguageAction->Update();
    EXPECT_EQ(UVOIDECommands->UVOTranslationManagerAction->Enabled(), c.Available)
        << StringToUtf8(c.Personality) << StringToUtf8(c.Framework);
    EXPECT_EQ(UVOIDECommands->UVOLanguageAction->Enabled(), c.Available)
        << StringToUtf8(c.Personality) << StringToUtf8(c.Framework);
  }
}

// The editor action stays enabled with no project open, so its Enabled state says nothing about
// whether there is a project to work on.
TEST_F(CommandsTest, WithoutAProjectTheTranslationManagerSubmenuIsGreyedThoughItsChildrenAreNot) {
  UVOIDECommands->UVOTranslationEditorAction->Update();
  UVOIDECommands->UVOTranslationManagerAction->Update();
  EXPECT_TRUE(UVOIDECommands->UVOTranslationEditorAction->Enabled());
  EXPECT_FALSE(UVOIDECommands->UVOTranslationManagerAction->Enabled());
}

TEST_F(CommandsTest, TheLanguageActionsFollowTheActiveProjectsLanguages) {
  const String bare = OpenFormProject(u"Bare");
  const String app = OpenFormProject(u"App");
  TUVOOptions& options = *UVOOptionsList->GetUVOOptions(app);
  options.AddLang(TLang(Lang(u"DEU", kGerman, u"DEU")));
  options.SetActiveLang(u"DEU");
  TUVOIDECommands& commands = *UVOIDECommands;

  Host().Group().SetActiveProject(Host().Group().FindProject(app));
  ASSERT_NE(ProjContainer(), nullptr);
  EXPECT_EQ(ProjContainer()->GetCount(), 1);
  for (pantil::TAction* action : {commands.UVOAddLanguageAction, commands.UVORemoveLanguageAction,
                                  commands.UVOSetActiveLanguageAction, commands.UVOUpdateLocalizedProjects})
    EXPECT_TRUE(action->Enabled()) << StringToUtf8(action->Name());
  // The caption carries the active language's name, and <无> when the project has none, as for the
  // bare project below.
  EXPECT_EQ(commands.UVOSetActiveLanguageAction->Caption(), u"激活...（" + LangName(kGerman) + u"）(&S)");

  Host().Group().SetActiveProject(Host().Group().FindProject(bare));
  // Adding needs no language to start from, while removing and updating need at least one.
  EXPECT_TRUE(commands.UVOAddLanguageAction->Enabled());
  EXPECT_FALSE(commands.UVORemoveLanguageAction->Enabled());
  EXPECT_FALSE(commands.UVOUpdateLocalizedProjects->Enabled());
  EXPECT_EQ(commands.UVOSetActiveLanguageAction->Caption(), u"激活...（<无>）(&S)");

  // A run makes other projects active without the model following.
  Running = true;
  Host().Group().SetActiveProject(Host().Group().FindProject(app));
  Running = false;
  // Activating App while Running is set leaves the model on Bare, and clearing Running does not
  // catch up by itself; RefreshProjContainer has to be called.
  EXPECT_EQ(ProjContainer()->FProjName, bare);
  EXPECT_EQ(RefreshProjContainer()->FProjName, app);
}

TEST_F(CommandsTest, UpdatingAProjectWithoutLanguagesSaysSoAndRunsNothing) {
  OpenFormProject(u"App");
  UVOUpdateResDLLExpert()->Execute();
  EXPECT_THAT(messages_, ElementsAre(uvobase::sNoLangsToUpdate));
  EXPECT_TRUE(created_.empty());
  // With nothing created there is nothing to refresh, unlike the completed addition below, which
  // asks for one refresh.
  EXPECT_EQ(refreshes_, 0);
}

TEST_F(CommandsTest, AddingALanguageRunsTheRequestAndKeepsTheExistingOnes) {
  const String app = OpenFormProject(u"App");
  UVOOptionsList->GetUVOOptions(app)->AddLang(TLang(Lang(u"FRA", kFrench, u"FRA")));
  Play([&](TfrmLocalizedProjectWizard& w) {
    EXPECT_EQ(w.Caption(), uvobase::sUVOAddLangDesc);
    w.NextButton->Click();
    // A failed ASSERT leaves only this lambda, so the checks after Execute still run and may
    // report follow-on failures.
    ASSERT_EQ(w.CurrPage(), pgSelectLanguages);
    // French is there already and not offered again.
    ASSERT_EQ(w.lvLanguages->Items().Count(), 2);
    CheckRows(*w.lvLanguages, {LangName(kGerman)});
    for (const TWizPage page : {pgPath, pgUpdateMode, pgFinish}) {
      w.NextButton->Click();
      ASSERT_EQ(w.CurrPage(), page);
    }
    // Next on the finish page starts the run.
    w.NextButton->Click();
  });
  MakeInterfaced<TUVOAddLangExpert>()->Execute();

  // Only the newly chosen German is created; French, already among the project's languages, is not
  // built again.
  ASSERT_EQ(created_.size(), 1u);
  EXPECT_EQ(created_[0].Ext, u"DEU");
  EXPECT_TRUE(FileExists(dir_.File(u"App/DEU/Unit1.mfm")));
  const TUVOOptions& options = *UVOOptionsList->GetUVOOptions(app);
  ASSERT_EQ(options.GetLangCount(), 2);
  // The existing language keeps index 0 and the new one is appended behind it.
  EXPECT_EQ(options.GetLang(0).FExt, u"FRA");
  EXPECT_EQ(options.GetLang(1).FExt, u"DEU");
  EXPECT_EQ(refreshes_, 1);
  // The finish page asked for the statistics.
  EXPECT_EQ(shown_.size(), 1u);
  // The model of the active project's languages follows the run.
  EXPECT_EQ(ProjContainer()->GetCount(), 2);
}

TEST_F(CommandsTest, RemovingTwoLanguagesTakesBothResourceDLLProjectsOutOfTheGroupAndRefreshesOnce) {
  const String app = OpenFormProject(u"App");
  const String deu = OpenProject(u"App/DEU/App_DEU.kvwproj");
  const String fra = OpenProject(u"App/FRA/App_FRA.kvwproj");
  // Both resource DLL projects are open in the same group, so the handler is narrowed to App and
  // does not claim them as projects to localise.
  handler_->Handles = [&](TCustomProject* Project) { return Project->GetFileName() == app; };
  TUVOOptions& options = *UVOOptionsList->GetUVOOptions(app);
  options.AddLang(TLang(Lang(u"DEU", kGerman, u"DEU")));
  options.AddLang(TLang(Lang(u"FRA", kFrench, u"FRA")));
  Play([&](TfrmLocalizedProjectWizard& w) {
    EXPECT_EQ(w.Caption(), uvobase::sUVORemoveLangDesc);
    CheckRows(*w.lvLangsSelected, {LangName(kGerman), LangName(kFrench)});
    w.NextButton->Click();
    w.NextButton->Click();
  });
  MakeInterfaced<TUVORemoveLangExpert>()->Execute();

  EXPECT_THAT(messages_, ElementsAre());
  EXPECT_EQ(options.GetLangCount(), 0);
  EXPECT_FALSE(ProjectExistsInProjectGroup(deu));
  EXPECT_FALSE(ProjectExistsInProjectGroup(fra));
  EXPECT_TRUE(ProjectExistsInProjectGroup(app));
  // Removal takes the project out of the group but leaves its file on disk.
  EXPECT_TRUE(FileExists(deu));
  EXPECT_EQ(refreshes_, 1);
  EXPECT_EQ(ProjContainer()->GetCount(), 0);
}

TEST_F(CommandsTest, SettingTheActiveLanguageTakesTheChosenOneAndANonChoiceChangesNothing) {
  const String app = OpenFormProject(u"App");
  TUVOOptions& options = *UVOOptionsList->GetUVOOptions(app);
  options.AddLang(TLang(Lang(u"DEU", kGerman, u"DEU")));
  options.AddLang(TLang(Lang(u"FRA", kFrench, u"FRA")));
  options.SetActiveLang(u"DEU");
  // The languages were added after the project was opened, so the model is brought up to date by
  // hand before the command runs.
  RefreshProjContainer();

  auto command = MakeInterfaced<TUVOSetActiveLangExpert>();
  auto& wizard = NewWizard(rdmSetActiveLang, {pgSetActiveLang});
  wizard.GetLangsForProject(*wizard.AddToProjList(app, ExtractFileDir(app), 0, true, false));
  // DoAction is handed a wizard that was filled but never shown, with no language picked in it:
  // German has to stay active.
  command->DoAction(&wizard);
  EXPECT_EQ(options.GetActiveLang(), u"DEU");

  Play([&](TfrmLocalizedProjectWizard& w) {
    EXPECT_EQ(w.Caption(), u"设置当前语言-（" + LangName(kGerman) + u"）");
    // Each row's selection is set, which leaves French as the single choice whatever was selected
    // when the page opened.
    for (Integer i = 0; i < w.lvSetActiveLang->Items().Count(); ++i)
      w.lvSetActiveLang->Items()[i]->SetSelected(w.lvSetActiveLang->Items()[i]->Caption() == LangName(kFrench));
    w.lvSetActiveLang->Click();
    w.NextButton->Click();
  });
  command->Execute();
  EXPECT_EQ(options.GetActiveLang(), u"FRA");
  EXPECT_EQ(UVOIDECommands->UVOSetActiveLanguageAction->Caption(), u"激活...（" + LangName(kFrench) + u"）(&S)");
}

}  // namespace
}  // namespace uvohost
