/*
 * Tests the to-do list together with the parse thread that fills it. A test opens a project from
 * source texts, waits for the parse and compares the collected items, then sorts, filters or edits
 * and waits again where the source changed. The later tests are about threads: a gate updater
 * holds a parse in the middle, which shows that reading shown items goes on while freeing the list
 * or editing an item waits. Each test that changes the source must wait for the parse before it
 * reads the list.
 */
#include "todo/idetodolist.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/hostkit/addins/parsethread.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/ide/desktop.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/pantil/clipbrd.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "testing/answerer.h"
#include "todo/idetodomgr.h"
#include "todo/idetodoupdaters.h"
#include "todo/idetodoutils.h"
#include "todo/tests/gateupdater.h"
#include "todo/tests/listfixture.h"
#include "todo/tests/todotesting.h"

namespace tasknotes {
namespace {

using namespace std::chrono_literals;
using testing_todo::ToDoListTest;

TEST_F(ToDoListTest, TheParseThreadCollectsTheItemsOfTheProjectInModuleOrder) {
  OpenProject("{ TODO: b1 } x; { TODO: a1 }", "// TODO 1: c2\n");
  // The order in the file counts, not the alphabet: b1 comes before a1.
  EXPECT_EQ(Texts(), (std::vector<String>{u"b1", u"a1", u"c2"}));
  // The same order reversed keeps each module's items in file order.
  ToDoList()->SetSortOrder(hostkit::tsoModule);
  EXPECT_EQ(Texts(), (std::vector<String>{u"c2", u"b1", u"a1"}));
  EXPECT_FALSE(ToDoList()->SortAscending());
  // All three items are unfinished, and reordering them does not change the count.
  EXPECT_EQ(ToDoList()->FNumPending, 3);
}

TEST_F(ToDoListTest, PrioritySortPutsItemsWithoutPriorityLastAndFlipsOnTheSecondChoice) {
  OpenProject("{ TODO: none } { TODO 5: five } { TODO 1: one } { TODO 3: three }");
  ToDoList()->SetSortOrder(hostkit::tsoPriority);
  EXPECT_EQ(Texts(), (std::vector<String>{u"one", u"three", u"five", u"none"}));
  ToDoList()->SetSortOrder(hostkit::tsoPriority);
  // The whole order is turned round, so the item without a priority moves from last to first.
  EXPECT_EQ(Texts(), (std::vector<String>{u"none", u"five", u"three", u"one"}));
  // Another order and back: the priority order keeps its last direction.
  ToDoList()->SetSortOrder(hostkit::tsoText);
  EXPECT_EQ(Texts(), (std::vector<String>{u"five", u"none", u"one", u"three"}));
  ToDoList()->SetSortOrder(hostkit::tsoPriority);
  // Priority was not the current order this time, so choosing it does not flip it; it returns
  // descending, as it was left.
  EXPECT_FALSE(ToDoList()->SortAscending());
}

TEST_F(ToDoListTest, FiltersHideItemsAndAreKeptInTheSettings) {
  // Written before the project opens, so that the list finds the hidden category when it reads its
  // settings.
  hostkit::AppIniFile().WriteString(u"ToDo List", u"HiddenCategories", u"UI");
  OpenProject("{ TODO -cUI: hidden } { TODO -cCore -oAnn: shown } { DONE: finished }");
  ToDoList()->SetShowChecked(false);
  EXPECT_EQ(Texts(), (std::vector<String>{u"shown"}));
  EXPECT_EQ(ToDoList()->FTotalCount, 3);
  // One item is hidden by its category and one because it is finished.
  EXPECT_EQ(ToDoList()->FNumHidden, 2);
  // A hidden unchecked item still counts as pending.
  EXPECT_EQ(ToDoList()->FNumPending, 2);
  // A name seen for the first time starts at 1, before its first shown item.
  EXPECT_EQ(ToDoList()->FCategories.Find(u"Core")->RefCount, 2);
  EXPECT_EQ(ToDoList()->FCategories.Find(u"UI")->RefCount, -1);

  ToDoList()->FOwners.Set(u"Ann", -1);
  ToDoList()->FOwners.Set(u"Bob, Jr", -1);
  // Freeing the list writes the hidden names to the settings, so it has to come before the reads
  // below.
  FreeToDoList();
  EXPECT_EQ(hostkit::AppIniFile().ReadString(u"ToDo List", u"HiddenCategories", {}), u"UI");
  EXPECT_EQ(hostkit::AppIniFile().ReadString(u"ToDo List", u"HiddenOwners", {}), u"Ann,Bob, Jr");
  EXPECT_EQ(hostkit::AppIniFile().ReadString(u"ToDo List", u"HiddenItems", {}), u"");
}

// A project kind whose unit entries name the files that go with each unit.
class TProjectWithCompanions : public hostkit::TCustomProject {
 public:
  using TCustomProject::TCustomProject;

