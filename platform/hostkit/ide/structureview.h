// The host's structure view: an add-in hands it a structure context for the
// module being edited (its root nodes and what a click on a node does) and
// tells the view when the structure changed. Every operation of a context
// answers a result code; a failure never reaches the host as an exception.
#pragma once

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

struct IWQEStructureViewServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{A41C7E92-3F58-4B06-8D2A-71E5C9B04F38}");
  using Inherited = rtl::IInterface;

  // The view reads the context's roots again.
  virtual void StructureChanged() = 0;

 protected:
  ~IWQEStructureViewServices() = default;
};

// The in-memory host's structure view: counts what it was told.
class TStructureViewServices : public rtl::TInterfaced<IWQEStructureViewServices> {
 public:
  void StructureChanged() override { ++changes_; }
  rtl::Integer Changes() const { return changes_; }

 private:
  rtl::Integer changes_ = 0;
};

}  // namespace hostkit
