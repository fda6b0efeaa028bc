// Sort keys that order texts as the locale's string comparison does.
#include "translation/model/uvonewrepositoryengine_sortkey.h"

#include <unicode/ucol.h>

#include <algorithm>

#include "platform/win/localetable.h"
#include "translation/model/uvonewrepositoryengine_intf.h"

namespace uvobase {

namespace {

// The characters that word sort sets aside until the rest of the texts tie.
bool IsWordSortMark(Char C) {
  return C == u'-' || C == u'\'';
}

// The byte after the collation key: whether the text has marks. Neither is
// zero, and a collation key holds no zero but its terminating one, so that
// the first zero of a key ends its collation key.
constexpr char kWithoutMarks = 0x01;
constexpr char kWithMarks = 0x02;

// Where the collation key of Key ends, its terminating zero included.
std::size_t CollationKeyEnd(std::string_view Key) {
  return Key.find('\0') + 1;
}

// The text whose code units Bytes hold, most significant byte first.
void DecodeUnits(std::string_view Bytes, String& Text) {
  Text.resize(Bytes.size() / 2);
  for (std::size_t i = 0; i < Text.size(); ++i)
    Text[i] =
        static_cast<Char>(static_cast<unsigned char>(Bytes[2 * i]) << 8 | static_cast<unsigned char>(Bytes[2 * i + 1]));
}

}  // namespace

void TUVOSortKeyMaker::TCollatorClose::operator()(UCollator* Collator) const {
  ucol_close(Collator);
}

TUVOSortKeyMaker::TUVOSortKeyMaker(win::LCID Locale) : FLocale(Locale) {
  std::string name = win::IcuLocaleName(Locale);
  if (name.empty()) name = "root";
  UErrorCode status = U_ZERO_ERROR;
  FCollator.reset(ucol_open(name.c_str(), &status));
  // The same collator settings as the run-time library's comparison without
  // flags: canonically equivalent texts collate alike, letter case counts.
  ucol_setAttribute(FCollator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  ucol_setAttribute(FCollator.get(), UCOL_STRENGTH, UCOL_TERTIARY, &status);
  if (U_FAILURE(status))
    throw EUVORepositoryError(u"Cannot open the collator of locale '%s': %s",
                              {ToString(name), ToString(u_errorName(status))});
}

TUVOSortKeyMaker::~TUVOSortKeyMaker() = default;

std::string_view TUVOSortKeyMaker::CollationKey(StringView Text) const {
  // Tertiary keys of most scripts take a little over two bytes a character.
  // The buffer only grows, so that most keys are written into it as it is.
  const std::size_t capacity = 3 * Text.size() + 16;
  if (FCollationKey.size() < capacity) FCollationKey.resize(capacity);
  const auto write = [&] {
    return ucol_getSortKey(FCollator.get(), Text.data(), static_cast<int32_t>(Text.size()),
                           reinterpret_cast<uint8_t*>(FCollationKey.data()),
                           static_cast<int32_t>(FCollationKey.size()));
  };
  int32_t needed = write();
  if (needed > static_cast<int32_t>(FCollationKey.size())) {
    FCollationKey.resize(static_cast<std::size_t>(needed));
    needed = write();
  }
  if (needed <= 0) throw EUVORepositoryError(u"Cannot make the collation key of '%s'", {String(Text)});
  return std::string_view(FCollationKey).substr(0, static_cast<std::size_t>(needed));
}

int TUVOSortKeyMaker::Collate(StringView A, StringView B) const {
  const UCollationResult order =
      ucol_strcoll(FCollator.get(), A.data(), static_cast<int32_t>(A.size()), B.data(), static_cast<int32_t>(B.size()));
  return order == UCOL_LESS ? -1 : order == UCOL_GREATER ? 1 : 0;
}

std::string TUVOSortKeyMaker::MakeKey(StringView Text) const {
  const bool marked = std::ranges::any_of(Text, IsWordSortMark);
  std::string_view collation;
  if (marked) {
    FUnmarked.assign(Text);
    std::erase_if(FUnmarked, IsWordSortMark);
    collation = CollationKey(FUnmarked);
  } else {
    collation = CollationKey(Text);
  }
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

int TUVOSortKeyMaker::Compare(std::string_view A, std::string_view B, const TOrdering& OfB) const {
  const auto sign = [](int Order) { return (Order > 0) - (Order < 0); };
  const std::size_t end = OfB.Bytes.size();
  if (const int order = A.substr(0, end).compare(OfB.Bytes)) return sign(order);
  // The texts tie without their marks: where either has marks, the texts as
  // written decide before their code units.
  const std::string_view unitsA = A.substr(end + 1);
  const std::string_view unitsB = B.substr(end + 1);
  if ((A[end] == kWithMarks || OfB.Marked) && unitsA != unitsB) {
    DecodeUnits(unitsA, FFirst);
    DecodeUnits(unitsB, FSecond);
    if (const int order = Collate(FFirst, FSecond)) return order;
  }
  return sign(unitsA.compare(unitsB));
}

TUVOSortKeyMaker::TOrdering TUVOSortKeyMaker::OrderingOf(std::string_view Key) {
  const std::size_t end = CollationKeyEnd(Key);
  return {Key.substr(0, end), Key[end] == kWithMarks};
}

}  // namespace uvobase
