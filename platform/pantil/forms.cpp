/*
 * Runs a form's life between its controls and Screen. Showing it positions it, runs OnShow and
 * asks Screen to activate it; SetActive then runs OnActivate and gives a control the focus.
 * activeControl_ is the control chosen for the focus and entered_ the one whose OnEnter ran last,
 * and they can differ while the form is inactive. Closing asks the handlers first, then hides,
 * minimizes, releases or terminates.
 */
#include "platform/pantil/forms.h"

#include <functional>

#include "platform/pantil/consts.h"
#include "platform/pantil/stdctrls.h"

namespace pantil {

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  if (!Screen) throw rtl::EInvalidOperation(SNotStarted);
  StartHidden();
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  Destroying();
  if (OnDestroy) OnDestroy(this);
  // Cleared before Screen drops the form and the base destructor runs, so neither reaches a
  // control through them.
  activeControl_ = nullptr;
  entered_ = nullptr;
  if (Screen) Screen->RemoveForm(this);
}

void TCustomForm::AfterConstruction() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::Show() {
  SetVisible(true);
  // VisibleChanged activates a newly shown form; this call serves one that was already visible.
  BringToFront();
}

void TCustomForm::BringToFront() {
  if (Visible() && Screen) Screen->SetActiveForm(this);
}

void TCustomForm::SetFocus() {
  if (!Visible() || !Enabled()) throw rtl::EInvalidOperation(SCannotFocus);
  BringToFront();
}

void TCustomForm::VisibleChanged() {
  if (Visible()) {
    // Positioned first, so an OnShow handler sees the final place and may still change it. If that
    // handler hides the form, BringToFront does nothing.
    ApplyPosition();
    DoShow();
    BringToFront();
  } else {
    DoHide();
    if (Screen && Screen->ActiveForm() == this) Screen->SetActiveForm(Screen->LastVisibleForm(this));
  }
}

void TCustomForm::ApplyPosition() {
  const TCustomForm* over = nullptr;
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
      SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
      return;
    case poMainFormCenter:
      over = Application ? Application->MainForm() : nullptr;
      break;
    case poOwnerFormCenter:
      over = dynamic_cast<const TCustomForm*>(Owner());
      break;
    default:
      return;
  }
  // A 320 x 240 form over an 800 x 600 one at (100, 100) lands at (340, 280). Without another form
  // to centre on, the screen is used.
  if (over && over != this) {
    SetBounds(over->Left() + (over->Width() - Width()) / 2, over->Top() + (over->Height() - Height()) / 2, Width(),
              Height());
  } else {
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::SetActive(bool Value) {
  if (active_ == Value) return;
  active_ = Value;
  if (Value) {
    Activate();
    FocusActiveControl();
  } else {
    Deactivate();
  }
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

namespace {

TWinControl* FirstFocusable(TWinControl* Parent) {
  for (Integer i = 0; i < Parent->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(Parent->Controls(i));
    // Skipping a hidden or disabled container skips everything inside it too.
    if (!child || !child->Visible() || !child->Enabled()) continue;
    if (child->TabStop()) return child;
    if (TWinControl* inner = FirstFocusable(child)) return inner;
  }
  return nullptr;
}

}  // namespace

void TCustomForm::FocusActiveControl() {
  if (!activeControl_) activeControl_ = FirstFocusable(this);
  // entered_ survives deactivation, so coming back to the form does not run OnEnter again for the
  // same control.
  if (activeControl_ && activeControl_ != entered_) {
    entered_ = activeControl_;
    activeControl_->DoEnter();
  }
  if (Screen) Screen->ActiveControlMayHaveChanged();
}

void TCustomForm::SendCancelMode(TControl* Sender) {
  if (activeControl_ != nullptr && activeControl_ != Sender) activeControl_->Perform(WM_CANCELMODE, 0, 0);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control && (Control == this || GetParentForm(Control) != this || !Control->CanFocus()))
    throw rtl::EInvalidOperation(SCannotFocus);
  if (activeControl_ == Control) return;
  activeControl_ = Control;
  // An inactive form only records the choice; FocusActiveControl runs OnEnter on activation.
  if (!active_) return;
  if (TWinControl* left = entered_) {
    // Cleared before DoExit, so a handler that moves the focus again does not make the same
    // control exit twice.
    entered_ = nullptr;
    left->DoExit();
  }
  // OnExit may have chosen another control. If leaving A for B sets C, the nested call has entered
  // C and B is skipped here.
  if (activeControl_ && activeControl_ == Control) {
    entered_ = Control;
    Control->DoEnter();
  }
  if (Screen) Screen->ActiveControlMayHaveChanged();
}

void TCustomForm::ControlRemoved(const TControl* Control) {
  auto* container = dynamic_cast<const TWinControl*>(Control);
  auto within = [&](const TWinControl* c) {
    return c && (c == Control || (container && container->ContainsControl(c)));
  };
  // The pointers are dropped without running OnExit.
  if (within(activeControl_)) activeControl_ = nullptr;
  if (within(entered_)) entered_ = nullptr;
}

// Each control is offered the key before its own children, and the first nonzero answer ends the
// search.
bool TCustomForm::DialogKey(Word Key) {
  std::function<bool(TWinControl*)> offer = [&](TWinControl* parent) {
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
      TControl* child = parent->Controls(i);
      if (child->Perform(CM_DIALOGKEY, Key, 0) != 0) return true;
      if (auto* inner = dynamic_cast<TWinControl*>(child); inner && offer(inner)) return true;
    }
    return false;
  };
  return offer(this);
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // For the main form, any action but caNone ends the application, and the form is neither hidden
  // nor released here.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    default:
      Release();
      break;
  }
}

void TCustomForm::Release() {
  PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_RELEASE:
      // The object is gone after this, so nothing may touch its members before returning.
      delete this;
      return;
    case WM_CLOSE:
      Close();
      return;
    default:
      TWinControl::WndProc(Message);
  }
}

String TCustomForm::ModalQuestion() const {
  return ClassName() + u" \"" + Caption() + u"\"";
}

TModalResult TCustomForm::DefaultModalResult() const {
  std::function<TModalResult(const TWinControl*)> find = [&](const TWinControl* parent) {
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
      const TControl* child = parent->Controls(i);
      // A default button whose ModalResult is mrNone is passed over and the search goes on.
      if (auto* button = dynamic_cast<const TButton*>(child); button && button->Default() && button->ModalResult())
        return button->ModalResult();
      if (auto* inner = dynamic_cast<const TWinControl*>(child)) {
        if (const TModalResult found = find(inner)) return found;
      }
    }
    return mrNone;
  };
  const TModalResult found = find(this);
  return found ? found : mrCancel;
}

TFrame::TFrame(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 320, 240);
}

}  // namespace pantil
