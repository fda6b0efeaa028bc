/*
 * Exercises the free functions that find, activate, compile, save, close and reload projects and
 * documents, and that fetch source text. Tests set up projects and documents in the fixture's
 * host, call the functions by file name, then read the effect from the host's objects or from
 * globals such as ForceMQCGeneration. Two doubles cover what plain host objects do not show: the
 * settings in force during a build, and a document that throws while being checked.
 */
#include "translation/ide/uvoproject.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "translation/ide/tests/uvohost_fixture.h"

namespace uvohost {
namespace {

using hostkit::TDocModuleOf;

// A project whose build tells what the package had set while it compiled.
class TWatchedProject : public TCustomProject {
 public:
  using TCustomProject::TCustomProject;
  // Samples both settings before handing over to the base class. They are off again once the
  // package's CompileProject has returned, so only a look from inside the build can see them on.
  bool CompileProject(Integer Mode, bool Wait) override {
    SeenForced = ForceMQCGeneration;
    SeenBackgroundOff = hostkit::BackgroundCompilingDisabled();
    return TCustomProject::CompileProject(Mode, Wait);
  }
  bool SeenForced = false;
  bool SeenBackgroundOff = false;
};

// A document whose date check fails.
class TBrokenDocument : public TDocModuleOf<IWQEModule> {
 public:
  using TDocModuleOf::TDocModuleOf;
  bool CheckFileDate() override { throw Exception(u"date check failed"); }
};

class ProjectOperationsTest : public UVOHostTest {
 protected:
  // Registers the project both as an open module and as a member of the group. Returning the
  // watched type lets a test read the Seen flags without a cast.
  ComPtr<TWatchedProject> OpenWatched(const String& FileName) {
    const auto project = MakeInterfaced<TWatchedProject>(FileName, u"Marosk.Personality");
    Host().Modules().OpenModule(ComPtr<IWQEProject>(project));
    Host().Group().AddProject(project.get());
    return project;
  }
};

// Nothing in this test calls Host(), so the functions have to cope without any project or document
// having been opened.
TEST_F(ProjectOperationsTest, WithoutTheHostEveryOperationAnswersFalseOrNone) {
  EXPECT_EQ(ActiveProjectName(), u"");
  EXPECT_FALSE(ActivateProject(u"/p/App.mqproj"));
  EXPECT_FALSE(CompileProject(u"/p/App.mqproj", true));
  EXPECT_FALSE(ForceMQCGeneration);
  EXPECT_FALSE(UVOSaveModifiedModules());
  EXPECT_FALSE(CloseAll());
  EXPECT_FALSE(IsSaveAllEnabled());
  EXPECT_EQ(ProjectFromName(u"/p/App.mqproj"), nullptr);
  EXPECT_FALSE(ProjectExistsInProjectGroup(u"/p/App.mqproj"));
  ComPtr<IWQEProjectGroup> group;
  EXPECT_FALSE(GetWQEProjectGroup(group));
  ComPtr<IWQEModule> module;
  UVOFindModule(u"/p/App.mqproj", module);
  EXPECT_FALSE(module);
  // No result is checked for these two calls; the test only needs them to return normally.
  RemoveProjFromPM(u"/p/App.mqproj");
  ReloadIDEFiles();
  EXPECT_EQ(GetSourceBuffer(u"/p/none.pas"), "");
}

TEST_F(ProjectOperationsTest, WithoutModuleServicesProjectsAreNotFoundNorCompiled) {
  const auto app = OpenWatched(u"/p/App.mqproj");
  // The service goes after the project is opened, so the failures below come from the lost service
  // and not from a missing project.
  Host().RemoveService(hostkit::IWQEModuleServices::IID);
  ComPtr<IWQEProject> project;
  EXPECT_FALSE(GetWQEProject(u"/p/App.mqproj", project));
  EXPECT_FALSE(CompileProject(u"/p/App.mqproj", true));
  // An empty list shows that the refusal came before the project was asked to build.
  EXPECT_TRUE(app->CompileRequests().empty());
  EXPECT_FALSE(UVOSaveModifiedModules());
  EXPECT_FALSE(ForceMQCGeneration);
  EXPECT_FALSE(hostkit::BackgroundCompilingDisabled());
}

TEST_F(ProjectOperationsTest, TheRememberedActiveProjectIsRestoredOnce) {
  Host().OpenProject(u"/p/App.mqproj", u"Marosk.Personality");
  Host().OpenProject(u"/p/Lib.mqproj", u"Marosk.Personality");
  // Nothing has been saved yet in this test, so the restore has to leave the first opened project
  // active.
  RestoreActiveProject();
  EXPECT_EQ(ActiveProjectName(), u"/p/App.mqproj");
  EXPECT_EQ(SaveActiveProject(), u"/p/App.mqproj");
  EXPECT_TRUE(ActivateProject(u"/P/LIB.mqproj"));
  EXPECT_EQ(ActiveProjectName(), u"/p/Lib.mqproj");
  RestoreActiveProject();
  EXPECT_EQ(ActiveProjectName(), u"/p/App.mqproj");
  // The restore above used up the saved name. With Lib active again, a second restore changes
  // nothing, where a name still held would bring App back.
  ActivateProject(u"/p/Lib.mqproj");
  RestoreActiveProject();
  EXPECT_EQ(ActiveProjectName(), u"/p/Lib.mqproj");
}

TEST_F(ProjectOperationsTest, CompilingPassesTheModeAndTheBuildersAnswer) {
  const auto app = OpenWatched(u"/p/App.mqproj");
  const auto lib = OpenWatched(u"/p/Lib.mqproj");
  EXPECT_TRUE(CompileProject(u"/p/App.mqproj", true));
  EXPECT_TRUE(app->SeenForced);
  EXPECT_TRUE(app->SeenBackgroundOff);
  app->SetCompileResult(false);
  EXPECT_FALSE(CompileProject(u"/p/App.mqproj", false));
  // Passing true reached the project as mode 0, passing false as mode 1.
  EXPECT_EQ(app->CompileRequests(), (std::vector<Integer>{0, 1}));
  EXPECT_EQ(ActiveProjectName(), u"/p/App.mqproj");
  EXPECT_FALSE(ForceMQCGeneration);
  EXPECT_FALSE(hostkit::BackgroundCompilingDisabled());

  // A project that cannot be built counts as success without any build request, whereas a name
  // that matches no project gives false.
  lib->SetBuildable(false);
  EXPECT_TRUE(CompileProject(u"/p/Lib.mqproj", true));
  EXPECT_TRUE(lib->CompileRequests().empty());
  EXPECT_FALSE(CompileProject(u"/p/None.mqproj", true));
}

TEST_F(ProjectOperationsTest, ProjectsAndModulesAreFoundByFileName) {
  const auto app = Host().OpenProject(u"/p/App.mqproj", u"Marosk.Personality");
  Host().OpenDocument(u"/p/Main.pas", "unit Main;");
  EXPECT_EQ(ProjectFromName(u"/p/app.MQPROJ"), app.get());
  // Main.pas is open as a module, but it is not a project, so the project lookup gives null.
  EXPECT_EQ(ProjectFromName(u"/p/Main.pas"), nullptr);
  EXPECT_TRUE(ProjectExistsInProjectGroup(u"/P/App.mqproj"));
  ComPtr<IWQEModule> module;
  UVOFindModule(u"/p/main.pas", module);
  // The lookup ignores case, and the module keeps the name it was opened with.
  EXPECT_EQ(module->GetFileName(), u"/p/Main.pas");

  RemoveProjFromPM(u"/p/App.mqproj");
  EXPECT_FALSE(ProjectExistsInProjectGroup(u"/p/App.mqproj"));
  EXPECT_EQ(ProjectFromName(u"/p/App.mqproj"), nullptr);
  EXPECT_EQ(ActiveProjectName(), u"");
}

TEST_F(ProjectOperationsTest, SaveAllFollowsTheMenuItemOrItsAction) {
  pantil::TMainMenu* menu = Host().Native().GetMainMenu();
  auto* item = static_cast<pantil::TMenuItem*>(menu->FindComponent(u"FileSaveAllItem"));
  EXPECT_TRUE(IsSaveAllEnabled());
  item->SetEnabled(false);
  EXPECT_FALSE(IsSaveAllEnabled());
  pantil::TAction action(nullptr);
  bool dirty = true;
  action.OnUpdate = [&](TObject*) { action.SetEnabled(dirty); };
  item->SetAction(&action);
  EXPECT_TRUE(IsSaveAllEnabled());
  // Only OnUpdate carries dirty into the action, so the answer can turn false only if the query
  // runs that handler first.
  dirty = false;
  EXPECT_FALSE(IsSaveAllEnabled());
  // The action is a local of this test while the item belongs to the host's menu, so the link is
  // cut before the action goes away.
  item->SetAction(nullptr);

  const auto doc = Host().OpenDocument(u"/p/Main.pas", "");
  doc->SetModified(true);
  EXPECT_TRUE(UVOSaveModifiedModules());
  EXPECT_EQ(doc->SaveCount(), 1);
  EXPECT_TRUE(CloseAll());
  EXPECT_EQ(hostkit::FindDocModule(u"/p/Main.pas"), nullptr);
}

TEST_F(ProjectOperationsTest, ReloadingGoesOnPastADocumentThatFails) {
  // Opened ahead of the other two, so a pass in opening order meets the failure first.
  const auto broken = MakeInterfaced<TBrokenDocument>(u"/p/a.pas");
  Host().Modules().OpenModule(broken.get());
  const auto changed = Host().OpenDocument(u"/p/b.pas", "");
  const auto same = Host().OpenDocument(u"/p/c.pas", "");
  changed->SetChangedOnDisk(true);
  String shown;
  pantil::Application->OnException = [&](TObject*, Exception* E) { shown = E->Message; };
  ReloadIDEFiles();
  // The handler captures the local variable shown by reference and must not stay installed after
  // the test ends.
  pantil::Application->OnException = nullptr;
  EXPECT_EQ(shown, u"date check failed");
  EXPECT_EQ(changed->ReloadCount(), 1);
  EXPECT_EQ(same->ReloadCount(), 0);
  // Reloading by name does not depend on the changed mark: this document was passed over above,
  // yet its count now goes from 0 to 1.
  ReloadFile(u"/p/C.pas");
  EXPECT_EQ(same->ReloadCount(), 1);
}

TEST_F(ProjectOperationsTest, SourceTextComesFromTheEditorInChunksCutAtTheirFirstZeroByte) {
  std::string text(20480, 'a');
  // The explicit length 5 keeps the zero byte and the "de" after it, which a plain literal would
  // lose. Of the 20485 bytes, 20482 come back.
  text += std::string("bc\0de", 5);
  Host().OpenDocument(u"C:\\P\\Main.pas", text);
  EXPECT_EQ(GetSourceBuffer(u"c:\\p\\main.pas"), std::string(20480, 'a') + "bc");
}

TEST_F(ProjectOperationsTest, SourceTextOfAClosedFileComesFromDiskOnceAndLeavesTheFileAsItWas) {
  ForceDirectories(dir_.File(u"c/P"));
  const String disk = dir_.File(u"c/P/Unit1.pas");
  WriteFileAtomically(disk, std::string(20480, 'x'));
  const std::string name = StringToUtf8(disk);
  // Read-only for the whole test, so the text has to be fetched without write access.
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  struct stat before {};
  ASSERT_EQ(stat(name.c_str(), &before), 0);
  EXPECT_EQ(GetSourceBuffer(u"C:\\P\\Unit1.pas"), std::string(20480, 'x'));
  struct stat after {};
  ASSERT_EQ(stat(name.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  // Changing the mode and setting it back would pass the check above, but it would move the change
  // time.
  EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
  EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
}

}  // namespace
}  // namespace uvohost
