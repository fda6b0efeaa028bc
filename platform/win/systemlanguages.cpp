/*
 * Serves a constant table of language rows, whole or one row at a time by binary search on Id.
 */
#include "platform/win/systemlanguages.h"

#include <algorithm>

namespace win {

namespace {

constexpr TSystemLanguage kLanguages[] = {
#include "platform/win/languagetable.inc"
};

}  // namespace

std::span<const TSystemLanguage> SystemLanguages() {
  return kLanguages;
}

const TSystemLanguage* FindSystemLanguage(LCID Id) {
  // The search needs ascending rows; an absent Id lands on a larger row or the end, hence both
  // checks.
  const auto it = std::ranges::lower_bound(kLanguages, Id, {}, &TSystemLanguage::Id);
  return it != std::end(kLanguages) && it->Id == Id ? &*it : nullptr;
}

}  // namespace win
