/*
 * Runs a docking drag from its start to its single end. TDockDrag obtains the drag object, records
 * position and target in it on each move, and sends the release through its WndProc. EndDrag then
 * docks or floats the control and reports the outcome through Finished.
 */
#include "platform/pantil/controls_dockdrag.h"

#include <optional>

namespace pantil {

namespace {

std::optional<TRect>& CursorClip() {
  static std::optional<TRect> clip;
  return clip;
}

}  // namespace

void TDragDockObject::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONUP) EndDrag(true);
}

void TDragDockObject::EndDrag(bool Drop) {
  if (ended_) return;
  // Set before handlers run, so a nested EndDrag returns at once, as does the one from ~TDockDrag
  // after a release.
  ended_ = true;
  TControl& control = *Control();
  if (Drop) {
    dropped_ = dragTarget_ ? control.ManualDock(dragTarget_)
                           : control.ManualFloat(Bounds(dragPos_.X, dragPos_.Y, control.Width(), control.Height()));
  }
  TWinControl* target = dropped_ ? dragTarget_ : nullptr;
  // ManualDock and ManualFloat raise OnEndDock themselves when they succeed; this covers a
  // cancelled or refused drop.
  if (!dropped_ && control.OnEndDock) control.OnEndDock(&control, nullptr, dragPos_.X, dragPos_.Y);
  Finished(target, dragPos_.X, dragPos_.Y, dropped_);
}

TDockDrag::TDockDrag(TControl& Control) {
  TDragDockObject* made = nullptr;
  if (Control.OnStartDock) Control.OnStartDock(&Control, made);
  object_.reset(made ? made : new TDragDockObject(&Control));
  object_->dragPos_ = Control.ClientOrigin();
}

TDockDrag::~TDockDrag() {
  object_->EndDrag(false);
}

void TDockDrag::MoveTo(TWinControl* Site, TPoint Pos) {
  TDragDockObject& object = *object_;
  object.dragPos_ = Pos;
  // Moving from no site to A, then within A, gives dsDragEnter, then dsDragMove.
  const TDragState state = Site == over_ ? dsDragMove : dsDragEnter;
  over_ = Site;
  bool accept = Site && Site->DockSite() && Site != object.Control();
  if (accept && Site->OnDockOver) {
    const TPoint at = Site->ScreenToClient(Pos);
    Site->OnDockOver(Site, &object, at.X, at.Y, state, accept);
  }
  object.dragTarget_ = accept ? Site : nullptr;
}

void TDockDrag::Release() {
  TMessage message{WM_LBUTTONUP, 0, 0, 0};
  object_->WndProc(message);
}

void ClipCursor(const TRect* Rect) {
  CursorClip() = Rect ? std::optional<TRect>(*Rect) : std::nullopt;
}

const TRect* ClipCursorRect() {
  return CursorClip() ? &*CursorClip() : nullptr;
}

}  // namespace pantil
