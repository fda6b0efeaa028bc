// The base of the objects the designer hands the host's property inspector:
// the inspector may ask any of them for late binding and for error
// information, and late binding is offered by none of them.
#pragma once

#include "platform/rtl/interfaces.h"
#include "platform/win/oleauto.h"

namespace markdesk {

// Whether an interface's failures carry error information.
struct ISupportErrorInfo : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
  using Inherited = rtl::IInterface;

  virtual rtl::HResult InterfaceSupportsErrorInfo(const rtl::TGUID& riid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

// Every dispatch call answers E_NOTIMPL and leaves its out parameters as
// they were; every interface carries error information.
class TStubIDispatch : public rtl::TImplements<rtl::TInterfacedObject, win::IDispatch, ISupportErrorInfo> {
 public:
  rtl::HResult GetTypeInfoCount(win::UINT*) override { return rtl::E_NOTIMPL; }
  rtl::HResult GetTypeInfo(win::UINT, win::LCID, void**) override { return rtl::E_NOTIMPL; }
  rtl::HResult GetIDsOfNames(const rtl::TGUID&, win::WCHAR**, win::UINT, win::LCID, std::int32_t*) override {
    return rtl::E_NOTIMPL;
  }
  rtl::HResult Invoke(std::int32_t, const rtl::TGUID&, win::LCID, win::WORD, void*, void*, void*, win::UINT*) override {
    return rtl::E_NOTIMPL;
  }
  rtl::HResult InterfaceSupportsErrorInfo(const rtl::TGUID&) override { return rtl::S_OK; }
};

}  // namespace markdesk
