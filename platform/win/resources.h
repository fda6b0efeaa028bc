// Module resources: the bitmaps, icons, string tables and raw data a package
// carries. A package declares them when it starts (RegisterModuleResource,
// RegisterStringTable) and withdraws them when it stops
// (UnregisterModuleResources); callers look them up by module, type and name
// as with the Windows resource functions.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/system.h"
#include "platform/win/windows.h"

namespace win {

// Resource types.
inline constexpr WORD RT_CURSOR = 1;
inline constexpr WORD RT_BITMAP = 2;
inline constexpr WORD RT_ICON = 3;
inline constexpr WORD RT_MENU = 4;
inline constexpr WORD RT_DIALOG = 5;
inline constexpr WORD RT_STRING = 6;
inline constexpr WORD RT_FONTDIR = 7;
inline constexpr WORD RT_FONT = 8;
inline constexpr WORD RT_ACCELERATOR = 9;
inline constexpr WORD RT_RCDATA = 10;
inline constexpr WORD RT_MESSAGETABLE = 11;
inline constexpr WORD RT_GROUP_CURSOR = 12;
inline constexpr WORD RT_GROUP_ICON = 14;
inline constexpr WORD RT_VERSION = 16;
inline constexpr WORD RT_HTML = 23;
inline constexpr WORD RT_MANIFEST = 24;

// A resource type or name: a number, or a string compared without regard to
// letter case. A string "#123" stands for the number 123.
class ResourceId {
 public:
  ResourceId(WORD Number) : number_(Number), isNumber_(true) {}
  ResourceId(const rtl::String& Name);
  ResourceId(const char16_t* Name) : ResourceId(rtl::String(Name)) {}

  bool IsNumber() const { return isNumber_; }
  WORD Number() const { return number_; }
  // The name in upper case, as resource names are stored.
  const rtl::String& Name() const { return name_; }
  // The number in decimal after "#", or the name.
  rtl::String ToString() const;

  friend bool operator==(const ResourceId& A, const ResourceId& B) {
    return A.isNumber_ == B.isNumber_ && A.number_ == B.number_ && A.name_ == B.name_;
  }

 private:
  WORD number_ = 0;
  rtl::String name_;
  bool isNumber_ = false;
};

// A found resource and its loaded data; 0 is none.
using HRSRC = std::uintptr_t;
using HGLOBAL = std::uintptr_t;

// Declares a resource of the module; one of the same type and name is
// replaced.
void RegisterModuleResource(HMODULE Module, const ResourceId& Type, const ResourceId& Name, std::vector<BYTE> Bytes);
// Withdraws every resource of the module; handles to them become invalid.
void UnregisterModuleResources(HMODULE Module);

// 0 when the module has no resource of that name and type.
HRSRC FindResourceW(HMODULE Module, const ResourceId& Name, const ResourceId& Type);
// 0 for an invalid handle.
HGLOBAL LoadResource(HMODULE Module, HRSRC ResInfo);
DWORD SizeofResource(HMODULE Module, HRSRC ResInfo);
// The resource's bytes, valid while the resource stays registered; null for
// an invalid handle.
const void* LockResource(HGLOBAL ResData);

// Calls Proc with the name of each resource of that type in the module,
// numbers first in ascending order, then names in alphabetical order, until
// it returns false. False when the module has no resource of that type.
bool EnumResourceNamesW(HMODULE Module, const ResourceId& Type, const std::function<bool(const ResourceId&)>& Proc);

// String tables, stored as RT_STRING resources: string Id lives in block
// Id / 16 + 1 as entry Id % 16, each block holding 16 strings, each a 16-bit
// length followed by that many UTF-16 characters. Registering adds the
// entries to the blocks that hold them, replacing strings of the same Id.
struct StringTableEntry {
  UINT Id = 0;
  rtl::String Text;
};
void RegisterStringTable(HMODULE Module, const std::vector<StringTableEntry>& Entries);
// Copies string Id into Buffer (at most BufferMax - 1 characters and a
// terminating NUL) and answers the number of characters copied; 0 when the
// module has no such string or for an empty one (Buffer then holds "").
int LoadStringW(HMODULE Module, UINT Id, LPWSTR Buffer, int BufferMax);
// The whole string Id; "" when the module has none.
rtl::String LoadModuleString(HMODULE Module, UINT Id);

}  // namespace win
