/*
 * Defines the module and editor events as single objects shared by the whole process; each starts
 * without handlers, and firing one passes its arguments, mostly strings, to the handlers added to
 * it, in the order they were added.
 */
#include "platform/hostkit/core/moduleevents.h"

namespace hostkit {

THostEvent<void(const String&)> EvModuleModified;
THostEvent<void(const String&)> EvModuleActivated;
THostEvent<void(const String&)> EvProjectModuleAdded;
THostEvent<void(const String&)> EvProjectModuleRemoved;
THostEvent<void(const String&, const String&, const String&, const String&)> EvProjectModuleRenamed;
THostEvent<void(const String&)> EvProjectRenamed;
THostEvent<void(const String&, bool)> EvEditorViewNotification;
THostEvent<void(const String&)> EvEditBufferCaretColumnChange;
THostEvent<void(const String&)> EvEditBufferCaretLineChange;
THostEvent<void(const String&)> EvEditorSwitchViews;
THostEvent<void(rtl::TObject*)> EvEditorControlSetFocus;
THostEvent<void(rtl::TObject*)> EvEditorOptionsChanged;

}  // namespace hostkit
