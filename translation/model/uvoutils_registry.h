// Registry helpers of the translation environment: reads that fall back to a
// default instead of failing, wide-text values through the registry API, the
// do-nothing automation base class, and the release of window-procedure
// instances.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/win/oleauto.h"
#include "platform/win/registry.h"

namespace uvobase {

using namespace rtl;

// Used on an open key. Registry errors during a read are swallowed (the
// result is what was set before the error); other exceptions propagate.
class TUVORegistry : public win::TRegistry {
 public:
  using TRegistry::TRegistry;

  // A DWORD value, or a string value holding an integer (decimal, or
  // hexadecimal after "$"); Default otherwise.
  Integer SafeReadInt(const String& Name, Integer Default);
  // A plain string (REG_SZ) value; Default otherwise, expandable strings
  // included.
  String SafeReadStr(const String& Name, const String& Default);

  // The string values of a numbered list ("Package0", "Package1", ...)
  // whose count is the value CountName, in the order of their numbers.
  // Only the values that are there are read: a damaged count of millions
  // is not asked for value by value, and a count written as text is read
  // as SafeReadInt reads it.
  std::vector<String> ReadNumberedList(const String& CountName, const String& Prefix);
  // One past the highest number among the values of the numbered list
  // there are (0 for none): how far a count of it can reach.
  Integer NumberedListEnd(const String& Prefix);
  // Deletes every value of the numbered list, whatever its count says.
  void DeleteNumberedList(const String& Prefix);
};

// The text of the REG_SZ value Name of Registry's current key, without its
// terminating NUL; empty when the value does not exist. Another type raises
// ERegistryException "Invalid data type for '<Name>'", a failed read "Failed
// to get data for '<Name>'".
String UVORegReadWideString(win::TRegistry& Registry, const String& Name);
// Stores Value as a REG_SZ value with its terminating NUL; a failure raises
// ERegistryException "Failed to set data for '<Name>'".
void UVORegWriteWideString(win::TRegistry& Registry, const String& Name, const String& Value);

// A reference-counted object whose automation methods all answer E_NOTIMPL
// and write nothing. I is the interface it implements: IDispatch itself or
// an interface derived from it, so that objects whose interfaces derive from
// IDispatch get the stubs too.
template <typename I = win::IDispatch>
class TUVOStubIDispatch : public TImplements<TInterfacedObject, I> {
  static_assert(std::is_base_of_v<win::IDispatch, I>, "I derives from IDispatch");

 public:
  HResult GetTypeInfoCount(win::UINT*) override { return E_NOTIMPL; }
  HResult GetTypeInfo(win::UINT, win::LCID, void**) override { return E_NOTIMPL; }
  HResult GetIDsOfNames(const TGUID&, win::WCHAR**, win::UINT, win::LCID, std::int32_t*) override { return E_NOTIMPL; }
  HResult Invoke(std::int32_t, const TGUID&, win::LCID, win::WORD, void*, void*, void*, win::UINT*) override {
    return E_NOTIMPL;
  }
};

// Releases the window-procedure instance Instance (made by
// win::MakeObjectInstance) when it is set, and sets it to null.
void FreeAndNilObjectInstance(void*& Instance);

}  // namespace uvobase
