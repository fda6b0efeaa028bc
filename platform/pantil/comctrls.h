// Common controls: the status bar with its panels and the tree view with its
// nodes.
#pragma once

#include "platform/pantil/comctrls_statusbar.h"
#include "platform/pantil/comctrls_treeview.h"
