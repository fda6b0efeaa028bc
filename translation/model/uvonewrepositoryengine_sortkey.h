// Collation sort keys of the repository's language indexes. An index orders
// its records by the locale's string comparison (UVOWideCompareStr); with
// tens of thousands of records a collator call per comparison is too slow,
// so each text is turned once into a byte string whose byte order is, but
// for rare ties, that comparison, and the indexes compare those bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/system.h"
#include "platform/win/windows.h"

struct UCollator;

namespace uvobase {

using namespace rtl;

// The sort keys of one locale, ordered by Compare as UVOWideCompareStr
// orders their texts in that locale: the collator's tertiary order of the
// texts without the hyphen and the apostrophe (word sort), then, where
// either text has such marks, of the texts as written, then the UTF-16 code
// units, so that keys are equal exactly when the texts are. A key is the
// collation key of the text without its marks, whether the text has marks,
// and the code units: the bytes order the keys on their own except between
// texts that tie without their marks, one of them with marks, which the
// collator compares again from the code units. That is rare, and it spares
// a second collation key, or a comparison, for every text with a mark.
class TUVOSortKeyMaker {
 public:
  // A locale that the locale table does not know sorts as the root
  // collation.
  explicit TUVOSortKeyMaker(win::LCID Locale);
  ~TUVOSortKeyMaker();
  TUVOSortKeyMaker(const TUVOSortKeyMaker&) = delete;
  TUVOSortKeyMaker& operator=(const TUVOSortKeyMaker&) = delete;

  win::LCID Locale() const { return FLocale; }
  // Raises EUVORepositoryError when ICU cannot make the key. The key is
  // built in the maker's own buffers: one caller at a time.
  std::string MakeKey(StringView Text) const;
  // What orders a key: its leading bytes, whose plain byte order (bytes past
  // the end counting as zero) never contradicts Compare, and whether its
  // text has marks. Keys that tie on those bytes are ordered by their whole
  // bytes unless one of them has marks.
  struct TOrdering {
    std::string_view Bytes;
    bool Marked;
  };
  static TOrdering OrderingOf(std::string_view Key);
  // -1, 0 or 1 as the texts of the keys compare; in the maker's own
  // buffers too. A search that compares one key B with many passes its
  // ordering, found once.
  int Compare(std::string_view A, std::string_view B) const { return Compare(A, B, OrderingOf(B)); }
  int Compare(std::string_view A, std::string_view B, const TOrdering& OfB) const;

 private:
  struct TCollatorClose {
    void operator()(UCollator* Collator) const;
  };
  // The collator's own key of Text, with its terminating zero, in the
  // maker's buffer.
  std::string_view CollationKey(StringView Text) const;
  // The collator's own comparison: -1, 0 or 1.
  int Collate(StringView A, StringView B) const;

  win::LCID FLocale;
  std::unique_ptr<UCollator, TCollatorClose> FCollator;
  // Where collation keys are made, so that each key is allocated once at its
  // size, and where Compare puts the texts it collates.
  mutable std::string FCollationKey;
  mutable String FUnmarked;
  mutable String FFirst;
  mutable String FSecond;
};

}  // namespace uvobase
