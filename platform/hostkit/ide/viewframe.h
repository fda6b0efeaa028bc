// The view frame: what fills a package's view tab of an editor window (a
// Design tab beside the code tab). The window makes one per registered
// sub-view (editorsubviews.h) and keeps it while it lives; the host tells it
// through its events when it is first shown, shown for a module, hidden and
// closed, and asks it the edit and designer commands of its module.
#pragma once

#include <vector>

#include "platform/hostkit/ide/editstate.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/pantil/extctrls_controlbar.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/menus.h"

namespace hostkit {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;

class TEditWindow;

class TViewFrame : public pantil::TFrame {
 public:
  using TViewEvent =
      rtl::TEvent<void(rtl::TObject* Sender, const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject)>;
  using TEditActionEvent = rtl::TEvent<bool(rtl::TObject* Sender, TEditAction Action)>;
  using TEditStateEvent = rtl::TEvent<void(rtl::TObject* Sender, TEditState& State)>;
  using TCommandEvent = rtl::TEvent<bool(rtl::TObject* Sender, const String& Command)>;
  using TBooleanEvent = rtl::TEvent<bool(rtl::TObject* Sender)>;
  using TTextEvent = rtl::TEvent<String(rtl::TObject* Sender)>;
  using TAffectEvent = rtl::TEvent<void(rtl::TObject* Sender, Integer Affect)>;
  using TAffectStateEvent = rtl::TEvent<Integer(rtl::TObject* Sender, Integer Affect)>;
  using TSearchStateEvent = rtl::TEvent<void(rtl::TObject* Sender, TSearchState& State)>;

  explicit TViewFrame(rtl::TComponent* AOwner);

  // The editor window the frame is shown in; none outside a window.
  TEditWindow* GetEditWindow() const;

  TViewEvent OnDisplay;
  TViewEvent OnHide;
  TViewEvent OnViewClosed;
  rtl::TNotifyEvent OnInitialDisplay;
  TEditActionEvent OnEditAction;
  TEditStateEvent OnEditValidCommands;
  TBooleanEvent OnGetActive;
  TTextEvent OnDesignerType;
  TCommandEvent OnCommandChecked;
  TCommandEvent OnCommandEnabled;
  TCommandEvent OnCommandVisible;
  rtl::TEvent<void(rtl::TObject* Sender, const String& Command)> OnDesignerCommand;
  TAffectEvent OnAlign;
  TAffectStateEvent OnAlignAffectState;
  TAffectEvent OnSize;
  TAffectStateEvent OnSizeAffectState;
  TSearchStateEvent OnSearchValidCommands;
  rtl::TNotifyEvent OnSearchFind;
  rtl::TNotifyEvent OnSearchReplace;
  rtl::TNotifyEvent OnSearchAgain;
  rtl::TNotifyEvent OnSearchIncremental;

  // What the host calls. Display runs OnInitialDisplay before the first
  // OnDisplay of the frame's life.
  void Display(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject);
  void Hide(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject);
  void ViewClosed(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject);
  // False without a handler.
  bool EditAction(TEditAction Action);
  // The set the host passes, as the frame's handler leaves it.
  TEditState GetEditState(TEditState State);
  // The search commands the same way: the set the host passes as the
  // frame's handler leaves it, and the frame's handler of a command (false
  // without one).
  TSearchState GetSearchState(TSearchState State);
  bool SearchAction(TSearchAction Action);
  bool CommandEnabled(const String& Command) { return OnCommandEnabled && OnCommandEnabled(this, Command); }
  bool CommandChecked(const String& Command) { return OnCommandChecked && OnCommandChecked(this, Command); }
  bool CommandVisible(const String& Command) { return OnCommandVisible && OnCommandVisible(this, Command); }

  // The host's toolbars, each in a band of Bar: the host's own named Names
  // first, then those packages add; a toolbar the frame refuses
  // (AcceptableToolbar) stays out. Then PositionToolbars places them.
  void InitToolbars(pantil::TControlBar* Bar, const std::vector<String>& Names);
  void AddToolbar(pantil::TToolBar* Toolbar);
  // The toolbar of the bar named Name, letter case ignored; none.
  pantil::TToolBar* FindToolbar(const String& Name) const;
  // The host's toolbar list as the items of Menu, in place of those it had:
  // one per toolbar of the bar, captioned as the toolbar (by its name when
  // it has no caption) and checked while it shows; a click shows or hides
  // it.
  void FillToolbarMenu(pantil::TMenuItem& Menu);

  virtual void PositionToolbars() {}
  virtual bool AcceptableToolbar(pantil::TToolBar*) { return true; }
  // The control that takes the keyboard in the frame.
  virtual pantil::TWinControl* GetActiveControl() { return nullptr; }
  // The editor window showing the frame became the one the user works in;
  // what the frame shares with other windows' frames may follow it there.
  virtual void WindowActivated() {}

 private:
  pantil::TControlBar* toolbarBar_ = nullptr;
  bool displayed_ = false;
};

}  // namespace hostkit
