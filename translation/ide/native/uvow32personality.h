// The native resource-DLL project: the project of one language's resource
// library in the host's project manager, its build object, which compiles
// the project's resource scripts with the resource compiler program and then
// the generated library source with the host's Object Pascal compiler, its
// project node and file entries, the stand-in project the build hands the
// compiler, and the traits the personality adds to the host.
#pragma once

#include <memory>

#include "platform/hostkit/core/codemanager.h"
#include "platform/hostkit/core/compiler.h"
#include "platform/hostkit/core/projectresources.h"
#include "platform/hostkit/core/traits.h"
#include "platform/hostkit/ide/optionsdialogs.h"
#include "translation/ide/uvobaseresdllproject.h"

namespace uvonative {

using namespace rtl;
using hostkit::ICustomProject;
using hostkit::ICustomProjectGroupProject;
using hostkit::TCustomFileEntry;

inline const String sW32ResourceDLLPersonality = u"W32ResourceDLL.Personality";
inline const String sMaroskPersonality = u"Marosk.Personality";
inline const String sTarnwickPersonality = u"Tarnwick.Personality";
// The resource compiler program, its command-line title and its output
// group in the message view.
inline const String sKSRCProgram = u"KSRC.exe";
inline const String sKSRCCommandLine = u"KSRC命令行:";
inline const String sKSRCOutput = u"KSRC输出";
// A resource script that did not compile stops the build.
inline const String sKSRCFailed = u"KSRC编译%s失败, 退出代码%d";

// Name relative to Folder (with its trailing delimiter) unless it names a
// drive, a share or the root.
String InFolder(const String& Folder, const String& Name);

class TUVOW32Project : public uvohost::TUVOBaseResDLLProject {
 public:
  using TUVOBaseResDLLProject::TUVOBaseResDLLProject;

  // Resource scripts and form files get resource entries; other files the
  // host's own.
  TCustomFileEntry* AddFile(const String& FileName, const String& ContainerId, bool Modify) override;
  // The option page of one file of the project.
  void EditLocalOptions(const String& FileName);
  String GetDefaultProjectPersonality() override { return sW32ResourceDLLPersonality; }
  // The build object, made on first demand.
  ComPtr<IInterface> GetModuleIntf() override;
  ComPtr<hostkit::ICustomProjectOptions> GetOptions() override;
  ComPtr<hostkit::TStdProjectContainer> GetProjectContainer(TObject* Model) override;
  // The library source the project was made with, relative to the
  // project's folder; a project that names none is built from the source
  // named after the project.
  String MainSource();
  // The project's source editor is its library source's, as for any
  // project whose source is a program text.
  ComPtr<hostkit::IWQEEditor> GetModuleFileEditor(Integer Index) override;
};

class TUVOW32CodeIProject
    : public TImplements<uvohost::TUVOBaseResDLLCodeIProject, hostkit::IProjectContainerSelectionSource,
                         hostkit::IWQECodeProjectBuild, hostkit::IWQEProjectResource> {
 public:
  using TImplements::TImplements;

  // The resource file the library's version information is written into.
  hostkit::TProjectResourceFile* GetResourceFile() override { return FResourceFile.get(); }
  hostkit::TProjectResourceFile* CreateResourceFile() override;
  void RemoveResourceFile() override { FResourceFile.reset(); }

  std::unique_ptr<hostkit::TProjectContainerSelection> GetContainerSelection() override;

  void BeginCompile() override {}
  void EndCompile() override {}
  // The resource scripts, then, when they all compiled, the library.
  void Make(hostkit::TCompileRequest& Request) override;
  void CompileFile(const String& FileName, hostkit::TCompileRequest& Request, const String& Options) override;
  bool ShouldMake() override { return ShouldCompile(); }
  bool ShouldCompile() override;

 private:
  bool CompileResources();
  bool CompileLibrary(hostkit::TCompileRequest& Request);

  std::unique_ptr<hostkit::TProjectResourceFile> FResourceFile;
};

class TUVOW32ResDLLProjectContainer : public uvohost::TUVOResDLLProjectContainer {
 public:
  TUVOW32ResDLLProjectContainer(TObject* ModelContainer, const String& ProjectName,
                                const ComPtr<ICustomProjectGroupProject>& Project);

  // The project's name and the folder that holds the project file.
  String GetIdent() override;

