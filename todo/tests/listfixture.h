// The to-do list service's test fixture: a project of two open units whose
// to-do items a real parse thread collects while a window shows the list.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/hostkit/addins/parsethread.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/ide/desktop.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "testing/answerer.h"
#include "testing/startedunits.h"
#include "todo/idetodolist.h"
#include "todo/idetodomgr.h"
#include "todo/idetodotable.h"
#include "todo/idetodoupdaters.h"
#include "todo/idetodoutils.h"
#include "todo/tasknotes.h"

namespace tasknotes::testing_todo {

using namespace std::chrono_literals;

class TPascalCreator : public hostkit::TToDoManagerCreator {
 public:
  bool CanHandleFile(const String& FileName) override { return rtl::SameText(rtl::ExtractFileExt(FileName), u".pas"); }
  ComPtr<hostkit::IToDoManager> CreateManager(const String& Name, bool IsManaged) override {
    return hostkit::CreateSourceToDoManagerProc(Name, u"", IsManaged);
  }
};

// The list service over a project of two open units, parsed on a real parse
// thread while a visible window shows the list.
class ToDoListTest : public ::testing::Test {
 protected:
  ToDoListTest() {
    hostkit::AppIniFile().EraseSection(u"ToDo List");
    units_.emplace(PackageUnits(), "IDEToDoList");
    RegisterToDoManagerCreator(new TPascalCreator);
    window_ = pantil::CreateForm<pantil::TForm>(nullptr);
    window_->Show();
  }
  ~ToDoListTest() override {
    // The host's state is the user-interface thread's: a parse still running
    // ends before the test's host goes.
    hostkit::ParseThread()->WaitIdle(10s);
    FreeToDoList();
    units_.reset();
    delete window_;
  }

  // Opens the project with its two units and waits for the parse.
  void OpenProject(std::string Unit1, std::string Unit2 = {}) {
    CreateToDoList();
    ToDoList()->SetDisplayForm(window_);
    OpenUnits(std::move(Unit1), std::move(Unit2));
  }
  // The project's units, opened once the list shows.
  void OpenUnits(std::string Unit1, std::string Unit2 = {}) {
    host_.OpenDocument(u"/p/Unit1.pas", std::move(Unit1));
    host_.OpenDocument(u"/p/Unit2.pas", std::move(Unit2));
    const auto project = rtl::MakeInterfaced<hostkit::TCustomProject>(u"/p/App.mqproj", u"Tarnwick.Personality");
    project->AddModule(u"/p/Unit1.pas", {});
    project->AddModule(u"/p/Unit2.pas", {});
    host_.Modules().OpenModule(ComPtr<hostkit::IWQEModule>(project));
    host_.Group().AddProject(ComPtr<hostkit::IWQEProject>(project));
    WaitForParse();
  }
  void WaitForParse() { ASSERT_TRUE(hostkit::ParseThread()->WaitIdle(10s)); }

  std::vector<String> Texts() {
    std::vector<String> texts;
    for (Integer i = 0; i < ToDoList()->GetItemCount(); ++i)
      texts.push_back(TrimText(ToDoList()->GetItem(i)->GetText()));
    return texts;
  }

  testing::ApplicationScope app_;
  hostkit::THost host_;
  hostkit::TParseThread thread_;
  pantil::TForm* window_ = nullptr;
  std::optional<testing::TStartedUnits> units_;
};

}  // namespace tasknotes::testing_todo
