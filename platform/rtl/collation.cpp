#include "platform/rtl/collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

using enum TCollateFlag;

// The flags that shape the collator itself; string sort works around it.
constexpr TCollateFlags kCollatorFlags{cfIgnoreCase, cfIgnoreNonSpace, cfIgnoreSymbols};

struct CollatorClose {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorClose>;

CollatorPtr OpenCollator(const std::string& locale, TCollateFlags flags) {
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr collator(ucol_open(locale.c_str(), &status));
  if (U_FAILURE(status)) return nullptr;
  const bool ignoreCase = flags.Contains(cfIgnoreCase);
  const bool ignoreNonSpace = flags.Contains(cfIgnoreNonSpace);
  UCollator* c = collator.get();
  ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  ucol_setAttribute(c, UCOL_STRENGTH,
                    ignoreNonSpace ? UCOL_PRIMARY
                    : ignoreCase   ? UCOL_SECONDARY
                                   : UCOL_TERTIARY,
                    &status);
  if (ignoreNonSpace && !ignoreCase) ucol_setAttribute(c, UCOL_CASE_LEVEL, UCOL_ON, &status);
  if (flags.Contains(cfIgnoreSymbols)) {
    ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
    ucol_setMaxVariable(c, UCOL_REORDER_CODE_CURRENCY, &status);
  }
  return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// Collators are opened once per locale and flags, never changed afterwards
// and kept for the life of the process: ICU collators compare concurrently as
// long as nobody changes their attributes, and every thread may hold on to
// the ones it used last. A name ICU cannot open is remembered as null.
const UCollator* SharedCollator(const std::string& locale, TCollateFlags flags) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, TCollateFlags::Storage>, CollatorPtr> cache;
  const std::lock_guard lock(mutex);
  auto [it, added] = cache.try_emplace({locale, flags.Bits()});
  if (added) it->second = OpenCollator(locale, flags);
  return it->second.get();
}

// What a thread keeps from one comparison to the next. Sorting compares in
// one locale with the same flags over and over: the collator used last is
// found without the lock while the locale and the flags stay. The buffers
// hold the rewritten texts that a comparison needs now and then, so that a
// sort does not allocate for each comparison.
struct ThreadState {
  bool valid = false;
  std::string locale;
  TCollateFlags flags;
  const UCollator* collator = nullptr;
  String first;
  String second;

  const UCollator* CollatorFor(const std::string& wantedLocale, TCollateFlags wantedFlags) {
    wantedFlags = wantedFlags * kCollatorFlags;
    if (!valid || flags != wantedFlags || locale != wantedLocale) {
      valid = false;
      collator = SharedCollator(wantedLocale, wantedFlags);
      locale = wantedLocale;
      flags = wantedFlags;
      valid = true;
    }
    return collator;
  }
};

ThreadState& ThisThread() {
  thread_local ThreadState state;
  return state;
}

bool IsWordSortMark(Char c) {
  return c == u'-' || c == u'\'';
}

StringView WithoutWordSortMarks(StringView s, String& buffer) {
  buffer.assign(s);
  std::erase_if(buffer, IsWordSortMark);
  return buffer;
}

// Full case folding, so that "ß", "ẞ" and "SS" fold alike.
StringView FoldCase(StringView s, String& buffer) {
  const auto length = static_cast<int32_t>(s.size());
  buffer.resize(s.size());
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = u_strFoldCase(buffer.data(), length, s.data(), length, U_FOLD_CASE_DEFAULT, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    buffer.resize(static_cast<std::size_t>(needed));
    status = U_ZERO_ERROR;
    needed = u_strFoldCase(buffer.data(), needed, s.data(), length, U_FOLD_CASE_DEFAULT, &status);
  }
  if (U_FAILURE(status)) return s;
  buffer.resize(static_cast<std::size_t>(needed));
  return buffer;
}

int Collate(const UCollator* collator, StringView s1, StringView s2) {
  return ucol_strcoll(collator, s1.data(), static_cast<int32_t>(s1.size()), s2.data(), static_cast<int32_t>(s2.size()));
}

// Each step decides only when the one before found the texts equal, so the
// order is that of a compound key and stays a total order.
int Compare(const UCollator* collator, TCollateFlags flags, StringView s1, StringView s2, ThreadState& scratch) {
  const bool wordSort = !flags.Contains(cfStringSort) && !flags.Contains(cfIgnoreSymbols);
  const bool marks = wordSort && (std::ranges::any_of(s1, IsWordSortMark) || std::ranges::any_of(s2, IsWordSortMark));
  int order = marks
                  ? Collate(collator, WithoutWordSortMarks(s1, scratch.first), WithoutWordSortMarks(s2, scratch.second))
                  : Collate(collator, s1, s2);
  if (order == 0 && marks) order = Collate(collator, s1, s2);
  if (order != 0) return order;
  if (flags.Contains(cfIgnoreNonSpace) || flags.Contains(cfIgnoreSymbols)) return 0;
  if (flags.Contains(cfIgnoreCase)) return FoldCase(s1, scratch.first).compare(FoldCase(s2, scratch.second));
  return s1.compare(s2);
}

}  // namespace

bool TryCollateCompare(const std::string& IcuLocale, TCollateFlags Flags, StringView S1, StringView S2, int& Result) {
  ThreadState& state = ThisThread();
  const UCollator* collator = state.CollatorFor(IcuLocale, Flags);
  if (!collator) return false;
  Result = Compare(collator, Flags, S1, S2, state);
  return true;
}

int CollateCompare(const std::string& IcuLocale, TCollateFlags Flags, StringView S1, StringView S2) {
  int result = 0;
  if (!TryCollateCompare(IcuLocale, Flags, S1, S2, result))
    throw Exception(u"Cannot open the collator of locale '" + ToString(IcuLocale) + u"'");
  return result;
}

}  // namespace rtl
