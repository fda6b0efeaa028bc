/*
 * Checks how the options object loads from and saves to the registry: defaults, key layout, round
 * trips, the modified flag and the save at shutdown. Each test starts the unit itself, so that it
 * can first write the registry values the unit is to load. Some options are kept only when the
 * unit was started inside the host, so the helpers can start it either way and read the raw stored
 * values back.
 */
#include "translation/model/uvointoptionprop.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvostrs.h"

namespace uvobase {
namespace {

// The unit started on the test's own (empty) registry, outside the host
// unless a test says otherwise, and shut down after the test. The package
// finds itself inside the host when the host's core package is loaded.
class UvointoptionpropTest : public ::testing::Test {
 protected:
  // The unit looks for the host's package while it starts, so the registration lasts only for that
  // moment and does not stay behind for later tests. A Restart after Start(true) would therefore
  // come up outside the host.
  void Start(bool inHost) {
    if (inHost) win::RegisterLoadedModule(u"hostcore160.qpl");
    units_.emplace("Uvointoptionprop");
    if (inHost) win::UnregisterLoadedModule(u"hostcore160.qpl");
  }
  void Stop() { units_.reset(); }
  void Restart() { units_->Restart(); }
  TUVOINTOptionProps& Options() { return *UVOINTOptionProps; }

  static void Write(const String& subKey, const std::function<void(win::TRegistry&)>& write) {
    win::TRegistry registry;
    // The true creates a missing key, so a test can write before the unit has ever run.
    ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey() + subKey, true));
    write(registry);
  }
  static bool ValueExists(const String& subKey, const String& name) {
    win::TRegistry registry;
    return registry.OpenKeyReadOnly(UVOBaseRegKey() + subKey) && registry.ValueExists(name);
  }
  static Integer ReadInteger(const String& subKey, const String& name) {
    win::TRegistry registry;
    EXPECT_TRUE(registry.OpenKeyReadOnly(UVOBaseRegKey() + subKey));
    return registry.ReadInteger(name);
  }

  // Optional, so that a test can fill the registry before the unit starts and can shut it down
  // early to look at what was saved.
  std::optional<TStartedEngineUnits> units_;
};

TEST_F(UvointoptionpropTest, AFreshUserGetsTheDefaults) {
  Start(false);
  // The mask is 2 outside the host and 1 inside it.
  EXPECT_EQ(UVOOptionSetMask, 2);
  TUVOINTOptionProps& o = Options();
  EXPECT_EQ(o.RepositoryFilename->Value(), UVOBinDir() + u"default.tmx");
  EXPECT_EQ(o.EditorFilename->Value(), u"notepad.exe");
  EXPECT_TRUE(o.ShowTranslationManagerAfterRDW->Value());
  EXPECT_TRUE(o.AutomaticallyQueryRepository->Value());
  EXPECT_EQ(o.GridSizeX->Value(), 8);
  EXPECT_EQ(o.AddToRepositoryDuplicateAction->Value(), 4);
  EXPECT_EQ(o.AddToRepositoryValue->Value(), 2);
  EXPECT_EQ(o.ChangeStatusNewStatus->Value(), 0);
  EXPECT_EQ(o.GetFromRepositoryNewStatus->Value(), 1);
  EXPECT_EQ(o.GetFromRepositoryMultipleFindAction->Value(), 1);
  EXPECT_FALSE(o.ChangeStatusDoNotTranslate->Value());
  EXPECT_TRUE(o.RepositorySearchForward->Value());
  EXPECT_EQ(o.RQVWidth->Value(), 0);
  EXPECT_FALSE(o.GetIsModified());
}

TEST_F(UvointoptionpropTest, SetsLieBelowTheSettingsKeyInTheirOrder) {
  Start(false);
  TUVOINTOptionProps& o = Options();
  EXPECT_EQ(o.FormDesignerPropSet->KeyPath(), UVOBaseRegKey() + u"\\Form\\Form Design");
  EXPECT_EQ(o.RepositorySearchPropSet->KeyPath(), UVOBaseRegKey() + u"\\Repository\\Search");
  EXPECT_EQ(o.UVOHistoryManager->KeyPath(), UVOBaseRegKey() + u"\\History Lists");
  EXPECT_EQ(o.UVOPropSet->Tag(), 1);
  // A set is followed by its own fields, so a new option near the front would shift the indexes
  // checked here.
  EXPECT_EQ(o.Components(0), o.UVOPropSet);
  EXPECT_EQ(o.Components(1), o.AutomaticallyCompileProjects);
  EXPECT_EQ(o.Components(3), o.RQVPropSet);
  EXPECT_EQ(o.Components(o.ComponentCount() - 1), o.UVOHistoryManager);
  EXPECT_EQ(o.FindComponent(u"GetFromRepositoryMultipleFindAction"), o.GetFromRepositoryMultipleFindAction);
  EXPECT_EQ(o.ChangeStatusPropSet->FieldByName(u"NewStatus"), o.ChangeStatusNewStatus);
  EXPECT_EQ(o.GridSizeY->DisplayLabel(), u"网格大小 Y(&Y)");
}

