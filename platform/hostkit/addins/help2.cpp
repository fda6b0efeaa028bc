/*
 * Holds one process-wide runtime pointer, null until set; the installer keeps ownership.
 */
#include "platform/hostkit/addins/help2.h"

namespace hostkit {

namespace {
IHelp2Runtime* GRuntime = nullptr;
}  // namespace

IHelp2Runtime* Help2Runtime() {
  return GRuntime;
}

void SetHelp2Runtime(IHelp2Runtime* Runtime) {
  GRuntime = Runtime;
}

}  // namespace hostkit
