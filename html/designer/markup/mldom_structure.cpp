// The document's nodes as the host's structure view reads them.
#include "html/designer/markup/mldom.h"
#include "platform/hostkit/ide/structureview.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

// The flag getters below answer through this, so the host receives one of its own two constants
// and no raw C++ bool.
hostkit::WordBool AsWordBool(bool Value) {
  return Value ? hostkit::WordTrue : hostkit::WordFalse;
}

}  // namespace

// A node without a child list and an index outside 0 to Count() - 1 are refused alike: both throw,
// with the index in the message, so a bad index never comes back as a null node.
ComPtr<IDOMNode> TNode::Child(Integer Index) {
  if (!children_ || Index < 0 || Index >= children_->Count()) {
    throw rtl::Exception(u"无效的节点索引： %d", {Index});
  }
  return (*children_)[Index];
}

// The tag kind, not the name, decides the form. Kinds without a case of their own show the bare
// name, and of the attributes only the ID is shown; Get_Hint lists the rest.
rtl::HResult TNode::Get_Caption(String& Value) {
  return hostkit::AutomationAnswer([&] {
    switch (tagType_) {
      case ttComment:
        Value = u"<!--" + Get_Name() + u"-->";
        break;
      case ttOpenTag:
      case ttSingleTag: {
        ComPtr<IDOMNode> id;
        // The stored value may still carry the quotes it was written with. They come off before
        // the new pair goes on, so main and "main" give the same caption.
        Value = FindAttribute(u"ID", id) >= 0
                    ? u"<" + Get_Name() + u" id=\"" + StripQuotes(rtl::Utf8ToString(id->Get_NodeValue())) + u"\">"
                    : u"<" + Get_Name() + u">";
        break;
      }
      case ttCloseTag:
        Value = u"</" + Get_Name() + u">";
        break;
      default:
        Value = Get_Name();
        break;
    }
  });
}

// Lists the attributes in list order with their values as stored, quotes included, unlike the
// caption. The tag kind is not looked at, so an end tag's node gets no slash here.
rtl::HResult TNode::Get_Hint(String& Value) {
  return hostkit::AutomationAnswer([&] {
    Value = u"<" + Get_Name();
    if (attributes_) {
      for (const ComPtr<IDOMNode>& attribute : *attributes_) {
        Value += u" " + attribute->Get_Name() + u"=" + rtl::Utf8ToString(attribute->Get_NodeValue());
      }
    }
    Value += u">";
  });
}

rtl::HResult TNode::Get_ChildCount(Integer& Value) {
  Value = ChildCount();
  return rtl::S_OK;
}

rtl::HResult TNode::Get_Child(Integer Index, ComPtr<hostkit::IWQEStructureNode>& Value) {
  return hostkit::AutomationAnswer([&] { Value = Child(Index); });
}

rtl::HResult TNode::AddChildNode(hostkit::IWQEStructureNode* Node, Integer Index, Integer& Result) {
  return hostkit::AutomationAnswer([&] {
    const ComPtr<IDOMNode> node = ComPtr<hostkit::IWQEStructureNode>(Node).As<IDOMNode>();
    // The list is made before the check because the check reads its Count(). A refused call can
    // thus leave an empty list behind, which Child treats like none.
    if (!children_) children_ = std::make_unique<TNodeList>();
    // Index may equal Count(), which appends: with 3 children, 0 to 3 are accepted.
    if (!node || Index < 0 || Index > children_->Count()) throw rtl::Exception(u"无效的节点索引： %d", {Index});
    children_->Insert(Index, node);
    node->Set_ChildIndex(Index);
    // The nodes behind the new one moved up by one and must be told: an insert at 1 among 3
    // children renumbers those now at 2 and 3.
    for (Integer i = Index + 1; i < children_->Count(); ++i) (*children_)[i]->Set_ChildIndex(i);
    Result = Index;
  });
}

rtl::HResult TNode::RemoveChildNode(Integer /*Index*/) {
  return rtl::S_OK;
}

rtl::HResult TNode::Get_ImageIndex(Integer& Value) {
  Value = -1;
  return rtl::S_OK;
}

rtl::HResult TNode::Get_StateIndex(Integer& Value) {
  Value = -1;
  return rtl::S_OK;
}

rtl::HResult TNode::Get_Expanded(hostkit::WordBool& Value) {
  Value = AsWordBool(expanded_);
  return rtl::S_OK;
}

rtl::HResult TNode::Set_Expanded(hostkit::WordBool Value) {
  // Anything but WordFalse counts as set, so the getter may answer WordTrue where the host passed
  // another nonzero value.
  expanded_ = Value != hostkit::WordFalse;
  return rtl::S_OK;
}

rtl::HResult TNode::Get_Focused(hostkit::WordBool& Value) {
  Value = AsWordBool(focused_);
  return rtl::S_OK;
}

rtl::HResult TNode::Set_Focused(hostkit::WordBool Value) {
  focused_ = Value != hostkit::WordFalse;
  return rtl::S_OK;
}

rtl::HResult TNode::Get_Selected(hostkit::WordBool& Value) {
  Value = AsWordBool(selected_);
  return rtl::S_OK;
}

rtl::HResult TNode::Set_Selected(hostkit::WordBool Value) {
  selected_ = Value != hostkit::WordFalse;
  return rtl::S_OK;
}

rtl::HResult TNode::Get_Data(Integer& Value) {
  // The line in the upper half, the column in the lower one: a place either
  // half cannot hold is answered as none (-1), never as another place.
  const bool fits = row_ >= 0 && row_ <= 0x7FFF && col_ >= 0 && col_ <= 0xFFFF;
  // Row 3, column 5 gives 3 * 65536 + 5 = 196613. The row's limit of 0x7FFF keeps the sign bit
  // clear, so no real place is negative and none can be mistaken for -1.
  Value = fits ? row_ << 16 | col_ : -1;
  return rtl::S_OK;
}

rtl::HResult TNode::Set_Data(Integer /*Value*/) {
  // The place is the node's own row and column: nothing else is kept.
  return rtl::S_OK;
}

// This and the three methods after it refuse late binding by name or dispatch id and leave their
// out parameters unwritten.
rtl::HResult TNode::GetTypeInfoCount(win::UINT* /*Count*/) {
  return rtl::E_NOTIMPL;
}

rtl::HResult TNode::GetTypeInfo(win::UINT /*Index*/, win::LCID /*Locale*/, void** /*Info*/) {
  return rtl::E_NOTIMPL;
}

rtl::HResult TNode::GetIDsOfNames(const rtl::TGUID& /*Iid*/, win::WCHAR** /*Names*/, win::UINT /*Count*/,
                                  win::LCID /*Locale*/, std::int32_t* /*DispIds*/) {
  return rtl::E_NOTIMPL;
}

rtl::HResult TNode::Invoke(std::int32_t /*DispId*/, const rtl::TGUID& /*Iid*/, win::LCID /*Locale*/,
                           win::WORD /*Flags*/, void* /*Params*/, void* /*Result*/, void* /*ExcepInfo*/,
                           win::UINT* /*ArgErr*/) {
  return rtl::E_NOTIMPL;
}

}  // namespace markdesk
