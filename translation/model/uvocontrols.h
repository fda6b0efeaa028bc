// The translation grid's controls: the grid, its column and row definitions,
// text validation and the small controls around it. How a column's cells are
// edited is also how the input query asks for a value.
#pragma once

#include "translation/model/uvocontrols_referencefont.h"

namespace uvobase {

// How a column's cells are edited: not at all, in an in-place text editor or
// in an in-place combo box.
enum TEditType { etNone, etEditor, etComboBox };

}  // namespace uvobase
