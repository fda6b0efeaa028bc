// How the host makes new projects and touches their files: the file a new
// project starts from (IFile), the default file system a project reads and
// writes through, and the default creator that package project kinds
// derive their creators from.
#pragma once

#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/system.h"

namespace hostkit {

using rtl::ComPtr;
using rtl::String;

// A file the host holds for a creator; its name may be empty (a project
// not saved yet).
struct IFile : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3B8F0D27-6C41-4E93-A5B2-9D07E1C4F862}");
  using Inherited = rtl::IInterface;

  virtual String GetFileName() = 0;

 protected:
  ~IFile() = default;
};

// The in-memory host's file object.
class TFile : public rtl::TInterfaced<IFile> {
 public:
  explicit TFile(const String& FileName) : fileName_(FileName) {}
  String GetFileName() override { return fileName_; }

 private:
  const String fileName_;
};

// Files by their names in project data (mapped through the path layer).
class TDefaultFileSystem : public rtl::TObject {
 public:
  bool FileExists(const String& FileName) const;
  // The file's last modification time; 0 when there is no such file.
  rtl::TDateTime FileAge(const String& FileName) const;
};

// The file system projects share unless their kind brings its own.
TDefaultFileSystem& DefaultFileSystem();

struct IWQEProjectCreator : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{04BBA160-E0CC-11D0-B332-444553540000}");
  using Inherited = rtl::IInterface;

  // The file the new project is made from; none for a new, unnamed one.
  virtual ComPtr<IFile> GetSource() = 0;
  virtual String GetFrameworkType() = 0;
  virtual std::vector<String> GetSupportedPlatforms() = 0;
  virtual String PreferredPlatform() = 0;
  // Sets the new project's options before it is first saved.
  virtual void SetInitialOptions(rtl::IInterface* Project) = 0;

 protected:
  ~IWQEProjectCreator() = default;
};

// A creator of a plain project: no source, the host's framework and
// platforms.
class TDefaultCreator : public rtl::TInterfaced<IWQEProjectCreator> {
 public:
  ComPtr<IFile> GetSource() override { return nullptr; }
  String GetFrameworkType() override { return u"Pantil"; }
  std::vector<String> GetSupportedPlatforms() override { return {u"Win32"}; }
  String PreferredPlatform() override { return u"Win32"; }
  void SetInitialOptions(rtl::IInterface*) override {}
};

}  // namespace hostkit
