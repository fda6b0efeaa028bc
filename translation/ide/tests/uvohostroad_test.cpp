// The host integration package as the host's package loader takes it into a
// host that runs already.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/hostkit/core/personalities.h"
#include "platform/hostkit/ide/editwindow.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/utf8.h"
#include "platform/win/modules.h"
#include "testing/hostdriver.h"
#include "testing/tempdir.h"
#include "translation/ide/uvotranslationeditorform.h"

namespace uvohost {
namespace {

String Package() {
  return rtl::Utf8ToString(UVOHOST_FILE);
}

// How many editor windows show the translation editor's tab.
int TranslationEditorTabs() {
  int tabs = 0;
  for (Integer i = 0; i < hostkit::EditWindowCount(); ++i)
    for (Integer j = 0; j < hostkit::EditWindows(i)->ViewCount(); ++j)
      tabs += dynamic_cast<TTranslationEditorView*>(hostkit::EditWindows(i)->Views(j)) != nullptr;
  return tabs;
}

// The host as a user runs it: its core loaded, the form translator in its
// program folder, a project of the host's own framework active.
class UvohostPackageRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    win::RegisterLoadedModule(u"hostcore160.qpl");
    std::filesystem::create_symlink(MFM160_FILE, StringToUtf8(bin_.File(u"mfm160.qpl")));
    SetExeName(bin_.File(u"kvw"));
    driver_.emplace();
    const auto project = driver_->Host().OpenProject(driver_->Dir().File(u"App.mqproj"), u"Marosk.Personality");
    project->SetFrameworkType(u"Pantil");
  }
  void TearDown() override {
    driver_.reset();
    SetExeName(u"");
    win::UnregisterLoadedModule(u"hostcore160.qpl");
  }

  ::testing::ScopedTempDir bin_;
  std::optional<::testing::THostDriver> driver_;
};

// Loaded into the running host, and loaded again after its removal, the
// package puts its two submenus into the View menu once and adds its
// personality; the translation editor's item opens the editor's tab, and
// adding a language is offered for the project already active. Unloaded, it
// leaves no menu, personality or tab behind.
TEST_F(UvohostPackageRoad, LoadedIntoTheRunningHostItsMenusAreThereOnceAndOpenTheTranslationEditor) {
  hostkit::TPersonalityServices& personalities = driver_->Host().Personalities();
  const std::vector<String> manager = {u"View", u"翻译管理器"};
  const std::vector<String> languages = {u"View", u"语言"};
  for (int round = 0; round < 2; ++round) {
    driver_->LoadPackage(Package());
    EXPECT_EQ(driver_->MenuCount(manager), 1) << round;
    EXPECT_EQ(driver_->MenuCount(languages), 1) << round;
    EXPECT_TRUE(personalities.PersonalityExists(u"RQV.Personality")) << round;
    ASSERT_TRUE(driver_->Menu({u"View", u"翻译管理器", u"翻译编辑器"})) << round;
    EXPECT_EQ(TranslationEditorTabs(), 1) << round;
    pantil::TMenuItem* add = driver_->FindMenu({u"View", u"语言", u"添加..."});
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->Enabled()) << round;

    driver_->UnloadPackage(Package());
    EXPECT_EQ(driver_->MenuCount(manager), 0) << round;
    EXPECT_EQ(driver_->MenuCount(languages), 0) << round;
    EXPECT_FALSE(personalities.PersonalityExists(u"RQV.Personality")) << round;
    EXPECT_EQ(TranslationEditorTabs(), 0) << round;
  }
  EXPECT_EQ(driver_->App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace uvohost
