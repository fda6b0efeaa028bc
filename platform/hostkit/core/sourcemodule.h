// Files opened as source modules of the host: a module can make itself a
// member of a project, and the host's file actions open files by name.
#pragma once

#include "platform/hostkit/core/projects.h"

namespace hostkit {

// A module's membership in projects.
struct IModuleMembership : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{DEF9DC3E-E68A-4341-90C4-426178AED0AA}");
  using Inherited = rtl::IInterface;

  // Makes the module a member of Project.
  virtual void AddToProject(const ComPtr<ICustomProject>& Project) = 0;

 protected:
  ~IModuleMembership() = default;
};

// The host's file actions.
struct IWQEFileActionServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{F17A7BC9-E07D-11D1-AB0B-00C04FB16FB3}");
  using Inherited = rtl::IInterface;

  virtual bool CloseFile(const String& FileName) = 0;
  // Opens the file in the IDE; false when it cannot be opened.
  virtual bool OpenFile(const String& FileName) = 0;

 protected:
  ~IWQEFileActionServices() = default;
};

// An open source file of the host.
class TSourceModule final : public TDocModuleOf<IWQEModule, IModuleMembership> {
 public:
  using TDocModuleOf::TDocModuleOf;
  void AddToProject(const ComPtr<ICustomProject>& Project) override;
  // The host's mark of the module a designer of it works on.
  void MarkActive(bool Value) { markedActive_ = Value; }
  bool MarkedActive() const { return markedActive_; }
  // The module the file was opened for (OpenFile's DocModule); none for a
  // file the user opened.
  const ComPtr<IWQEModule>& OwningModule() const { return owningModule_; }
  void SetOwningModule(const ComPtr<IWQEModule>& Value) { owningModule_ = Value; }

 private:
  bool markedActive_ = false;
  ComPtr<IWQEModule> owningModule_;
};

// Opens FileName (read through the path layer) as a source module with its
// text in the host's module services (the module already open under that
// name when there is one); none when the file does not exist or no host
// runs. A registered file-open handler that can open the file opens it
// instead. Show and the document module are the host's matter. The IDE
// notifiers hear of a file newly opened (file notification 1).
ComPtr<IWQEModule> OpenFile(const String& FileName, bool Show = true, bool AsText = false,
                            const ComPtr<IWQEModule>& DocModule = nullptr);

// Opens FileName as a new source module the host's own way, without asking
// the file-open handlers: its text becomes UTF-8 (from UTF-16 or the ANSI
// code page, a byte-order mark left out), and saving writes it back in the
// encoding it had. Owner is its owning module, known to the handlers the
// module gets. None when the file does not exist or no host runs.
ComPtr<IWQEModule> OpenSourceModule(const String& FileName, const ComPtr<IWQEModule>& Owner = nullptr);

// File actions over OpenFile and the module services.
class TFileActionServices : public rtl::TInterfaced<IWQEFileActionServices> {
 public:
  bool CloseFile(const String& FileName) override;
  bool OpenFile(const String& FileName) override;
};

}  // namespace hostkit
