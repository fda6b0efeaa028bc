// The locale-aware text routines: Unicode case mapping and collation through
// ICU, and StringReplace, whose case-insensitive search upper-cases through ICU.
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <map>
#include <memory>
#include <mutex>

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

struct CollatorClose {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorClose>;

struct Collators {
  CollatorPtr caseSensitive;
  CollatorPtr caseInsensitive;
};

CollatorPtr OpenCollator(const std::string& locale, UColAttributeValue strength) {
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr collator(ucol_open(locale.c_str(), &status));
  if (U_FAILURE(status))
    throw Exception(u"Cannot open the collator of locale '" + ToString(locale) + u"': " +
                    ToString(u_errorName(status)));
  ucol_setStrength(collator.get(), strength);
  return collator;
}

std::string DefaultCollationLocale() {
  const std::string icuDefault = uloc_getDefault();
  return icuDefault == "en_US_POSIX" ? "root" : icuDefault;
}

// Collators are opened once per locale and kept for the life of the process:
// a comparison running on another thread may still use those of a locale
// that has just been replaced. ICU collators compare concurrently as long as
// nobody changes their attributes after opening.
class CollationState {
 public:
  std::string Locale() {
    std::lock_guard lock(mutex_);
    return locale_;
  }
  void SetLocale(const std::string& locale) {
    std::lock_guard lock(mutex_);
    locale_ = locale;
  }
  const Collators& Current() {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(locale_);
    if (it == cache_.end()) {
      Collators c{OpenCollator(locale_, UCOL_TERTIARY), OpenCollator(locale_, UCOL_SECONDARY)};
      it = cache_.emplace(locale_, std::move(c)).first;
    }
    return it->second;
  }

 private:
  std::mutex mutex_;
  std::string locale_ = DefaultCollationLocale();
  std::map<std::string, Collators> cache_;
};

CollationState& Collation() {
  static CollationState state;
  return state;
}

Integer Collate(const CollatorPtr& collator, StringView s1, StringView s2) {
  return static_cast<Integer>(ucol_strcoll(collator.get(), Chars(s1), Length(s1), Chars(s2), Length(s2)));
}

}  // namespace

String AnsiUpperCase(StringView S) {
  return MapCase(S, u_strToUpper);
}

String AnsiLowerCase(StringView S) {
  return MapCase(S, u_strToLower);
}

Integer AnsiCompareStr(StringView S1, StringView S2) {
  const Integer result = Collate(Collation().Current().caseSensitive, S1, S2);
  return result != 0 ? result : CompareStr(S1, S2);
}

Integer AnsiCompareText(StringView S1, StringView S2) {
  return Collate(Collation().Current().caseInsensitive, S1, S2);
}

bool AnsiSameStr(StringView S1, StringView S2) {
  return AnsiCompareStr(S1, S2) == 0;
}

bool AnsiSameText(StringView S1, StringView S2) {
  return AnsiCompareText(S1, S2) == 0;
}

std::string CollationLocale() {
  return Collation().Locale();
}

void SetCollationLocale(const std::string& locale) {
  Collation().SetLocale(locale);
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
