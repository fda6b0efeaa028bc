// Extra controls.
#pragma once

#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/extctrls_timer.h"
