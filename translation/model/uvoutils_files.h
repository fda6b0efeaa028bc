// File and date helpers of the translation environment: file names and
// paths, the registry of temporary files deleted at shutdown, file dates,
// locale-independent number texts, the escapes of the old text form of
// translation files, and the text matching of searches.
#pragma once

#include <functional>
#include <string_view>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/system.h"

namespace rtl {
class TStream;
}  // namespace rtl

namespace uvobase {

using namespace rtl;

// A string list whose strings compare as file names: ignoring letter case,
// so IndexOf finds a name in any case.
class TUVOFileNameList : public TStringList {
 protected:
  Integer CompareStrings(const String& S1, const String& S2) const override;
};

// File names to delete: destroying the list deletes every file it names,
// last to first, clearing the read-only attribute first; names of files
// that no longer exist are skipped.
class TUVOTempFileList : public TUVOFileNameList {
 public:
  TUVOTempFileList() = default;
  ~TUVOTempFileList() override;
};

// --- Paths and names ---
//
// Paths come in two styles: this system's own ('/', absolute from a leading
// '/') and the Windows style of names kept in files made on Windows ('\',
// absolute from a drive "C:"). FormatPath and AbsoluteFileName accept both,
// also mixed, and answer in the style of the text: '/' when it starts with
// '/' or uses '/' without a drive, '\' otherwise. A text with no delimiter at
// all says nothing about its style and keeps the Windows form (FormatPath
// of empty text is ".\"); such a relative name still resolves here, since
// AbsoluteFileName splits at both delimiters and takes its style from the
// absolute part.

// The system's temporary directory with its trailing delimiter; empty text
// when the system cannot tell.
String GetTempDir();
// The extension replaced by ".~" and the old extension without its dot
// ("a.txt" gives "a.~txt"); a name without extension gets ".~".
String UVOMakeBackupFileName(const String& Name);
// Empty text gives ".\"; leading backslashes are removed; otherwise a
// trailing delimiter is added when missing.
String FormatPath(const String& Dir);
// The absolute form of a name given in up to three parts, the rightmost
// first: C, preceded by FormatPath(B) while it has no root (a drive or a
// leading '/'), then by FormatPath(A) while it still has none; "." parts are
// dropped and each ".." removes the part before it, but never the first part
// (the drive or the root): "C:\.." stays "C:\..". No trailing delimiter.
// Callers pass (base directory, file name, empty text).
String AbsoluteFileName(const String& A, const String& B, const String& C);
// Registers a temporary file for deletion at shutdown.
void UVOAddTempFile(const String& Name);
// Forgets a registered name (looked up ignoring case); with DeleteIt the
// registered file is deleted first, read-only or not. Unregistered names are
// left alone.
void UVORemoveTempFile(const String& Name, bool DeleteIt);

// --- File dates: local time as TDateTime ---

// The last-write time in the two-second resolution of DOS file dates; 0 when
// the file does not exist, cannot be queried or lies outside 1980 to 2107.
TDateTime DateOfFile(const String& Name);
// The last-write time to the millisecond; 0 when the file cannot be read.
TDateTime UVOGetFileDate(const String& Name);
// Sets the last-write time only; nothing happens when the file cannot be
// written. Raises EConvertError for a value that is no date.
void UVOSetFileDate(const String& Name, TDateTime DateTime);
// The date a translation file records for the source or translated file it
// follows: its last-write time to the millisecond (UVOGetFileDate). Whoever
// records such a date and whoever compares it use these two: with two rules
// (a two-second step here, milliseconds there) a file nobody touched looks
// changed to one of them on every run.
bool SameFileDate(const String& Name, TDateTime Recorded);
// Whether there is a file Name (as FileExists answers) and whether it no
// longer bears the date Recorded, as SameFileDate compares them (never when
// there is no file). One look at the file system: an update run asks it of
// every source and translated file.
struct TFileDateLook {
  bool Exists = false;
  bool DateDiffers = false;
};
TFileDateLook LookAtFileDate(const String& Name, TDateTime Recorded);
// Copies Source to Dest (whole or not at all, as CopyFile), the copy bearing
// Source's date from the moment it has its name: what a translation file
// records for a copy just made. A stop on the way never leaves a whole copy
// under the time of the copy, which the next run would take for an edit.
// False as CopyFile.
bool CopyFileWithDate(const String& Source, const String& Dest);
// Writes Bytes to Name whole or not at all, the file bearing DateTime as its
// last-write time from the moment it has its name (see CopyFileWithDate);
// a date the file system cannot hold leaves the time of the write. Raises
// as WriteFileAtomically, and EConvertError for a value that is no date.
void WriteFileWithDate(const String& Name, std::string_view Bytes, TDateTime DateTime);
// As above, with what Fill writes into the stream it is given, as it comes
// (see WriteFileAtomically).
void WriteFileWithDate(const String& Name, const std::function<void(TStream&)>& Fill, TDateTime DateTime);

// --- Numbers with a full stop, whatever the user's locale ---

// The general format: shortest form, up to 15 significant digits, exponent
// form when shorter ("0.5", "1E20").
String UVOFloatToStr(double Value);
// Raises EConvertError for text that is not a number.
double UVOStrToFloat(const String& Text);

// --- The old text form of translation files ---

// Line breaks (CR LF, and a lone LF) become the code units 1, 2; the field
// delimiter 4 becomes 3. A lone CR stays.
String StrToUVO(const String& S);
// 1, 2 become CR LF; 3 becomes 4.
String UVOToStr(const String& S);
// The text after the first occurrence of Key up to the next code unit 4;
// empty text when Key does not occur or no 4 follows it.
String GetOldNotesValue(const String& Line, const String& Key);
// Whether the file starts with CommentBegin followed by "UVO: ", byte for
// byte. Raises EFOpenError when the file cannot be opened.
bool IsOldNotesFile(const String& FileName, const AnsiString& CommentBegin);

// --- Text matching ---

// S without its menu accelerator marks: "&F" gives "F", "&&" stays "&&", a
// final "&" stays.
String TrimPickLetter(const String& S);
// Whether the match between the 1-based UTF-16 positions Before (0 at the
// start of S) and After (past the end of S at its end) is a whole word:
// neither neighbour is a word character. Word characters are the letters,
// marks, digits and the underscore of every script except those written
// without spaces between words (Han, kana, Thai and the like), whose
// characters separate words; a position inside a surrogate pair stands for
// the whole character.
bool IsWholeWordW(const String& S, Integer Before, Integer After);

namespace uvoutils {
// Unit start-up and shutdown: the registry of temporary files lives from one
// to the other, and shutdown deletes the files still registered.
void Initialize();
void Finalize();
}  // namespace uvoutils

}  // namespace uvobase
