// The host's projects: the interfaces a project answers (the host project,
// the project object with its XML settings node, the group project, the
// build), the project options by name, and the in-memory host's project,
// TCustomProject. A project's options are kept in an ini file beside the
// project; the host fires EvProjectOptionLoad when it reads them and
// EvProjectOptionSave when it writes them (hostevents.h), so packages keep
// their own sections in the same file.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/hostkit/core/modules.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/variants.h"
#include "platform/xml/xmldom.h"

namespace hostkit {

using rtl::Variant;

class TCustomFileEntry;
class TDefaultFileSystem;
class TStdContainer;
class TStdProjectContainer;

struct IWQEProjectOptions : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2888E741-E7FB-4BBC-A093-4B0903D9D990}");
  using Inherited = rtl::IInterface;

  virtual void EditOptions() = 0;
  virtual Variant GetOptionValue(const String& ValueName) = 0;
  virtual void SetOptionValue(const String& ValueName, const Variant& Value) = 0;
  virtual std::vector<String> GetOptionNames() = 0;
  virtual void SetModifiedState(bool Value) = 0;
  virtual bool GetModifiedState() = 0;
  // The file name of the program the project builds; empty when the options
  // do not name one.
  virtual String GetTargetName() = 0;

 protected:
  ~IWQEProjectOptions() = default;
};

struct ICustomProjectOptions : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{7B04C759-8B31-4CD1-9FE5-1179060C743F}");
  using Inherited = rtl::IInterface;

  virtual void Edit(const String& Caption, const String& Page) = 0;
  virtual rtl::TObject* GetCompilerOpts() = 0;
  virtual bool GetLoadingDesktop() = 0;
  virtual bool GetModified() = 0;
  // An unknown name answers the number 0.
  virtual Variant GetOption(const String& Name) = 0;
  virtual String GetTargetName() = 0;
  virtual void Initialize() = 0;
  // Writes the options into the project's settings node, or reads them back.
  virtual void ReflectIDEOptions() = 0;
  virtual void ReloadIDEOptions() = 0;
  virtual void Save() = 0;
  virtual void SetLoadingDesktop(bool Value) = 0;
  // The host saves a project's options as soon as they are marked modified.
  virtual void SetModified(bool Value) = 0;
  virtual void SetOption(const String& Name, const Variant& Value) = 0;
  virtual void UpdateLibraries(rtl::TStrings& List) = 0;

 protected:
  ~ICustomProjectOptions() = default;
};

// What a project builds.
struct IWQEProjectOutput : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3D8F1A62-7B4E-4C09-A5D3-E6F27B90C418}");
  using Inherited = rtl::IInterface;
  // The file the build writes; empty when the options name none.
  virtual String GetOutputFileName() = 0;  // 8

 protected:
  ~IWQEProjectOutput() = default;
};

// The project object: its file name, the node of its XML project file that
// holds its settings, and its platform.
struct ICustomProject : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{8689412F-F72C-469F-BADA-B72690D94C1C}");
  using Inherited = rtl::IInterface;

  virtual String GetFileName() = 0;
  virtual xml::TXMLElement GetProjectNode() = 0;
  virtual String GetPlatform() = 0;
  // Writes the document that holds the project node to its own file.
  virtual void SaveProjectDocument() = 0;
  // Whether the project lists the file (compared as file names).
  virtual bool FileInProject(const String& FileName) = 0;
  // Takes the file out of the project's list.
  virtual void RemoveFile(const String& FileName) = 0;
  virtual ComPtr<IWQEProjectOutput> GetOutput() = 0;  // 26
  // The class library the project's program builds on; "None" for a plain
  // program.
  virtual void SetFrameworkType(const String& Value) = 0;  // 46

 protected:
  ~ICustomProject() = default;
};

