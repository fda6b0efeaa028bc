// Collation sort keys of the repository's language indexes. An index orders
// its records by the locale's string comparison (UVOWideCompareStr); with
// tens of thousands of records a collator call per comparison is too slow,
// so each text is turned once into a byte string whose plain byte order is
// that comparison, and the indexes compare those bytes.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/system.h"
#include "platform/win/windows.h"

struct UCollator;

namespace uvobase {

using namespace rtl;

// The sort keys of one locale. Two keys compare (as std::string, byte by
// byte, unsigned) as UVOWideCompareStr compares their texts in that locale:
// the collator's tertiary order with the hyphen and the apostrophe counting
// only to break ties (word sort), then the UTF-16 code units, so that keys
// are equal exactly when the texts are.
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

 private:
  struct TCollatorClose {
    void operator()(UCollator* Collator) const;
  };
  // The collator's own key of Text, with its terminating zero, appended to
  // Key.
  void AppendCollationKey(StringView Text, std::string& Key) const;

  win::LCID FLocale;
  std::unique_ptr<UCollator, TCollatorClose> FCollator;
  // Where keys are built, so that each key is allocated once at its size.
  mutable std::string FKey;
  mutable std::string FFullKey;
  mutable String FUnmarked;
};

}  // namespace uvobase