TEST_F(UvointoptionpropTest, OptionsRoundTripThroughTheRegistry) {
  Start(false);
  TUVOINTOptionProps& o = Options();
  // Index and value differ: the choice at index 3 has the value 4, and it is the value that goes
  // to the registry.
  o.ChangeStatusNewStatus->SetValueIndex(3);
  o.GridSizeY->SetValue(128);
  o.RepositoryFilename->SetValue(u"$(RQV)\\mine.tmx");
  o.RepositorySearchWholeWords->SetValue(true);
  o.UVOHistoryManager->UpdateHistoryList(u"hlRepositoryFilename", u"$(RQV)\\mine.tmx");
  o.SaveOptions();
  EXPECT_EQ(ReadInteger(u"\\ChangeStatus", u"NewStatus"), 4);
  EXPECT_EQ(ReadInteger(u"\\Form\\Form Design", u"Grid Size Y"), 128);
  EXPECT_EQ(ReadInteger(u"\\History Lists\\hlRepositoryFilename", u"Count"), 1);

  // Shuts the unit down and starts it again, so the options are read afresh and the reference
  // taken earlier must not be used any more.
  Restart();
  TUVOINTOptionProps& again = Options();
  EXPECT_EQ(again.ChangeStatusNewStatus->Value(), 4);
  EXPECT_EQ(again.GridSizeY->Value(), 128);
  EXPECT_EQ(again.RepositoryFilename->Value(), u"$(RQV)\\mine.tmx");
  EXPECT_TRUE(again.RepositorySearchWholeWords->Value());
  EXPECT_EQ(again.UVOHistoryManager->GetHistoryList(u"hlRepositoryFilename").Text(), u"$(RQV)\\mine.tmx\r\n");
}

TEST_F(UvointoptionpropTest, TheHostsOwnOptionsAreKeptOnlyInsideTheHost) {
  Write(u"", [](win::TRegistry& r) { r.WriteInteger(u"Automatically Compile Projects", 1); });
  Start(false);
  EXPECT_FALSE(Options().AutomaticallyCompileProjects->Value());
  Options().ShowTranslationManagerAfterRDW->SetValue(false);
  Options().SaveOptions();
  EXPECT_FALSE(ValueExists(u"", u"Show Translation Manager After RDW"));
  EXPECT_TRUE(ValueExists(u"", u"EditorFilename"));

  // Stopping first lets the unit shut down before the host's package is registered. The 1 written
  // at the top is still there for the next start, because the save outside the host left that
  // value alone.
  Stop();
  Start(true);
  EXPECT_EQ(UVOOptionSetMask, 1);
  EXPECT_TRUE(Options().AutomaticallyCompileProjects->Value());
  Options().ShowTranslationManagerAfterRDW->SetValue(false);
  Options().SaveOptions();
  EXPECT_EQ(ReadInteger(u"", u"Show Translation Manager After RDW"), 0);
}

TEST_F(UvointoptionpropTest, OnlyMarkedFieldsSetTheModifiedFlag) {
  Start(false);
  TUVOINTOptionProps& o = Options();
  // RQVHeight and GridSizeX are unmarked, while EditorFilename and AddToRepositoryDuplicateAction
  // are marked.
  o.RQVHeight->SetValue(600);
  o.GridSizeX->SetValue(16);
  EXPECT_FALSE(o.GetIsModified());
  o.EditorFilename->SetValue(u"vi");
  EXPECT_TRUE(o.GetIsModified());
  o.SaveOptions();
  EXPECT_FALSE(o.GetIsModified());
  o.AddToRepositoryDuplicateAction->SetValue(0);
  EXPECT_TRUE(o.GetIsModified());
  // Loading throws away the unsaved 0, brings the 4 back and clears the flag.
  o.LoadOptions();
  EXPECT_FALSE(o.GetIsModified());
  EXPECT_EQ(o.AddToRepositoryDuplicateAction->Value(), 4);
}

TEST_F(UvointoptionpropTest, AnEmptyRepositoryFileNameFallsBackToTheDefault) {
  // The value exists but is empty, which has to count the same as a missing one.
  Write(u"\\Repository", [](win::TRegistry& r) { r.WriteString(u"Filename", u""); });
  Start(false);
  EXPECT_EQ(Options().RepositoryFilename->Value(), UVOBinDir() + u"default.tmx");
}

TEST_F(UvointoptionpropTest, ShutdownSavesTheOptions) {
  Start(false);
  // No SaveOptions call follows, so the 33 can reach the registry only through the shutdown.
  Options().RQVLeft->SetValue(33);
  Stop();
  EXPECT_EQ(UVOINTOptionProps, nullptr);
  EXPECT_EQ(ReadInteger(u"", u"Left"), 33);
}

}  // namespace
}  // namespace uvobase