  // The companions are recorded only in the unit's entry and are not added as modules, so the list
  // can learn of them only through the entries.
  void AddUnit(const String& FileName, std::vector<String> Companions) {
    AddModule(FileName, {});
    auto entry = std::make_unique<hostkit::TUsesEntry>(FileName, u"", hostkit::TUsesEntry::kNoForm);
    entry->SetAssociatedFiles(std::move(Companions));
    entries_.push_back(std::move(entry));
  }
  void GetProjectFileEntries(rtl::TStrings& Strings) override {
    for (const auto& entry : entries_) {
      // Each string gets its own copy, released into the list, so freeing those objects leaves
      // entries_ alone. The companions are not a constructor argument and have to be set on the
      // copy separately.
      auto copy = std::make_unique<hostkit::TUsesEntry>(entry->FileName(), u"", hostkit::TUsesEntry::kNoForm);
      copy->SetAssociatedFiles(entry->AssociatedFiles());
      Strings.AddObject(entry->FileName(), copy.release());
    }
  }
  // Returns null for an unknown file. The entry stays owned by the project, and its address holds
  // when entries_ grows because the vector stores pointers.
  hostkit::TCustomFileEntry* FindFileEntry(const String& FileName) override {
    for (const auto& entry : entries_)
      if (rtl::SameFileName(entry->FileName(), FileName)) return entry.get();
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<hostkit::TUsesEntry>> entries_;
};

TEST_F(ToDoListTest, TheFilesThatGoWithAUnitAreReadWithTheProject) {
  CreateToDoList();
  ToDoList()->SetDisplayForm(window_);
  host_.OpenDocument(u"/p/Unit1.pas", "{ TODO: unit }");
  host_.OpenDocument(u"/p/Unit1Parts.pas", "{ TODO: part }");
  host_.OpenDocument(u"/p/Unit2.pas", "{ TODO: added }");
  host_.OpenDocument(u"/p/Unit2Parts.pas", "{ TODO: added part }");
  const auto project = rtl::MakeInterfaced<TProjectWithCompanions>(u"/p/App.mqproj", u"Tarnwick.Personality");
  // The empty companion name must add nothing: the expected texts are the unit's and the part's.
  project->AddUnit(u"/p/Unit1.pas", {u"", u"/p/Unit1Parts.pas"});
  host_.Modules().OpenModule(ComPtr<hostkit::IWQEModule>(project));
  host_.Group().AddProject(ComPtr<hostkit::IWQEProject>(project));
  WaitForParse();
  EXPECT_EQ(Texts(), (std::vector<String>{u"unit", u"part"}));
  // The companion's manager belongs to the unit's: it counts as in the
  // project though the project does not list it.
  const auto part = ToDoList()->FindManager(u"/p/Unit1Parts.pas").As<hostkit::ISourceToDoManager>();
  ASSERT_TRUE(part);
  EXPECT_TRUE(part->InProject());

  project->AddUnit(u"/p/Unit2.pas", {u"/p/Unit2Parts.pas"});
  // The unit was added to a project that is already open, and this event tells the list about it.
  hostkit::EvProjectModuleAdded.Fire(u"/p/Unit2.pas");
  WaitForParse();
  EXPECT_EQ(Texts(), (std::vector<String>{u"unit", u"part", u"added", u"added part"}));
}

TEST_F(ToDoListTest, AHiddenWindowLeavesTheListEmptyUntilItShowsAgain) {
  OpenProject("{ TODO: a }");
  // A parse asked for while the window is hidden empties the list and leaves FNeedsParsing set, so
  // the items are due again once it shows.
  window_->Hide();
  hostkit::ParseThread()->Modified();
  WaitForParse();
  EXPECT_EQ(ToDoList()->GetItemCount(), 0);
  EXPECT_TRUE(ToDoList()->FNeedsParsing);
  window_->Show();
  hostkit::ParseThread()->Modified();
  WaitForParse();
  EXPECT_EQ(Texts(), std::vector<String>{u"a"});
  EXPECT_FALSE(ToDoList()->FNeedsParsing);
}

TEST_F(ToDoListTest, AnEditInTheSourceIsReadAgainAndTheTextCopiesAsLines) {
  OpenProject("");
  ToDoList()->SetShowChecked(true);
  ToDoList()->CopyTextToClipboard();
  // An empty list still copies its heading line, which ends in a tab and a line break like every
  // row.
  EXPECT_EQ(pantil::Clipboard().AsText(), u"操作项目\t状态\t优先\t所有者\t类别\t模块\t\r\n");

  hostkit::OpenEditorView(u"/p/Unit1.pas");
  // The line break and tab inside the item come out as one space in the copy, since they would
  // otherwise split the row.
  hostkit::WriteEditBuffer(*hostkit::FindEditBuffer(u"/p/Unit1.pas"), 0, 0, "{ TODO 2 -oAnn -cUI: one\r\n\tline }");
  WaitForParse();
  ASSERT_EQ(ToDoList()->GetItemCount(), 1);
  ToDoList()->GetItem(0)->SetChecked(true);
  WaitForParse();
  ToDoList()->CopyTextToClipboard();
  EXPECT_EQ(pantil::Clipboard().AsText(),
            u"操作项目\t状态\t优先\t所有者\t类别\t模块\t\r\none line\t已完成\t2\tAnn\tUI\t/p/Unit1.pas\t\r\n");
  // With one item, index 0 is the only valid one.
  EXPECT_THROW(ToDoList()->GetItem(1), rtl::EListError);
  hostkit::CloseEditorView(u"/p/Unit1.pas");
}

TEST_F(ToDoListTest, AddingAnItemMakesTheProjectsToDoFile) {
  OpenProject("");
  // No to-do file exists yet, and the kind checked below shows that the new item went into one
  // made for the project.
  ToDoList()->AddItem(u"TODO: call back");
  WaitForParse();
  EXPECT_EQ(Texts(), std::vector<String>{u"call back"});
  EXPECT_EQ(ToDoList()->GetItem(0)->GetKind(), u"工程的待办事项文件");
}

TEST_F(ToDoListTest, TheServiceIsFreedOnlyAfterAParseInProgressAndReadersAreNotHeldByIt) {
  OpenProject("{ TODO: shown }");
  testing_todo::TEventLog log;
  const auto updater = rtl::MakeInterfaced<testing_todo::TGateUpdater>(log);
  // A closed gate stops the parse inside this updater until Open is called.
  updater->Close();
  ComPtr<hostkit::IToDoManager> manager;
  ToDoList()->CreateManager(u"/p/Blocked.pas", false, manager);
  manager.As<hostkit::ISourceToDoManager>()->SetUpdater(ComPtr<hostkit::IToDoUpdater>(updater));
  hostkit::ParseThread()->Modified();
  ASSERT_TRUE(updater->WaitEntered());

  // The parse holds the manager lock; the shown items are read under the
  // item lock alone.
  EXPECT_EQ(ToDoList()->GetItemCount(), 1);
  EXPECT_EQ(TrimText(ToDoList()->GetItem(0)->GetText()), u"shown");

  // Freeing blocks until the parse ends, so it runs on a second thread. The timeout after 100 ms
  // shows that it is waiting, and it must finish once the gate opens.
  auto freeing = std::async(std::launch::async, FreeToDoList);
  EXPECT_EQ(freeing.wait_for(100ms), std::future_status::timeout);
  updater->Open();
  ASSERT_EQ(freeing.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(ToDoList(), nullptr);
  // A parse asked for after the list is gone must still run to its end.
  hostkit::ParseThread()->Modified();
  WaitForParse();
}

TEST_F(ToDoListTest, EditsOfItemsWaitForAParseThatIsReadingTheText) {
  OpenProject("{ TODO: a } { TODO: b }");
  // Puts c into the project's to-do file, so that FProjectManager has an updater to wrap below.
  ToDoList()->AddItem(u"TODO: c");
  WaitForParse();
  testing_todo::TEventLog log;
  const auto unit = ToDoList()->FindManager(u"/p/Unit1.pas").As<hostkit::ISourceToDoManager>();
  // Both gates wrap the real updaters and share one log, so the events of the unit and of the
  // to-do file are recorded in one order.
  const auto gate = rtl::MakeInterfaced<testing_todo::TGateUpdater>(log, unit->GetUpdater());
  unit->SetUpdater(ComPtr<hostkit::IToDoUpdater>(gate));
  const auto project = ToDoList()->FProjectManager;
  project->SetUpdater(
      ComPtr<hostkit::IToDoUpdater>(rtl::MakeInterfaced<testing_todo::TGateUpdater>(log, project->GetUpdater())));
  // Looks the item up when the edit runs, because earlier edits and parses have changed the list
  // by then.
  const auto item = [this](const String& Text) {
    for (Integer i = 0; i < ToDoList()->GetItemCount(); ++i)
      if (TrimText(ToDoList()->GetItem(i)->GetText()) == Text) return ToDoList()->GetItem(i);
    throw std::runtime_error("no such item");
  };
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"a change", [&] { testing_todo::Own(item(u"a")).SetText(u" a2 "); }},
      {"a deletion", [&] { item(u"b")->Delete(); }},
      {"a deletion from the to-do file", [&] { item(u"c")->Delete(); }},
      {"an addition to the to-do file", [&] { ToDoList()->AddItem(u"TODO: d"); }},
  };
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    WaitForParse();
    log.Take();
    // The parse of Unit1 waits at the gate holding the manager lock; the
    // edit, on this thread, must wait for it to end.
    gate->Close();
    // Marking the unit as not parsed starts a parse. The gate is closed first, or the parse could
    // run through before the edit begins.
    unit->SetIsParsed(false);
    ASSERT_TRUE(gate->WaitEntered());
    // The edit blocks this thread, so another one has to open the gate; the pause gives an edit
    // that does not wait time to be logged first.
    auto opening = std::async(std::launch::async, [&gate] {
      std::this_thread::sleep_for(100ms);
      gate->Open();
    });
    edit();
    opening.get();
    const std::vector<std::string> events = log.Take();
    ASSERT_FALSE(events.empty());
    // An edit that had not waited would have put its own event ahead of the end of the parse.
    EXPECT_EQ(events.front(), "parsed");
  }
  WaitForParse();
  // What remains after the four edits: b and c are deleted, a is now a2, and d is in the to-do
  // file.
  EXPECT_EQ(Texts(), (std::vector<String>{u"d", u"a2"}));
}

}  // namespace
}  // namespace tasknotes
