// Common controls: the status bar with its panels, the tree view with its
// nodes, page controls with their tab sheets, list views, tool bars and page
// scrollers.
#pragma once

#include "platform/pantil/comctrls_listview.h"
#include "platform/pantil/comctrls_pages.h"
#include "platform/pantil/comctrls_pagescroller.h"
#include "platform/pantil/comctrls_statusbar.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/pantil/comctrls_treeview.h"
