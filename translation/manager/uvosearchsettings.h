// Where and how a search in a translation editor's grid runs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pantil/grids_types.h"
#include "platform/rtl/tobject.h"

namespace uvobase {

using namespace rtl;

// Search the whole grid or the selected rows.
enum TGridSearchScope : std::uint8_t { gssGlobal, gssSelectedRows };

// Every field starts as zero, false or empty, the scope global.
class TSearchSettings : public TObject {
 public:
  // The cell the search starts from.
  Integer ACol = 0;
  Integer ARow = 0;
  pantil::TGridRect Area;
  bool CaseSensitive = false;
  bool IgnorePickLetters = false;
  String Pattern;
  Cardinal PatternLCID = 0;
  bool ResultsInList = false;
  TGridSearchScope Scope = gssGlobal;
  bool Used = false;
  bool WholeWordsOnly = false;
  // The columns searched.
  std::vector<Integer> Columns;
};

}  // namespace uvobase
