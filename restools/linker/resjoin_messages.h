// Messages to the host: numbered texts, their kinds, the pending error of a
// link and the wrapping and cutting every message gets before it is sent.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/rtl/format.h"
#include "platform/rtl/system.h"
#include "restools/linker/resjoin.h"
#include "restools/linker/resjoin_link.h"

namespace resjoin {

enum TMessageNumber : int {
  mBanner = 7200,
  mInputFile = 7201,
  mLinked = 7202,
  mReading = 7204,
  mWriting = 7205,
  mListTitle = 7206,
  mListKey = 7207,      // and the next line
  mListColumns = 7209,  // seven column titles
  mTypeNames = 7216,    // named ordinal types, see TypeName
  mUserType = 7235,
  mVersionLine = 7239,
  mDuplicate = 7360,
  mNoResources = 7361,
  mDuplicateString = 7362,
  mInternal = 7441,
  m16BitResources = 7445,
  mWrapped = 7552,
  mWrappedFile = 7553,
  mOpenError = 7554,
  mDeleteError = 7557,
  mRenameError = 7558,
  mSeekError = 7559,
  mReadError = 7560,
  mWriteError = 7561,
  mSizeError = 7562,
  mNotExecutable = 7563,
  mSignedImage = 7564,
  mBadResource = 7565,
  mOutOfMemory = 7566,
  mNameTooLong = 7567,
  mTooManyResources = 7568,
  mCannotMove = 7569,
  mIconMissing = 7570,
  mCursorMissing = 7571,
  mFontDirTooLong = 7572,
};

// The record numbers the duplicate warnings carry instead of their own.
inline constexpr std::uint32_t kDuplicateRecordNumber = 0x0A001CC0;
inline constexpr std::uint32_t kDuplicateStringRecordNumber = 0x0A001CC2;

// The text of a message number; empty for a number without one.
rtl::StringView MessageText(int number);
// Fatal from 7552 on, errors from 7440, warnings from 7360, information below.
std::int32_t KindOf(int number);
// A file name as messages show it: longer than 380 bytes, it keeps its drive,
// "...", its name and, when that still fits, its extension.
std::string ShortFileName(std::string_view fileName);

class TMessages {
 public:
  TMessages(const TResjoinHostTable& table, TPendingError& pending, bool verbose)
      : table_(table), pending_(pending), verbose_(verbose) {}

  bool Verbose() const { return verbose_; }
  // A verbose line: message Number with its arguments, as it is.
  void Plain(int number, std::initializer_list<rtl::TVarRec> args = {}) const;
  // A verbose line of the resource listing.
  void Line(rtl::StringView text) const;
  // Reports message Number at once, wrapped with the file it is about (when
  // given); answers the host's reply. RecordNumber replaces the number the
  // message record carries.
  std::int32_t Report(int number, std::string_view fileName = {}, std::initializer_list<rtl::TVarRec> args = {},
                      std::uint32_t recordNumber = 0) const;

  // Makes Number the link's error unless one is pending already.
  void Record(int number, std::string_view fileName = {});
  // Records the error and ends the current step (raises EAbort).
  [[noreturn]] void Fail(int number, std::string_view fileName = {});
  bool Failed() const { return pending_.Number != 0; }
  // Reports the pending error, if any, and clears it; answers the host's
  // reply, 0 when nothing was pending.
  std::int32_t ReportPending();

 private:
  std::int32_t Send(rtl::StringView text, std::int32_t kind, std::uint32_t number) const;

  const TResjoinHostTable& table_;
  TPendingError& pending_;
  bool verbose_;
};

}  // namespace resjoin