// A project as the project group sees it.
struct ICustomProjectGroupProject : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{F567E16A-DA4E-459F-9718-9A51559FFA0B}");
  using Inherited = rtl::IInterface;

  virtual String GetProjectFileName() = 0;
  virtual String GetPersonality() = 0;
  virtual Integer GetModuleCount() = 0;
  virtual String GetModuleName(Integer Index) = 0;
  virtual String GetFileName(Integer Index) = 0;
  virtual String GetTargetName() = 0;
  // The project manager's entry of module Index; none for a project that
  // lists modules without entries.
  virtual TCustomFileEntry* GetFileEntry(Integer Index) = 0;
  virtual void RemoveItemFromProject(const String& FileName) = 0;

 protected:
  ~ICustomProjectGroupProject() = default;
};

// A project of web pages, served from its folder.
struct IWQEWebProject : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{1F93BF24-4B3A-4FD2-BB63-749382071167}");
  using Inherited = rtl::IInterface;

  // The address the project's folder is served at ("http://localhost/site/");
  // empty when it is not served.
  virtual String GetURLRoot() = 0;

 protected:
  ~IWQEWebProject() = default;
};

// The command-line options text of a project's options.
struct IOptionsString : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2F14BC90-9BDB-4061-AF6D-5AE305799E8B}");
  using Inherited = rtl::IInterface;

  virtual String GetOptionsString() = 0;

 protected:
  ~IOptionsString() = default;
};

// The base of the compiler options a project kind keeps; packages derive
// their own and publish their options as properties (classes_published.h).
class TBaseCompilerOptions : public rtl::TPersistent {};

// Compiles a project in one of the host's compile modes (0 make, 1 build).
struct IWQEBuilder : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{9C2F4E61-7A08-4B35-A1D6-E3B58C0F7294}");
  using Inherited = rtl::IInterface;

  virtual bool CompileProject(Integer Mode, bool Wait) = 0;

 protected:
  ~IWQEBuilder() = default;
};

// The project build: whether a build is due, and the builder.
struct IWQEProjectBuilder : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{76AD8696-B58C-44B4-B4AE-C54702237279}");
  using Inherited = rtl::IInterface;

  virtual bool GetShouldBuild() = 0;
  virtual ComPtr<IWQEBuilder> GetBuilder() = 0;

 protected:
  ~IWQEProjectBuilder() = default;
};

// One module a project lists.
struct IWQEModuleInfo : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{8E2B6D14-3F9A-4C57-B0D1-6A7C2E94F385}");
  using Inherited = rtl::IInterface;

  virtual String GetFileName() = 0;
  // The name of the module's form; empty for a module without one.
  virtual String GetFormName() = 0;

 protected:
  ~IWQEModuleInfo() = default;
};

class TCustomProject;

// The options of a host project: values by name (names ignore letter case),
// kept in the section "Options" of the project's options file.
class THostProjectOptions : public rtl::TInterfaced<ICustomProjectOptions, IWQEProjectOptions> {
 public:
  explicit THostProjectOptions(TCustomProject& Project) : project_(Project) {}

  void EditOptions() override {}
  Variant GetOptionValue(const String& ValueName) override;
  void SetOptionValue(const String& ValueName, const Variant& Value) override;
  std::vector<String> GetOptionNames() override;
  void SetModifiedState(bool Value) override { SetModified(Value); }
  bool GetModifiedState() override { return modified_; }
  String GetTargetName() override;

  void Edit(const String&, const String&) override {}
  rtl::TObject* GetCompilerOpts() override { return nullptr; }
  bool GetLoadingDesktop() override { return loadingDesktop_; }
  bool GetModified() override { return modified_; }
  Variant GetOption(const String& Name) override;
  void Initialize() override {}
  void ReflectIDEOptions() override {}
  void ReloadIDEOptions() override {}
  void Save() override;
  void SetLoadingDesktop(bool Value) override { loadingDesktop_ = Value; }
  void SetModified(bool Value) override;
  void SetOption(const String& Name, const Variant& Value) override;
  void UpdateLibraries(rtl::TStrings&) override {}

  void ReadFrom(rtl::TCustomIniFile& IniFile);
  void WriteTo(rtl::TCustomIniFile& IniFile);

 private:
  TCustomProject& project_;
  // Names as first set, in that order; values as text.
  rtl::TStringList values_;
  bool modified_ = false;
  bool loadingDesktop_ = false;
};

