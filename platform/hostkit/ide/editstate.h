// The host's edit and search commands, by number, and the sets of those a
// view or a design window has enabled.
#pragma once

#include "platform/rtl/system.h"

namespace hostkit {

// Elide folds the region at the cursor.
enum TEditAction { eaUndo, eaRedo, eaCut, eaCopy, eaPaste, eaDelete, eaSelectAll, eaPrint, eaElide };
enum TEditStateItem {
  esCanUndo,
  esCanRedo,
  esCanCut,
  esCanCopy,
  esCanPaste,
  esCanDelete,
  esCanEditOle,
  esCanPrint,
  esCanSelectAll,
  esCanCreateTemplate,
  esCanElide
};
using TEditState = rtl::Set<TEditStateItem, 11>;

enum TSearchAction { saFind, saReplace, saSearchAgain, saIncrementalSearch };
enum TSearchStateItem { ssCanFind, ssCanReplace, ssCanSearchAgain, ssCanIncrementalSearch };
using TSearchState = rtl::Set<TSearchStateItem, 4>;

}  // namespace hostkit
