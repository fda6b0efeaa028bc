// The version information of the running program. A program built here has
// no version resource; it compiles a table in instead and names it with
// SetProgramVersionInfo, and readers query it by the version resource's
// paths.
#pragma once

#include <utility>
#include <vector>

#include "platform/rtl/system.h"

namespace pantil {

using rtl::String;
using rtl::Word;

struct TVersionTranslation {
  Word Language = 0;
  Word CodePage = 0;
};

// The strings of one language and code page, as (key, value) pairs.
struct TVersionStringTable {
  TVersionTranslation Translation;
  std::vector<std::pair<String, String>> Strings;
};

struct TVersionInfo {
  // "\VarFileInfo\Translation", in order.
  std::vector<TVersionTranslation> Translations;
  // "\StringFileInfo\<language><code page>", each four hexadecimal digits.
  std::vector<TVersionStringTable> StringTables;
};

// The running program's table; null while it has none. Setting answers the
// previous one; the table must outlive its use.
const TVersionInfo* ProgramVersionInfo();
const TVersionInfo* SetProgramVersionInfo(const TVersionInfo* Info);

// The string at SubBlock, "\StringFileInfo\LLLLCCCC\Key" (letter case
// ignored); false when the table has no such block or key.
bool VerQueryString(const TVersionInfo& Info, const String& SubBlock, String& Value);

}  // namespace pantil
