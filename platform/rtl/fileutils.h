// File names and the file system. Names are POSIX paths; the splitting
// routines also take '\' as a separator and keep a drive prefix ("C:") or a
// UNC prefix ("\\server\share") as text, for names that came from files made
// on Windows. The routines that touch the file system use a name exactly as
// given (on Linux '\' is an ordinary character of a name), converted to UTF-8.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace rtl {

constexpr Char PathDelim = u'/';

// Whether s[index] (1-based) is '/' or '\'.
bool IsPathDelimiter(StringView s, Integer index);
// Appends the delimiter the name already uses ('/' when it has none).
String IncludeTrailingPathDelimiter(StringView s);
// Removes one trailing delimiter.
String ExcludeTrailingPathDelimiter(StringView s);

// Up to and including the last delimiter or the drive's colon.
String ExtractFilePath(StringView fileName);
// ExtractFilePath without its trailing delimiter, unless that is the root.
String ExtractFileDir(StringView fileName);
String ExtractFileName(StringView fileName);
// From the last dot after the last delimiter, dot included; else empty.
String ExtractFileExt(StringView fileName);
// "C:", "\\server\share", or empty.
String ExtractFileDrive(StringView fileName);
String ChangeFileExt(StringView fileName, StringView extension);
// An absolute name relative to the current directory, with "." and ".."
// resolved by text alone.
String ExpandFileName(StringView fileName);
// destName relative to the directory part of baseName (so "/a/b/" is the
// directory /a/b and "/a/b" the directory /a), with "../" steps in the
// delimiter style of the names; directory names compare ignoring case.
// destName unchanged when the drives differ.
String ExtractRelativePath(StringView baseName, StringView destName);

// File names compare ignoring letter case (Unicode case folding).
bool SameFileName(StringView a, StringView b);
// <0, 0 or >0.
Integer AnsiCompareFileName(StringView a, StringView b);

// For lookups that pick a file to delete or overwrite: the index, among
// Count entries, of the first whose name NameAt(i) is FileName exactly, else
// of the first whose name differs from it only in letter case (two files
// here, although the names compare equal); Accept(i) may rule an entry out.
// -1 when none.
template <class NameAt, class Accept>
Integer IndexOfFileName(Integer Count, StringView FileName, NameAt nameAt, Accept accept) {
  Integer ignoringCase = -1;
  for (Integer i = 0; i < Count; ++i) {
    const auto& name = nameAt(i);
    if (name == FileName) {
      if (accept(i)) return i;
    } else if (ignoringCase < 0 && SameFileName(name, FileName) && accept(i)) {
      ignoringCase = i;
    }
  }
  return ignoringCase;
}

// True for an existing file that is not a directory (links followed).
bool FileExists(StringView fileName);
bool DirectoryExists(StringView directory);
// Creates the directory and every missing parent; false when that fails.
// Raises EInOutError for an empty name.
bool ForceDirectories(StringView dir);
bool DeleteFile(StringView fileName);
// As rename(2): an existing newName is replaced.
bool RenameFile(StringView oldName, StringView newName);
// Writes the copy whole or not at all; false when the source cannot be read,
// the destination cannot be written, or failIfExists and it exists.
bool CopyFile(StringView source, StringView dest, bool failIfExists);
bool RemoveDir(StringView dir);
// Without a trailing delimiter.
String GetCurrentDir();
// TMPDIR, else /tmp, with a trailing delimiter.
String TempDirectory();

// The errors every file routine reports when the operating system refuses a
// file: 'Cannot open file "<name>". <reason>' and 'Cannot create file ...',
// the reason being the text of the errno value.
EFOpenError FileOpenError(StringView fileName, int osError);
EFCreateError FileCreateError(StringView fileName, int osError);

// Opens a file the system reads or writes through a handle of its own, with
// the open(2) flags given. Anything but a regular file is refused before it
// is read: opening a pipe waits for a writer, and a device such as /dev/zero
// never ends. Answers the handle; raises EFCreateError when Creating, else
// EFOpenError, naming the file ('... Not a regular file' for a pipe or a
// device, '... Is a directory' for a directory).
int OpenRegularFile(StringView fileName, int flags, bool creating);
// Refuses to replace an existing file that may not be written: a read-only
// one (no write permission bit, or none for this process) or one that is
// not a regular file. Raises EFCreateError naming the file; a missing file
// passes.
void CheckReplaceable(StringView fileName);

}  // namespace rtl
