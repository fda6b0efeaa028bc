// The translation grid's controls: the grid, its column and row definitions,
// text validation and the small controls around it. How a column's cells are
// edited is also how the input query asks for a value.
#pragma once

#include "translation/manager/uvocontrols_coldefs.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_referencefont.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/manager/uvocontrols_unit.h"
#include "translation/manager/uvocontrols_validation.h"
