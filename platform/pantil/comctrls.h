// Common controls: the status bar with its panels, the tree view with its
// nodes, and page controls with their tab sheets.
#pragma once

#include "platform/pantil/comctrls_pages.h"
#include "platform/pantil/comctrls_statusbar.h"
#include "platform/pantil/comctrls_treeview.h"
