// Making a test project from an engine framework and runner, and a test case
// unit from the engine's test properties and the ticked classes. Both hand
// the host a creator whose texts come from code templates that the host's
// template expander fills with named values.
#pragma once

#include "platform/hostkit/ide/creators.h"
#include "unittest/unittestutils.h"

namespace probewiz {

class TUnitTestProjectCreator : public hostkit::TDefaultCreator {
 public:
  TUnitTestProjectCreator(const String& ProjectFileName, const ComPtr<IUnitTestFramework>& Framework,
                          const String& TestRunnerName);

  String GetFileName() override { return FProjectFileName; }
  String GetBaseName() override { return ExtractBaseName(FProjectFileName); }
  String GetPersonality() override;
  bool GetShowSource() override;
  Integer GetAppType() override { return 2; }
  std::vector<String> GetSupportedPlatforms() override { return {u"Win32", u"Win64", u"OSX32"}; }
  String GetMainSourceTemplate() override;
  ComPtr<hostkit::IWQEFile> GetSource() override;
  void CreateDefaultModule(const ComPtr<IWQEProject>& Project) override { CreateMainSource(Project); }

 private:
  void CreateMainSource(const ComPtr<IWQEProject>& Project);

  String FProjectFileName;
  String FTestRunnerName;
  ComPtr<IUnitTestFramework> FTestFramework;
  String FProjectType;
};

class TUnitTestModuleCreator : public rtl::TInterfaced<hostkit::IWQEModuleCreator> {
 public:
  TUnitTestModuleCreator(const ComPtr<IUnitTestProperties>& TestProperties,
                         const ComPtr<IClassDeclCollection>& ClassDeclList);

  String GetCreatorType() override { return u"Unit"; }
  String GetImplFileName() override;
  ComPtr<IWQEModule> GetOwner() override;
  ComPtr<hostkit::IWQEFile> NewImplSource(const String& ModuleIdent, const String& FormIdent,
                                          const String& AncestorIdent) override;
  String NewImplSourceAsString(const String& ModuleIdent);

 private:
  String GetTestRegisterCode(const ComPtr<IUnitTestFramework>& Framework);

  ComPtr<IWQEProject> FProject;
  ComPtr<IUnitTestProperties> FTestProperties;
  ComPtr<IClassDeclCollection> FClassDeclList;
};

void CreateUnitTestProject(const ComPtr<IWQEProject>& SourceProject, const String& ProjectName, const String& Folder,
                           bool AddToProjectGroup, const ComPtr<IUnitTestFramework>& Framework,
                           const String& RunnerName);
ComPtr<IWQEModule> CreateUnitTestCaseModule(const ComPtr<IUnitTestProperties>& TestProperties,
                                            const ComPtr<IClassDeclCollection>& Classes);
// Wraps Text into a host source file; null for empty text.
ComPtr<hostkit::IWQEFile> StringToIWQEFile(const String& Text, const String& FileName = String());

namespace unittestcreators {
void Finalize();
}

}  // namespace probewiz
