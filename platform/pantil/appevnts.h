// A component that hears the application's events where it is placed, so
// that a form can have idle work of its own beside the application's.
#pragma once

#include "platform/pantil/forms.h"

namespace pantil {

class TApplicationEvents : public TComponent {
 public:
  // Hears the application's idle from its creation to its destruction.
  explicit TApplicationEvents(TComponent* AOwner);
  ~TApplicationEvents() override;

  TIdleEvent OnIdle;
  // Hears the exceptions the application handles (HandleException) while
  // the application has no OnException of its own.
  TExceptionEvent OnException;
};

// Runs the OnIdle of every application-events component, in creation
// order; Application calls it after its own OnIdle when its queue ran dry.
// A handler may free components meanwhile.
void DispatchApplicationIdle(bool& Done);
// Hands E to the OnException of every application-events component that
// has one, in creation order; false when none has.
bool DispatchApplicationException(TObject* Sender, rtl::Exception& E);

}  // namespace pantil
