/*
 * Checks what a project tells about its modules and target, how the active project is kept, and
 * who answers a build request. A build starts at GetBuilder and CompileProject. It ends at the
 * build object that the project returns from GetModuleIntf, or at the result set on the project
 * when there is none. Either way the project records the request.
 */
#include "platform/hostkit/core/projects.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/compiler.h"
#include "platform/hostkit/core/services.h"

namespace hostkit {
namespace {

TEST(ProjectsTest, AProjectListsItsModulesAndNamesItsTargetThroughItsOptions) {
  const ComPtr<TProject> project = rtl::MakeInterfaced<TProject>(u"/p/App.mqproj", u"Marosk.Personality");
  project->AddModule(u"/p/Main.pas", u"MainForm");
  project->AddModule(u"/p/Utils.pas", u"");
  project->SetTargetName(u"/p/App.exe");
  const ComPtr<TModuleServices> services = rtl::MakeInterfaced<TModuleServices>();
  services->OpenModule(project);

  // The project is looked up as a module and then asked for IWQEProject, so the checks below go
  // through the interface and not the class.
  ComPtr<IWQEProject> found;
  ASSERT_TRUE(rtl::Supports(services->FindModule(u"/P/app.mqproj"), &found));
  ASSERT_EQ(found->GetModuleCount(), 2);
  EXPECT_EQ(found->GetModule(0)->GetFileName(), u"/p/Main.pas");
  EXPECT_EQ(found->GetModule(0)->GetFormName(), u"MainForm");
  EXPECT_EQ(found->GetModule(1)->GetFormName(), u"");
  // Indexes run from 0 to 1 here, and the one past the end raises an error instead of giving null.
  EXPECT_THROW(found->GetModule(2), rtl::EListError);
  EXPECT_EQ(found->GetProjectOptions()->GetTargetName(), u"/p/App.exe");
  EXPECT_TRUE(rtl::Supports<ICustomProjectOptions>(found->GetProjectOptions()));
}

TEST(ProjectsTest, TheActiveProjectIsNoneUntilTheHostSetsOne) {
  EXPECT_FALSE(GetActiveProject());
  const ComPtr<IWQEProject> project = rtl::MakeInterfaced<TProject>(u"/p/App.mqproj", u"Marosk.Personality");
  SetActiveProject(project);
  EXPECT_EQ(GetActiveProject(), project);
  // The active project is global, so it is cleared for the tests that follow as well as for the
  // check.
  SetActiveProject(nullptr);
  EXPECT_FALSE(GetActiveProject());
}

// A project kind with a build object of its own, which answers Result and
// counts its makes.
class TBuildObject : public rtl::TInterfaced<IWQECodeProjectBuild> {
 public:
  void BeginCompile() override {}
  void EndCompile() override {}
  // The outcome is handed back in the request, as Make returns nothing.
  void Make(TCompileRequest& Request) override {
    ++Makes;
    Request.Result = Result;
  }
  void CompileFile(const String&, TCompileRequest&, const String&) override {}
  bool ShouldMake() override { return true; }
  bool ShouldCompile() override { return true; }

  Integer Makes = 0;
  bool Result = true;
};

// The build object is offered through GetModuleIntf. It is public so that the test can change its
// answer between builds.
class TBuiltProject : public TCustomProject {
 public:
  TBuiltProject() : TCustomProject(u"/p/Lib.kvwproj", u"Marosk.Personality") {}
  ComPtr<rtl::IInterface> GetModuleIntf() override { return ComPtr<rtl::IInterface>(Build); }

  const ComPtr<TBuildObject> Build = rtl::MakeInterfaced<TBuildObject>();
};

TEST(ProjectsTest, ABuildRequestGoesToTheBuildObjectOfTheProjectsKind) {
  const auto plain = rtl::MakeInterfaced<TCustomProject>(u"/p/App.mqproj", u"Marosk.Personality");
  // This project has no build object, so the result set here is the answer.
  plain->SetCompileResult(false);
  EXPECT_FALSE(plain->GetBuilder()->CompileProject(0, true));
  EXPECT_EQ(plain->CompileRequests(), std::vector<Integer>{0});

  const auto built = rtl::MakeInterfaced<TBuiltProject>();
  // The false set here must lose to the true of the build object. With the project's own result in
  // use the next check would fail.
  built->SetCompileResult(false);
  EXPECT_TRUE(built->GetBuilder()->CompileProject(0, true));
  built->Build->Result = false;
  EXPECT_FALSE(built->GetBuilder()->CompileProject(1, true));
  EXPECT_EQ(built->Build->Makes, 2);
  // The list holds the first argument of each CompileProject call, in order, even though the build
  // object did the work.
  EXPECT_EQ(built->CompileRequests(), (std::vector<Integer>{0, 1}));
}

}  // namespace
}  // namespace hostkit
