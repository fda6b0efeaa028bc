/*
 * Checks that a module handler goes on answering for its file once the document is closed. The
 * test registers its own factory, starts the package's units, opens the document and closes the
 * module; then it asks the handler for its source, its owning project and a save.
 */
#include "todo/idetodomodhandler.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/hostkit/addins/moduleintf.h"
#include "platform/hostkit/addins/scanner.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "testing/answerer.h"
#include "testing/startedunits.h"
#include "todo/idetodoupdaters.h"
#include "todo/tasknotes.h"

namespace tasknotes {
namespace {

// A factory ahead of the to-do file's own that gives the module no updater,
// so that only the handler itself can keep its document.
class TNoUpdaters : public hostkit::TBaseCreateUpdaters {
 public:
  bool CanHandleFile(const rtl::String&) override { return true; }
  ComPtr<rtl::IInterface> CreateModuleUpdater(const ComPtr<hostkit::IWQEModule>&) override { return nullptr; }
};

TEST(ToDoModuleHandler, AHandlerKeptPastItsDocumentsClosingStillAnswersForIt) {
  testing::ApplicationScope app;
  hostkit::THost host;
  const auto project = host.OpenProject(u"/p/App.mqproj", u"Tarnwick.Personality");
  project->AddModule(u"/p/App.todo", {});
  TNoUpdaters noUpdaters;
  hostkit::RegisterCreateUpdaters(&noUpdaters);
  std::optional<testing::TStartedUnits> units(std::in_place, PackageUnits(), "IDEToDoUpdaters");
  host.OpenDocument(u"/p/App.todo", "{ TODO: x }");
  // This reference keeps the handler alive after the module closes; the plain pointer below relies
  // on it.
  const auto notifier = hostkit::GetModuleIntf(u"/p/App.todo").Query<hostkit::IWQENotifier>();
  auto* handler = dynamic_cast<TTodoCodeMgrModHandler*>(notifier.get());
  ASSERT_NE(handler, nullptr);

  host.Modules().CloseModule(u"/p/App.todo");
  ASSERT_FALSE(hostkit::FindEditBuffer(u"/p/App.todo"));
  EXPECT_EQ(handler->GetSource(), "{ TODO: x }");
  EXPECT_EQ(handler->GetInterfaceSource(), "{ TODO: x }");
  EXPECT_TRUE(handler->IsModuleOwnedByProject(ComPtr<hostkit::ICustomProject>(project)));
  EXPECT_FALSE(handler->IsModuleOwnedByProject(nullptr));
  handler->Save();

  // Taken down in the reverse order of the set-up. The factory is registered by address, so it
  // must be unregistered before it goes out of scope.
  units.reset();
  hostkit::UnregisterCreateUpdaters(&noUpdaters);
}

}  // namespace
}  // namespace tasknotes
