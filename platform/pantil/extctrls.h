// Extra controls: timers, panels and splitters.
#pragma once

#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/extctrls_timer.h"
