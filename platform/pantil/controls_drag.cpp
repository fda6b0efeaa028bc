/*
 * Plays a whole drag and drop between two controls in one call, without mouse messages. The source
 * may supply the drag object, the target is asked twice whether it accepts, and the source is told
 * the result last.
 */
#include "platform/pantil/controls_drag.h"

#include <memory>

namespace pantil {

namespace {

bool Accepts(TControl& Target, TObject* Source, Integer X, Integer Y, TDragState State) {
  // A control without a handler takes no drop.
  bool accept = false;
  if (Target.OnDragOver) {
    // A handler that leaves accept alone takes the drop.
    accept = true;
    Target.OnDragOver(&Target, Source, X, Y, State, accept);
  }
  return accept;
}

}  // namespace

bool SimulateDrag(TControl& Source, TControl& Target, Integer X, Integer Y) {
  TDragObject* dragObject = nullptr;
  if (Source.OnStartDrag) Source.OnStartDrag(&Source, dragObject);
  std::unique_ptr<TDragObject> own;
  // own stays empty when the source supplied the object, so that object is not freed here.
  if (!dragObject) {
    own = std::make_unique<TDragControlObject>(&Source);
    dragObject = own.get();
  }
  // A refusal on enter ends the asking; dsDragMove is then not sent.
  const bool accepted = Accepts(Target, dragObject, X, Y, dsDragEnter) && Accepts(Target, dragObject, X, Y, dsDragMove);
  if (accepted && Target.OnDragDrop) Target.OnDragDrop(&Target, dragObject, X, Y);
  if (Source.OnEndDrag) Source.OnEndDrag(&Source, accepted ? &Target : nullptr, X, Y);
  return accepted;
}

}  // namespace pantil
