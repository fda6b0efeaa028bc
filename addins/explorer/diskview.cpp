// The package's unit table.
#include "addins/explorer/diskview.h"

#include "addins/explorer/explorerform.h"
#include "addins/explorer/fileexplorercmds.h"
#include "platform/rtl/packages.h"

namespace diskview {
namespace {

const rtl::TUnitInfo kUnits[] = {
    {"ExplorerForm", &explorerform::Initialize, &explorerform::Finalize},
    {"FileExplorerCmds", nullptr, &fileexplorercmds::Finalize},
};

}  // namespace
}  // namespace diskview

RTL_PACKAGE(diskview, diskview::kUnits, pantil)

namespace diskview {

std::span<const rtl::TUnitInfo> PackageUnits() {
  return kUnits;
}

}  // namespace diskview

// The host calls this once the package is loaded.
extern "C" void diskview_IDERegister() {
  fileexplorercmds::IDERegister();
}
