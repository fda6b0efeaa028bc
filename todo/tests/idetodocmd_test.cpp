/*
 * Loads the to-do package into a test host and checks what it installs there: the commands, a menu
 * item, the IDE service and the procedure hooks. The fixture loads the package, registers it and
 * fires the main form event, in that order, and unloads it on destruction. The tests then run the
 * commands as a user would, with an answerer filling in the modal dialog, and look at the
 * resulting window or document text.
 */
#include "todo/idetodocmd.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "testing/answerer.h"
#include "todo/idetodoadddlg.h"
#include "todo/idetodolist.h"

extern "C" void tasknotes_PackageLoad();
extern "C" void tasknotes_PackageUnload();
extern "C" void tasknotes_IDERegister();

namespace tasknotes {
namespace {

// The package loaded into a host whose main window then appears.
class ToDoPackageTest : public ::testing::Test {
 protected:
  ToDoPackageTest() {
    tasknotes_PackageLoad();
    tasknotes_IDERegister();
    hostkit::MainFormCreated.Fire(nullptr);
  }
  // This body runs before the members are destroyed, so the package unloads while the host and the
  // application still exist.
  ~ToDoPackageTest() override { tasknotes_PackageUnload(); }

  testing::ApplicationScope app_;
  hostkit::THost host_;
};

TEST_F(ToDoPackageTest, TheMainWindowBringsTheCommandsTheMenuItemAndTheService) {
  ASSERT_TRUE(ToDoCommands());
  EXPECT_TRUE(hostkit::CreateSourceToDoManagerProc);
  EXPECT_TRUE(hostkit::RegisterToDoManagerCreatorProc);
  pantil::TMenuItem* desktops = host_.Native().FindMenuItem(u"ViewDesktopsMenu");
  pantil::TMenuItem* item = host_.Native().FindMenuItem(u"ViewToDoListItem");
  ASSERT_TRUE(item);
  // The new item must sit directly above the desktops item in the same menu.
  EXPECT_EQ(item->Parent(), desktops->Parent());
  EXPECT_EQ(item->MenuIndex() + 1, desktops->MenuIndex());
  const ComPtr<rtl::IInterface> services = hostkit::QuorvanIDEServices;
  EXPECT_TRUE(services.Query<hostkit::IWQEToDoServices>());

  ToDoCommands()->ViewToDoListCommand->Execute();
  ASSERT_TRUE(ToDoCommands()->ToDoListWindow);
  EXPECT_TRUE(ToDoCommands()->ToDoListWindow->Visible());
  EXPECT_EQ(ToDoList()->FDisplayForm, ToDoCommands()->ToDoListWindow);
}

TEST_F(ToDoPackageTest, TheEditorCommandAddsACommentAtTheCursor) {
  const auto doc = host_.OpenDocument(u"/p/Unit1.pas", "begin\nend.\n");
  hostkit::TEditControl control(*doc);
  // Offset 6 is just past "begin" and its line break, so the comment lands in front of "end." on
  // the second line.
  control.SetCursorPos(6);
  // The control is handed over as a bare address in the tag, so it has to outlive the command's
  // calls below.
  host_.Native().EditorActionLists().SetTag(reinterpret_cast<std::intptr_t>(&control));
  pantil::TAction& command = *ToDoCommands()->EditAddToDoItemCommand;
  EXPECT_EQ(command.ActionList(), &host_.Native().EditorActionLists());
  command.Update();
  ASSERT_TRUE(command.Enabled());
  const testing::ModalAnswerer answerer([](pantil::TCustomForm& Form) {
    auto& dialog = dynamic_cast<TAddToDoItemForm&>(Form);
    dialog.Memo->SetText(u"check");
    dialog.PriorityEdit->SetText(u"1");
    dialog.OKButton->Click();
    return dialog.ModalResult();
  });
  command.Execute();
  EXPECT_EQ(doc->Text(), "begin\n{ TODO 1: check }end.\n");
  EXPECT_EQ(control.RefreshCount(), 1);
}

// Does without the fixture, whose destructor would unload the package a second time.
TEST(ToDoPackage, UnloadingClearsTheHooks) {
  testing::ApplicationScope app;
  tasknotes_PackageLoad();
  EXPECT_TRUE(hostkit::GetCFileHandlerProc);
  tasknotes_PackageUnload();
  EXPECT_FALSE(hostkit::GetCFileHandlerProc);
  EXPECT_FALSE(hostkit::CreateProjectToDoManagerProc);
  EXPECT_FALSE(EditToDoItemProc);
}

}  // namespace
}  // namespace tasknotes
