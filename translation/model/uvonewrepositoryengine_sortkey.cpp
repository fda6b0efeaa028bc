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

// How the key of a text with word-sort marks compares with the key of the
// same text without them. The comparison first orders texts without their
// marks; when those tie it orders the texts as written, and for two texts
// whose unmarked keys are equal that is decided by how each full key lies
// against the shared unmarked key, plus the full keys themselves when both
// lie on the same side. A text without marks is its own unmarked text.
constexpr char kFullKeyBelow = 0x01;
constexpr char kFullKeyEqual = 0x02;
constexpr char kFullKeyAbove = 0x03;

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

void TUVOSortKeyMaker::AppendCollationKey(StringView Text, std::string& Key) const {
  const std::size_t start = Key.size();
  const auto length = static_cast<int32_t>(Text.size());
  // Tertiary keys of most scripts take a little over two bytes a character.
  auto capacity = static_cast<int32_t>(3 * Text.size() + 16);
  Key.resize(start + static_cast<std::size_t>(capacity));
  const auto write = [&] {
    return ucol_getSortKey(FCollator.get(), Text.data(), length, reinterpret_cast<uint8_t*>(Key.data() + start),
                           capacity);
  };
  int32_t needed = write();
  if (needed > capacity) {
    capacity = needed;
    Key.resize(start + static_cast<std::size_t>(capacity));
    needed = write();
  }
  if (needed <= 0) throw EUVORepositoryError(u"Cannot make the collation key of '%s'", {String(Text)});
  Key.resize(start + static_cast<std::size_t>(needed));
}

std::string TUVOSortKeyMaker::MakeKey(StringView Text) const {
  FKey.clear();
  if (!std::ranges::any_of(Text, IsWordSortMark)) {
    AppendCollationKey(Text, FKey);
    FKey.push_back(kFullKeyEqual);
  } else {
    FUnmarked.assign(Text);
    std::erase_if(FUnmarked, IsWordSortMark);
    AppendCollationKey(FUnmarked, FKey);
    FFullKey.clear();
    AppendCollationKey(Text, FFullKey);
    const int order = FFullKey.compare(FKey);
    FKey.push_back(order < 0 ? kFullKeyBelow : order > 0 ? kFullKeyAbove : kFullKeyEqual);
    if (order != 0) FKey += FFullKey;
  }
  // Texts the collator finds equal are told apart by their code units, most
  // significant byte first so that bytes order as the units do.
  const std::size_t tail = FKey.size();
  FKey.resize(tail + 2 * Text.size());
  char* out = FKey.data() + tail;
  for (const Char c : Text) {
    *out++ = static_cast<char>(c >> 8);
    *out++ = static_cast<char>(c & 0xFF);
  }
  return FKey;
}

}  // namespace uvobase
