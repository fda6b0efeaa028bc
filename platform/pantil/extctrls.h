// Extra controls: timers, panels, splitters, radio groups, paint boxes,
// bevels and images.
#pragma once

#include "platform/pantil/extctrls_bevel.h"
#include "platform/pantil/extctrls_image.h"
#include "platform/pantil/extctrls_paintbox.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/extctrls_radiogroup.h"
#include "platform/pantil/extctrls_timer.h"
