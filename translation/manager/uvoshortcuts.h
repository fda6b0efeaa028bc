// The keyboard shortcuts translator editors register, for whatever
// dispatches keys to them (the stand-alone manager's window).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/controls.h"
#include "platform/rtl/classes.h"

namespace pantil {
class TForm;
}  // namespace pantil

namespace uvobase {

using namespace rtl;
using pantil::TShiftState;

// Which keyboard event a shortcut reacts to.
enum TUVOKeyEvent : std::uint8_t { keNone, keUp, kePress, keDown };

// One keyboard shortcut of a form.
struct TUVOShortcut {
  pantil::TForm* FForm = nullptr;
  TUVOKeyEvent FKeyEvent = keNone;
  // A virtual key, or a character code for key presses.
  Word FKey = 0;
  TShiftState FShift;
  TNotifyEvent FEvent;
};
using TUVOShortcuts = std::vector<TUVOShortcut>;

// The shortcuts translator editors registered.
extern TUVOShortcuts UVOShortcuts;

TUVOShortcut MakeUVOShortcut(pantil::TForm* AForm, TUVOKeyEvent AKeyEvent, Word AKey, TShiftState AShift,
                             const TNotifyEvent& AEvent);
// Key and shift state from the action's shortcut, the action's OnExecute as
// the event.
TUVOShortcut MakeUVOShortcutFromAction(pantil::TForm* AForm, TUVOKeyEvent AKeyEvent,
                                       const pantil::TCustomAction& AAction);
// Appends a copy to UVOShortcuts; the plural form each in order.
void RegisterUVOShortcut(const TUVOShortcut& AShortcut);
void RegisterUVOShortcuts(const TUVOShortcuts& AShortcuts);
// Removes the first registered entry equal to AShortcut in form, key event,
// key, shift state and event; nothing when none is. The plural form each
// in order.
void UnRegisterUVOShortcut(const TUVOShortcut& AShortcut);
void UnRegisterUVOShortcuts(const TUVOShortcuts& AShortcuts);

namespace uvoshortcuts {
// Unit shutdown empties UVOShortcuts.
void Finalize();
}  // namespace uvoshortcuts

}  // namespace uvobase