 private:
  // The project file's name without folder and extension.
  const String FIdent;
};

// The object inspector cannot rename a resource entry's file.
class TUVOW32ResourceFileEntryWrapper : public hostkit::TFileEntryWrapper {
 public:
  using TFileEntryWrapper::TFileEntryWrapper;
  void SetFileName(const String&) override {}
};

class TUVOW32ResourceFileEntry : public hostkit::TCodeManagerFileEntry {
 public:
  using TCodeManagerFileEntry::TCodeManagerFileEntry;
  std::unique_ptr<hostkit::TFileEntryWrapper> CreateWrapper() override {
    return std::make_unique<TUVOW32ResourceFileEntryWrapper>(*this);
  }
};

// Nor the project's file through its node.
class TUVOW32ProjectContainerSelection : public hostkit::TProjectContainerSelection {
 public:
  using TProjectContainerSelection::TProjectContainerSelection;
  void SetFileName(const String&) override {}
};

// What the library build hands the compiler as its project: the compiler
// options of the host's default project and version information of its
// own; everything else is empty.
class TResProjectOptions : public TInterfaced<hostkit::IWQEProject, hostkit::IWQEVersionOptions,
                                              hostkit::ICustomProjectOptions, ICustomProject> {
 public:
  // IWQEModule and IWQEProject.
  String GetFileName() override { return String(); }
  Integer GetModuleFileCount() override { return 0; }
  ComPtr<hostkit::IWQEEditor> GetModuleFileEditor(Integer) override { return nullptr; }
  bool CloseModule(bool) override { return true; }
  Integer GetOwnerModuleCount() override { return 0; }
  ComPtr<hostkit::IWQEModule> GetOwnerModule(Integer) override { return nullptr; }
  void Show() override {}
  String GetPersonality() override { return String(); }
  ComPtr<hostkit::IWQEProjectOptions> GetProjectOptions() override { return nullptr; }
  Integer GetModuleCount() override { return 0; }
  ComPtr<hostkit::IWQEModuleInfo> GetModule(Integer) override { return nullptr; }

  hostkit::TVersionInfoOptions* GetVersionInfo() override;
  bool GetIncludeVersionInfo() override { return true; }
  bool GetAutoIncBuild() override { return true; }
  ComPtr<hostkit::ICustomProjectOptions> GetVersionProjectOptions() override { return this; }

  void Edit(const String&, const String&) override {}
  // The default project's options of the Object Pascal edition, else of the
  // C++ edition; none when the host's default project is of neither.
  TObject* GetCompilerOpts() override;
  bool GetLoadingDesktop() override { return false; }
  bool GetModified() override { return false; }
  // "UsePackages" is False; every other option empty.
  Variant GetOption(const String& Name) override;
  String GetTargetName() override { return String(); }
  void Initialize() override {}
  void ReflectIDEOptions() override {}
  void ReloadIDEOptions() override {}
  void Save() override {}
  void SetLoadingDesktop(bool) override {}
  void SetModified(bool) override {}
  void SetOption(const String&, const Variant&) override {}
  void UpdateLibraries(TStrings&) override {}

  xml::TXMLElement GetProjectNode() override { return xml::TXMLElement(); }
  // The one platform the library is built for.
  String GetPlatform() override { return u"Win32"; }
  void SaveProjectDocument() override {}
  bool FileInProject(const String&) override { return false; }
  void RemoveFile(const String&) override {}
  ComPtr<hostkit::IWQEProjectOutput> GetOutput() override { return nullptr; }
  void SetFrameworkType(const String&) override {}

 private:
  // The default project's; not owned.
  hostkit::TProjectCompilerOptions* FCompilerOptions = nullptr;
  std::unique_ptr<hostkit::TVersionInfoOptions> FVersionInfo;
};

// The Object Pascal compiler of the host for the personality's projects.
class TUVOW32CompilerTrait : public TInterfaced<hostkit::IWQECompilerTrait> {
 public:
  ComPtr<hostkit::IWQECompiler> GetCompiler() override;

 private:
  ComPtr<hostkit::IWQECompiler> FCompiler;
};

class TUVOW32ProjectCreationTrait : public TInterfaced<hostkit::IWQEProjectCreationTrait> {
 public:
  ComPtr<hostkit::TCustomProject> CreateProject(const ComPtr<hostkit::IWQEProjectCreator>& Creator) override;
  ComPtr<hostkit::TCustomProject> OpenProject(const String& FileName, hostkit::TDefaultFileSystem* FileSystem,
                                              const String& ProjectType, xml::TXMLDocument Document) override;
};

// Adds the compiler and project-creation traits to the personality through
// the host's personality services, once while the package is loaded.
void RegisterW32ResourceDLLPersonality();

namespace uvow32personality {
// Takes the personality with its traits off the host when they were added,
// and forgets the registration with the package.
void Finalize();
}  // namespace uvow32personality

}  // namespace uvonative
