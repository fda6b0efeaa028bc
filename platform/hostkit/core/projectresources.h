// A project's resource file as the host keeps it beside the project (the
// resources the project's program is linked with), and the project module
// interface that holds it. Of the resources the host writes only the
// version information that packages put there; the file is a settings file
// with its section "VersionInfo".
#pragma once

#include <memory>
#include <optional>

#include "platform/hostkit/core/versioninfo.h"
#include "platform/rtl/interfaces.h"

namespace hostkit {

class TProjectResourceFile : public rtl::TObject {
 public:
  explicit TProjectResourceFile(const String& FileName) : fileName_(FileName) {}

  const String& FileName() const { return fileName_; }
  // A copy of Info stands for the version resource.
  void WriteVersionInfo(const TVersionInfoOptions& Info);
  void RemoveVersionInfo() { versionInfo_.reset(); }
  const TVersionInfoOptions* VersionInfo() const { return versionInfo_ ? &*versionInfo_ : nullptr; }
  // Writes the file whole under FileName (through the path layer).
  void Save() const;

 private:
  const String fileName_;
  std::optional<TVersionInfoOptions> versionInfo_;
};

// A project module that keeps a resource file.
struct IWQEProjectResource : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{12E37955-201A-11D3-AC21-00C04FB16FB3}");
  using Inherited = rtl::IInterface;

  // None while the project has none.
  virtual TProjectResourceFile* GetResourceFile() = 0;
  // A new file named after the project ("<project>.res"), kept and answered.
  virtual TProjectResourceFile* CreateResourceFile() = 0;
  // Detaches and frees the file.
  virtual void RemoveResourceFile() = 0;

 protected:
  ~IWQEProjectResource() = default;
};

}  // namespace hostkit
