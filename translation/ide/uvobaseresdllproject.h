// The common base of resource-DLL projects for every resource-DLL
// personality: the project the host's project manager drives, keeping its
// files as a plain list of host file entries stored under the
// personality's node of the project file and opening them in the
// translation editor tab; its build companion, which answers the host's
// project interfaces for it; its project-manager node; and the creator a
// new project is made through. Personalities derive from these and supply
// the personality, the options, the companion and how a file entry is made.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/core/codeproject.h"
#include "platform/hostkit/core/containers.h"
#include "platform/hostkit/core/filesystem.h"
#include "platform/hostkit/core/projects.h"
#include "platform/hostkit/ide/creators.h"
#include "translation/manager/uvocommon.h"

namespace uvohost {

using namespace rtl;
using hostkit::ICustomProject;
using hostkit::ICustomProjectGroupProject;
using hostkit::ICustomProjectOptions;
using hostkit::TCustomFileEntry;
using hostkit::TCustomProject;

// A language's resource-DLL project file: in the language's folder, named
// after the source project's module and that folder,
// "<folder>/<module>_<last folder name>.kvwproj".
String ResDLLProjectFileName(const String& LangFolder, const String& SourceProjectFile);

inline const String sResDLLFileFilter = u"所有文件(*.*)|*.*|pas文件(*.pas)|*.pas";

// A source project's side of the resource-DLL update run, registered by a
// personality package for the projects it recognises: it makes sure the
// project was compiled (so its resource-string map file exists), switches
// that file's generation on around a host compile, and names the map file
// and any further files the run translates like sources.
struct IUVOResDLLProjectHandler : IInterface {
  static constexpr TGUID IID = GUID("{20A7A3B5-930F-4D3C-8B4A-E39C2A9E5B9E}");
  using Inherited = IInterface;

  virtual void AfterCompile(TCustomProject* Project) = 0;
  virtual void BeforeCompile(TCustomProject* Project) = 0;
  // False when the run must skip the project (the user has been told why).
  // SkipMissingMapFile: the user chose beforehand to go on without a map
  // file that is not there, instead of being asked to compile for it.
  virtual bool CheckCompiled(TCustomProject* Project, const std::vector<Cardinal>& LCIDs, bool SkipMissingMapFile) = 0;
  virtual bool HandlesProject(TCustomProject* Project) = 0;
  virtual void GetExtraFiles(TCustomProject* Project, TStrings& Files) = 0;
  virtual void GetMapFileNames(TCustomProject* Project, String& MapFile, String& SourceFile) = 0;
  // The personality whose creator makes the project's resource DLLs.
  virtual void GetPersonality(TCustomProject* Project, String& Name) = 0;

 protected:
  ~IUVOResDLLProjectHandler() = default;
};

// Makes the resource-DLL project of one language of a source project, for
// the personality it answers.
struct IUVOResDLLProjectCreator : IInterface {
  static constexpr TGUID IID = GUID("{EF33C5B1-C395-498A-BC16-965227A04908}");
  using Inherited = IInterface;

  // Whether the wizard lets the user edit a language's file extension.
  virtual bool CanEditExtension() = 0;
  // One entry per language: its file extension, the character #4, its
  // name; the entry's object is the locale identifier.
  virtual void GetLanguages(TStrings& List) = 0;
  // The language's resource-DLL project, made or brought up to date; none
  // when it could be neither found open nor made.
  virtual TCustomProject* CreateProject(TCustomProject* Source, uvobase::TProj& Proj, uvobase::TLang& Lang,
                                        TStrings& Files) = 0;
  virtual void GetPersonality(String& Name) = 0;

 protected:
  ~IUVOResDLLProjectCreator() = default;
};

class TUVOBaseResDLLProject : public hostkit::TCustomProject {
 public:
  // Opens an existing project (the file system argument is not kept).
  // What needs the derived class's slots runs in AfterConstruction, which
  // OpenResDLLProject calls.
  TUVOBaseResDLLProject(IInterface* AOwnerProject, const String& AFileName, hostkit::TDefaultFileSystem* AFileSystem,
                        const String& ProjectType, xml::TXMLDocument AProjectDocument);
  // A new project named after ACreator's source, else with a new unique
  // name in the host's start-up folder. No file list is read.
  TUVOBaseResDLLProject(IInterface* AOwnerProject, const ComPtr<hostkit::IWQEProjectCreator>& ACreator);
  ~TUVOBaseResDLLProject() override;

  // Reads the file list when the project file exists; the project is then
  // unmodified.
  void AfterConstruction();

