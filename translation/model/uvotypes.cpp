/*
 * Holds one process-wide status, rsTranslated until other code assigns it.
 */
#include "translation/model/uvotypes.h"

namespace uvobase {

TResStatus TranslatedStatus = rsTranslated;

}  // namespace uvobase
