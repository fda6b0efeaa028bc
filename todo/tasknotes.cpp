// The package's unit table, in the order the units start.
#include "todo/tasknotes.h"

#include "platform/rtl/packages.h"
#include "todo/idetodoadddlg.h"
#include "todo/idetodocmd.h"
#include "todo/idetodoform.h"
#include "todo/idetodolist.h"
#include "todo/idetodomgr.h"
#include "todo/idetodotable.h"
#include "todo/idetodotableopts.h"
#include "todo/idetodoupdaters.h"
#include "todo/idetodoutils.h"

namespace tasknotes {
namespace {

// IDEToDoUtils stands first, so the host's C file handler hooks are set before the start routine
// of any later unit runs. A null start routine marks a unit that has only a finalizer.
const rtl::TUnitInfo kUnits[] = {
    {"IDEToDoUtils", InitializeIDEToDoUtils, FinalizeIDEToDoUtils},
    {"IDEToDoTable", nullptr, FinalizeIDEToDoTable},
    {"IDEToDoTableOpts", nullptr, FinalizeIDEToDoTableOpts},
    {"IDEToDoUpdaters", InitializeIDEToDoUpdaters, FinalizeIDEToDoUpdaters},
    {"IDEToDoAddDlg", InitializeIDEToDoAddDlg, FinalizeIDEToDoAddDlg},
    {"IDEToDoMgr", InitializeIDEToDoMgr, FinalizeIDEToDoMgr},
    {"IDEToDoList", InitializeIDEToDoList, FinalizeIDEToDoList},
    {"IDEToDoForm", InitializeIDEToDoForm, FinalizeIDEToDoForm},
    {"IDEToDoCmd", nullptr, FinalizeIDEToDoCmd},
};

}  // namespace
}  // namespace tasknotes

RTL_PACKAGE(tasknotes, tasknotes::kUnits, pantil)

namespace tasknotes {

// The span refers to the static table itself, so it stays valid and nothing is copied.
std::span<const rtl::TUnitInfo> PackageUnits() {
  return kUnits;
}

}  // namespace tasknotes

// The host calls this once the package is loaded.
extern "C" void tasknotes_IDERegister() {
  // C linkage keeps the exported name free of C++ mangling; the work is done by the namespaced
  // function.
  tasknotes::IDERegister();
}
