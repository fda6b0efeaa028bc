// Docking by dragging, driven step by step as the mouse would drive it. The
// drag of a control starts with its OnStartDock, which may make the drag
// object; the drag frees that object when it is over. While the mouse moves,
// the dock site under it hears OnDockOver and, when it takes the control,
// becomes the drag's target. The mouse messages of the drag go to the drag
// object: a left-button release ends the drag, the control docked into the
// target, or floating where the mouse is when there is none.
#pragma once

#include <memory>

#include "platform/pantil/controls_drag.h"
#include "platform/pantil/messages.h"

namespace pantil {

class TDragDockObject : public TBaseDragControlObject {
 public:
  explicit TDragDockObject(TControl* AControl) : TBaseDragControlObject(AControl) {}

  // The dock site that takes the control where the mouse is; none.
  TWinControl* DragTarget() const { return dragTarget_; }
  // Where the mouse is, in screen coordinates.
  TPoint DragPos() const { return dragPos_; }
  bool Ended() const { return ended_; }
  // Whether the drag ended with the control docked or floated.
  bool Dropped() const { return dropped_; }

  // A mouse message of the drag.
  virtual void WndProc(TMessage& Message);
  // Ends the drag once: with Drop the control docks into the target, or
  // floats at the mouse without one; without Drop it stays where it was.
  // The control hears OnEndDock with the site it docked into (none
  // otherwise).
  void EndDrag(bool Drop);

 protected:
  // The drag is over (the control moved already when Accepted).
  virtual void Finished(TObject* /*Target*/, Integer /*X*/, Integer /*Y*/, bool /*Accepted*/) {}

 private:
  friend class TDockDrag;
  TWinControl* dragTarget_ = nullptr;
  TPoint dragPos_{};
  bool ended_ = false;
  bool dropped_ = false;
};

// One drag of a control to dock it: begun at the control's screen position.
class TDockDrag {
 public:
  explicit TDockDrag(TControl& Control);
  // A drag still running ends without a drop.
  ~TDockDrag();
  TDockDrag(const TDockDrag&) = delete;
  TDockDrag& operator=(const TDockDrag&) = delete;

  TDragDockObject& DragObject() const { return *object_; }
  // The mouse moves to the screen point Pos over Site (none: over no dock
  // site). A site that is a dock site and whose OnDockOver accepts becomes
  // the target; otherwise the drag has none.
  void MoveTo(TWinControl* Site, TPoint Pos);
  // The left button comes up where the mouse is.
  void Release();

 private:
  std::unique_ptr<TDragDockObject> object_;
  // The site the mouse was over last.
  TWinControl* over_ = nullptr;
};

// The screen rectangle the mouse cursor is confined to; none frees it.
void ClipCursor(const TRect* Rect);
// None while the cursor is free.
const TRect* ClipCursorRect();

}  // namespace pantil
