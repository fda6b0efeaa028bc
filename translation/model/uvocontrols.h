// The translation grid's controls: the grid, its column and row definitions,
// text validation and the small controls around it. How a column's cells are
// edited is also how the input query asks for a value.
#pragma once

#include "translation/model/uvocontrols_coldefs.h"
#include "translation/model/uvocontrols_grid.h"
#include "translation/model/uvocontrols_referencefont.h"
#include "translation/model/uvocontrols_small.h"
#include "translation/model/uvocontrols_unit.h"
#include "translation/model/uvocontrols_validation.h"
