// A node of the host's structure view. The view reads the tree an add-in
// hands it through this automation interface: captions, hints, children,
// images and the view's own state per node. Every operation answers a
// result code; a failure never reaches the host as an exception. Booleans
// are automation booleans: true is all bits set.
#pragma once

#include <cstdint>

#include "platform/rtl/interfaces.h"
#include "platform/win/oleauto.h"

namespace hostkit {

using WordBool = std::int16_t;
inline constexpr WordBool WordTrue = -1;
inline constexpr WordBool WordFalse = 0;

struct IWQEStructureNode : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{8A0802F5-C26C-4902-9D1F-8323F2F48F8C}");
  using Inherited = win::IDispatch;

  virtual rtl::HResult Get_Caption(rtl::String& Value) = 0;
  virtual rtl::HResult Get_Hint(rtl::String& Value) = 0;
  virtual rtl::HResult Get_ChildCount(rtl::Integer& Value) = 0;
  virtual rtl::HResult Get_Child(rtl::Integer Index, rtl::ComPtr<IWQEStructureNode>& Value) = 0;
  // Inserts Node among the children at Index; Result is where it went.
  virtual rtl::HResult AddChildNode(IWQEStructureNode* Node, rtl::Integer Index, rtl::Integer& Result) = 0;
  virtual rtl::HResult RemoveChildNode(rtl::Integer Index) = 0;
  // -1: none.
  virtual rtl::HResult Get_ImageIndex(rtl::Integer& Value) = 0;
  virtual rtl::HResult Get_StateIndex(rtl::Integer& Value) = 0;
  virtual rtl::HResult Get_Expanded(WordBool& Value) = 0;
  virtual rtl::HResult Set_Expanded(WordBool Value) = 0;
  virtual rtl::HResult Get_Focused(WordBool& Value) = 0;
  virtual rtl::HResult Set_Focused(WordBool Value) = 0;
  virtual rtl::HResult Get_Selected(WordBool& Value) = 0;
  virtual rtl::HResult Set_Selected(WordBool Value) = 0;
  // One integer the view keeps with the node.
  virtual rtl::HResult Get_Data(rtl::Integer& Value) = 0;
  virtual rtl::HResult Set_Data(rtl::Integer Value) = 0;

 protected:
  ~IWQEStructureNode() = default;
};

}  // namespace hostkit
