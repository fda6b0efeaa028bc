/*
 * Reads and writes registry values under the key its caller has opened: tolerant reads of numbers
 * and strings, lists spread over numbered values, and wide text through the registry API. The list
 * methods enumerate the names that exist and let NumberedValueIndex decide which belong to the
 * list, so their work depends on what is stored and not on the recorded count. List entries are
 * read through SafeReadStr, which turns an unreadable one into an empty string.
 */
#include "translation/model/uvoutils_registry.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "platform/rtl/lists.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/objinstance.h"
#include "platform/win/regapi.h"

namespace uvobase {

using win::DWORD;
using win::ERegistryException;
using win::TRegDataType;

namespace {

// The number of a value of a numbered list ("Package3": 3), -1 for any
// other name.
Integer NumberedValueIndex(const String& Name, const String& Prefix) {
  // The minimum keeps this unsigned subtraction from wrapping when Name is shorter than Prefix.
  const std::size_t digits = Name.size() - std::min(Name.size(), Prefix.size());
  if (digits == 0 || digits > 10 || !SameText(Name.substr(0, Prefix.size()), Prefix)) return -1;
  // At most ten digits get here, which 64 bits hold easily, so the range check can wait until
  // after the loop.
  Int64 index = 0;
  for (const char16_t c : StringView(Name).substr(Prefix.size())) {
    if (c < u'0' || c > u'9') return -1;
    index = index * 10 + (c - u'0');
  }
  // As the list is written: no leading zeros.
  if (index > std::numeric_limits<Integer>::max() || !SameText(Name, Prefix + IntToStr(index))) return -1;
  return static_cast<Integer>(index);
}

}  // namespace

std::vector<String> TUVORegistry::ReadNumberedList(const String& CountName, const String& Prefix) {
  const Integer count = SafeReadInt(CountName, 0);
  // Sorts by number, since names need not be enumerated in that order. Missing numbers leave no
  // gap in the result: Package0 and Package2 with a count of 3 give two strings.
  std::map<Integer, String> found;
  TStringList names;
  GetValueNames(names);
  for (Integer i = 0; i < names.Count(); ++i) {
    const Integer index = NumberedValueIndex(names.Strings(i), Prefix);
    if (index >= 0 && index < count) found[index] = SafeReadStr(names.Strings(i), String());
  }
  std::vector<String> values;
  for (auto& [index, value] : found) values.push_back(std::move(value));
  return values;
}

Integer TUVORegistry::NumberedListEnd(const String& Prefix) {
  Integer end = 0;
  TStringList names;
  GetValueNames(names);
  // A name outside the list yields -1 + 1 = 0 and changes nothing; Package0 and Package7 give 8.
  for (Integer i = 0; i < names.Count(); ++i) end = std::max(end, NumberedValueIndex(names.Strings(i), Prefix) + 1);
  return end;
}

void TUVORegistry::DeleteNumberedList(const String& Prefix) {
  // The names are collected before the first deletion, so deleting does not disturb the
  // enumeration.
  TStringList names;
  GetValueNames(names);
  for (Integer i = 0; i < names.Count(); ++i)
    if (NumberedValueIndex(names.Strings(i), Prefix) >= 0) DeleteValue(names.Strings(i));
}

Integer TUVORegistry::SafeReadInt(const String& Name, Integer Default) {
  Integer result = Default;
  try {
    if (ValueExists(Name)) {
      switch (GetDataType(Name)) {
        case TRegDataType::rdInteger:
          result = ReadInteger(Name);
          break;
        case TRegDataType::rdString:
          result = StrToIntDef(ReadString(Name), Default);
          break;
        default:
          break;
      }
    }
  } catch (const ERegistryException&) {
    // A value that cannot be read counts as missing.
  }
  return result;
}

String TUVORegistry::SafeReadStr(const String& Name, const String& Default) {
  String result = Default;
  try {
    if (ValueExists(Name) && GetDataType(Name) == TRegDataType::rdString) result = ReadString(Name);
  } catch (const ERegistryException&) {
    // A value that cannot be read counts as missing.
  }
  return result;
}

String UVORegReadWideString(win::TRegistry& Registry, const String& Name) {
  if (!Registry.ValueExists(Name)) return String();
  DWORD type = win::REG_NONE;
  DWORD size = 0;
  // With no buffer given, this call reports just the type and the size in bytes.
  if (win::RegQueryValueExW(Registry.CurrentKey(), Name.c_str(), nullptr, &type, nullptr, &size) !=
          win::ERROR_SUCCESS ||
      type != win::REG_SZ)
    throw ERegistryException(win::SInvalidRegType, {Name});
  if (size == 0) return String();
  // size/2 characters, and room for the last byte of an odd size.
  const std::size_t length = size / 2;
  std::vector<win::WCHAR> buffer(length + 1, u'\0');
  // size goes in as the room available. For 5 bytes, length is 2 and the buffer has 3 characters,
  // or 6 bytes, so it fits.
  if (win::RegQueryValueExW(Registry.CurrentKey(), Name.c_str(), nullptr, &type,
                            reinterpret_cast<win::BYTE*>(buffer.data()), &size) != win::ERROR_SUCCESS)
    throw ERegistryException(win::SRegGetDataFailed, {Name});
  const String text(buffer.data(), length);
  // Stored data may lack a terminating NUL; then find matches nothing and the whole text is kept.
  return text.substr(0, text.find(u'\0'));
}

void UVORegWriteWideString(win::TRegistry& Registry, const String& Name, const String& Value) {
  // The size is in bytes and includes the NUL: two characters take 6 bytes.
  const auto bytes = static_cast<DWORD>((Value.size() + 1) * sizeof(win::WCHAR));
  if (win::RegSetValueExW(Registry.CurrentKey(), Name.c_str(), 0, win::REG_SZ,
                          reinterpret_cast<const win::BYTE*>(Value.c_str()), bytes) != win::ERROR_SUCCESS)
    throw ERegistryException(win::SRegSetDataFailed, {Name});
}

void FreeAndNilObjectInstance(void*& Instance) {
  if (!Instance) return;
  win::FreeObjectInstance(Instance);
  Instance = nullptr;
}

}  // namespace uvobase
