/*
 * Defines the shared reload queue pointer, which starts out null.
 */
#include "translation/model/uvoreloadque.h"

namespace uvobase {

std::unique_ptr<TUVOStringQue> ReloadQue;

}  // namespace uvobase
