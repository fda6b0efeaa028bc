/*
 * Passes a view's display, edit and search requests to optional event handlers, and manages the
 * toolbars on a control bar. An unset handler is skipped, and the answer is then false or the
 * unchanged state. InitToolbars has to come before the other toolbar methods, as it sets the bar
 * they work on and without which they stop early.
 */
#include "platform/hostkit/ide/viewframe.h"

#include "platform/hostkit/ide/editwindow.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

TViewFrame::TViewFrame(rtl::TComponent* AOwner) : pantil::TFrame(AOwner) {}

TEditWindow* TViewFrame::GetEditWindow() const {
  for (const pantil::TControl* control = this; control; control = control->Parent())
    if (auto* window = dynamic_cast<const TEditWindow*>(control)) return const_cast<TEditWindow*>(window);
  // With no edit window among the parents, the owner may still be one, as for a frame not yet
  // placed in its window.
  return dynamic_cast<TEditWindow*>(Owner());
}

void TViewFrame::Display(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) {
  if (!displayed_) {
    // Set before the call, so a Display made from within the handler does not run it again.
    displayed_ = true;
    if (OnInitialDisplay) OnInitialDisplay(this);
  }
  if (OnDisplay) OnDisplay(this, Context, ViewObject);
}

void TViewFrame::Hide(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) {
  if (OnHide) OnHide(this, Context, ViewObject);
}

void TViewFrame::ViewClosed(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) {
  if (OnViewClosed) OnViewClosed(this, Context, ViewObject);
}

bool TViewFrame::EditAction(TEditAction Action) {
  return OnEditAction && OnEditAction(this, Action);
}

TEditState TViewFrame::GetEditState(TEditState State) {
  if (OnEditValidCommands) OnEditValidCommands(this, State);
  return State;
}

TSearchState TViewFrame::GetSearchState(TSearchState State) {
  if (OnSearchValidCommands) OnSearchValidCommands(this, State);
  return State;
}

bool TViewFrame::SearchAction(TSearchAction Action) {
  // The order must match the values of TSearchAction, which index the array directly.
  const rtl::TNotifyEvent* handlers[] = {&OnSearchFind, &OnSearchReplace, &OnSearchAgain, &OnSearchIncremental};
  const rtl::TNotifyEvent& handler = *handlers[Action];
  if (!handler) return false;
  handler(this);
  return true;
}

void TViewFrame::InitToolbars(pantil::TControlBar* Bar, const std::vector<String>& Names) {
  toolbarBar_ = Bar;
  for (const String& name : Names) {
    auto* toolbar = new pantil::TToolBar(this);
    toolbar->SetName(name);
    AddToolbar(toolbar);
  }
}

void TViewFrame::AddToolbar(pantil::TToolBar* Toolbar) {
  // A refused toolbar is not put on the bar, so FindToolbar and FillToolbarMenu do not see it; one
  // made by InitToolbars stays owned by the frame.
  if (!toolbarBar_ || !AcceptableToolbar(Toolbar)) return;
  // A band of the bar is placed, not aligned.
  Toolbar->SetAlign(pantil::alNone);
  Toolbar->SetParent(toolbarBar_);
  PositionToolbars();
  toolbarBar_->AdjustSize();
}

pantil::TToolBar* TViewFrame::FindToolbar(const String& Name) const {
  if (!toolbarBar_) return nullptr;
  for (Integer i = 0; i < toolbarBar_->ControlCount(); ++i)
    if (auto* toolbar = dynamic_cast<pantil::TToolBar*>(toolbarBar_->Controls(i));
        toolbar && rtl::SameText(toolbar->Name(), Name))
      return toolbar;
  return nullptr;
}

void TViewFrame::FillToolbarMenu(pantil::TMenuItem& Menu) {
  Menu.Clear();
  if (!toolbarBar_) return;
  for (Integer i = 0; i < toolbarBar_->ControlCount(); ++i) {
    auto* toolbar = dynamic_cast<pantil::TToolBar*>(toolbarBar_->Controls(i));
    if (!toolbar) continue;
    auto* item = new pantil::TMenuItem(nullptr);
    item->SetCaption(toolbar->Caption().empty() ? toolbar->Name() : toolbar->Caption());
    item->SetChecked(toolbar->Visible());
    item->SetAutoCheck(true);
    // Auto-check has already flipped the mark when this runs, so Checked is the new visibility.
    // The item holds a bare pointer, so the toolbar must outlive it.
    item->OnClick = [toolbar](rtl::TObject* Sender) {
      toolbar->SetVisible(static_cast<pantil::TMenuItem*>(Sender)->Checked());
    };
    Menu.Add(item);
  }
}

}  // namespace hostkit