  hostkit::TDefaultFileSystem* GetFileSystem() override { return FFileSystem.get(); }
  void SaveFile() override;
  // Changes made outside the host are not reported.
  bool CheckFileDate() override { return false; }
  void AddFiles(const std::vector<String>& Names) override;
  // Names compare exactly (letter case counts).
  TCustomFileEntry* FindFileEntry(const String& FileName) override;
  void GetContents(std::vector<TCustomFileEntry*>& List) override;
  bool GetIsDefaultProject() override { return false; }
  void GetProjectFileEntries(TStrings& Strings) override;
  // A resource-DLL project has no project-level source files.
  void GetProjectFileList(TStrings& Strings) override { Strings.Clear(); }
  bool GetRequiresDebuggingHost() override { return true; }
  void AddModule(const String& AFileName, const String& AModuleName, hostkit::TStdContainer* Parent) override;
  void AddProjectModule() override;
  void CanAddRemoveModule(bool& CanAdd, bool& CanRemove) override;
  bool ContainsFileEntry(TCustomFileEntry* Entry) override;
  bool FileInProject(const String& FileName) override { return FindFileEntry(FileName) != nullptr; }
  // AddModule (no parent, the file name as module name) for each of Files
  // that FileInProject does not find, in list order, in one pass over the
  // list and without marking the project modified: the caller saves once.
  void AddMissingModules(const TStrings& Files);
  ComPtr<hostkit::TStdProjectContainer> GetProjectContainer(TObject* Model) override;
  // Opens a file of the project in the translation editor tab; Module stays
  // none.
  void OpenModule(const String& FileName, bool Show, ComPtr<hostkit::IWQEModule>& Module) override;
  void RemoveModule(const String& AFileName) override;
  void RemoveProjectModule() override;
  void RenameModule(const String& AFileName, const String& ANewFileName, const String& ANewModuleName) override;

  // Makes FileName's entry, appends it and, when Modify, marks the project
  // modified.
  virtual TCustomFileEntry* AddFile(const String& FileName, const String& ContainerId, bool Modify) = 0;

  void LoadFileList();
  void UpdateFileList();

  const std::vector<std::unique_ptr<TCustomFileEntry>>& FileList() const { return FFileList; }

 protected:
  // The list owns its entries.
  std::vector<std::unique_ptr<TCustomFileEntry>> FFileList;
  ComPtr<ICustomProjectOptions> FOptions;
  std::unique_ptr<hostkit::TDefaultFileSystem> FFileSystem;
  ComPtr<hostkit::TStdProjectContainer> FProjectContainer;

 private:
  // The container interface of the project's node; none without one.
  ComPtr<hostkit::IProjectContainer> Container() const;
};

// Opens a project of class T and reads its file list.
template <class T, class... Args>
ComPtr<T> OpenResDLLProject(Args&&... args) {
  ComPtr<T> project = MakeInterfaced<T>(std::forward<Args>(args)...);
  project->AfterConstruction();
  return project;
}

class TUVOBaseResDLLCodeIProject
    : public TImplements<hostkit::TCustomCodeIProject, hostkit::IProjectCheckinList, hostkit::IProjectSourceView> {
 public:
  explicit TUVOBaseResDLLCodeIProject(TUVOBaseResDLLProject& AProject) : TImplements(AProject), FProject(&AProject) {}

  // The host's list, with the notes beside each form and script file and
  // the project's repository files, each when it exists.
  String GetCheckinList() override;
  String GetAdditionalCheckinFiles() override { return String(); }

  bool HasOptionSource() override { return false; }
  bool HasSource() override { return false; }
  void ViewOptionSource() override {}
  void ViewSource() override {}

  TCustomFileEntry* GetFileEntry(Integer Index) override;
  String GetFileName(Integer Index) override { return GetFileEntry(Index)->FileName(); }
  Integer GetModuleCount() override { return static_cast<Integer>(FProject->FileList().size()); }
  String GetModuleName(Integer Index) override { return GetFileEntry(Index)->ModuleName(); }
  String GetTargetName() override;
  void RemoveItemFromProject(const String&) override {}

  using TCustomCodeIProject::GetFileName;

 protected:
  // Not owned.
  TUVOBaseResDLLProject* FProject;
};

class TUVOResDLLProjectContainer : public hostkit::TStdProjectContainer {
 public:
  TUVOResDLLProjectContainer(TObject* ModelContainer, const String& ProjectName,
                             const ComPtr<ICustomProjectGroupProject>& Project);

  // One node per module of the project, made on the first call.
  const std::vector<ComPtr<hostkit::TStdContainer>>& GetChildren() override;
  // A file node under the entry's parent for every entry but uses entries.
  ComPtr<hostkit::TStdContainer> CreateChildNode(TCustomFileEntry* FileEntry, bool& Flag) override;
};

class TUVOBaseResDLLProjectCreator : public hostkit::TDefaultCreator {
 public:
  explicit TUVOBaseResDLLProjectCreator(const ComPtr<hostkit::IWQEFile>& AFile) : FFile(AFile) {}

  ComPtr<hostkit::IWQEFile> GetSource() override { return FFile; }
  String GetFrameworkType() override { return String(); }
  std::vector<String> GetSupportedPlatforms() override { return {}; }
  String PreferredPlatform() override { return String(); }
  void SetInitialOptions(IInterface*) override {}

 protected:
  ComPtr<hostkit::IWQEFile> FFile;
};

namespace uvobaseresdllproject {
void Finalize();
}

}  // namespace uvohost
