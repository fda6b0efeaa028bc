// The entry check on a translation grid's cells.
#include "translation/manager/uvocontrols_coldefs.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_validation.h"

namespace uvobase {

bool ValidateGridEntry(TUVOGrid* Grid, Integer OrigCol, Integer XlatCol, Integer Row, bool CheckFormat,
                       bool CheckEscapes, Char Quote) {
  const TBaseColDefs& colDefs = *Grid->ColDefs();
  const String xlat = Grid->Cells(XlatCol, Row);
  String checked = xlat;
  const bool valid = ValidateEntry(Grid, Grid->Cells(OrigCol, Row), checked, colDefs.Items(OrigCol)->Font(),
                                   colDefs.Items(XlatCol)->Font(), CheckFormat, CheckEscapes, Quote);
  // A repair is kept even when a later check refused the text.
  if (checked != xlat) Grid->SetCells(XlatCol, Row, checked);
  return valid;
}

}  // namespace uvobase
