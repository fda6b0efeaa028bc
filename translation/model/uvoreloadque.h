// The translation files a build rewrote while the host runs, queued for the
// host's open editors to load again.
#pragma once

#include <memory>

#include "translation/model/uvoutils_lists.h"

namespace uvobase {

// Made by the manager's common unit inside the host; null elsewhere.
extern std::unique_ptr<TUVOStringQue> ReloadQue;

}  // namespace uvobase
