/*
 * Drives a minimal wizard through the fixture's host and checks what it does to two shared lists,
 * UVOOptionsList and NotifierInfoList, and to the host's notifiers. The tests build the wizard,
 * pick up the notifier it attached to the host or to a module, and call that notifier's methods by
 * hand in place of the host's own events. The order of setup matters: modules opened before the
 * wizard test its constructor, while modules opened later test its file notifications.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "translation/ide/tests/uvolocalizedprojectwizardform_fixture.h"
#include "translation/ide/uvoproject.h"

namespace uvohost {
namespace {

// The least a package's wizard supplies; it works on source projects.
class TTestWizard : public TUVOLocalizedProjectWizard {
 public:
  String GetIDString() override { return u"Test.Wizard"; }
  String GetName() override { return u"Test"; }
  void Execute() override {}
  String GetComment() override { return String(); }
  hostkit::TGalleryCategory* GetGalleryCategory() override { return nullptr; }
  String GetPersonality() override { return u"Marosk.Personality"; }
  bool IsValidProject(TProjectType Type) override { return Type == ptNormal; }
};

// Keeps the wizard under test as a member, so a test can also query its interfaces and take its
// notifier off.
class HostWizardTest : public WizardTest {
 protected:
  void TearDown() override {
    // Let go here because a derived member would otherwise be destroyed only after the base
    // TearDown had run.
    wizard_ = nullptr;
    WizardTest::TearDown();
  }

  // The notifier attached last to the open module of the file.
  template <typename I>
  static ComPtr<I> NotifierOf(const String& FileName) {
    // The module is used unchecked, so the file must be open in the host. A module without
    // notifiers gives null.
    const auto notifiers = hostkit::FindDocModule(FileName)->ModuleNotifiers();
    return notifiers.empty() ? nullptr : notifiers.back().Query<I>();
  }
  ComPtr<hostkit::ide::IWQEIDENotifier50> IDENotifier() {
    const auto notifiers = Host().Notifiers().Notifiers();
    return notifiers.empty() ? nullptr : notifiers.back().Query<hostkit::ide::IWQEIDENotifier50>();
  }

  ComPtr<TTestWizard> wizard_;
};

TEST_F(HostWizardTest, TheWizardFollowsTheOpenModulesAndTakesItsNotifierOffWhenAsked) {
  const String app = OpenProject(u"App/App.mqproj");
  const String unit = dir_.File(u"App/Unit1.pas");
  Host().OpenDocument(unit, "unit");
  // Takes away the options that opening the project may have left, so that finding them below
  // shows the wizard's constructor walked the open modules.
  UVOOptionsList->Delete(app);
  wizard_ = MakeInterfaced<TTestWizard>();

  EXPECT_NE(UVOOptionsList->GetUVOOptions(app), nullptr);
  ASSERT_NE(NotifierOf<hostkit::ide::IWQEModuleNotifier>(app), nullptr);
  ASSERT_NE(NotifierOf<hostkit::ide::IWQEModuleNotifier>(unit), nullptr);
  EXPECT_EQ(UVOOptionsList->GetUVOOptions(unit), nullptr);
  // One note each for the project and the unit: the unit is followed too, though it gets no
  // options.
  EXPECT_EQ(NotifierInfoList->Count(), 2);
  ASSERT_NE(IDENotifier(), nullptr);

  // Renamed, the options and the notes go with the file; closed, they go.
  const String renamed = dir_.File(u"App/Renamed.mqproj");
  NotifierOf<hostkit::ide::IWQEModuleNotifier>(app)->ModuleRenamed(renamed);
  EXPECT_NE(UVOOptionsList->GetUVOOptions(renamed), nullptr);
  EXPECT_EQ(NotifierInfoList->IndexOf(app), -1);
  // ModuleRenamed went to the notifier alone, so the host still lists the module under its old
  // name and the lookup goes by app, not by renamed.
  NotifierOf<hostkit::ide::IWQEModuleNotifier>(app)->Destroyed();
  EXPECT_EQ(UVOOptionsList->GetUVOOptions(renamed), nullptr);
  EXPECT_EQ(NotifierInfoList->IndexOf(renamed), -1);

  wizard_->RemoveNotifier();
  EXPECT_TRUE(Host().Notifiers().Notifiers().empty());
}

TEST_F(HostWizardTest, FilesTheHostOpensGetOptionsAndANotifierAndLoseTheOptionsWhenClosed) {
  // Called for its effect: the host has to exist when the wizard is built, as IDENotifier reads
  // the wizard's notifier right after.
  Host();
  wizard_ = MakeInterfaced<TTestWizard>();
  const auto notifier = IDENotifier();
  const String app = OpenProject(u"App/App.mqproj");
  const String unit = dir_.File(u"App/Unit1.pas");
  Host().OpenDocument(unit, "unit");
  // Clears the entry first, so the options found after the notification come from the
  // notification.
  UVOOptionsList->Delete(app);
  bool cancel = false;

  notifier->FileNotification(1, app, cancel);
  notifier->FileNotification(1, unit, cancel);
  EXPECT_NE(UVOOptionsList->GetUVOOptions(app), nullptr);
  // A file that is no project keeps a notifier but no options.
  EXPECT_EQ(UVOOptionsList->GetUVOOptions(unit), nullptr);
  EXPECT_NE(NotifierOf<hostkit::ide::IWQEModuleNotifier>(unit), nullptr);
  EXPECT_NE(NotifierInfoList->IndexOf(unit), -1);

  notifier->FileNotification(2, app, cancel);
  EXPECT_EQ(UVOOptionsList->GetUVOOptions(app), nullptr);
  // An old project file opening is remembered and forgotten with the group.
  const String old = dir_.File(u"App/DEU/App.kvwproj");
  notifier->FileNotification(0, old, cancel);
  EXPECT_NE(UVOOptionsList->GetUVOOptions(old), nullptr);
  notifier->FileNotification(9, dir_.File(u"Group.qpg"), cancel);
  EXPECT_NE(UVOOptionsList->GetUVOOptions(old), nullptr);
  // The same code sent for the group file left the old project's options alone; sent for a
  // project, it drops them.
  notifier->FileNotification(9, app, cancel);
  EXPECT_EQ(UVOOptionsList->GetUVOOptions(old), nullptr);
}

TEST_F(HostWizardTest, TheHandlerSwitchesTheMapFileOnOnlyAroundTheUsersCompilesOfLocalizedOrForcedProjects) {
  Host();
  wizard_ = MakeInterfaced<TTestWizard>();
  const auto notifier = IDENotifier();
  const String app = OpenProject(u"App/App.mqproj");
  const ComPtr<hostkit::IWQEProject> project = Host().Group().FindProject(app);
  bool cancel = false;

  // Neither forced nor localized, the project compiles without the handler being called.
  notifier->BeforeCompile(project, false, cancel);
  notifier->AfterCompile(true, false);
  EXPECT_EQ(handler_->BeforeCompiles, 0);

  ForceMQCGeneration = true;
  // With true as the second argument the compile does not count as the user's, so even the forced
  // setting has no effect.
  notifier->BeforeCompile(project, true, cancel);
  notifier->AfterCompile(true, true);
  EXPECT_EQ(handler_->BeforeCompiles, 0);
  notifier->BeforeCompile(project, false, cancel);
  notifier->AfterCompile(true, false);
  // The flag is global and would carry over into later tests.
  ForceMQCGeneration = false;
  EXPECT_EQ(handler_->BeforeCompiles, 1);
  EXPECT_EQ(handler_->AfterCompiles, 1);
}

TEST_F(HostWizardTest, TheGalleryFaceShowsOnlyWhileAProjectTheWizardWorksOnIsOpen) {
  wizard_ = MakeInterfaced<TTestWizard>();
  // The null target carries only the interface type: the question is asked without taking a
  // reference.
  EXPECT_FALSE(
      Supports(ComPtr<hostkit::IWQEWizard>(wizard_), static_cast<ComPtr<hostkit::IWQERepositoryWizard>*>(nullptr)));
  // The answer to the interface query changes with the open projects, so the same wizard object is
  // asked again afterwards.
  OpenProject(u"App/App.mqproj");
  ComPtr<hostkit::IWQERepositoryWizard> face;
  ASSERT_TRUE(Supports(ComPtr<hostkit::IWQEWizard>(wizard_), &face));
  EXPECT_EQ(face->GetAuthor(), u"Ondrelle");
  EXPECT_EQ(face->GetPage(), u"新建");
  EXPECT_TRUE(wizard_->GetState());
}

}  // namespace
}  // namespace uvohost
