/*
 * Checks that module services find open projects by file name, and that the global services object
 * leads to them. Projects go in through OpenProject and come back as plain modules, which are then
 * asked for their project interface.
 */
#include "platform/hostkit/core/modules.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/services.h"

namespace hostkit {
namespace {

// A module that is no project gives an empty string instead of an error.
String PersonalityOf(const ComPtr<IWQEModule>& Module) {
  ComPtr<IWQEProject> project;
  return rtl::Supports(Module, &project) ? project->GetPersonality() : String();
}

TEST(ModuleServicesTest, FindsOpenProjectsByFileNameAndTellsTheirPersonality) {
  const ComPtr<TModuleServices> services = rtl::MakeInterfaced<TModuleServices>();
  services->OpenProject(u"/p/App.mqproj", u"Tarnwick.Personality");
  EXPECT_EQ(PersonalityOf(services->FindModule(u"/p/app.MQPROJ")), u"Tarnwick.Personality");
  EXPECT_EQ(services->FindModule(u"/p/app.mqproj")->GetFileName(), u"/p/App.mqproj");
  // Opening the same file again, in another case, makes the new personality the one that is found.
  services->OpenProject(u"/p/app.mqproj", u"Marosk.Personality");
  EXPECT_EQ(PersonalityOf(services->FindModule(u"/p/App.mqproj")), u"Marosk.Personality");
  services->CloseModule(u"/p/APP.mqproj");
  EXPECT_FALSE(services->FindModule(u"/p/App.mqproj"));
}

TEST(ModuleServicesTest, TheServicesObjectIsEmptyOutsideTheHostAndAnswersTheModuleServicesInside) {
  EXPECT_FALSE(QuorvanIDEServices);
  EXPECT_FALSE(rtl::Supports<IWQEModuleServices>(QuorvanIDEServices));
  const ComPtr<TModuleServices> services = rtl::MakeInterfaced<TModuleServices>();
  QuorvanIDEServices = services;
  ComPtr<IWQEModuleServices> modules;
  EXPECT_TRUE(rtl::Supports(QuorvanIDEServices, &modules));
  EXPECT_EQ(modules.get(), services.get());
  // The global outlives the test, and this test itself expects to find it empty at the start.
  QuorvanIDEServices = nullptr;
}

}  // namespace
}  // namespace hostkit
