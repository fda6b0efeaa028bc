// What the host asks of an open module's handlers besides its notices: the
// module operations, the form handler's questions and the view the module
// opens on.
#pragma once

#include "platform/hostkit/core/projects.h"

namespace hostkit {

struct IWQEModuleOperations : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{9A4E1C26-53B8-4F07-A2D9-6E31B7C08F45}");
  using Inherited = rtl::IInterface;

  // Adds the module's file to Project, handing Text on to the project.
  virtual void AddToProject(const ComPtr<ICustomProject>& Project, const String& Text) = 0;
  // Whether the file on disk is newer than the module.
  virtual bool CheckFileDate() = 0;
  virtual bool CanReloadFile() = 0;
  virtual void CompleteClass() = 0;
  virtual ComPtr<IWQEEditor> GetActiveEditor() = 0;
  virtual String GetModuleTab() = 0;
  virtual String GetModuleTitle() = 0;
  // The file was read again from disk.
  virtual void ReloadFile() = 0;
  virtual void RenameFiles(const String& OldFileName, const String& NewFileName) = 0;

 protected:
  ~IWQEModuleOperations() = default;
};

struct IWQEFormHandler : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{C82F5B19-0E6A-4D73-91B4-3A7D2E86F0C5}");
  using Inherited = rtl::IInterface;

  virtual String GetFormName() = 0;
  virtual String GetFormFileName() = 0;
  virtual bool HasExternalViewer() = 0;
  virtual bool HasForm() = 0;
  virtual void HideForm() = 0;
  virtual void KibbitzUpdate() = 0;
  virtual void MakeFormDormant() = 0;
  virtual bool ModuleIs(const String& Kind) = 0;
  virtual void PreRename(const String& OldName, const String& NewName) = 0;
  virtual void PostRename(const String& OldName, const String& NewName) = 0;
  virtual void CancelRename() = 0;
  virtual void SaveFile() = 0;
  // Shows the module in its outside viewer; false when it has none open.
  virtual bool ShowExternalViewer() = 0;
  virtual bool Update() = 0;
  // The file filter of the save dialog.
  virtual String GetSaveFilter() = 0;
  virtual bool GetIsModuleModified() = 0;

 protected:
  ~IWQEFormHandler() = default;
};

// Asked of the module a file was opened for: whether the file joins the
// active project.
struct IWQEProjectFileTest : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{19EF6DA3-DB6F-11D0-9EDB-00A02457621F}");
  using Inherited = rtl::IInterface;

  virtual bool Test() = 0;

 protected:
  ~IWQEProjectFileTest() = default;
};

struct IWQEDefaultEditView : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{4D60A7E2-B93C-4815-8F0A-C5E19D27B36A}");
  using Inherited = rtl::IInterface;

  // The identifier of the view the module opens on: an editor sub-view's,
  // or the file name for the code editor; empty leaves it to the host.
  virtual String GetDefaultEditViewName(const String& FileName) = 0;

 protected:
  ~IWQEDefaultEditView() = default;
};

}  // namespace hostkit
