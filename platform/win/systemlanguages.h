// The system languages: the locales of the locale table that name a country,
// each with the three-letter abbreviation that resource DLLs of the language
// take as their file extension ("DEU" for German (Germany)). No two share an
// abbreviation. The rows are generated once by tools/genlanguages.sh from
// the locale table and checked in (languagetable.inc).
#pragma once

#include <span>

#include "platform/win/windows.h"

namespace win {

struct TSystemLanguage {
  LCID Id;
  // Upper case, three letters.
  const char* Ext;
};

// All rows, ascending by Id.
std::span<const TSystemLanguage> SystemLanguages();
// The row of an identifier, or null for a locale that is no system language.
const TSystemLanguage* FindSystemLanguage(LCID Id);

}  // namespace win
