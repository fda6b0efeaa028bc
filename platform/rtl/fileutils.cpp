#include "platform/rtl/fileutils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/rtl/atomicfile.h"

namespace rtl {

namespace {

namespace fs = std::filesystem;

constexpr StringView kDelimiters = u"/\\";
constexpr Char kWindowsDelim = u'\\';

bool IsDelimiter(Char c) {
  return c == PathDelim || c == kWindowsDelim;
}

bool HasDrive(StringView s) {
  return s.size() >= 2 && s[1] == u':' && ((s[0] >= u'A' && s[0] <= u'Z') || (s[0] >= u'a' && s[0] <= u'z'));
}

// Where the file name starts: after the last delimiter or the drive's colon.
std::size_t NameStart(StringView s) {
  const std::size_t delimiter = s.find_last_of(kDelimiters);
  const std::size_t afterDrive = HasDrive(s) ? 2 : 0;
  return delimiter == StringView::npos ? afterDrive : std::max(afterDrive, delimiter + 1);
}

// The position of the extension's dot, or npos.
std::size_t ExtensionDot(StringView s) {
  const std::size_t dot = s.rfind(u'.');
  return dot != StringView::npos && dot >= NameStart(s) ? dot : StringView::npos;
}

// The delimiter a name is written with: its last one, else PathDelim.
Char DelimiterStyle(StringView s) {
  const std::size_t delimiter = s.find_last_of(kDelimiters);
  return delimiter == StringView::npos ? PathDelim : s[delimiter];
}

// The pieces between delimiters, as offsets into the text; a text ending in
// a delimiter ends with an empty piece, an empty text has none.
std::vector<StringView> SplitAtDelimiters(StringView s) {
  std::vector<StringView> pieces;
  if (s.empty()) return pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = s.find_first_of(kDelimiters, start);
    if (end == StringView::npos) {
      pieces.push_back(s.substr(start));
      return pieces;
    }
    pieces.push_back(s.substr(start, end - start));
    start = end + 1;
  }
}

bool Stat(StringView fileName, struct stat& info) {
  return ::stat(StringToUtf8(fileName).c_str(), &info) == 0;
}

String ErrorText(int osError) {
  return ToString(std::generic_category().message(osError));
}

constexpr StringView kNotRegular = u"Not a regular file";

String OpenMessage(StringView fileName, StringView reason) {
  return u"Cannot open file \"" + String(fileName) + u"\". " + String(reason);
}

String CreateMessage(StringView fileName, StringView reason) {
  return u"Cannot create file \"" + String(fileName) + u"\". " + String(reason);
}

[[noreturn]] void RaiseFileError(StringView fileName, bool creating, StringView reason) {
  if (creating) throw EFCreateError(CreateMessage(fileName, reason));
  throw EFOpenError(OpenMessage(fileName, reason));
}

// Why a file of this kind is not opened; empty for a regular file.
String KindRefused(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return String();
  return S_ISDIR(info.st_mode) ? ErrorText(EISDIR) : String(kNotRegular);
}

}  // namespace

bool IsPathDelimiter(StringView s, Integer index) {
  return index >= 1 && static_cast<std::size_t>(index) <= s.size() && IsDelimiter(s[index - 1]);
}

String IncludeTrailingPathDelimiter(StringView s) {
  String result(s);
  if (result.empty() || !IsDelimiter(result.back())) result += DelimiterStyle(s);
  return result;
}

String ExcludeTrailingPathDelimiter(StringView s) {
  if (!s.empty() && IsDelimiter(s.back())) s.remove_suffix(1);
  return String(s);
}

String ExtractFilePath(StringView fileName) {
  return String(fileName.substr(0, NameStart(fileName)));
}

String ExtractFileDir(StringView fileName) {
  std::size_t end = NameStart(fileName);
  const bool afterRootOrDrive = end >= 2 && (IsDelimiter(fileName[end - 2]) || (end == 3 && HasDrive(fileName)));
  if (end > 1 && IsDelimiter(fileName[end - 1]) && !afterRootOrDrive) --end;
  return String(fileName.substr(0, end));
}

String ExtractFileName(StringView fileName) {
  return String(fileName.substr(NameStart(fileName)));
}

String ExtractFileExt(StringView fileName) {
  const std::size_t dot = ExtensionDot(fileName);
  return dot == StringView::npos ? String() : String(fileName.substr(dot));
}

String ExtractFileDrive(StringView fileName) {
  if (HasDrive(fileName)) return String(fileName.substr(0, 2));
  if (fileName.size() < 2 || fileName[0] != kWindowsDelim || fileName[1] != kWindowsDelim) return String();
  // \\server\share: up to the delimiter that follows the share's name.
  const std::size_t afterServer = fileName.find_first_of(kDelimiters, 2);
  StringView drive = fileName.substr(
      0, afterServer == StringView::npos ? StringView::npos : fileName.find_first_of(kDelimiters, afterServer + 1));
  if (IsDelimiter(drive.back())) drive.remove_suffix(1);
  return String(drive);
}

String ChangeFileExt(StringView fileName, StringView extension) {
  return String(fileName.substr(0, ExtensionDot(fileName))) + String(extension);
}

