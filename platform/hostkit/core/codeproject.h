// A project's build companion: the object that answers the host's project
// interfaces on a project's behalf (its module interface), with the
// version-control check-in list and the source view the host asks it for,
// and the host's own check-in list of a project.
#pragma once

#include "platform/hostkit/core/projects.h"

namespace hostkit {

// The files version control checks in with a project, ";"-separated.
struct IProjectCheckinList : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{32B14717-B48C-4F79-B28C-C4B054A01314}");
  using Inherited = rtl::IInterface;

  virtual String GetCheckinList() = 0;
  virtual String GetAdditionalCheckinFiles() = 0;

 protected:
  ~IProjectCheckinList() = default;
};

// Whether the project has a source (or options source) to show, and
// showing it.
struct IProjectSourceView : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{4BB3400A-040B-41E0-A51C-746315ECE00B}");
  using Inherited = rtl::IInterface;

  virtual bool HasOptionSource() = 0;
  virtual bool HasSource() = 0;
  virtual void ViewOptionSource() = 0;
  virtual void ViewSource() = 0;

 protected:
  ~IProjectSourceView() = default;
};

// Answers the project object and the group project for Project (which
// keeps the companion, so it is not counted here); derived companions
// replace what their project kind answers itself.
class TCustomCodeIProject : public rtl::TInterfaced<ICustomProject, ICustomProjectGroupProject> {
 public:
  explicit TCustomCodeIProject(TCustomProject& Project) : project_(Project) {}

  String GetFileName() override { return project_.GetFileName(); }
  xml::TXMLElement GetProjectNode() override { return project_.GetProjectNode(); }
  String GetPlatform() override { return project_.GetPlatform(); }
  void SaveProjectDocument() override { project_.SaveProjectDocument(); }
  bool FileInProject(const String& FileName) override { return project_.FileInProject(FileName); }
  void RemoveFile(const String& FileName) override { project_.RemoveFile(FileName); }
  ComPtr<IWQEProjectOutput> GetOutput() override { return project_.GetOutput(); }
  void SetFrameworkType(const String& Value) override { project_.SetFrameworkType(Value); }

  String GetProjectFileName() override { return project_.GetProjectFileName(); }
  String GetPersonality() override { return project_.GetPersonality(); }
  Integer GetModuleCount() override { return project_.GetModuleCount(); }
  String GetModuleName(Integer Index) override { return project_.GetModuleName(Index); }
  String GetFileName(Integer Index) override { return project_.GetFileName(Index); }
  String GetTargetName() override { return project_.GetTargetName(); }
  TCustomFileEntry* GetFileEntry(Integer Index) override { return project_.GetFileEntry(Index); }
  void RemoveItemFromProject(const String& FileName) override { project_.RemoveModule(FileName); }

 protected:
  TCustomProject& project_;
};

// The project file and the files of the project's modules, ";"-separated.
String CreateCheckinList(const ComPtr<ICustomProject>& Project);

}  // namespace hostkit
