// The interface identities the bridge and the core agree on, and a reference
// to an interface of the core that releases it when it goes.
#pragma once

#include <utility>

#include "platform/rtl/interfaces.h"
#include "restools/compiler/rescomp.h"

namespace rescomp {

inline constexpr rtl::TGUID IID_IUnknown = rtl::GUID("{00000000-0000-0000-C000-000000000046}");
inline constexpr rtl::TGUID IID_IClassFactory = rtl::GUID("{00000001-0000-0000-C000-000000000046}");
inline constexpr rtl::TGUID IID_ICallback = rtl::GUID("{A6326DA0-8EE7-101B-8C94-D2DE1F8EAC24}");
inline constexpr rtl::TGUID CLSID_Compiler = rtl::GUID("{132BE1C0-5D1F-101B-B269-024A2538B865}");
inline constexpr rtl::TGUID IID_ICompiler = rtl::GUID("{DE627C20-5872-101B-B269-024A2538B865}");

// The contract's form of a GUID.
constexpr TRcGuid ToRcGuid(const rtl::TGUID& guid) {
  TRcGuid result{guid.D1, guid.D2, guid.D3, {}};
  for (int i = 0; i < 8; ++i) result.Data4[i] = guid.D4[i];
  return result;
}
bool SameGuid(const TRcGuid* a, const rtl::TGUID& b);

// Owns one reference to an interface I (a record whose first member is its
// table of operations).
template <typename I>
class TComRef {
 public:
  TComRef() = default;
  explicit TComRef(I* p) : p_(p) {}
  TComRef(TComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  TComRef& operator=(TComRef&& other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~TComRef() {
    if (p_) p_->lpVtbl->Release(p_);
  }

  I* get() const { return p_; }
  // For an out argument that receives a reference.
  void** Out() { return reinterpret_cast<void**>(&p_); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  I* p_ = nullptr;
};

}  // namespace rescomp
