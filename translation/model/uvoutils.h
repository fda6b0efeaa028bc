// Shared lists, the string queue, registry helpers, file and date helpers,
// and the string-literal codecs of the translation environment.
#pragma once

#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoutils_literals.h"
#include "translation/model/uvoutils_lists.h"
#include "translation/model/uvoutils_registry.h"
