/*
 * Takes hosts through their life and checks the global state that follows them. Constructing a
 * THost makes it the running host behind the services object, the main project group and the
 * personality services; destroying it brings back the previous host's state, or empties it if
 * there was none. Other tests work through a host's project group and modules, pass project
 * options through events and a file, and map Windows paths.
 */
#include "platform/hostkit/core/host.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"
#include "testing/tempdir.h"

namespace hostkit {
namespace {

TEST(HostTest, EachServiceCanBeTakenAwayAndTheServicesObjectGoesWithTheHost) {
  {
    THost host;
    EXPECT_TRUE(rtl::Supports<IWQEModuleServices>(QuorvanIDEServices));
    EXPECT_TRUE(rtl::Supports<IWJEServices>(QuorvanIDEServices));
    host.RemoveService(IWQEModuleServices::IID);
    EXPECT_FALSE(rtl::Supports<IWQEModuleServices>(QuorvanIDEServices));
    EXPECT_TRUE(rtl::Supports<IWQEServices>(QuorvanIDEServices));
    // Without module services the lookup answers null rather than failing.
    EXPECT_TRUE(FindDocModule(u"/p/x.pas") == nullptr);
  }
  EXPECT_FALSE(QuorvanIDEServices);
  EXPECT_EQ(MainProjectGroup(), nullptr);
}

TEST(HostTest, AHostThatEndsLeavesTheRunningHostAsItFoundIt) {
  {
    THost outer;
    const auto app = outer.OpenProject(u"/p/App.mqproj", u"Marosk.Personality");
    DisableBackgroundCompiling(true);
    {
      THost inner;
      EXPECT_EQ(RunningHost(), &inner);
      inner.OpenProject(u"/p/Other.mqproj", u"Marosk.Personality");
      // Changes the setting while inner runs; the outer host's disabled state has to come back
      // when inner ends.
      DisableBackgroundCompiling(false);
    }
    EXPECT_EQ(RunningHost(), &outer);
    EXPECT_EQ(MainProjectGroup(), &outer.Group());
    EXPECT_EQ(QuorvanIDEServices.Query<IWQEModuleServices>().get(), &outer.Modules());
    EXPECT_EQ(PersonalityServices(), &outer.Personalities());
    EXPECT_EQ(GetActiveProject().get(), static_cast<IWQEProject*>(app.get()));
    EXPECT_TRUE(BackgroundCompilingDisabled());
  }
  EXPECT_EQ(RunningHost(), nullptr);
  EXPECT_FALSE(QuorvanIDEServices);
  EXPECT_EQ(PersonalityServices(), nullptr);
  EXPECT_FALSE(GetActiveProject());
  EXPECT_FALSE(BackgroundCompilingDisabled());
}

// A package asks whether the main window stands: in the running host from
// its start until it goes, seen already by the start's handlers; a host
// started later has its own main window still to come.
TEST(HostTest, TheMainWindowStandsFromItsStartUntilItGoesInItsOwnHost) {
  EXPECT_FALSE(MainFormExists());
  THost outer;
  std::vector<bool> seen;
  const rtl::TNotifyEvent look([&seen](rtl::TObject*) { seen.push_back(MainFormExists()); });
  MainFormCreated.Add(look);
  MainFormCreated.Fire(nullptr);
  MainFormCreated.Remove(look);
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_TRUE(MainFormExists());
  {
    THost inner;
    // The question goes to the running host, now inner, whose start event hasn't fired; outer's
    // answer returns once inner ends.
    EXPECT_FALSE(MainFormExists());
  }
  EXPECT_TRUE(MainFormExists());
  MainFormDestroyed.Fire(nullptr);
  EXPECT_FALSE(MainFormExists());
}

// A package loaded into the running host hooks the main window's start after
// it passed: its handler is called at once (one that takes itself off on
// the way is gone), while one hooked before waits for the start and the
// going's handlers are never called early. A handler that throws when
// called at once is not kept, since its package's start failed.
TEST(HostTest, AHandlerHookedWhileTheMainWindowStandsIsCalledAtOnce) {
  THost host;
  int created = 0;
  int destroyed = 0;
  const rtl::TNotifyEvent onCreated([&created](rtl::TObject*) { ++created; });
  const rtl::TNotifyEvent onDestroyed([&destroyed](rtl::TObject*) { ++destroyed; });
  MainFormCreated.Add(onCreated);
  EXPECT_EQ(created, 0);
  MainFormCreated.Fire(nullptr);
  EXPECT_EQ(created, 1);
  MainFormCreated.Remove(onCreated);

  // Adding after the start calls the handler inside Add, taking the count from 1 to 2 with no
  // second Fire.
  MainFormCreated.Add(onCreated);
  MainFormDestroyed.Add(onDestroyed);
  EXPECT_EQ(created, 2);
  EXPECT_EQ(destroyed, 0);
  // Baseline for the next two handlers, neither of which may remain in the list.
  const rtl::Integer hooked = MainFormCreated.Count();
  rtl::TNotifyEvent once;
  // The lambda needs the event's own variable to remove itself, so that is declared first and
  // captured by reference.
  once = rtl::TNotifyEvent([&once](rtl::TObject*) { MainFormCreated.Remove(once); });
  MainFormCreated.Add(once);
  EXPECT_EQ(MainFormCreated.Count(), hooked);
  const rtl::TNotifyEvent failing([](rtl::TObject*) { throw rtl::Exception(u"no start"); });
  EXPECT_THROW(MainFormCreated.Add(failing), rtl::Exception);
  EXPECT_EQ(MainFormCreated.Count(), hooked);

  MainFormDestroyed.Fire(nullptr);
  EXPECT_EQ(destroyed, 1);
  // The lists are global and these handlers hold references to local counters, so they must come
  // off before the test returns.
  MainFormCreated.Remove(onCreated);
  MainFormDestroyed.Remove(onDestroyed);
}

TEST(HostTest, TheGroupActivatesItsFirstProjectAndTellsOfEveryChange) {
  THost host;
  int changes = 0;
  // Counts three changes: App becomes active as the first project, Lib is activated by hand, and
  // removing Lib makes App active again. Opening Lib by itself changes nothing.
  const rtl::TEvent<void(rtl::TObject*)> counter([&](rtl::TObject*) { ++changes; });
  EvActiveProjectChanged.Add(counter);
  const auto app = host.OpenProject(u"/p/App.mqproj", u"Marosk.Personality");
  const auto lib = host.OpenProject(u"/p/Lib.mqproj", u"Marosk.Personality");
  EXPECT_EQ(GetActiveProject().get(), static_cast<IWQEProject*>(app.get()));
  host.Group().SetActiveProject(host.Group().FindProject(u"/P/lib.MQPROJ"));
  host.Group().RemoveProject(host.Group().GetActiveProject());
  EXPECT_EQ(host.Group().GetActiveProject()->GetFileName(), u"/p/App.mqproj");
  EXPECT_EQ(changes, 3);
  EvActiveProjectChanged.Remove(counter);
}

TEST(HostTest, SaveAllAndCloseAllAnswerFalseWhenOneDocumentRefuses) {
  THost host;
  const auto a = host.OpenDocument(u"/p/a.pas", "a");
  const auto b = host.OpenDocument(u"/p/b.pas", "b");
  a->SetModified(true);
  b->SetModified(true);
  b->SetRefuseSave(true);
  // One refusal doesn't keep the others from being saved: a is saved once while b stays modified.
  EXPECT_FALSE(host.Modules().SaveAll());
  EXPECT_EQ(a->SaveCount(), 1);
  EXPECT_TRUE(b->Modified());
  b->SetRefuseSave(false);
  EXPECT_TRUE(host.Modules().SaveAll());

  b->SetRefuseClose(true);
  // Closing isn't all or nothing: a is gone though b refused.
  EXPECT_FALSE(host.Modules().CloseAll());
  EXPECT_FALSE(host.Modules().FindModule(u"/p/a.pas"));
  EXPECT_TRUE(host.Modules().FindModule(u"/p/b.pas"));
  // b is still set to refuse closing, but passing true closes it regardless.
  EXPECT_TRUE(b->CloseModule(true));
  EXPECT_FALSE(host.Modules().FindModule(u"/p/b.pas"));
}

TEST(HostTest, ProjectOptionsTravelThroughTheOptionEventsAndTheOptionsFile) {
  const testing::ScopedTempDir dir;
  const String project = dir.Path() + u"App.mqproj";
  const rtl::TEvent<void(rtl::TObject*, rtl::TCustomIniFile*, const ComPtr<ICustomProject>&)> save(
      [](rtl::TObject*, rtl::TCustomIniFile* Ini, const ComPtr<ICustomProject>&) {
        Ini->WriteString(u"Language", u"ActiveLang", u"DEU");
      });
  String loaded;
  const rtl::TEvent<void(rtl::TObject*, rtl::TCustomIniFile*, const ComPtr<ICustomProject>&)> load(
      [&](rtl::TObject*, rtl::TCustomIniFile* Ini, const ComPtr<ICustomProject>& P) {
        loaded = P->GetFileName() + u"|" + Ini->ReadString(u"Language", u"ActiveLang", u"");
      });
  EvProjectOptionSave.Add(save);
  EvProjectOptionLoad.Add(load);
  {
    THost host;
    const auto app = host.OpenProject(project, u"Marosk.Personality");
    // On the first opening nothing has been saved yet, so the handler reads its default and
    // nothing follows the bar.
    EXPECT_EQ(loaded, project + u"|");
    app->GetOptions()->SetOption(u"GenMQC", Variant(true));
    app->SetTargetName(u"C:\\P\\App.exe");
    EXPECT_TRUE(app->GetOptions()->GetModified());
    // The flag reads false right after being set to true, and the second host below finds the
    // options and the handler's DEU in the file.
    app->GetOptions()->SetModified(true);
    EXPECT_FALSE(app->GetOptions()->GetModified());
  }
  THost host;
  const auto app = host.OpenProject(project, u"Marosk.Personality");
  EXPECT_EQ(loaded, project + u"|DEU");
  // Values come back as text: the boolean true set above returns as the string True. Names are
  // found in any case, and an unknown one yields 0.
  EXPECT_EQ(app->GetOptions()->GetOption(u"genmqc"), Variant(u"True"));
  EXPECT_EQ(app->GetOptions()->GetOption(u"NoSuchOption"), Variant(0));
  EXPECT_EQ(app->GetTargetName(), u"C:\\P\\App.exe");
  // The target name is stored among the options too, and names keep the spelling they were set
  // with.
  EXPECT_EQ(app->GetProjectOptions()->GetOptionNames(), (std::vector<String>{u"GenMQC", u"TargetName"}));
  EvProjectOptionSave.Remove(save);
  EvProjectOptionLoad.Remove(load);
}

TEST(HostPathsTest, WindowsNamesMapBelowTheRootAndOthersKeepTheirForm) {
  SetHostPathRoot(u"/w");
  // A drive letter becomes a lower-case directory below the root, a rooted path without a drive
  // counts as drive c, and a share goes under unc. Relative names only get their slashes turned,
  // and a path that begins with a forward slash stays as it is.
  const struct {
    const char16_t* Path;
    const char16_t* Mapped;
  } cases[] = {
      {u"C:\\P\\App.mqproj", u"/w/c/P/App.mqproj"},
      {u"d:x.txt", u"/w/d/x.txt"},
      {u"\\\\srv\\share\\x.txt", u"/w/unc/srv/share/x.txt"},
      {u"\\P\\a.pas", u"/w/c/P/a.pas"},
      {u"res\\strings.txt", u"res/strings.txt"},
      {u"/home/p/a.pas", u"/home/p/a.pas"},
  };
  for (const auto& c : cases) EXPECT_EQ(MapHostPath(c.Path), c.Mapped) << rtl::StringToUtf8(c.Path);
  SetHostPathRoot(u"");
  EXPECT_EQ(MapHostPath(u"C:\\P"), u"/c/P");
}

}  // namespace
}  // namespace hostkit
