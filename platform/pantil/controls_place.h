// Building a form's controls in code: a control of a given class, owned by
// one component (usually the form, which frees it), named, and placed on a
// parent, with its bounds and caption when the form gives them.
#pragma once

#include "platform/pantil/controls.h"

namespace pantil {

// A new T owned by Owner, named Name, on Parent (on none when Parent is
// null).
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const String& Name) {
  auto* control = new T(Owner);
  control->SetName(Name);
  if (Parent != nullptr) control->SetParent(Parent);
  return control;
}

// The same at Bounds, in Parent's client coordinates.
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const String& Name, const TRect& Bounds) {
  T* control = Place<T>(Owner, Parent, Name);
  control->SetBoundsRect(Bounds);
  return control;
}

// The same with a caption (and bounds).
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const String& Name, const String& Caption) {
  T* control = Place<T>(Owner, Parent, Name);
  control->SetCaption(Caption);
  return control;
}

template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const String& Name, const String& Caption, const TRect& Bounds) {
  T* control = Place<T>(Owner, Parent, Name, Bounds);
  control->SetCaption(Caption);
  return control;
}

}  // namespace pantil
