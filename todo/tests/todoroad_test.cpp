// The to-do list package as the host's package loader takes it in, over a
// project the user opens with its to-do file, the list shown from the View
// menu.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/hostkit/addins/parsethread.h"
#include "platform/hostkit/ide/codetab.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"
#include "todo/idetodocmd.h"
#include "todo/idetodoform.h"
#include "todo/idetodoutils.h"

namespace tasknotes {
namespace {

using namespace std::chrono_literals;

// Only a guard against a parse that never ends: a loaded machine may take
// long over one, so the wait bounds no speed.
constexpr auto kParseHangs = 10min;

String Package() {
  return rtl::Utf8ToString(TASKNOTES_FILE);
}

// The host with its parse thread and the package loaded.
class ToDoRoad : public ::testing::Test {
 protected:
  ~ToDoRoad() override { hostkit::ParseThread()->WaitIdle(kParseHangs); }

  // Opens the project App with its to-do file holding Text, as the project
  // lists it.
  void OpenProject(std::string_view Text) {
    const String todo = driver_.Dir().File(u"App.todo");
    rtl::WriteFileAtomically(todo, Text);
    const auto project =
        rtl::MakeInterfaced<hostkit::TCustomProject>(driver_.Dir().File(u"App.mqproj"), u"Tarnwick.Personality");
    project->AddModule(todo, {});
    driver_.Host().AddProject(project);
  }
  // The list's window from the View menu, once the parse is done; none when
  // the menu has no such item.
  TToDoListWindow* ShowList() {
    if (!driver_.Menu({u"View", u"待办事项列表(L)"})) return nullptr;
    EXPECT_TRUE(hostkit::ParseThread()->WaitIdle(kParseHangs));
    pantil::Application->ProcessMessages();
    return dynamic_cast<TToDoListWindow*>(ToDoCommands()->ToDoListWindow);
  }
  static std::vector<String> Texts() {
    std::vector<String> texts;
    for (Integer i = 0; i < ToDoList()->GetItemCount(); ++i)
      texts.push_back(TrimText(ToDoList()->GetItem(i)->GetText()));
    return texts;
  }

  hostkit::TParseThread parse_;
  testing::THostDriver driver_{{Package()}};
};

// The last line of the file may end without a line break, as an editor
// outside the host leaves it.
TEST_F(ToDoRoad, AnItemOnTheLastLineOfTheToDoFileWithoutALineBreakIsListed) {
  OpenProject("{ TODO: first }\r\n// TODO: last");
  TToDoListWindow* list = ShowList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Status->Panels().Items(0)->Text(), u"2 个项目 (0 个隐藏）");
  EXPECT_EQ(Texts(), (std::vector<String>{u"first", u"last"}));
}

// The user types into the to-do file's code editor while the list parses
// it on the host's parse thread, which reads the text the keys change.
TEST_F(ToDoRoad, KeysTypedIntoTheToDoFileWhileTheListParsesReachTheList) {
  const std::string text = "{ TODO: first }\r\n";
  OpenProject(text);
  ASSERT_TRUE(ShowList());
  testing::TEditorDriver& editor = driver_.Open(u"App.todo", text);
  editor.Click(*hostkit::ShownCodeEditView(editor.Window())->EditControl());
  editor.Key(pantil::VK_END, {pantil::ssCtrl});
  for (int i = 0; i < 20; ++i) editor.Type(u"// TODO: typed\n");
  ASSERT_TRUE(hostkit::ParseThread()->WaitIdle(kParseHangs));
  pantil::Application->ProcessMessages();
  EXPECT_EQ(Texts().size(), 21u) << driver_.BufferText(u"App.todo");
}

// Loaded into a host that runs already, and loaded again after its removal,
// the package puts its View menu item there once each time, and the item
// shows the list.
TEST(ToDoPackageRoad, LoadedIntoTheRunningHostItsViewItemIsThereOnceAndShowsTheList) {
  hostkit::TParseThread parse;
  testing::THostDriver driver;
  const std::vector<String> item = {u"View", u"待办事项列表(L)"};
  for (int round = 0; round < 2; ++round) {
    driver.LoadPackage(Package());
    EXPECT_EQ(driver.MenuCount(item), 1) << round;
    ASSERT_TRUE(driver.Menu(item)) << round;
    ASSERT_TRUE(ToDoCommands()->ToDoListWindow);
    EXPECT_TRUE(ToDoCommands()->ToDoListWindow->Visible());
    driver.UnloadPackage(Package());
    EXPECT_EQ(driver.MenuCount(item), 0) << round;
  }
  EXPECT_TRUE(hostkit::ParseThread()->WaitIdle(kParseHangs));
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace tasknotes
