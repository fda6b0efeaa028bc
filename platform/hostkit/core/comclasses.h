// The system's COM object creation for the servers the host registers: a
// class identifier maps to a function that makes a new object of the class.
// A class nobody registered is not there, as on a machine without it.
#pragma once

#include <functional>

#include "platform/rtl/interfaces.h"

namespace hostkit {

using TComClassFactory = std::function<rtl::ComPtr<rtl::IInterface>()>;

// Registers (or, with an empty factory, removes) the class Clsid.
void RegisterComClass(const rtl::TGUID& Clsid, TComClassFactory Factory);

// A new object of the class Clsid, as its interface Iid, in *Obj (null on
// failure). REGDB_E_CLASSNOTREG for a class not registered, E_NOINTERFACE
// when the object lacks Iid.
rtl::HResult CoCreateInstance(const rtl::TGUID& Clsid, const rtl::TGUID& Iid, void** Obj);

inline constexpr rtl::HResult REGDB_E_CLASSNOTREG = static_cast<rtl::HResult>(0x80040154u);

}  // namespace hostkit
