// A .NET project's assembly references, as the host's .NET project
// interface offers them.
#pragma once

#include <vector>

#include "platform/rtl/interfaces.h"

namespace hostkit {

struct TAssemblyReference {
  rtl::String Path;
  // Without the ".dll".
  rtl::String Name;
};

struct IWQEDotNetProject : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{7E063121-7FCB-406D-AF70-E07D618D88C8}");
  using Inherited = rtl::IInterface;
  virtual std::vector<TAssemblyReference> GetReferences() = 0;
  // Reference is an assembly's file name, or a name the host finds.
  virtual void AddReference(const rtl::String& Reference) = 0;

 protected:
  ~IWQEDotNetProject() = default;
};

}  // namespace hostkit
