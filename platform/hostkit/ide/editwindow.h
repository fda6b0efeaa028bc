// The host's editor windows and the views in their tabs. An editor window
// keeps its windows' list in creation order; each tab of its tab set holds
// one view, which places its editor control in the window's view area when
// it is selected. Closing a window closes its views first, so a view may
// still reach what the window owns.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/ide/codeeditor.h"
#include "platform/pantil/comctrls_statusbar.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/stringlist.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

class TEditWindow;

// A view of an editor window's tab; package views derive from it.
class TCustomEditView : public rtl::TObject {
 public:
  // AAttachedView: the view this one is attached to; AViewOwner: the object
  // the view belongs to. Either may be none.
  TCustomEditView(TEditWindow* AOwner, TCustomEditView* AAttachedView, rtl::TObject* AViewOwner)
      : editWindow_(AOwner), attachedView_(AAttachedView), viewOwner_(AViewOwner) {}

  TEditWindow* EditWindow() const { return editWindow_; }
  TCustomEditView* AttachedView() const { return attachedView_; }
  rtl::TObject* ViewOwner() const { return viewOwner_; }

  virtual bool GetCanCloneView() { return false; }
  // A copy of the view for another window; none when it cannot be copied.
  virtual TCustomEditView* CloneEditView() { return nullptr; }
  virtual String GetCaption() { return String(); }
  virtual String GetTabText() { return GetCaption(); }
  // The names of the view's tabs.
  virtual void GetViewTabNames(rtl::TStrings& Tabs) { Tabs.Add(GetTabText()); }
  // The tab of the view that a desktop brings back.
  virtual Integer GetSavedChildIndex() { return 0; }
  // Makes the editor of tab Index current; answers the view now shown.
  virtual TCustomEditView* SelectView(Integer) { return this; }

  // The control the view shows in the window's view area; none at first.
  pantil::TControl* CurrentEditor() const { return currentEditor_; }

 protected:
  void SetCurrentEditor(pantil::TControl* Value) { currentEditor_ = Value; }

 private:
  TEditWindow* const editWindow_;
  TCustomEditView* const attachedView_;
  rtl::TObject* const viewOwner_;
  pantil::TControl* currentEditor_ = nullptr;
};

// Ties a code-editor control that is not one of the window's views into the
// window's edit and search commands. The window hides the handlers' editors
// whenever it shows a view of its own.
class TEditEventHandler : public rtl::TObject {
 public:
  explicit TEditEventHandler(TEditWindow* AWindow) : window_(AWindow) {}
  TEditWindow* EditWindow() const { return window_; }
  TCustomEditControl* EditControl() const { return control_; }
  void SetEditControl(TCustomEditControl* Value) { control_ = Value; }
  virtual void HideEditor() {
    if (control_ != nullptr) control_->SetVisible(false);
  }

 private:
  TEditWindow* const window_;
  TCustomEditControl* control_ = nullptr;
};

// The window's status bar (the component "Status"): the caret, insert mode
// and modified state of one code-editor control at a time.
class TEditorStatusBar : public pantil::TStatusBar {
 public:
  explicit TEditorStatusBar(rtl::TComponent* AOwner) : pantil::TStatusBar(AOwner) {}
  TCustomEditControl* EditControl() const { return control_; }
  // Value none: the bar shows no control's state.
  void SetEditControl(TCustomEditControl* Value) { control_ = Value; }
  // The modified mark, which a view that shows the module another way than
  // the code editor (a Design view) sets for it.
  bool Modified() const { return modified_; }
  void SetModified(bool Value) { modified_ = Value; }

 private:
  TCustomEditControl* control_ = nullptr;
  bool modified_ = false;
};

// The host's window command: a tool window docked inside an editor window
// hands it on to that window, with its parameters.
inline constexpr pantil::UINT kEditWindowCommandMessage = 1280;

class TEditWindow : public pantil::TForm {
 public:
  explicit TEditWindow(rtl::TComponent* AOwner);
  ~TEditWindow() override;

  // Where the views place their editors (aligned to the whole window).
  pantil::TPanel* ViewArea() const { return viewArea_; }

  // The tab set: one view per tab, in the order added.
  Integer ViewCount() const { return static_cast<Integer>(views_.size()); }
  TCustomEditView* Views(Integer Index) const;
  // Adds a tab for View; answers it.
  TCustomEditView* AddView(std::unique_ptr<TCustomEditView> View);
  // Closes View's tab and frees the view.
  void CloseView(TCustomEditView* View);
  // Shows View's tab: the view selects its editor, which becomes the only
  // one shown in the view area.
  void SelectView(TCustomEditView* View);
  // The view whose tab is shown; none before one is selected.
  TCustomEditView* ActiveView() const { return activeView_; }

  TEditorStatusBar* StatusBar() const { return statusBar_; }
  // The files of the modules the window has a tab for, once each (compared
  // as file names).
  void AddModuleFile(const String& FileName);
  void RemoveModuleFile(const String& FileName);
  bool HasModuleFile(const String& FileName) const;
  // The handlers packages add; not owned (a handler removes itself before
  // it goes).
  void AddCustomEditEventHandler(TEditEventHandler* Handler) { handlers_.push_back(Handler); }
  void RemoveCustomEditEventHandler(TEditEventHandler* Handler);
  const std::vector<TEditEventHandler*>& CustomEditEventHandlers() const { return handlers_; }

 protected:
  // The view frame shown hears that the window became the active one.
  void Activate() override;

 private:
  pantil::TPanel* viewArea_;
  std::vector<std::unique_ptr<TCustomEditView>> views_;
  TCustomEditView* activeView_ = nullptr;
  TEditorStatusBar* statusBar_;
  std::vector<TEditEventHandler*> handlers_;
  std::vector<String> moduleFiles_;
};

// The host's editor windows, in the order they were made.
Integer EditWindowCount();
TEditWindow* EditWindows(Integer Index);
// The first editor window; none when the host has none open.
TEditWindow* FirstEditWindow();
// The window of the topmost edit view of the module FileName: the first
// window, in the order they were made, with a tab for it; none.
TEditWindow* ModuleEditWindow(const String& FileName);

}  // namespace hostkit
