// The link of a control to an action: the control shows the action's
// caption and state and runs it when clicked (TControl::SetAction).
#pragma once

#include "platform/pantil/actnlist.h"
#include "platform/pantil/controls.h"

namespace pantil {

// Keeps a control's caption, enabled state, visibility and hint with its
// action's, each only while the two are equal, so that a value the control
// was given itself stays.
class TControlActionLink : public TActionLink {
 public:
  explicit TControlActionLink(TControl& Client) : client_(Client) {}

  // Gives the control the action's values, as linking does.
  virtual void AssignClient(const TCustomAction& Action);

 protected:
  void SetCaption(const rtl::String& Value) override;
  void SetEnabled(bool Value) override;
  void SetVisible(bool Value) override;
  void SetHint(const rtl::String& Value) override;
  // The linked action when it is one with a caption and state.
  TCustomAction* Linked() const { return dynamic_cast<TCustomAction*>(Action()); }

 private:
  TControl& client_;
};

}  // namespace pantil
