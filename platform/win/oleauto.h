// The automation dispatch interface. Objects that offer their methods to
// late-bound callers implement it; nothing here builds the automation records
// (type information, argument lists, results, exception information), so they
// pass as opaque pointers.
#pragma once

#include <cstdint>

#include "platform/rtl/interfaces.h"
#include "platform/win/windows.h"

namespace win {

struct IDispatch : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{00020400-0000-0000-C000-000000000046}");
  using Inherited = rtl::IInterface;

  virtual rtl::HResult GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual rtl::HResult GetTypeInfo(UINT iTInfo, LCID lcid, void** ppTInfo) = 0;
  virtual rtl::HResult GetIDsOfNames(const rtl::TGUID& riid, WCHAR** rgszNames, UINT cNames, LCID lcid,
                                     std::int32_t* rgDispId) = 0;
  virtual rtl::HResult Invoke(std::int32_t dispIdMember, const rtl::TGUID& riid, LCID lcid, WORD wFlags,
                              void* pDispParams, void* pVarResult, void* pExcepInfo, UINT* puArgErr) = 0;

 protected:
  ~IDispatch() = default;
};

}  // namespace win
