// The host's structure view: an add-in hands it a structure context for the
// module being edited (its root nodes and what a click on a node does) and
// tells the view when the structure changed. Every operation of a context
// answers a result code; a failure never reaches the host as an exception.
#pragma once

#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/ide/wqestructurenode.h"

namespace hostkit {

// Runs Body and answers S_OK, or E_FAIL when it raised: how an automation
// operation keeps its failures from the host.
template <typename F>
rtl::HResult AutomationAnswer(F&& Body) {
  try {
    Body();
    return rtl::S_OK;
  } catch (...) {
    return rtl::E_FAIL;
  }
}

struct IWQEStructureContext : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{5D3E8A61-0B7F-4C2D-9E14-A6F2C83B7D05}");
  using Inherited = win::IDispatch;

  virtual rtl::HResult Get_ContextIdent(rtl::String& Value) = 0;
  virtual rtl::HResult Get_StructureType(rtl::String& Value) = 0;
  virtual rtl::HResult Get_ViewOptions(rtl::Integer& Value) = 0;
  virtual rtl::HResult Get_RootNodeCount(rtl::Integer& Value) = 0;
  // Nil for an index outside the roots.
  virtual rtl::HResult GetRootStructureNode(rtl::Integer Index, rtl::ComPtr<IWQEStructureNode>& Value) = 0;
  virtual rtl::HResult NodeEdited(IWQEStructureNode* Node) = 0;
  // The user moved the view's focus onto Node.
  virtual rtl::HResult NodeFocused(IWQEStructureNode* Node) = 0;
  virtual rtl::HResult NodeSelected(IWQEStructureNode* Node) = 0;
  // The user double-clicked Node.
  virtual rtl::HResult DefaultNodeAction(IWQEStructureNode* Node) = 0;
  virtual rtl::HResult SameContext(IWQEStructureContext* Context, WordBool& Result) = 0;
  // Appends at a negative Index, inserts at Index otherwise.
  virtual rtl::HResult AddRootNode(IWQEStructureNode* Node, rtl::Integer Index) = 0;
  virtual rtl::HResult RemoveRootNode(IWQEStructureNode* Node) = 0;

 protected:
  ~IWQEStructureContext() = default;
};

// The code manager's explorer of a module: told which module the structure
// view shows.
struct IWQEModuleExplorer : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2E9B4D71-8C05-4A3F-B6E2-5D17F0A3C948}");
  using Inherited = rtl::IInterface;

  virtual void NewModule(const rtl::ComPtr<IWQEModule>& Module) = 0;

 protected:
  ~IWQEModuleExplorer() = default;
};

// A client of the host's parsing: Parse builds the structure again, Modified
// tells the host that its module changed.
struct IWQEParseClient : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{7C3A0F58-1D94-4E26-A8B7-E40C6D2F9B13}");
  using Inherited = rtl::IInterface;

  virtual void Parse() = 0;
  virtual void Modified() = 0;

 protected:
  ~IWQEParseClient() = default;
};

// What a module's handler gives the structure view: the explorer of the
// module and the edit buffer it reads.
struct IWQEStructureSource : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{B15E6A93-4F27-4C80-9D3E-72A8F0C51D64}");
  using Inherited = rtl::IInterface;

  virtual rtl::ComPtr<IWQEModuleExplorer> GetExplorerController() = 0;
  // None when the module has no buffer open.
  virtual TDocModule* GetEditBuffer() = 0;

 protected:
  ~IWQEStructureSource() = default;
};

struct IWQEStructureViewServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{A41C7E92-3F58-4B06-8D2A-71E5C9B04F38}");
  using Inherited = rtl::IInterface;

  // The view reads the context's roots again.
  virtual void StructureChanged() = 0;

 protected:
  ~IWQEStructureViewServices() = default;
};

// The in-memory host's structure view: counts what it was told, and shows
// the structure of the module made current.
class TStructureViewServices : public rtl::TInterfaced<IWQEStructureViewServices> {
 public:
  void StructureChanged() override { ++changes_; }
  rtl::Integer Changes() const { return changes_; }

  // The first handler of Module that is a structure source gives the
  // explorer: it is told the module and parses it, and its structure
  // context is what the view shows. A module without one shows nothing.
  void ShowModule(const rtl::ComPtr<IWQEModule>& Module);
  const rtl::ComPtr<IWQEStructureContext>& Context() const { return context_; }

 private:
  rtl::Integer changes_ = 0;
  rtl::ComPtr<IWQEStructureContext> context_;
};

}  // namespace hostkit
