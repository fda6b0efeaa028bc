// The debugger's run parameters of a project: the program that hosts a
// project which cannot run by itself (a test library loaded by a runner),
// and the name of the project's output that program is given.
#pragma once

#include "platform/hostkit/core/projects.h"

namespace hostkit {

struct IWQEDebugParamOptions : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{5B1E7C24-9A3D-4F68-B2C0-81D4E6A9F357}");
  using Inherited = rtl::IInterface;
  virtual void SetTargetFileName(const String& Value) = 0;   // 23
  virtual void SetHostApplication(const String& Value) = 0;  // 24

 protected:
  ~IWQEDebugParamOptions() = default;
};

// The run parameters of Project, kept in its options as "HostApplication"
// and "DebugTargetName"; none for a project the host does not run.
ComPtr<IWQEDebugParamOptions> GetDebugParamOptionsFromProject(const ComPtr<IWQEProject>& Project);

}  // namespace hostkit
