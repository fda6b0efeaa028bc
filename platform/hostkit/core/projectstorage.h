// The host's project-file storage: named sections of a project's XML project
// file that packages keep their own settings in. A section is an element
// below the project node (ICustomProject::GetProjectNode); the host writes
// the project file whole as soon as a package marks the project modified.
#pragma once

#include "platform/hostkit/core/projects.h"

namespace hostkit {

struct IWQEProjectFileStorage : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{81515027-EEED-442F-977C-8F39F53D8D0A}");
  using Inherited = rtl::IInterface;

  // Slot 3: the section Name of Project, made when missing.
  virtual rtl::HResult AddNewSection(const ComPtr<IWQEProject>& Project, const String& Name,
                                     xml::TXMLElement& Section) = 0;
  // Slot 7: the section Name of Project; an empty element when it has none.
  // Flags is reserved (0).
  virtual rtl::HResult GetProjectStorageNode(const ComPtr<IWQEProject>& Project, const String& Name,
                                             xml::TXMLElement& Section, Integer Flags) = 0;
  // The project's sections changed: the host writes its project file.
  virtual void ProjectModified(const ComPtr<IWQEProject>& Project) = 0;

 protected:
  ~IWQEProjectFileStorage() = default;
};

class TProjectFileStorage : public rtl::TInterfaced<IWQEProjectFileStorage> {
 public:
  rtl::HResult AddNewSection(const ComPtr<IWQEProject>& Project, const String& Name,
                             xml::TXMLElement& Section) override;
  rtl::HResult GetProjectStorageNode(const ComPtr<IWQEProject>& Project, const String& Name, xml::TXMLElement& Section,
                                     Integer Flags) override;
  void ProjectModified(const ComPtr<IWQEProject>& Project) override;
};

}  // namespace hostkit
