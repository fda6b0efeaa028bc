// Extra controls: timers, panels, splitters and radio groups.
#pragma once

#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/extctrls_radiogroup.h"
#include "platform/pantil/extctrls_timer.h"
