/*
 * Answers the host's structure view from a markup tree: captions, hints, child counts and places
 * are read from the wrapped node at each call, while the view's flags stay in the adapter.
 * Children are reached through Child, which fits the adapter slots to the document's current child
 * list before it uses them. A bad index is raised as an exception; direct callers of Child see it,
 * while Get_Child and AddChildNode run inside AutomationAnswer. AddChildNode changes the document
 * itself, so it has to keep the child list, the nodes' own indexes and the adapter slots in step.
 */
#include "html/designer/htmlstructurenode.h"

#include "platform/hostkit/ide/structureview.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

hostkit::WordBool AsWordBool(bool Value) {
  return Value ? hostkit::WordTrue : hostkit::WordFalse;
}

// Marked noreturn because callers go on to use the child list or the adapter straight after the
// check, without a return of their own.
[[noreturn]] void BadIndex(Integer Index) {
  throw rtl::Exception(u"无效的节点索引： %d", {Index});
}

}  // namespace

// A null Node gives null as well, so one test covers both cases.
THTMLStructureNode* AsHTMLStructureNode(hostkit::IWQEStructureNode* Node) {
  return dynamic_cast<THTMLStructureNode*>(Node);
}

// The result refers to a slot of children_, so it holds only until that vector is next resized.
// Copy the pointer to keep the adapter longer.
const ComPtr<THTMLStructureNode>& THTMLStructureNode::Child(Integer Index) {
  TNodeList* children = node_->Get_Children();
  if (!children || Index < 0 || Index >= children->Count()) BadIndex(Index);
  // The document may have gained or lost children since the last call. New places start as empty
  // slots, and slots past the end are dropped with their adapters.
  children_.resize(static_cast<std::size_t>(children->Count()));
  ComPtr<THTMLStructureNode>& slot = children_[static_cast<std::size_t>(Index)];
  // Slots are matched by node, not by place alone. If the first of three children leaves the
  // document, slot 0 still holds its adapter while the node there is now the former second, so a
  // new adapter with default flags is made.
  if (!slot || slot->Node() != (*children)[Index].get()) slot = rtl::MakeInterfaced<THTMLStructureNode>((*children)[Index]);
  return slot;
}

rtl::HResult THTMLStructureNode::Get_Caption(String& Value) {
  return hostkit::AutomationAnswer([&] {
    const String& name = node_->Get_Name();
    switch (node_->Get_TagType()) {
      case ttComment:
        Value = u"<!--" + name + u"-->";
        break;
      case ttOpenTag:
      case ttSingleTag: {
        ComPtr<IDOMNode> id;
        // A negative result means there is no such attribute, and id is then not read. Quotes
        // stored with the value are stripped because the caption adds its own pair.
        Value = node_->FindAttribute(u"ID", id) >= 0
                    ? u"<" + name + u" id=\"" + StripQuotes(rtl::Utf8ToString(id->Get_NodeValue())) + u"\">"
                    : u"<" + name + u">";
        break;
      }
      case ttCloseTag:
        Value = u"</" + name + u">";
        break;
      default:
        Value = name;
        break;
    }
  });
}

rtl::HResult THTMLStructureNode::Get_Hint(String& Value) {
  return hostkit::AutomationAnswer([&] {
    Value = u"<" + node_->Get_Name();
    if (TNodeList* attributes = node_->Get_Attributes()) {
      for (const ComPtr<IDOMNode>& attribute : *attributes) {
        // Values are shown as the node stores them, without the quote stripping that Get_Caption
        // does.
        Value += u" " + attribute->Get_Name() + u"=" + rtl::Utf8ToString(attribute->Get_NodeValue());
      }
    }
    Value += u">";
  });
}

rtl::HResult THTMLStructureNode::Get_ChildCount(Integer& Value) {
  Value = node_->ChildCount();
  return rtl::S_OK;
}

rtl::HResult THTMLStructureNode::Get_Child(Integer Index, ComPtr<hostkit::IWQEStructureNode>& Value) {
  return hostkit::AutomationAnswer([&] { Value = Child(Index); });
}

