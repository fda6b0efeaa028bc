// The registry functions of the Windows API over the process-wide registry,
// with their parameters, semantics and return codes.
//
// Key paths are relative to the given key, separated by '\'; a leading '\'
// is accepted. Names compare case-insensitively. A null or empty value name
// is the key's default value. Handles other than the two roots are issued by
// RegCreateKeyExW and RegOpenKeyExW and stay valid until RegCloseKey; on a
// key that was deleted meanwhile (or after ResetRegistry) every function but
// RegCloseKey answers ERROR_KEY_DELETED. A handle grants the access asked for
// when it was opened: setting or deleting values or creating sub-keys through
// a handle opened for reading answers ERROR_ACCESS_DENIED. Deleting a sub-key
// needs no access to its parent, as on the system.
//
// The first access reads the registry's file (raising ERegistryException when
// it is damaged). The registry is saved by RegFlushKey and by RegCloseKey on a
// handle through which something was written; see regstore.h for when saving
// raises.
// Names holding a line break are refused with ERROR_INVALID_PARAMETER: the
// registry's file form cannot carry them.
#pragma once

#include "platform/win/windows.h"

namespace win {

// Opens the key, creating it and any missing parents; Disposition (may be
// null) tells REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. The class,
// options and security attributes are ignored.
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                     const SECURITY_ATTRIBUTES* lpSecurityAttributes, HKEY* phkResult, DWORD* lpdwDisposition);
// ERROR_FILE_NOT_FOUND when the key does not exist.
LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult);
LONG RegCloseKey(HKEY hKey);

// Type and data of a value. With lpData null only the type and the size are
// answered; with a buffer smaller than the data, ERROR_MORE_DATA and the
// size needed in *lpcbData. The data are the bytes as set: a REG_SZ holds
// UTF-16LE text with its terminating zero.
LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData);
LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);

// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
// Deletes the sub-key with everything below it; with lpSubKey null or empty,
// the sub-keys and values of hKey itself (which needs KEY_SET_VALUE).
LONG RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey);

// The sub-key at dwIndex in enumeration order (case-insensitive order of
// names); ERROR_NO_MORE_ITEMS past the last. *lpcchName is the buffer size in
// characters on entry and the name's length on return; a buffer without room
// for the name and its terminator answers ERROR_MORE_DATA. Keys have no
// class; the last write time is not kept and answered as zero.
LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD* lpcchName, DWORD* lpReserved, LPWSTR lpClass,
                   DWORD* lpcchClass, FILETIME* lpftLastWriteTime);
// The value at dwIndex in the order values were first set; name buffer as
// RegEnumKeyExW, data as RegQueryValueExW.
LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, DWORD* lpcchValueName, DWORD* lpReserved,
                   DWORD* lpType, BYTE* lpData, DWORD* lpcbData);
// Counts of sub-keys and values, the longest sub-key and value names in
// characters (without terminator) and the largest data in bytes. Every
// pointer may be null.
LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, DWORD* lpcchClass, DWORD* lpReserved, DWORD* lpcSubKeys,
                      DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen, DWORD* lpcValues, DWORD* lpcbMaxValueNameLen,
                      DWORD* lpcbMaxValueLen, DWORD* lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime);

// Saves the registry when it changed.
LONG RegFlushKey(HKEY hKey);

}  // namespace win
