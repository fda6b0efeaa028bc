#include "platform/hostkit/projects.h"

#include <gtest/gtest.h>

#include "platform/hostkit/services.h"

namespace hostkit {
namespace {

TEST(ProjectsTest, AProjectListsItsModulesAndNamesItsTargetThroughItsOptions) {
  const ComPtr<TProject> project = rtl::MakeInterfaced<TProject>(u"/p/App.mqproj", u"Marosk.Personality");
  project->AddModule(u"/p/Main.pas", u"MainForm");
  project->AddModule(u"/p/Utils.pas", u"");
  project->SetTargetName(u"/p/App.exe");
  const ComPtr<TModuleServices> services = rtl::MakeInterfaced<TModuleServices>();
  services->OpenModule(project);

  ComPtr<IWQEProject> found;
  ASSERT_TRUE(rtl::Supports(services->FindModule(u"/P/app.mqproj"), &found));
  ASSERT_EQ(found->GetModuleCount(), 2);
  EXPECT_EQ(found->GetModule(0)->GetFileName(), u"/p/Main.pas");
  EXPECT_EQ(found->GetModule(0)->GetFormName(), u"MainForm");
  EXPECT_EQ(found->GetModule(1)->GetFormName(), u"");
  EXPECT_THROW(found->GetModule(2), rtl::EListError);
  EXPECT_EQ(found->GetProjectOptions()->GetTargetName(), u"/p/App.exe");
  EXPECT_TRUE(rtl::Supports<ICustomProjectOptions>(found->GetProjectOptions()));
}

TEST(ProjectsTest, TheActiveProjectIsNoneUntilTheHostSetsOne) {
  EXPECT_FALSE(GetActiveProject());
  const ComPtr<IWQEProject> project = rtl::MakeInterfaced<TProject>(u"/p/App.mqproj", u"Marosk.Personality");
  SetActiveProject(project);
  EXPECT_EQ(GetActiveProject(), project);
  SetActiveProject(nullptr);
  EXPECT_FALSE(GetActiveProject());
}

}  // namespace
}  // namespace hostkit