String ExpandFileName(StringView fileName) {
  if (fileName.empty()) return String();
  const std::string name = StringToUtf8(fileName);
  std::string expanded = (fs::path(StringToUtf8(GetCurrentDir())) / name).lexically_normal().string();
  // lexically_normal leaves a delimiter where a "." or ".." was resolved.
  if (expanded.size() > 1 && expanded.back() == '/' && name.back() != '/') expanded.pop_back();
  return Utf8ToString(expanded);
}

String ExtractRelativePath(StringView baseName, StringView destName) {
  const String baseDrive = ExtractFileDrive(baseName);
  const String destDrive = ExtractFileDrive(destName);
  if (!SameFileName(baseDrive, destDrive)) return String(destName);
  const Char delimiter = DelimiterStyle(destName.find_first_of(kDelimiters) != StringView::npos ? destName : baseName);
  const String basePath = ExtractFilePath(baseName).substr(baseDrive.size());
  const String destPath = ExtractFilePath(destName).substr(destDrive.size());
  const std::vector<StringView> baseDirs = SplitAtDelimiters(basePath);
  const std::vector<StringView> destDirs = SplitAtDelimiters(destPath);

  std::size_t common = 0;
  while (common < baseDirs.size() && common < destDirs.size() && SameFileName(baseDirs[common], destDirs[common])) {
    ++common;
  }
  String result;
  // The last piece of a directory part is the empty one after its final
  // delimiter, so every base piece from the first difference up to it is
  // one level to climb.
  for (std::size_t i = common + 1; i < baseDirs.size(); ++i) result += String(u"..") + delimiter;
  if (common < destDirs.size() && !destDirs[common].empty()) result += String(destDirs[common]) + delimiter;
  if (common + 1 < destDirs.size()) {
    result += destPath.substr(static_cast<std::size_t>(destDirs[common + 1].data() - destPath.data()));
  }
  return result + ExtractFileName(destName);
}

bool SameFileName(StringView a, StringView b) {
  return AnsiCompareFileName(a, b) == 0;
}

Integer AnsiCompareFileName(StringView a, StringView b) {
  UErrorCode status = U_ZERO_ERROR;
  const int32_t order = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                         static_cast<int32_t>(b.size()), U_FOLD_CASE_DEFAULT, &status);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool FileExists(StringView fileName) {
  struct stat info {};
  return Stat(fileName, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(StringView directory) {
  struct stat info {};
  return Stat(directory, info) && S_ISDIR(info.st_mode);
}

bool ForceDirectories(StringView dir) {
  if (dir.empty()) throw EInOutError(u"Unable to create directory");
  std::error_code error;
  fs::create_directories(StringToUtf8(dir), error);
  return !error && DirectoryExists(dir);
}

bool DeleteFile(StringView fileName) {
  return ::unlink(StringToUtf8(fileName).c_str()) == 0;
}

bool RenameFile(StringView oldName, StringView newName) {
  return std::rename(StringToUtf8(oldName).c_str(), StringToUtf8(newName).c_str()) == 0;
}

bool CopyFile(StringView source, StringView dest, bool failIfExists) {
  if (failIfExists && FileExists(dest)) return false;
  try {
    WriteFileAtomically(dest, ReadFileBytes(source));
  } catch (const EStreamError&) {
    return false;
  }
  return true;
}

bool RemoveDir(StringView dir) {
  return ::rmdir(StringToUtf8(dir).c_str()) == 0;
}

String GetCurrentDir() {
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (error) throw EInOutError(u"Cannot read the current directory. " + ErrorText(error.value()));
  return Utf8ToString(current.string());
}

String TempDirectory() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string directory = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  if (directory.back() != '/') directory += '/';
  return Utf8ToString(directory);
}

EFOpenError FileOpenError(StringView fileName, int osError) {
  return EFOpenError(OpenMessage(fileName, ErrorText(osError)));
}

EFCreateError FileCreateError(StringView fileName, int osError) {
  return EFCreateError(CreateMessage(fileName, ErrorText(osError)));
}

int OpenRegularFile(StringView fileName, int flags, bool creating) {
  const std::string name = StringToUtf8(fileName);
  struct stat info {};
  // Looked at before opening too: opening a pipe for writing fails with a
  // misleading reason when nobody reads it, and opening a device may act.
  if (::stat(name.c_str(), &info) == 0) {
    if (const String refused = KindRefused(info); !refused.empty()) RaiseFileError(fileName, creating, refused);
  }
  // Without blocking, for what was put in the file's place meanwhile; never
  // becoming the process's terminal.
  const int fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) RaiseFileError(fileName, creating, ErrorText(errno));
  const String refused = ::fstat(fd, &info) == 0 ? KindRefused(info) : ErrorText(errno);
  // Only a regular file gets this far, on which O_NONBLOCK has no effect:
  // the handle is left with it rather than asked to block again.
  if (!refused.empty()) {
    ::close(fd);
    RaiseFileError(fileName, creating, refused);
  }
  return fd;
}

void CheckReplaceable(StringView fileName) {
  const std::string name = StringToUtf8(fileName);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return;
  if (const String refused = KindRefused(info); !refused.empty()) RaiseFileError(fileName, true, refused);
  // A file without any write permission bit is read-only even for a user
  // whom permissions do not bind, as the file's attributes say.
  constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
  if ((info.st_mode & kWriteBits) == 0) throw FileCreateError(fileName, EACCES);
  // The system's own cause otherwise: a read-only file system is no matter
  // of permissions.
  if (::access(name.c_str(), W_OK) != 0) throw FileCreateError(fileName, errno);
}

}  // namespace rtl
