// Files through handles, as the Windows API opens them: create or open a
// file, read and set its times, its size and its attributes, and the
// temporary directory.
//
// File names are used exactly as given, converted to UTF-8. The share mode is
// accepted and not enforced: Linux has no mandatory share modes, and advisory
// locks would bind only the programs that ask for them. Every function
// answers failure (FALSE, INVALID_HANDLE_VALUE, INVALID_FILE_SIZE,
// INVALID_FILE_ATTRIBUTES) rather than raise.
#pragma once

#include <cstdint>

#include "platform/win/windows.h"

namespace win {

// An open file, issued by CreateFileW and valid until CloseHandle.
enum class HANDLE : std::intptr_t {};
inline constexpr HANDLE INVALID_HANDLE_VALUE = HANDLE{-1};

// The length of the buffers paths are traditionally read into.
inline constexpr DWORD MAX_PATH = 260;

// Access rights of CreateFileW; 0 asks for none.
inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

// Share modes of CreateFileW (accepted, not enforced).
inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

// Creation dispositions of CreateFileW.
inline constexpr DWORD CREATE_ALWAYS = 2;  // create, or truncate an existing file
inline constexpr DWORD OPEN_EXISTING = 3;  // fail when the file does not exist
inline constexpr DWORD OPEN_ALWAYS = 4;    // open, or create a missing file

// File attributes.
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Opens a regular file; directories, pipes and devices are refused.
// GENERIC_READ, GENERIC_WRITE or both open the file for those transfers.
// With no access rights (0) the handle only queries the file (times, size):
// it is an O_PATH descriptor, so it opens a file that the caller may not
// read or write, as on the system; such a handle opens existing files only
// (OPEN_EXISTING), a disposition that would create one fails. New files get
// the process's default permissions; the flags and attributes and the
// template are ignored.
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   const SECURITY_ATTRIBUTES* lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// FALSE for a handle that is not open.
BOOL CloseHandle(HANDLE hObject);

// Any of the three may be null. The creation time is the file's birth time
// where the file system records it, else its last-write time.
BOOL GetFileTime(HANDLE hFile, FILETIME* lpCreationTime, FILETIME* lpLastAccessTime, FILETIME* lpLastWriteTime);
// Needs a handle opened with GENERIC_WRITE. A null or zero time is left
// unchanged; the creation time cannot be set on Linux and is ignored.
BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime);
// The low 32 bits of the size; the high ones in *lpFileSizeHigh (may be null).
DWORD GetFileSize(HANDLE hFile, DWORD* lpFileSizeHigh);

// FILE_ATTRIBUTE_DIRECTORY for a directory, FILE_ATTRIBUTE_READONLY when no
// one may write it (no write permission bit), FILE_ATTRIBUTE_NORMAL when
// neither applies.
DWORD GetFileAttributesW(LPCWSTR lpFileName);
// FILE_ATTRIBUTE_READONLY removes every write permission bit; without it the
// owner's write bit comes back on a file that has none. Other attributes are
// ignored.
BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);

// rtl::TempDirectory() with its trailing delimiter. With room for it and its
// terminating NUL in lpBuffer (nBufferLength characters) the path is copied
// and its length answered; otherwise nothing is written and the length
// needed, NUL included, is answered.
DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);

}  // namespace win
