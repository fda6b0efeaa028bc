// Drag objects and the simulated drag of one control onto another: what the
// source's OnStartDrag hands out travels to the target's OnDragOver and
// OnDragDrop as Source, so a target can tell by its class where a drag
// comes from.
#pragma once

#include "platform/pantil/controls.h"

namespace pantil {

class TDragObject : public TObject {
 public:
  ~TDragObject() override = default;
};

// A drag of a control (or of something shown in it).
class TBaseDragControlObject : public TDragObject {
 public:
  explicit TBaseDragControlObject(TControl* AControl) : control_(AControl) {}
  TControl* Control() const { return control_; }

 private:
  TControl* control_;
};

class TDragControlObject : public TBaseDragControlObject {
 public:
  using TBaseDragControlObject::TBaseDragControlObject;
};

// Drags Source, as the left button would, and drops it on Target at the
// client point (X, Y). The source's OnStartDrag may hand out a drag object of
// its own (it stays the source's to free, which OnEndDrag is for); without
// one a TDragControlObject of the source travels and is freed at the end.
// Target hears OnDragOver (dsDragEnter, then dsDragMove); when it accepts,
// OnDragDrop. The source hears OnEndDrag last, with Target when the drop was
// taken, else null. True when the drop was taken.
bool SimulateDrag(TControl& Source, TControl& Target, Integer X, Integer Y);

}  // namespace pantil
