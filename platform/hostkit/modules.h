// The host's module services: the modules (files) open in the host, found by
// file name; a project module tells its personality, its options and the
// modules it lists (projects.h).
#pragma once

#include <vector>

#include "platform/rtl/interfaces.h"

namespace hostkit {

using rtl::ComPtr;
using rtl::String;

struct IWQEModule : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3C8A1F52-6D0B-4E27-9A41-5B7E2F90C6D3}");
  using Inherited = rtl::IInterface;

  virtual String GetFileName() = 0;

 protected:
  ~IWQEModule() = default;
};

struct IWQEProjectOptions;
struct IWQEModuleInfo;

struct IWQEProject : IWQEModule {
  static constexpr rtl::TGUID IID = rtl::GUID("{F5EA2A72-485D-49E8-B60A-B0E7C7B80A27}");
  using Inherited = IWQEModule;

  // The personality identifier, such as "Tarnwick.Personality".
  virtual String GetPersonality() = 0;
  virtual ComPtr<IWQEProjectOptions> GetProjectOptions() = 0;
  virtual rtl::Integer GetModuleCount() = 0;
  virtual ComPtr<IWQEModuleInfo> GetModule(rtl::Integer Index) = 0;

 protected:
  ~IWQEProject() = default;
};

struct IWQEModuleServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{55A5E848-27FB-4880-8E7C-7F05A9802482}");
  using Inherited = rtl::IInterface;

  // The open module of FileName (compared as file names); none when it is
  // not open.
  virtual ComPtr<IWQEModule> FindModule(const String& FileName) = 0;

 protected:
  ~IWQEModuleServices() = default;
};

// The in-memory host's module services; the host answers them through
// QuorvanIDEServices.
class TModuleServices : public rtl::TInterfaced<IWQEModuleServices> {
 public:
  ComPtr<IWQEModule> FindModule(const String& FileName) override;

  // Opens a project module (a module already open under FileName is
  // replaced).
  ComPtr<IWQEProject> OpenProject(const String& FileName, const String& Personality);
  // Opens Module (a module already open under its file name is replaced).
  void OpenModule(const ComPtr<IWQEModule>& Module);
  void CloseModule(const String& FileName);

 private:
  std::vector<ComPtr<IWQEModule>> FModules;
};

}  // namespace hostkit
