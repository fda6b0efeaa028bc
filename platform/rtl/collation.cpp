#include "platform/rtl/collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

using enum TCollateFlag;

std::unique_ptr<UCollator, TCollator::TClose> OpenCollator(const std::string& locale, TCollateFlags flags) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCollator, TCollator::TClose> collator(ucol_open(locale.c_str(), &status));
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

// Every collator asked for, by locale and flags; a name ICU cannot open is
// remembered as null.
const TCollator* SharedCollator(const std::string& locale, TCollateFlags flags) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, TCollateFlags::Storage>, std::unique_ptr<TCollator>> cache;
  const std::lock_guard lock(mutex);
  auto [it, added] = cache.try_emplace({locale, flags.Bits()});
  if (added)
    if (auto collator = OpenCollator(locale, flags))
      it->second = std::make_unique<TCollator>(std::move(collator), flags);
  return it->second.get();
}

// What a thread keeps from one comparison to the next. Sorting compares in
// one locale with the same flags over and over: the collator used last is
// found without the lock while the locale and the flags stay. The buffers
// hold the rewritten texts and keys that a comparison needs now and then, so
// that a sort does not allocate for each comparison.
struct ThreadState {
  bool valid = false;
  std::string locale;
  TCollateFlags flags;
  const TCollator* collator = nullptr;
  String first;
  String second;
  std::string collationKey;