rtl::HResult THTMLStructureNode::AddChildNode(hostkit::IWQEStructureNode* Node, Integer Index, Integer& Result) {
  return hostkit::AutomationAnswer([&] {
    THTMLStructureNode* adapter = AsHTMLStructureNode(Node);
    const Integer count = node_->ChildCount();
    // An index equal to the count is valid and appends. The check comes before any change, so a
    // refused call leaves the document and the slots untouched.
    if (!adapter || Index < 0 || Index > count) BadIndex(Index);
    // A node without children may have no child list at all, as the null check in Child shows, so
    // the first child goes in through AddChild.
    if (count == 0) {
      node_->AddChild(adapter->Node());
    } else {
      TNodeList& children = *node_->Get_Children();
      children.Insert(Index, ComPtr<IDOMNode>(adapter->Node()));
      // The siblings after the new node move up by one. Inserting x at 1 into a, b, c gives b
      // index 2 and c index 3; x itself gets 1 below.
      for (Integer i = Index + 1; i < children.Count(); ++i) children[i]->Set_ChildIndex(i);
    }
    adapter->Node()->Set_ChildIndex(Index);
    // The slots may lag behind the document, as Child fills them on demand. With three children
    // and none asked for yet, children_ is empty and inserting at 1 would be out of bounds. Sizing
    // it to the old count first makes the insert valid and moves existing adapters along with
    // their nodes.
    children_.resize(static_cast<std::size_t>(count));
    children_.insert(children_.begin() + Index, ComPtr<THTMLStructureNode>(adapter));
    Result = Index;
  });
}

rtl::HResult THTMLStructureNode::RemoveChildNode(Integer /*Index*/) {
  return rtl::S_OK;
}

rtl::HResult THTMLStructureNode::Get_ImageIndex(Integer& Value) {
  Value = -1;
  return rtl::S_OK;
}

rtl::HResult THTMLStructureNode::Get_StateIndex(Integer& Value) {
  Value = -1;
  return rtl::S_OK;
}

rtl::HResult THTMLStructureNode::Get_Expanded(hostkit::WordBool& Value) {
  Value = AsWordBool(expanded_);
  return rtl::S_OK;
}

// Any value other than WordFalse counts as true, and Get_Expanded then answers WordTrue whatever
// number was passed.
rtl::HResult THTMLStructureNode::Set_Expanded(hostkit::WordBool Value) {
  expanded_ = Value != hostkit::WordFalse;
  return rtl::S_OK;
}

rtl::HResult THTMLStructureNode::Get_Focused(hostkit::WordBool& Value) {
  Value = AsWordBool(focused_);
  return rtl::S_OK;
}

// Records the flag on this adapter alone; the flag of a node focused before is not cleared here.
rtl::HResult THTMLStructureNode::Set_Focused(hostkit::WordBool Value) {
  focused_ = Value != hostkit::WordFalse;
  return rtl::S_OK;
}

rtl::HResult THTMLStructureNode::Get_Selected(hostkit::WordBool& Value) {
  Value = AsWordBool(selected_);
  return rtl::S_OK;
}

rtl::HResult THTMLStructureNode::Set_Selected(hostkit::WordBool Value) {
  selected_ = Value != hostkit::WordFalse;
  return rtl::S_OK;
}

rtl::HResult THTMLStructureNode::Get_Data(Integer& Value) {
  // The line in the upper half, the column in the lower one: a place either
  // half cannot hold is answered as none (-1), never as another place.
  const Integer row = node_->Get_Row();
  const Integer col = node_->Get_Col();
  // The row limit keeps the sign bit clear, so a real place is never negative and cannot be
  // mistaken for -1. Row 3, column 5 gives 3 * 65536 + 5 = 196613.
  const bool fits = row >= 0 && row <= 0x7FFF && col >= 0 && col <= 0xFFFF;
  Value = fits ? row << 16 | col : -1;
  return rtl::S_OK;
}

rtl::HResult THTMLStructureNode::Set_Data(Integer /*Value*/) {
  // The place is the node's own row and column: nothing else is kept.
  return rtl::S_OK;
}

// This and the three methods below are the IDispatch part of the interface. Calls by name or
// dispatch id are not supported, so callers must use the typed methods.
rtl::HResult THTMLStructureNode::GetTypeInfoCount(win::UINT* /*Count*/) {
  return rtl::E_NOTIMPL;
}

rtl::HResult THTMLStructureNode::GetTypeInfo(win::UINT /*Index*/, win::LCID /*Locale*/, void** /*Info*/) {
  return rtl::E_NOTIMPL;
}

rtl::HResult THTMLStructureNode::GetIDsOfNames(const rtl::TGUID& /*Iid*/, win::WCHAR** /*Names*/, win::UINT /*Count*/,
                                               win::LCID /*Locale*/, std::int32_t* /*DispIds*/) {
  return rtl::E_NOTIMPL;
}

rtl::HResult THTMLStructureNode::Invoke(std::int32_t /*DispId*/, const rtl::TGUID& /*Iid*/, win::LCID /*Locale*/,
                                        win::WORD /*Flags*/, void* /*Params*/, void* /*Result*/, void* /*ExcepInfo*/,
                                        win::UINT* /*ArgErr*/) {
  return rtl::E_NOTIMPL;
}

}  // namespace markdesk
