/*
 * Hosts one tag editor panel at a time in a dockable window with zoom out and zoom in buttons.
 * SetActiveTagEditor swaps the panel: the old one is detached before the new one is parented, set
 * up and hooked into an editor window. The form keeps the file name and editor window itself, so
 * either may be set before a panel arrives and still reach it. Edit commands, zoom actions and the
 * caption follow the active panel. A drag object of its own confines the mouse while a docked
 * window is dragged.
 */
#include "html/designer/htmltageditorform.h"

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldesignview.h"
#include "platform/hostkit/ide/docktabsets.h"
#include "platform/pantil/messages.h"

namespace markdesk {

TTagEditorFrm* TagEditorFrm = nullptr;

namespace {

pantil::TAction* NewZoomAction(rtl::TComponent* Owner, const String& Caption) {
  auto* action = new pantil::TAction(Owner);
  action->SetCaption(Caption);
  action->SetHint(Caption);
  return action;
}

// Form.ToolBar1 must exist by now, and so must Action: the constructor makes both actions before
// the buttons that carry them.
pantil::TToolButton* NewZoomButton(TTagEditorFrm& Form, const String& Name, pantil::TAction* Action) {
  auto* button = new pantil::TToolButton(&Form);
  button->SetName(Name);
  button->SetParent(Form.ToolBar1);
  button->SetAction(Action);
  return button;
}

// The edit commands of the text control, by the host's edit action.
void RunEditAction(hostkit::TCustomEditControl& Control, hostkit::TEditAction Action) {
  switch (Action) {
    case hostkit::eaUndo:
      Control.Undo();
      break;
    case hostkit::eaRedo:
      Control.Redo();
      break;
    case hostkit::eaCut:
      Control.CutToClipboard();
      break;
    case hostkit::eaCopy:
      Control.CopyToClipboard();
      break;
    case hostkit::eaPaste:
      Control.PasteFromClipboard();
      break;
    case hostkit::eaDelete:
      Control.Delete();
      break;
    case hostkit::eaSelectAll:
      Control.SelectAll();
      break;
    case hostkit::eaPrint:
    case hostkit::eaElide:
      // Printing is not the tag editor's; its text has no folded regions.
      break;
  }
}

}  // namespace

TTagEditorFrm::TTagEditorFrm(rtl::TComponent* AOwner) : hostkit::TDockableToolbarForm(AOwner) {
  SetCaption(originalCaption_);
  ZoomOutAction = NewZoomAction(this, sZoomOutCaption);
  ZoomOutAction->OnUpdate = rtl::TNotifyEvent(this, &TTagEditorFrm::ZoomOutActionUpdate);
  ZoomOutAction->OnExecute = rtl::TNotifyEvent(this, &TTagEditorFrm::ZoomOutActionExecute);
  ZoomInAction = NewZoomAction(this, sZoomInCaption);
  ZoomInAction->OnUpdate = rtl::TNotifyEvent(this, &TTagEditorFrm::ZoomInActionUpdate);
  ZoomInAction->OnExecute = rtl::TNotifyEvent(this, &TTagEditorFrm::ZoomInActionExecute);
  ZoomoutButton = NewZoomButton(*this, u"ZoomoutButton", ZoomOutAction);
  ZoomInButton = NewZoomButton(*this, u"ZoomInButton", ZoomInAction);
  OnStartDock = pantil::TStartDockEvent(this, &TTagEditorFrm::FormStartDock);
  OnDockOver = pantil::TDockOverEvent(this, &TTagEditorFrm::FormDockOver);
  // Saved desktops keep the window under the section its class is
  // registered with.
  FormCreate(this);
}

IHTMLDesignView* TTagEditorFrm::HTMLViewFrame() const {
  return FindDesignView(this);
}

// Null just detaches the current panel and puts the original caption back. Passing the panel
// already shown returns at once, so its setup and hooks are not run again.
void TTagEditorFrm::SetActiveTagEditor(TTagEditorPanel* Panel) {
  if (Panel == activeTagEditor_) return;
  if (activeTagEditor_ != nullptr) {
    // The panel belongs to its designer frame, which frees it: the window
    // only shows it.
    activeTagEditor_->RemoveFreeNotification(this);
    // The status bar goes back to the control it showed before while the panel is still in place;
    // only then is the panel hidden and unparented.
    activeTagEditor_->RestoreStatus();
    activeTagEditor_->SetVisible(false);
    activeTagEditor_->SetParent(nullptr);
  }
  // Set before the calls below, because SetEditWindow hooks the window into the panel it finds in
  // this field.
  activeTagEditor_ = Panel;
  if (Panel != nullptr) {
    // The owning frame may free the panel while it is shown here; Notification then drops the
    // pointer.
    Panel->FreeNotification(this);
    Panel->SetParent(this);
    Panel->Setup();
    Panel->SetFileName(fileName_);
    // The panel joins the editor window of the Design view whose page it
    // edits, and pops up that view's local menu wherever the window is.
    const IHTMLDesignView* view = FindDesignView(&Panel->Browser());
    // With a view, its window is also stored in editWindow_; without one, the window stored last
    // is used.
    if (view != nullptr)
      SetEditWindow(view->EditWindow());
    else
      Panel->HookEditWindow(editWindow_);
    Panel->TagEditor()->SetPopupMenu(view != nullptr ? view->DesignLocalMenu() : nullptr);
    Panel->SetVisible(true);
  }
  SetCaption(Panel != nullptr ? Panel->Caption() : originalCaption_);
}

// Detaching the panel takes this form out as its parent and free notification target, so the panel
// can outlive the window. The global is cleared only if it still names this form, which leaves
// another instance registered.
TTagEditorFrm::~TTagEditorFrm() {
  FormDestroy(this);
  SetActiveTagEditor(nullptr);
  if (TagEditorFrm == this) TagEditorFrm = nullptr;
}

void TTagEditorFrm::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  pantil::TForm::Notification(AComponent, Operation);
  // The panel is already being destroyed, so the pointer is only cleared and nothing is called on
  // it.
  if (Operation == rtl::opRemove && AComponent == activeTagEditor_) activeTagEditor_ = nullptr;
}

