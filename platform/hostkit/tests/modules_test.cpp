#include "platform/hostkit/modules.h"

#include <gtest/gtest.h>

namespace hostkit {
namespace {

TEST(ModuleServicesTest, FindsOpenProjectsByFileNameAndTellsTheirPersonality) {
  TModuleServices& services = ModuleServices();
  services.OpenProject(u"/p/App.mqproj", u"Tarnwick.Personality");
  EXPECT_EQ(ProjectPersonality(u"/p/app.MQPROJ"), u"Tarnwick.Personality");
  EXPECT_EQ(services.FindModule(u"/p/app.mqproj")->GetFileName(), u"/p/App.mqproj");
  services.OpenProject(u"/p/app.mqproj", u"Marosk.Personality");
  EXPECT_EQ(ProjectPersonality(u"/p/App.mqproj"), u"Marosk.Personality");
  services.CloseModule(u"/p/APP.mqproj");
  EXPECT_FALSE(services.FindModule(u"/p/App.mqproj"));
  EXPECT_EQ(ProjectPersonality(u"/p/App.mqproj"), u"");
}

}  // namespace
}  // namespace hostkit
