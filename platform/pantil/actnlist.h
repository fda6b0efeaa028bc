// Actions: commands with a caption, state and shortcut that menu items and
// controls link to, so that they show the action's state and run it; and
// the action list that holds them and finds the action of a shortcut.
#pragma once

#include <vector>

#include "platform/pantil/imglist.h"
#include "platform/pantil/menus_shortcut.h"
#include "platform/rtl/stringlist.h"

namespace pantil {

class TBasicAction;

// The link from a client (a menu item, a control) to its action. The client
// owns its link; the link registers with the action, which tells it of every
// change and drops it when the action is destroyed.
class TBasicActionLink : public rtl::TObject {
 public:
  TBasicActionLink() = default;
  ~TBasicActionLink() override;

  TBasicAction* Action() const { return action_; }
  void SetAction(TBasicAction* Value);

  // Runs or updates the action; false without one.
  virtual bool Execute();
  virtual bool Update();

  // Fires when the action changed.
  rtl::TNotifyEvent OnChange;

 protected:
  friend class TBasicAction;
  virtual void Change();

 private:
  TBasicAction* action_ = nullptr;
};

class TBasicAction : public rtl::TComponent {
 public:
  explicit TBasicAction(rtl::TComponent* AOwner);
  // The links of the clients lose their action.
  ~TBasicAction() override;

  // Runs OnExecute; false when there is none.
  virtual bool Execute();
  // Runs OnUpdate; false when there is none.
  virtual bool Update();

  rtl::TNotifyEvent OnExecute;
  rtl::TNotifyEvent OnUpdate;

 protected:
  // Tells every client link.
  virtual void Change();
  const std::vector<TBasicActionLink*>& Clients() const { return clients_; }

 private:
  friend class TBasicActionLink;
  std::vector<TBasicActionLink*> clients_;
};

class TCustomActionList;

// An action that belongs to an action list, which may handle its execution
// and updates first.
class TContainedAction : public TBasicAction {
 public:
  explicit TContainedAction(rtl::TComponent* AOwner);
  ~TContainedAction() override;

  TCustomActionList* ActionList() const { return actionList_; }
  // Moves the action to the end of Value's actions (out of any list for null).
  void SetActionList(TCustomActionList* Value);
  // The position in the action list; -1 without one.
  rtl::Integer Index() const;

  const rtl::String& Category() const { return category_; }
  void SetCategory(const rtl::String& Value);

  // The action list's OnExecute (OnUpdate) first; when it does not handle
  // the action, the action's own event.
  bool Execute() override;
  bool Update() override;

 private:
  friend class TCustomActionList;
  TCustomActionList* actionList_ = nullptr;
  rtl::String category_;
};

// Secondary shortcuts, each line the text of one ("Ctrl+Ins").
class TShortCutList : public rtl::TStringList {
 public:
  TShortCut ShortCuts(rtl::Integer Index) const { return TextToShortCut(Strings(Index)); }
  rtl::Integer IndexOfShortCut(TShortCut ShortCut) const;
};

// The link of clients that show an action's caption and state. A property of
// the client follows the action's only while the two are equal ("linked"),
// so a client that set its own value keeps it.
class TActionLink : public TBasicActionLink {
 protected:
  friend class TCustomAction;
  virtual void SetCaption(const rtl::String&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetVisible(bool) {}
  virtual void SetHint(const rtl::String&) {}
  virtual void SetShortCut(TShortCut) {}
  virtual void SetImageIndex(rtl::Integer) {}
  virtual void SetHelpContext(rtl::Integer) {}
  virtual void SetGroupIndex(rtl::Integer) {}
  virtual void SetAutoCheck(bool) {}
};

class TCustomAction : public TContainedAction {
 public:
  explicit TCustomAction(rtl::TComponent* AOwner);
  ~TCustomAction() override;

  const rtl::String& Caption() const { return caption_; }
  void SetCaption(const rtl::String& Value);
  // Checking an action of a group (GroupIndex > 0) unchecks the other
  // actions of that group in its list.
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  const rtl::String& Hint() const { return hint_; }
  void SetHint(const rtl::String& Value);
  TShortCut ShortCut() const { return shortcut_; }
  void SetShortCut(TShortCut Value);
  TShortCutList& SecondaryShortCuts() { return secondary_; }
  const TShortCutList& SecondaryShortCuts() const { return secondary_; }
  rtl::Integer ImageIndex() const { return imageIndex_; }
  void SetImageIndex(rtl::Integer Value);
  rtl::Integer HelpContext() const { return helpContext_; }
  void SetHelpContext(rtl::Integer Value);
  rtl::Integer GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(rtl::Integer Value);
  // Executing an enabled action toggles Checked (a checked action of a
  // group stays checked).
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool Value);

  // Updates the action first; a disabled action does not run (false).
  bool Execute() override;

 private:
  // Sets Field to Value, first telling every client link through Tell.
  template <class T, class F>
  void Propagate(T& Field, const T& Value, F Tell);

  rtl::String caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  rtl::String hint_;
  TShortCut shortcut_ = 0;
  TShortCutList secondary_;
  rtl::Integer imageIndex_ = -1;
  rtl::Integer helpContext_ = 0;
  rtl::Integer groupIndex_ = 0;
  bool autoCheck_ = false;
};

class TAction : public TCustomAction {
 public:
  using TCustomAction::TCustomAction;
};

using TActionEvent = rtl::TEvent<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public rtl::TComponent {
 public:
  explicit TCustomActionList(rtl::TComponent* AOwner);
  // Frees its actions.
  ~TCustomActionList() override;

  rtl::Integer ActionCount() const { return static_cast<rtl::Integer>(actions_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..ActionCount-1.
  TContainedAction* Actions(rtl::Integer Index) const;

  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);

  // OnExecute (OnUpdate) with Handled false; answers Handled.
  bool ExecuteAction(TBasicAction* Action);
  bool UpdateAction(TBasicAction* Action);
  // Executes the first action whose shortcut or one of whose secondary
  // shortcuts is Key with Shift, and answers what Execute answered; false
  // when no action has that shortcut.
  bool IsShortCut(rtl::Word Key, TShiftState Shift);

  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  // Fires when actions join or leave the list.
  rtl::TNotifyEvent OnChange;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  friend class TContainedAction;
  void AddAction(TContainedAction* Action);
  void RemoveAction(TContainedAction* Action);
  void Changed();

  std::vector<TContainedAction*> actions_;
  TCustomImageList* images_ = nullptr;
};

class TActionList : public TCustomActionList {
 public:
  using TCustomActionList::TCustomActionList;
};

}  // namespace pantil
