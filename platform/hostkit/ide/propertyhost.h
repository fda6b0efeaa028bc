// What the object inspector offers the rows that draw their own drop-down:
// the drop-down host, its width, and the inspector's services a design
// package calls after it changed the rows' subject.
#pragma once

#include "platform/hostkit/ide/designeditors.h"

namespace pantil {
class TControl;
}

namespace hostkit {

struct IPropertyHost : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{5D3A8C21-7E64-4B19-A0F2-C81B9E3D4A57}");
  using Inherited = rtl::IInterface;
  // Shows Control as the row's drop-down.
  virtual void DropDownControl(pantil::TControl* Control) = 0;
  virtual void CloseDropDown() = 0;

 protected:
  ~IPropertyHost() = default;
};

// The width a drop-down should take.
struct IPropertyHostDropDownWidth : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{46000055-6FD3-4C80-8E4C-8B28D0CD0593}");
  using Inherited = rtl::IInterface;
  virtual Integer GetDropDownWidth() = 0;

 protected:
  ~IPropertyHostDropDownWidth() = default;
};

// The object inspector as a service of the host.
struct IWQEPropInspServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{8E1B4F70-2C95-4D3A-B6E8-5A07C9D213F4}");
  using Inherited = rtl::IInterface;
  // Rows are built afresh from the selection; the old ones are let go.
  virtual void RebuildRows() = 0;
  // Every row that has sub-properties shows them.
  virtual void ExpandRows() = 0;

 protected:
  ~IWQEPropInspServices() = default;
};

// The rows of Selection's published properties whose type kind is one of
// Kinds and that Filter accepts: each by the editor registered for its type,
// class and name, else a plain property editor.
void GetComponentProperties(const TDesignerSelections& Selection, const std::vector<pantil::TTypeKind>& Kinds,
                            const ComPtr<IDesigner>& Designer, const TGetPropProc& Proc,
                            const std::function<bool(const TPropertyRow&)>& Filter);

}  // namespace hostkit
