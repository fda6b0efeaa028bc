/*
 * Implements the registry calls over an in-memory tree of RegKey objects, with a process-wide
 * table that maps issued handle numbers to keys. Calls other than RegCloseKey turn their handle
 * into a key through Resolve, which also checks the access needed; they then walk the sub-key path
 * and read or change the tree. A change marks the registry as changed and flags a handle, and
 * closing a flagged handle saves. Values written through a root have no handle to flag, so they
 * wait for a later flush.
 */
#include "platform/win/regapi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/win/regstore.h"

namespace win {

namespace {

using rtl::String;
using rtl::StringView;

// The shared key stays in memory while the handle is open, even after it is deleted from the tree,
// so that Resolve can still ask it whether it was deleted.
struct OpenHandle {
  std::shared_ptr<RegKey> key;
  REGSAM access = 0;
  // Closing a handle that wrote saves the registry.
  bool written = false;
};

// Numbers count up from 1 and are not handed out again after a close, so a closed handle answers
// ERROR_INVALID_HANDLE instead of reaching another key, and 0 can stand for no handle.
struct KeyHandleTable {
  std::unordered_map<std::uintptr_t, OpenHandle> open;
  std::uintptr_t next = 1;
};

KeyHandleTable& KeyHandles() {
  static KeyHandleTable table;
  return table;
}

// The key a handle stands for; Handle is null for the predefined roots.
struct Target {
  std::shared_ptr<RegKey> key;
  OpenHandle* handle = nullptr;
};

// Roots are found first and skip the access check. For other handles every wanted bit must have
// been granted, so wanted 0 accepts any open handle whose key still exists. The handle pointer
// points into the table and holds until that handle is closed; adding other handles does not move
// it.
LONG Resolve(HKEY hKey, REGSAM wanted, Target& target) {
  if (auto root = RegistryRoot(hKey)) {
    target.key = std::move(root);
    return ERROR_SUCCESS;
  }
  const auto it = KeyHandles().open.find(static_cast<std::uintptr_t>(hKey));
  if (it == KeyHandles().open.end()) return ERROR_INVALID_HANDLE;
  if (it->second.key->Deleted()) return ERROR_KEY_DELETED;
  if ((it->second.access & wanted) != wanted) return ERROR_ACCESS_DENIED;
  target.key = it->second.key;
  target.handle = &it->second;
  return ERROR_SUCCESS;
}

void Wrote(const Target& target) {
  MarkRegistryChanged();
  if (target.handle) target.handle->written = true;
}

// written starts out true when opening the handle created a key, so that closing it saves the new
// key.
HKEY NewHandle(std::shared_ptr<RegKey> key, REGSAM access, bool written) {
  KeyHandleTable& table = KeyHandles();
  const std::uintptr_t id = table.next++;
  table.open.emplace(id, OpenHandle{std::move(key), access, written});
  return HKEY{id};
}

StringView NameOf(LPCWSTR name) {
  return name ? StringView(name) : StringView();
}

bool HasLineBreak(StringView name) {
  return name.find_first_of(u"\r\n") != StringView::npos;
}

// The names of a key path; empty names (a leading '\', doubled or trailing
// separators) are skipped.
std::vector<StringView> SplitPath(LPCWSTR subKey) {
  std::vector<StringView> names;
  StringView rest = NameOf(subKey);
  while (!rest.empty()) {
    const std::size_t sep = rest.find(u'\\');
    if (sep != 0) names.push_back(rest.substr(0, sep));
    // Needed before the next line: npos + 1 wraps to 0, nothing would be removed and the loop
    // would not end.
    if (sep == StringView::npos) break;
    rest.remove_prefix(sep + 1);
  }
  return names;
}

// Follows names from Key; null when one is missing.
std::shared_ptr<RegKey> Walk(std::shared_ptr<RegKey> key, const std::vector<StringView>& names) {
  for (StringView name : names) {
    if (!key) break;
    key = key->FindSubKey(name);
  }
  return key;
}

// The room must include the terminator, while the length given back does not: "abc" needs 4 and
// answers 3. When there is too little room, *cch is left as it was.
LONG CopyName(StringView name, LPWSTR buffer, DWORD* cch) {
  if (!buffer || !cch) return ERROR_INVALID_PARAMETER;
  if (name.size() + 1 > *cch) return ERROR_MORE_DATA;
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  *cch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LONG CopyData(const RegValue& value, DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  if (lpType) *lpType = value.Type;
  const auto size = static_cast<DWORD>(value.Data.size());
  if (!lpData) {
    if (lpcbData) *lpcbData = size;
    return ERROR_SUCCESS;
  }
  if (!lpcbData) return ERROR_INVALID_PARAMETER;
  // Kept before *lpcbData is overwritten with the size needed, which the caller gets even on
  // ERROR_MORE_DATA.
  const DWORD room = *lpcbData;
  *lpcbData = size;
  if (room < size) return ERROR_MORE_DATA;
  std::memcpy(lpData, value.Data.data(), size);
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired, const SECURITY_ATTRIBUTES*,
                     HKEY* phkResult, DWORD* lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  Target parent;
  // No access is asked for here; KEY_CREATE_SUB_KEY matters only if a key turns out to be missing.
  if (const LONG rc = Resolve(hKey, 0, parent); rc != ERROR_SUCCESS) return rc;
  const std::vector<StringView> names = SplitPath(lpSubKey);
  // The whole path is checked before any key is added, so a refused path leaves no parents behind.
  if (std::any_of(names.begin(), names.end(), HasLineBreak) || parent.key->Depth() + names.size() > MaxKeyDepth)
    return ERROR_INVALID_PARAMETER;
  bool created = false;
  std::shared_ptr<RegKey> key = parent.key;
  for (StringView name : names) {
    if (auto sub = key->FindSubKey(name)) {
      key = std::move(sub);
      continue;
    }
    // Tested at the first missing name, before anything is added; the names after it lie below a
    // new key and need no further check.
    if (!created && parent.handle && !(parent.handle->access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    key = key->AddSubKey(name, created);
  }
  if (created) MarkRegistryChanged();
  *phkResult = NewHandle(std::move(key), samDesired, created);
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, HKEY* phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  Target parent;
  if (const LONG rc = Resolve(hKey, 0, parent); rc != ERROR_SUCCESS) return rc;
  std::shared_ptr<RegKey> key = Walk(parent.key, SplitPath(lpSubKey));
  if (!key) return ERROR_FILE_NOT_FOUND;
  *phkResult = NewHandle(std::move(key), samDesired, false);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
  if (hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  KeyHandleTable& table = KeyHandles();
  // Looked up directly instead of through Resolve, so that the handle of a deleted key can still
  // be closed.
  const auto it = table.open.find(static_cast<std::uintptr_t>(hKey));
  if (it == table.open.end()) return ERROR_INVALID_HANDLE;
  // Read before the erase destroys the entry. Erasing before the flush means the handle is closed
  // even when saving raises.
  const bool written = it->second.written;
  table.open.erase(it);
  if (written) FlushRegistry();
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD*, DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  Target target;
  if (const LONG rc = Resolve(hKey, KEY_QUERY_VALUE, target); rc != ERROR_SUCCESS) return rc;
  const RegValue* value = target.key->FindValue(NameOf(lpValueName));
  if (!value) return ERROR_FILE_NOT_FOUND;
  return CopyData(*value, lpType, lpData, lpcbData);
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  Target target;
  if (const LONG rc = Resolve(hKey, KEY_SET_VALUE, target); rc != ERROR_SUCCESS) return rc;
  const StringView name = NameOf(lpValueName);
  // Null data with a zero size is accepted and stores an empty value.
  if ((!lpData && cbData > 0) || HasLineBreak(name)) return ERROR_INVALID_PARAMETER;
  // Writing what is already stored changes nothing, so it saves nothing.
  if (target.key->SetValue(name, dwType,
                           lpData ? std::string(reinterpret_cast<const char*>(lpData), cbData) : std::string()))
    Wrote(target);
  return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  Target target;
  if (const LONG rc = Resolve(hKey, KEY_SET_VALUE, target); rc != ERROR_SUCCESS) return rc;
  if (!target.key->DeleteValue(NameOf(lpValueName))) return ERROR_FILE_NOT_FOUND;
  Wrote(target);
  return ERROR_SUCCESS;
}

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  Target target;
  if (const LONG rc = Resolve(hKey, 0, target); rc != ERROR_SUCCESS) return rc;
  std::vector<StringView> names = SplitPath(lpSubKey);
  if (names.empty()) return ERROR_INVALID_PARAMETER;
  const StringView last = names.back();
  names.pop_back();
  const std::shared_ptr<RegKey> parent = Walk(target.key, names);
  const std::shared_ptr<RegKey> key = parent ? parent->FindSubKey(last) : nullptr;
  if (!key) return ERROR_FILE_NOT_FOUND;
  if (!key->SubKeys().empty()) return ERROR_ACCESS_DENIED;
  parent->DeleteSubKey(last);
  Wrote(target);
  return ERROR_SUCCESS;
}

LONG RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
  std::vector<StringView> names = SplitPath(lpSubKey);
  // The path is split first because the rights depend on it: clearing hKey itself also needs
  // KEY_SET_VALUE.
  const REGSAM wanted = KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | (names.empty() ? KEY_SET_VALUE : 0);
  Target target;
  if (const LONG rc = Resolve(hKey, wanted, target); rc != ERROR_SUCCESS) return rc;
  if (names.empty()) {
    RegKey& key = *target.key;
    // An already empty key returns before Wrote, so nothing is marked for saving. Otherwise each
    // name is copied into a String before its entry is deleted, as the deletion would destroy the
    // name being passed.
    if (key.SubKeys().empty() && key.Values().empty()) return ERROR_SUCCESS;
    while (!key.SubKeys().empty()) key.DeleteSubKey(String(key.SubKeys().back()->Name()));
    while (!key.Values().empty()) key.DeleteValue(String(key.Values().back().Name));
  } else {
    const StringView last = names.back();
    names.pop_back();
    const std::shared_ptr<RegKey> parent = Walk(target.key, names);
    if (!parent || !parent->DeleteSubKey(last)) return ERROR_FILE_NOT_FOUND;
  }
  Wrote(target);
  return ERROR_SUCCESS;
}

LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD* lpcchName, DWORD*, LPWSTR lpClass, DWORD* lpcchClass,
                   FILETIME* lpftLastWriteTime) {
  Target target;
  if (const LONG rc = Resolve(hKey, KEY_ENUMERATE_SUB_KEYS, target); rc != ERROR_SUCCESS) return rc;
  // dwIndex counts in the list as it is now: after deleting sub-key 0, the former sub-key 1 is at
  // 0.
  const auto& subKeys = target.key->SubKeys();
  if (dwIndex >= subKeys.size()) return ERROR_NO_MORE_ITEMS;
  if (const LONG rc = CopyName(subKeys[dwIndex]->Name(), lpName, lpcchName); rc != ERROR_SUCCESS) return rc;
  if (lpClass && lpcchClass && *lpcchClass > 0) lpClass[0] = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{};
  return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, DWORD* lpcchValueName, DWORD*, DWORD* lpType,
                   BYTE* lpData, DWORD* lpcbData) {
  Target target;
  if (const LONG rc = Resolve(hKey, KEY_QUERY_VALUE, target); rc != ERROR_SUCCESS) return rc;
  const auto& values = target.key->Values();
  if (dwIndex >= values.size()) return ERROR_NO_MORE_ITEMS;
  // The name is copied first, so short data room still leaves the name filled in, and short name
  // room leaves type and data untouched.
  if (const LONG rc = CopyName(values[dwIndex].Name, lpValueName, lpcchValueName); rc != ERROR_SUCCESS) return rc;
  return CopyData(values[dwIndex], lpType, lpData, lpcbData);
}

LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, DWORD* lpcchClass, DWORD*, DWORD* lpcSubKeys, DWORD* lpcbMaxSubKeyLen,
                      DWORD* lpcbMaxClassLen, DWORD* lpcValues, DWORD* lpcbMaxValueNameLen, DWORD* lpcbMaxValueLen,
                      DWORD* lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime) {
  Target target;
  if (const LONG rc = Resolve(hKey, KEY_QUERY_VALUE, target); rc != ERROR_SUCCESS) return rc;
  const RegKey& key = *target.key;
  // The three maxima are independent: values "a" with 10 bytes and "size" with 4 give 4 characters
  // and 10 bytes.
  std::size_t maxSubKey = 0, maxName = 0, maxData = 0;
  for (const auto& sub : key.SubKeys()) maxSubKey = std::max(maxSubKey, sub->Name().size());
  for (const RegValue& v : key.Values()) {
    maxName = std::max(maxName, v.Name.size());
    maxData = std::max(maxData, v.Data.size());
  }
  if (lpClass && lpcchClass && *lpcchClass > 0) lpClass[0] = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key.SubKeys().size());
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = static_cast<DWORD>(maxSubKey);
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = static_cast<DWORD>(key.Values().size());
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = static_cast<DWORD>(maxName);
  if (lpcbMaxValueLen) *lpcbMaxValueLen = static_cast<DWORD>(maxData);
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{};
  return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY hKey) {
  Target target;
  // The handle only has to be valid; the save covers the whole registry.
  if (const LONG rc = Resolve(hKey, 0, target); rc != ERROR_SUCCESS) return rc;
  FlushRegistry();
  return ERROR_SUCCESS;
}

}  // namespace win
