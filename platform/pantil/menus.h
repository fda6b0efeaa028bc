// Menus: the tree of menu items of a main menu or a pop-up menu, with
// captions, check marks, shortcuts and links to actions. Nothing is shown:
// a pop-up menu records where it popped up, and a test picks an item by
// clicking it.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/menus_shortcut.h"

namespace pantil {

using rtl::Exception;
RTL_DECLARE_EXCEPTION(EMenuError, Exception);

enum TMenuItemAutoFlag { maAutomatic, maManual, maParent };
using TMenuAutoFlag = TMenuItemAutoFlag;

// The caption without its hot-key markers: "&" is dropped and "&&" becomes "&".
rtl::String StripHotkey(rtl::StringView Text);

class TMenu;
class TMenuItem;

// Keeps a menu item's caption, state and shortcut with its action's.
class TMenuActionLink : public TActionLink {
 public:
  explicit TMenuActionLink(TMenuItem& Client) : client_(Client) {}

 protected:
  void SetCaption(const rtl::String& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetVisible(bool Value) override;
  void SetHint(const rtl::String& Value) override;
  void SetShortCut(TShortCut Value) override;
  void SetImageIndex(rtl::Integer Value) override;
  void SetHelpContext(rtl::Integer Value) override;
  void SetGroupIndex(rtl::Integer Value) override;
  void SetAutoCheck(bool Value) override;

 private:
  TCustomAction* Linked() const;

  TMenuItem& client_;
};

class TMenuItem : public rtl::TComponent {
 public:
  explicit TMenuItem(rtl::TComponent* AOwner);
  // Frees the sub-items and leaves the parent item.
  ~TMenuItem() override;

  const rtl::String& Caption() const { return caption_; }
  void SetCaption(const rtl::String& Value) { caption_ = Value; }
  // A caption of "-" makes the item a separator line.
  bool IsLine() const { return caption_ == u"-"; }
  // Checking a radio item unchecks the radio items of its group among its
  // siblings.
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value) { enabled_ = Value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool Value) { visible_ = Value; }
  bool Default() const { return default_; }
  void SetDefault(bool Value) { default_ = Value; }
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool Value) { radioItem_ = Value; }
  rtl::Byte GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(rtl::Byte Value) { groupIndex_ = Value; }
  // Clicking the item toggles Checked.
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool Value) { autoCheck_ = Value; }
  const rtl::String& Hint() const { return hint_; }
  void SetHint(const rtl::String& Value) { hint_ = Value; }
  rtl::Integer HelpContext() const { return helpContext_; }
  void SetHelpContext(rtl::Integer Value) { helpContext_ = Value; }
  TShortCut ShortCut() const { return shortcut_; }
  void SetShortCut(TShortCut Value) { shortcut_ = Value; }
  rtl::Integer ImageIndex() const { return imageIndex_; }
  void SetImageIndex(rtl::Integer Value) { imageIndex_ = Value; }
  TMenuItemAutoFlag AutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(TMenuItemAutoFlag Value) { autoHotkeys_ = Value; }

  // Linking an action copies its caption, state, shortcut, hint, image and
  // help context into the item; they follow the action's changes while
  // they are equal to the action's. Null unlinks.
  TBasicAction* Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }
  void SetAction(TBasicAction* Value);

  rtl::Integer Count() const { return static_cast<rtl::Integer>(items_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..Count-1.
  TMenuItem* Items(rtl::Integer Index) const;
  // Raises EMenuError "Menu inserted twice" when Item already has a parent
  // and "Menu index out of range" for an Index outside 0..Count.
  void Add(TMenuItem* Item) { Insert(Count(), Item); }
  void Insert(rtl::Integer Index, TMenuItem* Item);
  // Take the item out without freeing it (its owner, or the caller, frees
  // it). Delete raises EMenuError "Menu index out of range", Remove raises
  // EMenuError "Sub-menu is not in menu" for an item that is not a sub-item.
  void Delete(rtl::Integer Index);
  void Remove(TMenuItem* Item);
  // Frees every sub-item.
  void Clear();
  rtl::Integer IndexOf(const TMenuItem* Item) const;
  // The first sub-item whose caption equals ACaption, hot-key markers and
  // letter case ignored; null when none.
  TMenuItem* Find(rtl::StringView ACaption) const;

  TMenuItem* Parent() const { return parent_; }
  // The position among the parent's items; -1 without parent. Setting it
  // moves the item there.
  rtl::Integer MenuIndex() const;
  void SetMenuIndex(rtl::Integer Value);
  // The menu whose tree holds this item; null when none.
  TMenu* GetParentMenu() const;

  // An enabled item: toggles Checked with AutoCheck, then runs OnClick, or
  // its action when OnClick is not set.
  virtual void Click();
  // Lets the actions of the sub-items update themselves, as before the
  // sub-menu is shown.
  void InitiateActions();

  rtl::TNotifyEvent OnClick;

 private:
  friend class TMenu;
  friend class TMenuActionLink;
  void TakeOut(rtl::Integer Index);

  rtl::String caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  bool default_ = false;
  bool radioItem_ = false;
  rtl::Byte groupIndex_ = 0;
  bool autoCheck_ = false;
  rtl::String hint_;
  rtl::Integer helpContext_ = 0;
  TShortCut shortcut_ = 0;
  rtl::Integer imageIndex_ = -1;
  TMenuItemAutoFlag autoHotkeys_ = maParent;
  std::unique_ptr<TMenuActionLink> actionLink_;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;
};

class TMenu : public rtl::TComponent {
 public:
  explicit TMenu(rtl::TComponent* AOwner);
  ~TMenu() override;

  // The root item, whose sub-items are the menu's items.
  TMenuItem* Items() const { return items_.get(); }

  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);
  TMenuAutoFlag AutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(TMenuAutoFlag Value) { autoHotkeys_ = Value; }

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  std::unique_ptr<TMenuItem> items_;
  TCustomImageList* images_ = nullptr;
  TMenuAutoFlag autoHotkeys_ = maAutomatic;
};

class TMainMenu : public TMenu {
 public:
  using TMenu::TMenu;
  ~TMainMenu() override;

  // Joins Menu's top items to this menu's bar, by group index: the merged
  // items of a group index take the place of this menu's items of that
  // index, or go after the last item of a lower index. Neither menu's items
  // move; only the bar changes. One menu merges at a time: merging another
  // leaves the one before out.
  void Merge(TMainMenu* Menu);
  // The bar as before Menu merged; nothing when Menu is not the one merged.
  void Unmerge(TMainMenu* Menu);
  // The menu merged now; none. Cleared when it is freed.
  TMainMenu* Merged() const { return merged_; }
  // The top items as the menu bar shows them.
  std::vector<TMenuItem*> BarItems() const;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TMainMenu* merged_ = nullptr;
};

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(rtl::TComponent* AOwner);
  ~TPopupMenu() override;

  // Records the screen point, fires OnPopup and lets the items' actions
  // update themselves.
  virtual void Popup(rtl::Integer X, rtl::Integer Y);
  // Where the menu last popped up.
  TPoint PopupPoint() const { return popupPoint_; }
  // How many times the menu popped up.
  rtl::Integer PopupCount() const { return popupCount_; }

  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool Value) { autoPopup_ = Value; }
  // The component the menu last popped up for; cleared when it is freed.
  rtl::TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(rtl::TComponent* Value);

  rtl::TNotifyEvent OnPopup;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TPoint popupPoint_;
  rtl::Integer popupCount_ = 0;
  bool autoPopup_ = true;
  rtl::TComponent* popupComponent_ = nullptr;
};

}  // namespace pantil
