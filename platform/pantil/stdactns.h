// The standard edit actions: copy, cut and paste act on the text of the edit
// control that has the focus, and are enabled only when they can.
#pragma once

#include "platform/pantil/actnlist.h"

namespace pantil {

class TEdit;

// An action whose work, when neither its list nor its own events handle
// it, is done on the focused edit control.
class TEditAction : public TAction {
 public:
  using TAction::TAction;

  // The list's or the action's OnUpdate; when neither handles it, enabled
  // as the focused edit allows (disabled without one).
  bool Update() override;
  // An enabled action without a handler works on the focused edit.
  bool Execute() override;

 protected:
  // The edit control with the focus; null when the focus is elsewhere.
  static TEdit* Target();
  virtual bool CanWork(TEdit& Edit) const = 0;
  virtual void Work(TEdit& Edit) = 0;
};

// Enabled when the edit has a selection; puts it on the clipboard.
class TEditCopy : public TEditAction {
 public:
  using TEditAction::TEditAction;

 protected:
  bool CanWork(TEdit& Edit) const override;
  void Work(TEdit& Edit) override;
};

// Enabled when a writable edit has a selection; moves it to the clipboard.
class TEditCut : public TEditAction {
 public:
  using TEditAction::TEditAction;

 protected:
  bool CanWork(TEdit& Edit) const override;
  void Work(TEdit& Edit) override;
};

// Enabled when the edit is writable and the clipboard holds text; replaces
// the selection with it.
class TEditPaste : public TEditAction {
 public:
  using TEditAction::TEditAction;

 protected:
  bool CanWork(TEdit& Edit) const override;
  void Work(TEdit& Edit) override;
};

}  // namespace pantil
