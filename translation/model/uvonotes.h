// Translation items and translation files: the item, the item list and the
// statistics header, and the translation file class that reads the old text
// form and XLIFF and writes XLIFF.
#pragma once

#include "translation/model/uvonotes_file.h"
#include "translation/model/uvonotes_items.h"
