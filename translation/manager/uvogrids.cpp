/*
 * Lets the grid's owner override the edit style that the string grid picks for a cell.
 */
#include "translation/manager/uvogrids.h"

namespace uvobase {

pantil::TEditStyle TUVOCustomGrid::GetEditStyle(Integer ACol, Integer ARow) {
  pantil::TEditStyle style = pantil::TStringGrid::GetEditStyle(ACol, ARow);
  if (OnGetEditStyle) OnGetEditStyle(this, ACol, ARow, style);
  return style;
}

}  // namespace uvobase