void TTagEditorFrm::DoClose(pantil::TCloseAction& Action) {
  hostkit::TDockableToolbarForm::DoClose(Action);
  // The base may change Action, so it is tested afterwards: caNone means the window stays open,
  // and the view is not told of a close.
  if (Action == pantil::caNone) return;
  if (IHTMLDesignView* view = HTMLViewFrame()) view->TagEditorClosed();
}

void TTagEditorFrm::DoHide() {
  if (activeTagEditor_ != nullptr) activeTagEditor_->RestoreStatus();
  pantil::TForm::DoHide();
}

void TTagEditorFrm::VisibleChanged() {
  // A visible form with a parent runs DoShow directly and bypasses the base handling, which covers
  // the other cases.
  if (Visible() && Parent() != nullptr) return DoShow();
  hostkit::TDockableToolbarForm::VisibleChanged();
}

bool TTagEditorFrm::EditAction(hostkit::TEditAction Action) {
  // False tells the caller that the command was not taken. eaElide does nothing in RunEditAction
  // but still counts as handled.
  if (activeTagEditor_ == nullptr || Action == hostkit::eaPrint) return false;
  TTagEditorEditControl& control = *activeTagEditor_->TagEditor();
  RunEditAction(control, Action);
  control.Repaint();
  return true;
}

hostkit::TEditState TTagEditorFrm::GetEditState() {
  return activeTagEditor_ != nullptr ? activeTagEditor_->EditCommands() : hostkit::TEditState();
}

void TTagEditorFrm::FormStartDock(rtl::TObject*, pantil::TDragDockObject*& DragObject) {
  DragObject = new TTagEditorDragObject(this);
}

void TTagEditorFrm::FormDockOver(rtl::TObject*, pantil::TDragDockObject*, Integer, Integer, pantil::TDragState,
                                 bool& Accept) {
  Accept = false;
}

