/*
 * Keeps one shared list of keyboard shortcuts, UVOShortcuts, in the order they were registered.
 * Entries are built from plain values or from an action, then added and removed by value, so a
 * caller can unregister with an equal copy and needs no handle. Finalize empties what is left.
 */
#include "translation/manager/uvoshortcuts.h"

#include <algorithm>

namespace uvobase {

TUVOShortcuts UVOShortcuts;

TUVOShortcut MakeUVOShortcut(pantil::TForm* AForm, TUVOKeyEvent AKeyEvent, Word AKey, TShiftState AShift,
                             const TNotifyEvent& AEvent) {
  return {AForm, AKeyEvent, AKey, AShift, AEvent};
}

TUVOShortcut MakeUVOShortcutFromAction(pantil::TForm* AForm, TUVOKeyEvent AKeyEvent,
                                       const pantil::TCustomAction& AAction) {
  Word key = 0;
  TShiftState shift;
  // Splits the action's combined shortcut into key and shift state. The entry is a snapshot: a
  // later change to the action's shortcut or OnExecute doesn't reach it.
  pantil::ShortCutToKey(AAction.ShortCut(), key, shift);
  return MakeUVOShortcut(AForm, AKeyEvent, key, shift, AAction.OnExecute);
}

void RegisterUVOShortcut(const TUVOShortcut& AShortcut) {
  UVOShortcuts.push_back(AShortcut);
}

void RegisterUVOShortcuts(const TUVOShortcuts& AShortcuts) {
  for (const TUVOShortcut& shortcut : AShortcuts) RegisterUVOShortcut(shortcut);
}

void UnRegisterUVOShortcut(const TUVOShortcut& AShortcut) {
  const auto same = [&AShortcut](const TUVOShortcut& S) {
    return S.FForm == AShortcut.FForm && S.FKeyEvent == AShortcut.FKeyEvent && S.FKey == AShortcut.FKey &&
           S.FShift == AShortcut.FShift && S.FEvent == AShortcut.FEvent;
  };
  const auto found = std::find_if(UVOShortcuts.begin(), UVOShortcuts.end(), same);
  // One call removes one entry, so a shortcut registered twice needs two removals.
  if (found != UVOShortcuts.end()) UVOShortcuts.erase(found);
}

void UnRegisterUVOShortcuts(const TUVOShortcuts& AShortcuts) {
  for (const TUVOShortcut& shortcut : AShortcuts) UnRegisterUVOShortcut(shortcut);
}

namespace uvoshortcuts {

void Finalize() {
  UVOShortcuts.clear();
}

}  // namespace uvoshortcuts

}  // namespace uvobase
