// How the package reaches the test engine (loaded once on demand through the
// host and kept while the package is loaded), each project's test settings
// in its project file (section "UnitTesting"), and the project utilities the
// wizards and creators share: unique names and folders, framework lists,
// personality names and project options.
#pragma once

#include <set>

#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/core/projects.h"
#include "platform/pantil/stdctrls_lists.h"
#include "platform/rtl/stringlist.h"
#include "unittest/olestatus.h"
#include "unittest/unittestintf.h"

namespace probewiz {

using hostkit::IWQEModule;
using hostkit::IWQEProject;

inline const String kCppPersonality = u"Tarnwick.Personality";

enum TUnitTestProjectType { ptNone, ptSource, ptTest, ptAny };
using TUnitTestProjectTypes = std::set<TUnitTestProjectType>;

// The engine's manager, loaded and initialised on the first call.
ComPtr<IUnitTestManager> UnitTestManager();

// A project's settings, read from its project file at once; each setter
// writes its value back into the file. The project outlives them.
class TUnitTestProjectSettings : public rtl::TInterfaced<IWQEUnitTestProjectSettings> {
 public:
  explicit TUnitTestProjectSettings(const ComPtr<IWQEProject>& Project);

  String GetSourceProjectName() override { return FSourceProjectName; }
  String GetTestFramework() override { return FTestFramework; }
  String GetTestProjectName() override { return FTestProjectName; }
  String GetTestRunner() override { return FTestRunner; }
  void SetSourceProjectName(const String& Value) override;
  void SetTestFramework(const String& Value) override;
  void SetTestProjectName(const String& Value) override;
  void SetTestRunner(const String& Value) override;

 private:
  void ReadSettings();
  void WriteValue(String& Field, const String& Name, const String& Value);

  // Not counted: the project's module handler keeps the settings.
  IWQEProject* FProject;
  String FTestProjectName;
  String FSourceProjectName;
  String FTestFramework;
  String FTestRunner;
};

ComPtr<IWQEUnitTestProjectSettings> CreateProjectSettings(const ComPtr<IWQEProject>& Project);
void AssignTestProjectSettings(const ComPtr<IWQEProject>& TestProject, const ComPtr<IWQEProject>& SourceProject,
                               const String& Framework, const String& Runner);
String GetProjectTestFramework(const ComPtr<IWQEProject>& Project);
bool IsUnitTestProject(const ComPtr<IWQEProject>& Project);
bool IsCppProject(const ComPtr<IWQEProject>& Project);
bool IsCodeModule(const String& FileName);
void GetProjectCodeModules(const ComPtr<IWQEProject>& Project, rtl::TStrings& List);
String GetCodeFileNameForModule(const ComPtr<IWQEModule>& Module);
ComPtr<IWQEProject> GetProjectForFile(const String& FileName);
ComPtr<IWQEProject> GetWQEProject(const String& FileName);
// Appends the base names of the open projects Types selects; answers how many.
Integer GetProjectNames(rtl::TStrings& Strings, const TUnitTestProjectTypes& Types);

bool ProjectExists(const String& BaseName);
String MakeUniqueProjectName(const String& Folder, const String& Name);
String MakeUniqueDirectoryName(const String& Parent, const String& Name, bool AddOne);
String ExpandProgIDToPath(const String& Location);
String AssemblePath(const std::vector<String>& Parts, Integer LastIndex, bool AddTrailingDelimiter);
void PopulateFrameworkList(pantil::TComboBox& ComboBox, const String& Personality, const String& Selected);
String ExtractBaseName(const String& FileName);
String ExtractBasePersonalityName(const String& Identifier);
String GetPersonalityFullName(const String& Name);
String GetActiveProjectPersonality(bool Base);
bool ConfirmDlg(const String& Text);

void AddConditionalDefineToProject(const ComPtr<IWQEProject>& Project, const String& Define);
void AddUnitDirToProject(const ComPtr<IWQEProject>& Project, const String& Folder);
void SetProjectUnitOutputDir(const ComPtr<IWQEProject>& Project, const String& Folder);
void SetProjectHostApplication(const ComPtr<IWQEProject>& Project, const String& FileName);
void AddSearchPathToProject(const ComPtr<IWQEProject>& Project, const ComPtr<IUnitTestFramework>& Framework);
void AddReferencesToProject(const ComPtr<IWQEProject>& Project, const ComPtr<IUnitTestFramework>& Framework);
void AddAssemblyRefs(const ComPtr<IWQEProject>& Project, const String& References);
void CopyProjectReferences(const ComPtr<IWQEProject>& FromProject, const ComPtr<IWQEProject>& ToProject);

// Answers of the engine's getters, raising on a failure status.
template <typename I, typename T>
T EngineValue(const ComPtr<I>& Object, HResult (I::*Getter)(T&)) {
  T value{};
  OleCheck(((*Object).*Getter)(value));
  return value;
}

namespace unittestutils {
void Finalize();
}

}  // namespace probewiz
