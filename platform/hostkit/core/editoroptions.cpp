/*
 * Holds one insert or overwrite flag for the whole process and resets it to insert when a running
 * host ends.
 */
#include "platform/hostkit/core/editoroptions.h"

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/moduleevents.h"

namespace hostkit {

namespace {

bool GInsertMode = true;
bool GResetAtHostEnd = false;

}  // namespace

bool EditorInsertMode() {
  return GInsertMode;
}

void SetEditorInsertMode(bool Value) {
  if (Value == GInsertMode) return;
  GInsertMode = Value;
  if (RunningHost() && !GResetAtHostEnd) {
    GResetAtHostEnd = true;
    // This reset writes the flag directly, so it fires no event.
    AtHostEnd([] {
      GInsertMode = true;
      GResetAtHostEnd = false;
    });
  }
  EvEditorOptionsChanged.Fire(nullptr);
}

}  // namespace hostkit
