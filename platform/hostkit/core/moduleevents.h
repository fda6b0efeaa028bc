// The host's events about modules, projects and editor views, which tools
// that follow the project's files (the to-do list) listen to.
#pragma once

#include "platform/hostkit/core/hostevents.h"

namespace hostkit {

// A module's text changed (file name).
extern THostEvent<void(const String& FileName)> EvModuleModified;
// A module became the one in front (file name).
extern THostEvent<void(const String& FileName)> EvModuleActivated;
// The active project gained or lost a module (file name).
extern THostEvent<void(const String& FileName)> EvProjectModuleAdded;
extern THostEvent<void(const String& FileName)> EvProjectModuleRemoved;
// A module of the active project was renamed: the old name first, the new
// one last (the two between are the form names).
extern THostEvent<void(const String& OldName, const String& OldForm, const String& NewForm, const String& NewName)>
    EvProjectModuleRenamed;
extern THostEvent<void(const String& FileName)> EvProjectRenamed;
// An editor view of a file opened (Inserted) or closed.
extern THostEvent<void(const String& FileName, bool Inserted)> EvEditorViewNotification;
// The cursor of an edit buffer's view moved to another column or line
// (the buffer's file name).
extern THostEvent<void(const String& FileName)> EvEditBufferCaretColumnChange;
extern THostEvent<void(const String& FileName)> EvEditBufferCaretLineChange;
// An editor window switched between the views of its tabs (the file name of
// the module it shows).
extern THostEvent<void(const String& FileName)> EvEditorSwitchViews;
// An editor control took the focus (the control: a code editor, or the
// control of another view of the editor window).
extern THostEvent<void(rtl::TObject* Sender)> EvEditorControlSetFocus;
// The code editor's options changed.
extern THostEvent<void(rtl::TObject*)> EvEditorOptionsChanged;

}  // namespace hostkit
