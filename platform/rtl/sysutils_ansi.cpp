// The locale-aware text routines: Unicode case mapping through ICU, the Ansi
// comparisons in the collation locale, and StringReplace, whose
// case-insensitive search upper-cases through ICU.
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

namespace {

const UChar* Chars(StringView s) {
  return reinterpret_cast<const UChar*>(s.data());
}
int32_t Length(StringView s) {
  return static_cast<int32_t>(s.size());
}

using CaseMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

String MapCase(StringView s, CaseMapping map) {
  String out(s.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = map(reinterpret_cast<UChar*>(out.data()), Length(out), Chars(s), Length(s), "", &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(static_cast<std::size_t>(needed));
    status = U_ZERO_ERROR;
    needed = map(reinterpret_cast<UChar*>(out.data()), Length(out), Chars(s), Length(s), "", &status);
  }
  if (U_FAILURE(status)) throw EConvertError(u"Case mapping failed: " + ToString(u_errorName(status)));
  out.resize(static_cast<std::size_t>(needed));
  return out;
}

// Upper case code point by code point, keeping every position where it was,
// so that a match found in the mapped text is a match in the original.
String UpperSameLength(StringView s) {
  String out(s);
  for (int32_t i = 0; i < Length(out);) {
    const int32_t start = i;
    UChar32 c;
    U16_NEXT(out.data(), i, Length(out), c);
    const UChar32 upper = u_toupper(c);
    if (U16_LENGTH(upper) != i - start) continue;
    int32_t at = start;
    U16_APPEND_UNSAFE(out.data(), at, upper);
  }
  return out;
}

std::string DefaultCollationLocale() {
  const std::string icuDefault = uloc_getDefault();
  return icuDefault == "en_US_POSIX" ? "root" : icuDefault;
}

// The collation locale changes seldom and is read for every comparison of a
// sort: each thread keeps a copy and takes the lock only when the version it
// copied is out of date.
class CollationLocaleState {
 public:
  std::string Get() {
    std::lock_guard lock(mutex_);
    return locale_;
  }
  void Set(const std::string& locale) {
    std::lock_guard lock(mutex_);
    locale_ = locale;
    version_.fetch_add(1, std::memory_order_release);
  }
  const std::string& ThreadCopy() {
    struct Copy {
      std::uint64_t version = 0;
      std::string locale;
    };
    thread_local Copy copy;
    if (copy.version != version_.load(std::memory_order_acquire)) {
      std::lock_guard lock(mutex_);
      copy.version = 0;
      copy.locale = locale_;
      copy.version = version_.load(std::memory_order_relaxed);
    }
    return copy.locale;
  }

 private:
  std::mutex mutex_;
  std::string locale_ = DefaultCollationLocale();
  std::atomic<std::uint64_t> version_{1};
};

CollationLocaleState& Collation() {
  static CollationLocaleState state;
  return state;
}

}  // namespace

String AnsiUpperCase(StringView S) {
  return MapCase(S, u_strToUpper);
}

String AnsiLowerCase(StringView S) {
  return MapCase(S, u_strToLower);
}

Integer AnsiCompareStr(StringView S1, StringView S2) {
  return CollateCompare(Collation().ThreadCopy(), {}, S1, S2);
}

Integer AnsiCompareText(StringView S1, StringView S2) {
  return CollateCompare(Collation().ThreadCopy(), {TCollateFlag::cfIgnoreCase}, S1, S2);
}

bool AnsiSameStr(StringView S1, StringView S2) {
  return AnsiCompareStr(S1, S2) == 0;
}

bool AnsiSameText(StringView S1, StringView S2) {
  return AnsiCompareText(S1, S2) == 0;
}

std::string CollationLocale() {
  return Collation().Get();
}

void SetCollationLocale(const std::string& locale) {
  Collation().Set(locale);
}

String StringReplace(StringView S, StringView OldPattern, StringView NewPattern, TReplaceFlags Flags) {
  if (OldPattern.empty()) return String(S);
  const bool ignoreCase = Flags.Contains(TReplaceFlag::rfIgnoreCase);
  const String searchText = ignoreCase ? UpperSameLength(S) : String();
  const String searchPattern = ignoreCase ? UpperSameLength(OldPattern) : String();
  const StringView text = ignoreCase ? StringView(searchText) : S;
  const StringView pattern = ignoreCase ? StringView(searchPattern) : OldPattern;

  String out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t found = text.find(pattern, from);
    if (found == StringView::npos) break;
    out.append(S.substr(from, found - from));
    out.append(NewPattern);
    from = found + pattern.size();
    if (!Flags.Contains(TReplaceFlag::rfReplaceAll)) break;
  }
  out.append(S.substr(from));
  return out;
}

}  // namespace rtl
