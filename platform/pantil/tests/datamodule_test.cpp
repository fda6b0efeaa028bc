/*
 * Checks when a data module's create and destroy handlers run, by logging from both while the
 * module owns one component.
 */
#include "platform/pantil/datamodule.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/forms.h"
#include "testing/answerer.h"

namespace pantil {
namespace {

TEST(DataModuleTest, RunsOnCreateWhenBuiltAndOnDestroyBeforeItsComponentsGo) {
  testing::ApplicationScope app;
  std::vector<String> log;
  struct TModule : TDataModule {
    TModule(TComponent* AOwner, std::vector<String>& log) : TDataModule(AOwner) {
      item = new rtl::TComponent(this);
      // Assigned inside the constructor and still called, so the event has to fire after
      // construction is complete.
      OnCreate = [&log](TObject*) { log.push_back(u"create"); };
      // A count of 1 proves that the item is still alive when the handler runs.
      OnDestroy = [this, &log](TObject*) { log.push_back(ComponentCount() == 1 ? u"destroy" : u"too late"); };
    }
    rtl::TComponent* item;
  };
  auto* module = CreateForm<TModule>(Application, log);
  EXPECT_EQ(log, (std::vector<String>{u"create"}));
  delete module;
  EXPECT_EQ(log, (std::vector<String>{u"create", u"destroy"}));
}

}  // namespace
}  // namespace pantil
