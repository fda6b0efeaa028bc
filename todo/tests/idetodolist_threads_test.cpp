// The list service while the parse thread works: what the user-interface
// thread does at the same time must not touch what a parse is reading. Run
// under ThreadSanitizer, these tests report the race itself; elsewhere they
// catch it when it corrupts memory.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/modules.h"
#include "todo/tests/listfixture.h"

namespace tasknotes {
namespace {

using testing_todo::ToDoListTest;

// Items enough that a collation takes a while, each with a category and an
// owner of its own.
std::string ManyItems(int Count) {
  std::string text;
  for (int i = 0; i < Count; ++i) {
    const std::string n = std::to_string(i);
    text += "{ TODO -cC" + n + " -oO" + n + ": item " + n + " }\n";
  }
  return text;
}

TEST_F(ToDoListTest, ChangingTheActiveProjectDuringAParseKeepsTheFiltersWhole) {
  hostkit::AppIniFile().WriteString(u"ToDo List", u"HiddenCategories", u"C1");
  OpenProject(ManyItems(1000));
  // Each change writes and reads the filters, and asks for a parse that
  // collates into the same tables while the next change comes.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) hostkit::EvActiveProjectChanged.Fire(nullptr);
  WaitForParse();
  EXPECT_EQ(ToDoList()->FTotalCount, 1000);
  EXPECT_EQ(ToDoList()->FNumHidden, 1);
  EXPECT_EQ(ToDoList()->FCategories.Find(u"C1")->RefCount, -1);
}

TEST_F(ToDoListTest, OpeningDocumentsWhileAParseRunsLeavesTheModuleListWhole) {
  // Units of the project that are not open: every parse looks for their
  // modules again, through the host's module list.
  const auto project = rtl::MakeInterfaced<hostkit::TCustomProject>(u"/p/App.mqproj", u"Tarnwick.Personality");
  for (int i = 0; i < 100; ++i) project->AddModule(u"/p/Closed" + rtl::IntToStr(i) + u".pas", {});
  CreateToDoList();
  ToDoList()->SetDisplayForm(window_);
  host_.Modules().OpenModule(ComPtr<hostkit::IWQEModule>(project));
  host_.Group().AddProject(ComPtr<hostkit::IWQEProject>(project));
  for (int i = 0; i < 200; ++i) {
    host_.OpenDocument(u"/q/Other" + rtl::IntToStr(i) + u".pas", "{ TODO: elsewhere }");
    hostkit::ParseThread()->Modified();
  }
  WaitForParse();
  // The last of them opened as a unit of the project is read.
  host_.OpenDocument(u"/p/Closed99.pas", "{ TODO: now open }");
  ToDoList()->FindManager(u"/p/Closed99.pas")->SetIsParsed(false);
  WaitForParse();
  EXPECT_EQ(Texts(), std::vector<String>{u"now open"});
}

// The editor replaces a unit's text while the parse thread reads it.
TEST_F(ToDoListTest, EditingAUnitWhileParsesRunListsItsLastText) {
  OpenProject(ManyItems(200));
  hostkit::TDocModule* unit = hostkit::FindDocModule(u"/p/Unit1.pas");
  ASSERT_NE(unit, nullptr);
  for (int i = 1; i <= 300; ++i) {
    unit->ApplyEdit(ManyItems(200 + i % 7));
    hostkit::ParseThread()->Modified();
  }
  WaitForParse();
  EXPECT_EQ(ToDoList()->FTotalCount, 200 + 300 % 7);
}

}  // namespace
}  // namespace tasknotes
