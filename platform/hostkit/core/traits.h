// The traits a personality adds to the host: objects the host asks, by the
// personality's name and the trait's interface, how to do one thing for
// projects of that personality.
#pragma once

#include "platform/hostkit/core/compiler.h"
#include "platform/hostkit/core/filesystem.h"
#include "platform/hostkit/core/projects.h"

namespace hostkit {

// What a package's creator says of a new project (ide/creators.h).
struct IWQEProjectCreator;

// The compiler that builds the personality's projects.
struct IWQECompilerTrait : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2926930F-C072-4827-963D-0AE063881645}");
  using Inherited = rtl::IInterface;

  virtual ComPtr<IWQECompiler> GetCompiler() = 0;

 protected:
  ~IWQECompilerTrait() = default;
};

// Makes the personality's projects: a new one from a creator, or one of a
// project file read into Document.
struct IWQEProjectCreationTrait : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{4091673F-E194-4693-80CD-C33C796F95E0}");
  using Inherited = rtl::IInterface;

  virtual ComPtr<TCustomProject> CreateProject(const ComPtr<IWQEProjectCreator>& Creator) = 0;
  virtual ComPtr<TCustomProject> OpenProject(const String& FileName, TDefaultFileSystem* FileSystem,
                                             const String& ProjectType, xml::TXMLDocument Document) = 0;

 protected:
  ~IWQEProjectCreationTrait() = default;
};

}  // namespace hostkit
