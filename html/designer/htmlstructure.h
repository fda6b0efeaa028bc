// The structure view of an HTML module: the element tree of the page in the
// code editor, built with an own builder and parser (so a parse never
// touches the Design view's document), and the jump from a node to its
// place in the code editor.
#pragma once

#include <vector>

#include "html/designer/htmlstructurenode.h"
#include "html/designer/markup/mldombuilder.h"
#include "platform/hostkit/addins/moduleexplorer.h"
#include "platform/hostkit/core/editinterfaces.h"
#include "platform/hostkit/ide/structureview.h"
#include "platform/markup/mlparser.h"

namespace markdesk {

class THTMLModuleExplorer : public hostkit::TModuleExplorer<hostkit::IWQEStructureContext> {
 public:
  THTMLModuleExplorer();
  ~THTMLModuleExplorer() override;

  // Builds the tree again from the module's editor and tells the host's
  // structure view; nothing while a Design view is active.
  void Parse() override;

  rtl::HResult GetTypeInfoCount(win::UINT*) override { return rtl::E_NOTIMPL; }
  rtl::HResult GetTypeInfo(win::UINT, win::LCID, void**) override { return rtl::E_NOTIMPL; }
  rtl::HResult GetIDsOfNames(const rtl::TGUID&, win::WCHAR**, win::UINT, win::LCID, std::int32_t*) override {
    return rtl::E_NOTIMPL;
  }
  rtl::HResult Invoke(std::int32_t, const rtl::TGUID&, win::LCID, win::WORD, void*, void*, void*, win::UINT*) override {
    return rtl::E_NOTIMPL;
  }

  rtl::HResult Get_ContextIdent(String& Value) override;
  rtl::HResult Get_StructureType(String& Value) override;
  rtl::HResult Get_ViewOptions(Integer& Value) override;
  rtl::HResult Get_RootNodeCount(Integer& Value) override;
  rtl::HResult GetRootStructureNode(Integer Index, ComPtr<hostkit::IWQEStructureNode>& Value) override;
  rtl::HResult NodeEdited(hostkit::IWQEStructureNode*) override { return rtl::S_OK; }
  rtl::HResult NodeFocused(hostkit::IWQEStructureNode* Node) override;
  rtl::HResult NodeSelected(hostkit::IWQEStructureNode*) override { return rtl::S_OK; }
  rtl::HResult DefaultNodeAction(hostkit::IWQEStructureNode* Node) override;
  rtl::HResult SameContext(hostkit::IWQEStructureContext*, hostkit::WordBool& Result) override;
  rtl::HResult AddRootNode(hostkit::IWQEStructureNode* Node, Integer Index) override;
  rtl::HResult RemoveRootNode(hostkit::IWQEStructureNode* Node) override;

 private:
  // The first edit view of the module's source editor; none without one.
  ComPtr<hostkit::IWQEEditView> EditView() const;

  markup::TMLSymbolManager FMLSymbolManager;
  TMLDOMBuilder FMLDOMBuilder;
  // The adapter of the document's root, among the root nodes.
  ComPtr<THTMLStructureNode> FRoot;
  std::vector<ComPtr<hostkit::IWQEStructureNode>> FRootNodes;
};

inline const String sHTMLStructureContextIdent = u"HTMLStructure";
inline const String sSourceCodeStructureType = u"SourceCode.StructureType";

// The shared explorer, made on first call.
THTMLModuleExplorer& HTMLModuleExplor();
void FreeHTMLModuleExplor();

}  // namespace markdesk
