// The designer's markup document as the host's structure view reads it: an
// adapter over each node the view asks for. The view's own state of a node
// (expanded, focused, selected) lives in its adapter, and a node's adapters
// of its children are made when first asked for and kept, so the view finds
// the same node, with its state, each time it asks.
#pragma once

#include <vector>

#include "html/designer/markup/mldom.h"
#include "platform/hostkit/ide/wqestructurenode.h"

namespace markdesk {

class THTMLStructureNode : public rtl::TInterfaced<hostkit::IWQEStructureNode> {
 public:
  explicit THTMLStructureNode(ComPtr<IDOMNode> Node) : node_(std::move(Node)) {}

  IDOMNode* Node() const { return node_.get(); }
  // The adapter of the node's child at Index; raises "无效的节点索引： %d"
  // where the node has no such child.
  const ComPtr<THTMLStructureNode>& Child(Integer Index);

  // The structure view's operations answer result codes, never exceptions.
  rtl::HResult Get_Caption(String& Value) override;
  rtl::HResult Get_Hint(String& Value) override;
  rtl::HResult Get_ChildCount(Integer& Value) override;
  rtl::HResult Get_Child(Integer Index, ComPtr<hostkit::IWQEStructureNode>& Value) override;
  // Node must be an adapter too: its node goes into the document.
  rtl::HResult AddChildNode(hostkit::IWQEStructureNode* Node, Integer Index, Integer& Result) override;
  rtl::HResult RemoveChildNode(Integer Index) override;
  rtl::HResult Get_ImageIndex(Integer& Value) override;
  rtl::HResult Get_StateIndex(Integer& Value) override;
  rtl::HResult Get_Expanded(hostkit::WordBool& Value) override;
  rtl::HResult Set_Expanded(hostkit::WordBool Value) override;
  rtl::HResult Get_Focused(hostkit::WordBool& Value) override;
  rtl::HResult Set_Focused(hostkit::WordBool Value) override;
  rtl::HResult Get_Selected(hostkit::WordBool& Value) override;
  rtl::HResult Set_Selected(hostkit::WordBool Value) override;
  // The node's line in the high and its column in the low 16 bits; -1 when
  // the node has no position.
  rtl::HResult Get_Data(Integer& Value) override;
  rtl::HResult Set_Data(Integer Value) override;
  rtl::HResult GetTypeInfoCount(win::UINT* Count) override;
  rtl::HResult GetTypeInfo(win::UINT Index, win::LCID Locale, void** Info) override;
  rtl::HResult GetIDsOfNames(const rtl::TGUID& Iid, win::WCHAR** Names, win::UINT Count, win::LCID Locale,
                             std::int32_t* DispIds) override;
  rtl::HResult Invoke(std::int32_t DispId, const rtl::TGUID& Iid, win::LCID Locale, win::WORD Flags, void* Params,
                      void* Result, void* ExcepInfo, win::UINT* ArgErr) override;

 private:
  ComPtr<IDOMNode> node_;
  // By the node's children's places; a slot is made when first asked for,
  // and made again when the child there is another node.
  std::vector<ComPtr<THTMLStructureNode>> children_;
  bool expanded_ = true;
  bool focused_ = false;
  bool selected_ = false;
};

// The adapter behind a node of the structure view; null for a node that is
// not one of the designer's.
THTMLStructureNode* AsHTMLStructureNode(hostkit::IWQEStructureNode* Node);

}  // namespace markdesk