// The editor window command is passed to the nearest enclosing TEditWindow, whose result is
// returned to the sender. With no such ancestor the message ends here, Result untouched and the
// base not called.
void TTagEditorFrm::WndProc(pantil::TMessage& Message) {
  if (Message.Msg != hostkit::kEditWindowCommandMessage) {
    hostkit::TDockableToolbarForm::WndProc(Message);
    return;
  }
  for (pantil::TWinControl* parent = Parent(); parent != nullptr; parent = parent->Parent())
    if (auto* window = dynamic_cast<hostkit::TEditWindow*>(parent)) {
      Message.Result = window->Perform(Message.Msg, Message.WParam, Message.LParam);
      return;
    }
}

void TTagEditorFrm::SetEditWindow(hostkit::TEditWindow* Window) {
  editWindow_ = Window;
  if (activeTagEditor_ != nullptr) activeTagEditor_->HookEditWindow(Window);
}

void TTagEditorFrm::SetFileName(const String& FileName) {
  fileName_ = FileName;
  if (activeTagEditor_ != nullptr) activeTagEditor_->SetFileName(FileName);
}

void TTagEditorFrm::ZoomOutActionUpdate(rtl::TObject*) {
  ZoomOutAction->SetEnabled(activeTagEditor_ != nullptr && activeTagEditor_->CanZoomOut());
}

void TTagEditorFrm::ZoomOutActionExecute(rtl::TObject*) {
  if (activeTagEditor_ != nullptr) activeTagEditor_->ZoomOut();
  ZoomDone();
}

void TTagEditorFrm::ZoomDone() {
  SetCaption(activeTagEditor_ != nullptr ? activeTagEditor_->Caption() : originalCaption_);
  // The inspector shows the element zoomed to.
  if (IHTMLCommandForm* commands = HTMLCommandForm())
    commands->GetHTMLSelectionManager()->UpdatePropertyInspector(commands->PropInspServices());
}

void TTagEditorFrm::ZoomInActionUpdate(rtl::TObject*) {
  ZoomInAction->SetEnabled(activeTagEditor_ != nullptr && activeTagEditor_->CanZoomIn());
}

void TTagEditorFrm::ZoomInActionExecute(rtl::TObject*) {
  if (activeTagEditor_ != nullptr) activeTagEditor_->ZoomIn();
  ZoomDone();
}

TTagEditorDragObject::TTagEditorDragObject(TTagEditorFrm* Form) : hostkit::TIDEDragDockObject(Form) {
  // Without a dock site clipped_ stays unset, so Finished leaves the cursor alone.
  if (hostkit::HostDockSite(Form) == nullptr) return;
  const pantil::TPoint origin = Form->ClientOrigin();
  // The client area in screen coordinates, extended down by the view's toolbars and narrowed by 5
  // at each side. An origin of (100, 200), a 300 by 150 client area and toolbars 30 high give 105
  // to 395 across and 200 to 380 down.
  pantil::TRect clip = pantil::Bounds(origin.X, origin.Y, Form->ClientWidth(), Form->ClientHeight());
  if (const IHTMLDesignView* view = Form->HTMLViewFrame()) clip.Bottom += view->ToolbarsHeight();
  clip.Left += 5;
  clip.Right -= 5;
  pantil::ClipCursor(&clip);
  clipped_ = true;
}

void TTagEditorDragObject::WndProc(pantil::TMessage& Message) {
  // Releasing the button over no target cancels the drag here, and the base never sees that
  // message.
  if (Message.Msg == pantil::WM_LBUTTONUP && DragTarget() == nullptr)
    EndDrag(false);
  else
    hostkit::TIDEDragDockObject::WndProc(Message);
}

void TTagEditorDragObject::Finished(rtl::TObject* Target, Integer X, Integer Y, bool Accepted) {
  // The clip holds for the whole desktop until lifted, so it must go when the drag ends, accepted
  // or not.
  if (clipped_) pantil::ClipCursor(nullptr);
  hostkit::TIDEDragDockObject::Finished(Target, X, Y, Accepted);
}

}  // namespace markdesk
