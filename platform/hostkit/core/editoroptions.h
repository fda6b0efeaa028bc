// The code editor's options that other editors follow: whether typing
// inserts or overwrites. A change is told through EvEditorOptionsChanged
// (moduleevents.h); each host starts in insert mode.
#pragma once

namespace hostkit {

bool EditorInsertMode();
void SetEditorInsertMode(bool Value);

}  // namespace hostkit