// The in-memory host's project module. Its XML project file holds one
// element per personality, the project node; its options live in the file
// OptionsFileName.
class TCustomProject
    : public TDocModuleOf<IWQEProject, ICustomProject, ICustomProjectGroupProject, IWQEProjectBuilder, IWQEBuilder> {
 public:
  TCustomProject(const String& FileName, const String& Personality);
  // A project a package's project type makes: the personality is the one
  // GetDefaultProjectPersonality answers, the settings come from Document
  // (none: read from the file on first demand).
  TCustomProject(rtl::IInterface* AOwnerProject, const String& FileName, const String& ProjectType,
                 xml::TXMLDocument Document);
  ~TCustomProject() override;

  using TDocModuleOf::GetFileName;

  String GetPersonality() override { return GetDefaultProjectPersonality(); }
  ComPtr<IWQEProjectOptions> GetProjectOptions() override { return options_; }
  Integer GetModuleCount() override { return static_cast<Integer>(modules_.size()); }
  ComPtr<IWQEModuleInfo> GetModule(Integer Index) override;
  TCustomFileEntry* GetFileEntry(Integer) override { return nullptr; }
  void RemoveItemFromProject(const String& FileName) override { RemoveModule(FileName); }

  xml::TXMLElement GetProjectNode() override;
  String GetPlatform() override { return u"Win32"; }
  void SaveProjectDocument() override;
  bool FileInProject(const String& FileName) override;
  // Through RemoveModule, so a project kind's own removal applies.
  void RemoveFile(const String& FileName) override { RemoveModule(FileName); }
  ComPtr<IWQEProjectOutput> GetOutput() override;
  void SetFrameworkType(const String& Value) override { frameworkType_ = Value; }
  const String& FrameworkType() const { return frameworkType_; }
  // The project template the project was made from (CreateMSBProject);
  // empty for a project opened from its file.
  const String& TemplateName() const { return templateName_; }
  void SetTemplateName(const String& Value) { templateName_ = Value; }

  String GetProjectFileName() override { return GetFileName(); }
  String GetModuleName(Integer Index) override;
  String GetFileName(Integer Index) override;
  String GetTargetName() override { return options_->GetTargetName(); }

  bool GetShouldBuild() override { return shouldBuild_; }
  ComPtr<IWQEBuilder> GetBuilder() override { return this; }
  bool CompileProject(Integer Mode, bool Wait) override;

  // The options the host reads and writes for this project; packages
  // answer their own for their project kinds.
  virtual ComPtr<ICustomProjectOptions> GetOptions() { return options_; }
  // "<project file without extension>.kvwopt", as the project data names it.
  String OptionsFileName();
  // Read the options file and fire EvProjectOptionLoad; fire
  // EvProjectOptionSave and write the file whole.
  void LoadOptions();
  void SaveOptions();

  void AddModule(const String& FileName, const String& FormName);
  void SetTargetName(const String& Value);
  // A project without a build answers no IWQEProjectBuilder.
  void SetBuildable(bool Value) { buildable_ = Value; }
  void SetShouldBuild(bool Value) { shouldBuild_ = Value; }
  void SetCompileResult(bool Value) { compileResult_ = Value; }
  // The compile modes asked for, in order.
  const std::vector<Integer>& CompileRequests() const { return compileRequests_; }
  // Attaches a package's handler: the project answers its interfaces too and
  // keeps it while the project lives.
  void AddModuleHandler(const ComPtr<rtl::IInterface>& Handler) { moduleHandlers_.push_back(Handler); }

  // --- What the host's project manager asks of a project; package project
  // kinds replace them ---

  virtual TDefaultFileSystem* GetFileSystem();
  // Writes the project file.
  virtual void SaveFile();
  virtual void AddFiles(const std::vector<String>& Names);
  // None when the project keeps no entry of FileName.
  virtual TCustomFileEntry* FindFileEntry(const String& FileName);
  // Appends the project's entries to List.
  virtual void GetContents(std::vector<TCustomFileEntry*>& List);
  virtual bool GetIsDefaultProject();
  // Adds one new entry per file, as Strings' object (the caller's to free),
  // with the file name as text.
  virtual void GetProjectFileEntries(rtl::TStrings& Strings);
  // The project's own source files.
  virtual void GetProjectFileList(rtl::TStrings& Strings);
  virtual bool GetRequiresDebuggingHost();
  virtual void AddModule(const String& AFileName, const String& AModuleName, TStdContainer* Parent);
  // The project manager's add-to-project command.
  virtual void AddProjectModule();
  virtual void CanAddRemoveModule(bool& CanAdd, bool& CanRemove);
  virtual bool ContainsFileEntry(TCustomFileEntry* Entry);
  // The project's node in the project manager's tree Model.
  virtual ComPtr<TStdProjectContainer> GetProjectContainer(rtl::TObject* Model);
  // Module: the file's module, opened (OpenFile) when it is one of the
  // project's and not open yet; none when the project opens no module for
  // it.
  virtual void OpenModule(const String& FileName, bool Show, ComPtr<IWQEModule>& Module);
  virtual void RemoveModule(const String& AFileName);
  // The project manager's remove-from-project command.
  virtual void RemoveProjectModule();
  virtual void RenameModule(const String& AFileName, const String& ANewFileName, const String& ANewModuleName);
  // The object that answers the project's group-project face; the project
  // itself until a kind makes its own (kept in SetModuleIntf).
  virtual ComPtr<rtl::IInterface> GetModuleIntf();
  virtual String GetDefaultProjectPersonality() { return personality_; }

  // Marks the project changed; the in-memory host saves it at once
  // (SaveFile), as the user's save would.
  void MarkModified();
  const String& ProjectType() const { return projectType_; }
  rtl::IInterface* OwnerProject() const { return ownerProject_; }
  // The project file's time when it was last read or written, and the time
  // the host compares it with for outside changes.
  rtl::TDateTime FileTime() const { return fileTime_; }
  rtl::TDateTime CheckedFileTime() const { return checkedFileTime_; }

 protected:
  bool GetInterface(const rtl::TGUID& iid, void** obj) override;
  // The project file's XML document, read on first demand.
  xml::TXMLDocument& ProjectDocument();
  void SetModuleIntf(const ComPtr<rtl::IInterface>& Value) { moduleIntf_ = Value; }
  const ComPtr<rtl::IInterface>& CachedModuleIntf() const { return moduleIntf_; }
  void SetFileTimes(rtl::TDateTime Value) { fileTime_ = checkedFileTime_ = Value; }

 private:
  String personality_;
  String projectType_;
  rtl::IInterface* ownerProject_ = nullptr;
  ComPtr<rtl::IInterface> moduleIntf_;
  rtl::TDateTime fileTime_ = 0;
  rtl::TDateTime checkedFileTime_ = 0;
  const ComPtr<THostProjectOptions> options_;
  std::vector<ComPtr<IWQEModuleInfo>> modules_;
  xml::TXMLDocument document_;
  bool buildable_ = true;
  bool shouldBuild_ = false;
  bool compileResult_ = true;
  std::vector<Integer> compileRequests_;
  std::vector<ComPtr<rtl::IInterface>> moduleHandlers_;
  String frameworkType_;
  String templateName_;
};

// The name the host's earlier callers know the project class by.
using TProject = TCustomProject;

// The element of Personality below the root of a project document (made
// when missing).
xml::TXMLElement GetPersonalityNode(xml::TXMLDocument& Document, const String& Personality);
// A new project document whose root "Project" names the personality and
// the project type the project is opened with (ProjectDocumentPersonality,
// ProjectDocumentType).
xml::TXMLDocument CreateXmlProjectFile(const String& Personality, const String& ProjectType);
String ProjectDocumentPersonality(const xml::TXMLDocument& Document);
String ProjectDocumentType(const xml::TXMLDocument& Document);

// The project the host works on; none when no project is open.
ComPtr<IWQEProject> GetActiveProject();
void SetActiveProject(const ComPtr<IWQEProject>& Project);

}  // namespace hostkit