  const TCollator* CollatorFor(const std::string& wantedLocale, TCollateFlags wantedFlags) {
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

// The characters that word sort sets aside until the rest of the texts tie.
bool IsWordSortMark(Char c) {
  return c == u'-' || c == u'\'';
}

bool HasWordSortMarks(StringView s) {
  return std::ranges::any_of(s, IsWordSortMark);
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

int Sign(int order) {
  return (order > 0) - (order < 0);
}

// The byte after the collation key in a sort key: whether the text has
// marks. Neither is zero, and a collation key holds no zero but its
// terminating one, so that the first zero of a key ends its collation key.
constexpr char kWithoutMarks = 0x01;
constexpr char kWithMarks = 0x02;

// The text whose code units Bytes hold, most significant byte first.
void DecodeUnits(std::string_view Bytes, String& Text) {
  Text.resize(Bytes.size() / 2);
  for (std::size_t i = 0; i < Text.size(); ++i)
    Text[i] =
        static_cast<Char>(static_cast<unsigned char>(Bytes[2 * i]) << 8 | static_cast<unsigned char>(Bytes[2 * i + 1]));
}

}  // namespace

void TCollator::TClose::operator()(UCollator* Collator) const {
  ucol_close(Collator);
}

TCollator::TCollator(std::unique_ptr<UCollator, TClose> Collator, TCollateFlags Flags)
    : FCollator(std::move(Collator)),
      FFlags(Flags),
      FWordSort(!Flags.Contains(cfStringSort) && !Flags.Contains(cfIgnoreSymbols)) {}

const TCollator* TCollator::Find(const std::string& IcuLocale, TCollateFlags Flags) {
  return ThisThread().CollatorFor(IcuLocale, Flags);
}

const TCollator& TCollator::Get(const std::string& IcuLocale, TCollateFlags Flags) {
  const TCollator* collator = Find(IcuLocale, Flags);
  if (!collator) throw Exception(u"Cannot open the collator of locale '" + ToString(IcuLocale) + u"'");
  return *collator;
}

int TCollator::Collate(StringView A, StringView B) const {
  const UCollationResult order =
      ucol_strcoll(FCollator.get(), A.data(), static_cast<int32_t>(A.size()), B.data(), static_cast<int32_t>(B.size()));
  return order == UCOL_LESS ? -1 : order == UCOL_GREATER ? 1 : 0;
}

// Each step decides only when the one before found the texts equal, so the
// order is that of a compound key and stays a total order.
int TCollator::Compare(StringView S1, StringView S2) const {
  const bool marks = FWordSort && (HasWordSortMarks(S1) || HasWordSortMarks(S2));
  int order = 0;
  if (marks) {
    ThreadState& scratch = ThisThread();
    order = Collate(WithoutWordSortMarks(S1, scratch.first), WithoutWordSortMarks(S2, scratch.second));
    if (order == 0) order = Collate(S1, S2);
  } else {
    order = Collate(S1, S2);
  }
  if (order != 0) return order;
  if (FFlags.Contains(cfIgnoreNonSpace) || FFlags.Contains(cfIgnoreSymbols)) return 0;
  if (FFlags.Contains(cfIgnoreCase)) {
    ThreadState& scratch = ThisThread();
    return FoldCase(S1, scratch.first).compare(FoldCase(S2, scratch.second));
  }
  return S1.compare(S2);
}

std::string_view TCollator::CollationKey(StringView Text, std::string& Buffer) const {
  // Tertiary keys of most scripts take a little over two bytes a character.
  // The buffer only grows, so that most keys are written into it as it is.
  const std::size_t capacity = 3 * Text.size() + 16;
  if (Buffer.size() < capacity) Buffer.resize(capacity);
  const auto write = [&] {
    return ucol_getSortKey(FCollator.get(), Text.data(), static_cast<int32_t>(Text.size()),
                           reinterpret_cast<uint8_t*>(Buffer.data()), static_cast<int32_t>(Buffer.size()));
  };
  int32_t needed = write();
  if (needed > static_cast<int32_t>(Buffer.size())) {
    Buffer.resize(static_cast<std::size_t>(needed));
    needed = write();
  }
  if (needed <= 0) throw Exception(u"Cannot make the collation key of '" + String(Text) + u"'");
  return std::string_view(Buffer).substr(0, static_cast<std::size_t>(needed));
}

std::string TCollator::SortKey(StringView Text) const {
  if (!(FFlags - TCollateFlags{cfStringSort}).Empty())
    throw Exception(u"A collator that ignores differences makes no sort keys");
  ThreadState& scratch = ThisThread();
  const bool marked = FWordSort && HasWordSortMarks(Text);
  const std::string_view collation =
      CollationKey(marked ? WithoutWordSortMarks(Text, scratch.first) : Text, scratch.collationKey);
  std::string key(collation.size() + 1 + 2 * Text.size(), '\0');
  char* out = std::ranges::copy(collation, key.data()).out;
  *out++ = marked ? kWithMarks : kWithoutMarks;
  // Texts the collator finds equal are told apart by their code units, most
  // significant byte first so that bytes order as the units do.
  for (const Char c : Text) {
    *out++ = static_cast<char>(c >> 8);
    *out++ = static_cast<char>(c & 0xFF);
  }
  return key;
}

TCollator::TKeyOrdering TCollator::OrderingOf(std::string_view Key) {
  const std::size_t end = Key.find('\0') + 1;
  return {Key.substr(0, end), Key[end] == kWithMarks};
}

int TCollator::CompareKeys(std::string_view A, std::string_view B, const TKeyOrdering& OfB) const {
  const std::size_t end = OfB.Bytes.size();
  if (const int order = A.substr(0, end).compare(OfB.Bytes)) return Sign(order);
  // The texts tie without their marks: where either has marks, the texts as
  // written decide before their code units.
  const std::string_view unitsA = A.substr(end + 1);
  const std::string_view unitsB = B.substr(end + 1);
  if ((A[end] == kWithMarks || OfB.Marked) && unitsA != unitsB) {
    ThreadState& scratch = ThisThread();
    DecodeUnits(unitsA, scratch.first);
    DecodeUnits(unitsB, scratch.second);
    if (const int order = Collate(scratch.first, scratch.second)) return order;
  }
  return Sign(unitsA.compare(unitsB));
}

bool TryCollateCompare(const std::string& IcuLocale, TCollateFlags Flags, StringView S1, StringView S2, int& Result) {
  const TCollator* collator = TCollator::Find(IcuLocale, Flags);
  if (!collator) return false;
  Result = collator->Compare(S1, S2);
  return true;
}

int CollateCompare(const std::string& IcuLocale, TCollateFlags Flags, StringView S1, StringView S2) {
  return TCollator::Get(IcuLocale, Flags).Compare(S1, S2);
}

}  // namespace rtl
