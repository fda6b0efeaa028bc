#include "translation/model/uvoutils_files.h"

#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/fileapi.h"
#include "platform/win/timezone.h"

namespace uvobase {

using namespace win;

namespace {

constexpr Char kWindowsDelimiter = u'\\';
constexpr Char kPosixDelimiter = u'/';
constexpr StringView kDelimiters = u"/\\";

// The old text form's escapes.
constexpr StringView kOldLineBreak = u"\x01\x02";
constexpr StringView kOldFieldDelimiter = u"\x04";
constexpr StringView kOldEscapedDelimiter = u"\x03";

std::unique_ptr<TUVOTempFileList> TempFiles;

TUVOTempFileList& TempFileRegistry() {
  if (!TempFiles) throw EInvalidOperation(u"The temporary-file registry is used before Uvoutils started");
  return *TempFiles;
}

// Deletes a file, read-only or not; a file that is gone is skipped.
void DeleteTempFile(const String& name) {
  if (!FileExists(name)) return;
  SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFile(name);
}

// A file opened through the system's handles, closed when it goes.
class TOpenedFile {
 public:
  TOpenedFile(const String& name, DWORD access, DWORD share)
      : handle_(CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, HANDLE{})) {}
  ~TOpenedFile() {
    if (IsOpen()) CloseHandle(handle_);
  }
  TOpenedFile(const TOpenedFile&) = delete;
  TOpenedFile& operator=(const TOpenedFile&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_;
};

// The time a regular file the user may read was last written, from the
// status of the file at Path; false for anything else, as opening the file to
// read would answer. Asked of the file system without opening it: an update
// run asks it of every file twice.
bool ReadableFileTime(const std::string& path, const struct stat& info, FILETIME& written) {
  if (!S_ISREG(info.st_mode) || ::access(path.c_str(), R_OK) != 0) return false;
  std::int64_t ticks = 0;
  if (__builtin_mul_overflow(static_cast<std::int64_t>(info.st_mtim.tv_sec), FileTimeTicksPerSecond, &ticks) ||
      __builtin_add_overflow(ticks, FileTimeUnixEpoch + info.st_mtim.tv_nsec / 100, &ticks) || ticks < 0) {
    return false;
  }
  written = QuadWordToFileTime(static_cast<QWORD>(ticks));
  return true;
}

// The date UVOGetFileDate gives for the file of Path whose status is Info.
TDateTime LocalFileDate(const std::string& path, const struct stat& info) {
  FILETIME written;
  FILETIME local;
  SYSTEMTIME systemTime;
  // A TDateTime ends with the year 9999, a file time later.
  if (!ReadableFileTime(path, info, written) || !FileTimeToLocalFileTime(&written, &local) ||
      !FileTimeToSystemTime(&local, &systemTime) || systemTime.wYear > 9999) {
    return 0;
  }
  return SystemTimeToDateTime(systemTime);
}

// Compared as the translation file stores dates: as text.
bool SameDate(TDateTime FileDate, TDateTime Recorded) {
  return SameFloatToStr(FileDate, Recorded, TFormatSettings::Invariant());
}

// A local date as the system's time of a file; none for a date the file
// system cannot hold. Raises EConvertError for a value that is no date.
std::optional<timespec> UtcFileTime(TDateTime DateTime) {
  SYSTEMTIME systemTime;
  DateTimeToSystemTime(DateTime, systemTime);
  FILETIME local;
  FILETIME written;
  if (!SystemTimeToFileTime(&systemTime, &local) || !LocalFileTimeToFileTime(&local, &written)) return std::nullopt;
  const auto ticks = static_cast<std::int64_t>(FileTimeToQuadWord(written)) - FileTimeUnixEpoch;
  const std::int64_t seconds = ticks / FileTimeTicksPerSecond - (ticks % FileTimeTicksPerSecond < 0 ? 1 : 0);
  const std::int64_t rest = ticks - seconds * FileTimeTicksPerSecond;
  return timespec{.tv_sec = static_cast<time_t>(seconds), .tv_nsec = static_cast<long>(rest * 100)};
}

bool HasDriveLetter(StringView s) {
  return s.size() >= 2 && s[1] == u':' && ((s[0] >= u'A' && s[0] <= u'Z') || (s[0] >= u'a' && s[0] <= u'z'));
}

// A drive, or this system's root: where AbsoluteFileName stops prefixing.
bool HasRoot(StringView s) {
  return HasDriveLetter(s) || (!s.empty() && s[0] == kPosixDelimiter);
}

// The delimiter a path is written with (see the header).
Char DelimiterOf(StringView s) {
  if (!s.empty() && s[0] == kPosixDelimiter) return kPosixDelimiter;
  if (HasDriveLetter(s)) return kWindowsDelimiter;
  return s.find(kPosixDelimiter) != StringView::npos ? kPosixDelimiter : kWindowsDelimiter;
}

// The parts between delimiters: delimiters at the start or in a row give
// empty parts, a delimiter at the end none.
std::vector<String> SplitPath(StringView path) {
  std::vector<String> parts;
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t end = std::min(path.find_first_of(kDelimiters, start), path.size());
    parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Drops "." parts and each ".." with the part before it, except that the
// first part (the drive or the root) and a ".." right after it stay; joins
// the rest without leading empty parts and without a trailing delimiter, and
// puts the root back in front of a path that starts with '/'.
String NormalizePath(StringView path) {
  std::vector<String> parts = SplitPath(path);
  for (std::size_t i = 0; i < parts.size();) {
    if (parts[i] == u".") {
      parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (parts[i] == u".." && i >= 2) {
      parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i) - 1,
                  parts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      --i;
    } else {
      ++i;
    }
  }
  const Char delimiter = DelimiterOf(path);
  String result;
  for (const String& part : parts) {
    if (!result.empty()) result += delimiter;
    result += part;
  }
  return !path.empty() && path[0] == kPosixDelimiter ? kPosixDelimiter + result : result;
}

// Word characters are those a regular expression's \w takes: letters,
// combining marks, decimal digits, connector punctuation (the underscore)
// and the joiners, in every script, so "caf" in "café" and "foo" in
// "foo_bar" are parts of words. Scripts written without spaces between words
// are the exception: any boundary between their characters may end a word,
// so their characters count as separators and a match next to one is a
// whole word. Korean is written with spaces: Hangul stays a word character.
constexpr UScriptCode kUnspacedScripts[] = {USCRIPT_HAN,      USCRIPT_HIRAGANA, USCRIPT_KATAKANA,
                                            USCRIPT_BOPOMOFO, USCRIPT_YI,       USCRIPT_THAI,
                                            USCRIPT_LAO,      USCRIPT_KHMER,    USCRIPT_MYANMAR};

bool IsWordCharacter(UChar32 c) {
  if (u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC)) return false;
  for (const UScriptCode script : kUnspacedScripts) {
    if (uscript_hasScript(c, script)) return false;
  }
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_hasBinaryProperty(c, UCHAR_JOIN_CONTROL) ||
         (U_GET_GC_MASK(c) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

// Whether S has a word character at the 1-based position; a position
// inside a surrogate pair stands for the whole character.
bool IsWordCharacterAt(const String& S, Integer Index) {
  const auto length = static_cast<int32_t>(S.size());
  if (Index < 1 || Index > length) return false;
  UChar32 c = 0;
  U16_GET(S.data(), 0, Index - 1, length, c);
  return IsWordCharacter(c);
}

}  // namespace

Integer TUVOFileNameList::CompareStrings(const String& S1, const String& S2) const {
  return AnsiCompareFileName(S1, S2);
}

TUVOTempFileList::~TUVOTempFileList() {
  for (Integer i = Count() - 1; i >= 0; --i) {
    DeleteTempFile(Strings(i));
    Delete(i);
  }
}

String GetTempDir() {
  String path(MAX_PATH, u'\0');
  DWORD length = GetTempPathW(MAX_PATH, path.data());
  // Longer than the traditional buffer: read it whole.
  if (length > path.size()) {
    path.resize(length);
    length = GetTempPathW(length, path.data());
  }
  path.resize(length < path.size() ? length : 0);
  return path;
}

String UVOMakeBackupFileName(const String& Name) {
  const String extension = ExtractFileExt(Name);
  return ChangeFileExt(Name, u".~" + extension.substr(std::min<std::size_t>(1, extension.size())));
}

String FormatPath(const String& Dir) {
  const std::size_t start = Dir.find_first_not_of(kWindowsDelimiter);
  if (start == String::npos) return u".\\";
  const String path = Dir.substr(start);
  return IsPathDelimiter(path, static_cast<Integer>(path.size())) ? path : path + DelimiterOf(path);
}

String AbsoluteFileName(const String& A, const String& B, const String& C) {
  String result = C;
  if (!HasRoot(result)) result = FormatPath(B) + result;
  if (!HasRoot(result)) result = FormatPath(A) + result;
  return NormalizePath(result);
}

void UVOAddTempFile(const String& Name) {
  TempFileRegistry().Add(Name);
}

void UVORemoveTempFile(const String& Name, bool DeleteIt) {
  TUVOTempFileList& files = TempFileRegistry();
  const Integer index = IndexOfFileName(
      files.Count(), Name, [&](Integer i) { return files.Strings(i); }, [](Integer) { return true; });
  if (index < 0) return;
  if (DeleteIt) DeleteTempFile(files.Strings(index));
  files.Delete(index);
}

TDateTime DateOfFile(const String& Name) {
  // No access rights: the date of a file nobody may read is still known.
  const TOpenedFile file(Name, 0, 0);
  FILETIME written;
  FILETIME local;
  WORD date = 0;
  WORD time = 0;
  if (!file.IsOpen() || !GetFileTime(file.Handle(), nullptr, nullptr, &written) ||
      !FileTimeToLocalFileTime(&written, &local) || !FileTimeToDosDateTime(&local, &date, &time)) {
    return 0;
  }
  return FileDateToDateTime(static_cast<Integer>(static_cast<Cardinal>(date) << 16 | time));
}

TDateTime UVOGetFileDate(const String& Name) {
  const std::string path = StringToUtf8(Name);
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? LocalFileDate(path, info) : 0;
}

void UVOSetFileDate(const String& Name, TDateTime DateTime) {
  SYSTEMTIME systemTime;
  DateTimeToSystemTime(DateTime, systemTime);
  FILETIME local;
  FILETIME written;
  const TOpenedFile file(Name, GENERIC_WRITE, 0);
  if (file.IsOpen() && SystemTimeToFileTime(&systemTime, &local) && LocalFileTimeToFileTime(&local, &written)) {
    SetFileTime(file.Handle(), nullptr, nullptr, &written);
  }
}

bool SameFileDate(const String& Name, TDateTime Recorded) {
  return SameDate(UVOGetFileDate(Name), Recorded);
}

TFileDateLook LookAtFileDate(const String& Name, TDateTime Recorded) {
  const std::string path = StringToUtf8(Name);
  struct stat info {};
  // What FileExists counts as a file: anything but a folder.
  if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return {};
  return {.Exists = true, .DateDiffers = !SameDate(LocalFileDate(path, info), Recorded)};
}

void WriteFileWithDate(const String& Name, std::string_view Bytes, TDateTime DateTime) {
  const std::optional<timespec> written = UtcFileTime(DateTime);
  if (written)
    WriteFileAtomically(Name, Bytes, *written);
  else
    WriteFileAtomically(Name, Bytes);
}

void WriteFileWithDate(const String& Name, const std::function<void(TStream&)>& Fill, TDateTime DateTime) {
  const std::optional<timespec> written = UtcFileTime(DateTime);
  if (written)
    WriteFileAtomically(Name, Fill, *written);
  else
    WriteFileAtomically(Name, Fill);
}

bool CopyFileWithDate(const String& Source, const String& Dest) {
  try {
    CopyFileKeepingDate(Source, Dest);
  } catch (const EStreamError&) {
    return false;
  }
  return true;
}

String UVOFloatToStr(double Value) {
  return FloatToStr(Value, TFormatSettings::Invariant());
}

double UVOStrToFloat(const String& Text) {
  return StrToFloat(Text, TFormatSettings::Invariant());
}

String StrToUVO(const String& S) {
  const TReplaceFlags all{TReplaceFlag::rfReplaceAll};
  const String lineBreaks = StringReplace(StringReplace(S, u"\r\n", kOldLineBreak, all), u"\n", kOldLineBreak, all);
  return StringReplace(lineBreaks, kOldFieldDelimiter, kOldEscapedDelimiter, all);
}

String UVOToStr(const String& S) {
  const TReplaceFlags all{TReplaceFlag::rfReplaceAll};
  return StringReplace(StringReplace(S, kOldLineBreak, u"\r\n", all), kOldEscapedDelimiter, kOldFieldDelimiter, all);
}

String GetOldNotesValue(const String& Line, const String& Key) {
  const Integer at = Pos(Key, Line);
  if (at == 0) return String();
  const Integer start = at + static_cast<Integer>(Key.size());
  const Integer end = Pos(kOldFieldDelimiter, Line, start);
  return end == 0 ? String() : Copy(Line, start, end - start);
}

bool IsOldNotesFile(const String& FileName, const AnsiString& CommentBegin) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  const AnsiString header = CommentBegin + "UVO: ";
  AnsiString start(header.size(), '\0');
  const auto size = static_cast<Integer>(header.size());
  return stream.Read(start.data(), size) == size && start == header;
}

String TrimPickLetter(const String& S) {
  String result;
  result.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] != u'&' || i + 1 == S.size()) {
      result += S[i];
    } else if (S[i + 1] == u'&') {
      result += u"&&";
      ++i;
    }
  }
  return result;
}

bool IsWholeWordW(const String& S, Integer Before, Integer After) {
  return !IsWordCharacterAt(S, Before) && !IsWordCharacterAt(S, After);
}

namespace uvoutils {

void Initialize() {
  TempFiles = std::make_unique<TUVOTempFileList>();
}

void Finalize() {
  TempFiles.reset();
}

}  // namespace uvoutils

}  // namespace uvobase
