/*
 * Keeps the child list of a windowed control and what hangs on it: a window handle registered on
 * first use, the layout of aligned children, and focus through the parent form. A resize runs
 * Realign, which takes the client rectangle and lets AlignControls give each visible, aligned
 * child its strip, with alClient last on what remains. DisableAlign and EnableAlign bracket a
 * batch of changes so that one layout runs at the end.
 */
#include <algorithm>

#include "platform/pantil/consts.h"
#include "platform/pantil/controls.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/scopeguard.h"

namespace pantil {

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  Destroying();
  // Each child leaves the list as it goes.
  while (!controls_.empty()) delete controls_.back();
  // handle_ stays unset until Handle is called, so there may be nothing to unregister.
  if (handle_ && Application) Application->UnregisterWindow(handle_);
}

TControl* TWinControl::Controls(Integer Index) const {
  if (Index < 0 || Index >= ControlCount()) throw rtl::EListError(SListIndexError, {Index});
  return controls_[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
  AControl->SetParent(this);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl->Parent() == this) AControl->SetParent(nullptr);
}

// The walk up the parents starts at AControl itself, so a control contains itself; null gives
// false.
bool TWinControl::ContainsControl(const TControl* AControl) const {
  for (const TControl* c = AControl; c; c = c->Parent()) {
    if (c == this) return true;
  }
  return false;
}

HWND TWinControl::Handle() {
  if (!handle_) {
    if (!Application) throw rtl::EInvalidOperation(SNotStarted);
    handle_ = Application->RegisterWindow([this](TMessage& Message) {
      // The designer gets each message first; WndProc sees only those it does not take.
      if (!OfferToDesigner(*this, Message)) WndProc(Message);
    });
  }
  return handle_;
}

void TWinControl::Realign() {
  // A request made during a layout is dropped, so children moved by AlignControls cannot start it
  // again.
  if (alignDisabled_ > 0 || aligning_) return;
  aligning_ = true;
  rtl::TScopeExit cleanUp([&] { aligning_ = false; });
  TRect rect = ClientRect();
  AlignControls(rect);
}

void TWinControl::DisableAlign() {
  ++alignDisabled_;
}

void TWinControl::EnableAlign() {
  // Calls nest: only the one that brings the count back to 0 lays out, and a surplus call does
  // nothing.
  if (alignDisabled_ > 0 && --alignDisabled_ == 0) Realign();
}

namespace {

// Where an aligned control's edge lies in the order its alignment stacks
// controls: top ones by Top, bottom ones from the bottom up, and so on.
Integer StackPosition(const TControl* Control) {
  switch (Control->Align()) {
    case alTop:
      return Control->Top();
    case alBottom:
      // Negated so that the lowest edge sorts first: bottoms at 300 and 280 give -300 and -280.
      return -(Control->Top() + Control->Height());
    case alLeft:
      return Control->Left();
    case alRight:
      return -(Control->Left() + Control->Width());
    default:
      return 0;
  }
}

}  // namespace

// Each child shrinks Rect for those after it. In a 200 by 100 rectangle a top child 20 high leaves
// 200 by 80, and a left child 50 wide then leaves 150 by 80 for alClient. Children at equal
// positions keep their order in controls_.
void TWinControl::AlignControls(TRect& Rect) {
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> group;
    for (TControl* c : controls_) {
      if (c->Align() == align && c->Visible()) group.push_back(c);
    }
    std::stable_sort(group.begin(), group.end(),
                     [](const TControl* a, const TControl* b) { return StackPosition(a) < StackPosition(b); });
    for (TControl* c : group) {
      const Integer w = c->Width();
      const Integer h = c->Height();
      switch (align) {
        case alTop:
          c->UpdateBounds(Rect.Left, Rect.Top, Rect.Width(), h);
          Rect.Top += c->Height();
          break;
        case alBottom:
          c->UpdateBounds(Rect.Left, Rect.Bottom - h, Rect.Width(), h);
          Rect.Bottom -= c->Height();
          break;
        case alLeft:
          c->UpdateBounds(Rect.Left, Rect.Top, w, Rect.Height());
          Rect.Left += c->Width();
          break;
        case alRight:
          c->UpdateBounds(Rect.Right - w, Rect.Top, w, Rect.Height());
          Rect.Right -= c->Width();
          break;
        default:
          c->UpdateBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
          break;
      }
    }
  }
}

void TWinControl::Resize() {
  Realign();
  TControl::Resize();
}

bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  for (const TControl* c = this; c != form; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  return true;
}

bool TWinControl::Focused() const {
  const TCustomForm* form = GetParentForm(this);
  if (!form || !form->Active()) return false;
  // The form itself has the focus only while none of its controls is active.
  return form == this ? !form->ActiveControl() : form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form || !CanFocus()) throw rtl::EInvalidOperation(SCannotFocus);
  form->SetActiveControl(this);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

}  // namespace pantil
