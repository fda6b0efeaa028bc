/*
 * Keeps menus as trees of items under a root item that each TMenu creates, and ties items to
 * actions. A link passes an action's changes on to its item, and a click runs the item's own
 * handler or else the action. Parent pointers and item lists change together in Insert and
 * TakeOut, which the other methods build on. A main menu computes its bar from its own items and
 * those of a merged menu without changing either tree. Pointers to other components are cleared in
 * Notification when those components go away.
 */
#include "platform/pantil/menus.h"

#include <algorithm>
#include <iterator>

#include "platform/rtl/sysutils.h"

namespace pantil {

// A single '&' is dropped and a doubled one gives one '&': "&File" becomes "File" and "A&&B"
// becomes "A&B". A lone '&' at the end is dropped too.
rtl::String StripHotkey(rtl::StringView Text) {
  rtl::String result;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'&') {
      if (i + 1 < Text.size() && Text[i + 1] == u'&') result += Text[++i];
      continue;
    }
    result += Text[i];
  }
  return result;
}

// --- TMenuActionLink ---

TCustomAction* TMenuActionLink::Linked() const {
  return dynamic_cast<TCustomAction*>(Action());
}

// This setter and those below pass a value on only while the item still has the action's value, so
// one set on the item itself is kept. The action must therefore call them before it stores its new
// value.
void TMenuActionLink::SetCaption(const rtl::String& Value) {
  if (Linked() && client_.caption_ == Linked()->Caption()) client_.SetCaption(Value);
}
void TMenuActionLink::SetChecked(bool Value) {
  if (Linked() && client_.checked_ == Linked()->Checked()) client_.SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
  if (Linked() && client_.enabled_ == Linked()->Enabled()) client_.SetEnabled(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
  if (Linked() && client_.visible_ == Linked()->Visible()) client_.SetVisible(Value);
}
void TMenuActionLink::SetHint(const rtl::String& Value) {
  if (Linked() && client_.hint_ == Linked()->Hint()) client_.SetHint(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
  if (Linked() && client_.shortcut_ == Linked()->ShortCut()) client_.SetShortCut(Value);
}
void TMenuActionLink::SetImageIndex(rtl::Integer Value) {
  if (Linked() && client_.imageIndex_ == Linked()->ImageIndex()) client_.SetImageIndex(Value);
}
void TMenuActionLink::SetHelpContext(rtl::Integer Value) {
  if (Linked() && client_.helpContext_ == Linked()->HelpContext()) client_.SetHelpContext(Value);
}
void TMenuActionLink::SetGroupIndex(rtl::Integer Value) {
  if (Linked() && client_.groupIndex_ == Linked()->GroupIndex()) client_.SetGroupIndex(static_cast<rtl::Byte>(Value));
}
void TMenuActionLink::SetAutoCheck(bool Value) {
  if (Linked() && client_.autoCheck_ == Linked()->AutoCheck()) client_.SetAutoCheck(Value);
}

// --- TMenuItem ---

TMenuItem::TMenuItem(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

// The sub-items go first, while this item's list still exists for them to leave; then the item
// leaves its own parent.
TMenuItem::~TMenuItem() {
  Clear();
  if (parent_ != nullptr) parent_->Remove(this);
}

void TMenuItem::SetChecked(bool Value) {
  if (checked_ == Value) return;
  checked_ = Value;
  // The siblings are called with false and return here, so unchecking them does not spread
  // further.
  if (!Value || !radioItem_ || parent_ == nullptr) return;
  for (auto* sibling : parent_->items_)
    if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->SetChecked(false);
}

void TMenuItem::SetAction(TBasicAction* Value) {
  if (Value == nullptr) {
    // Only the link goes; the caption and other values taken from the action stay.
    actionLink_.reset();
    return;
  }
  if (!actionLink_) actionLink_ = std::make_unique<TMenuActionLink>(*this);
  actionLink_->SetAction(Value);
  // Copying makes the item's values equal to the action's, which the link's setters need before
  // they pass on later changes. An action of another class has nothing copied but is still linked.
  if (const auto* action = dynamic_cast<const TCustomAction*>(Value)) {
    caption_ = action->Caption();
    checked_ = action->Checked();
    enabled_ = action->Enabled();
    visible_ = action->Visible();
    hint_ = action->Hint();
    shortcut_ = action->ShortCut();
    imageIndex_ = action->ImageIndex();
    helpContext_ = action->HelpContext();
    groupIndex_ = static_cast<rtl::Byte>(action->GroupIndex());
    autoCheck_ = action->AutoCheck();
  }
}

TMenuItem* TMenuItem::Items(rtl::Integer Index) const {
  if (Index < 0 || Index >= Count()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return items_[static_cast<std::size_t>(Index)];
}

// An item has one parent at a time, so it must be removed from the old one first. Index may equal
// Count, which appends. Both checks come before any change, so a failed call leaves the list as it
// was.
void TMenuItem::Insert(rtl::Integer Index, TMenuItem* Item) {
  if (Item->parent_ != nullptr) throw EMenuError(u"Menu inserted twice");
  if (Index < 0 || Index > Count()) throw EMenuError(u"Menu index out of range");
  items_.insert(items_.begin() + Index, Item);
  Item->parent_ = this;
}

// Detaches the item without deleting it. Its parent_ is cleared so that it can be inserted again
// and its destructor does not look for itself in this list. The callers make sure that Index is
// valid.
void TMenuItem::TakeOut(rtl::Integer Index) {
  items_[static_cast<std::size_t>(Index)]->parent_ = nullptr;
  items_.erase(items_.begin() + Index);
}

void TMenuItem::Delete(rtl::Integer Index) {
  if (Index < 0 || Index >= Count()) throw EMenuError(u"Menu index out of range");
  TakeOut(Index);
}

void TMenuItem::Remove(TMenuItem* Item) {
  const rtl::Integer index = IndexOf(Item);
  if (index < 0) throw EMenuError(u"Sub-menu is not in menu");
  TakeOut(index);
}

// Unlike Delete and Remove, this destroys the sub-items. The loop ends because each item's
// destructor takes the item out of items_.
void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

rtl::Integer TMenuItem::IndexOf(const TMenuItem* Item) const {
  const auto found = std::find(items_.begin(), items_.end(), Item);
  return found == items_.end() ? -1 : static_cast<rtl::Integer>(found - items_.begin());
}

// Looks at direct sub-items only and answers the first match. Hotkey marks and letter case do not
// count, so "open" finds "&Open".
TMenuItem* TMenuItem::Find(rtl::StringView ACaption) const {
  const rtl::String wanted = StripHotkey(ACaption);
  for (auto* item : items_)
    if (rtl::AnsiSameText(wanted, StripHotkey(item->caption_))) return item;
  return nullptr;
}

rtl::Integer TMenuItem::MenuIndex() const {
  return parent_ == nullptr ? -1 : parent_->IndexOf(this);
}

void TMenuItem::SetMenuIndex(rtl::Integer Value) {
  if (parent_ == nullptr) return;
  // Remove clears parent_, so the parent is kept here for the insertion.
  TMenuItem* parent = parent_;
  parent->Remove(this);
  // Count no longer includes this item: of 3 items, moving the first to 5 clamps to 2 and puts it
  // last.
  parent->Insert(std::clamp(Value, 0, parent->Count()), this);
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return top->menu_;
}

void TMenuItem::Click() {
  if (!enabled_) return;
  const auto* action = dynamic_cast<const TCustomAction*>(Action());
  // The item toggles itself before the handler runs, so OnClick sees the new state. With an action
  // that has AutoCheck, the item leaves its check mark alone here.
  if (autoCheck_ && !(action != nullptr && action->AutoCheck())) SetChecked(!checked_);
  if (OnClick)
    OnClick(this);
  else if (actionLink_)
    actionLink_->Execute();
}

void TMenuItem::InitiateActions() {
  for (auto* item : items_)
    if (item->actionLink_) item->actionLink_->Update();
}

// --- TMenu ---

TMenu::TMenu(rtl::TComponent* AOwner) : rtl::TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr)) {
  items_->menu_ = this;
}

TMenu::~TMenu() {
  SetImages(nullptr);
}

void TMenu::SetImages(TCustomImageList* Value) {
  SetLinkedComponent(images_, Value);
}

void TMenu::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  // The image list is going away, so the pointer must not outlive it.
  if (Operation == rtl::opRemove && AComponent == images_) images_ = nullptr;
}

// --- TMainMenu ---

TMainMenu::~TMainMenu() {
  SetLinkedComponent(merged_, static_cast<TMainMenu*>(nullptr));
}

void TMainMenu::Merge(TMainMenu* Menu) {
  // A menu cannot be merged into itself; asking for that ends the current merge.
  SetLinkedComponent(merged_, Menu == this ? nullptr : Menu);
}

void TMainMenu::Unmerge(TMainMenu* Menu) {
  if (Menu != nullptr && Menu == merged_) SetLinkedComponent(merged_, static_cast<TMainMenu*>(nullptr));
}

namespace {

std::vector<TMenuItem*> SubItems(const TMenuItem& Parent) {
  std::vector<TMenuItem*> items;
  for (rtl::Integer i = 0; i < Parent.Count(); ++i) items.push_back(Parent.Items(i));
  return items;
}

}  // namespace

// Merges by group. With own groups 0, 1, 3 and merged groups 1, 2, the merged group 1 replaces the
// own one and group 2 goes in after it, giving 0, 1, 2, 3.
std::vector<TMenuItem*> TMainMenu::BarItems() const {
  std::vector<TMenuItem*> bar = SubItems(*Items());
  if (merged_ == nullptr) return bar;
  const std::vector<TMenuItem*> joining = SubItems(*merged_->Items());
  std::vector<rtl::Byte> groups;
  for (const TMenuItem* item : joining)
    if (std::find(groups.begin(), groups.end(), item->GroupIndex()) == groups.end())
      groups.push_back(item->GroupIndex());
  for (const rtl::Byte group : groups) {
    const auto ofGroup = [group](const TMenuItem* item) { return item->GroupIndex() == group; };
    auto at = std::find_if(bar.begin(), bar.end(), ofGroup);
    if (at != bar.end()) {
      // The group's own items give way; the merged ones take the first's place.
      const std::ptrdiff_t place = at - bar.begin();
      bar.erase(std::remove_if(at, bar.end(), ofGroup), bar.end());
      // The erase made the iterator invalid, so it is rebuilt from the saved position.
      at = bar.begin() + place;
    } else {
      const auto lower =
          std::find_if(bar.rbegin(), bar.rend(), [group](const TMenuItem* item) { return item->GroupIndex() < group; });
      // The base of a reverse iterator is the position just after the item found. With no lower
      // group it is the start of the bar.
      at = lower.base();
    }
    std::vector<TMenuItem*> merged;
    std::copy_if(joining.begin(), joining.end(), std::back_inserter(merged), ofGroup);
    bar.insert(at, merged.begin(), merged.end());
  }
  return bar;
}

void TMainMenu::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == merged_) merged_ = nullptr;
}

// --- TPopupMenu ---

TPopupMenu::TPopupMenu(rtl::TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
  SetPopupComponent(nullptr);
}

void TPopupMenu::Popup(rtl::Integer X, rtl::Integer Y) {
  popupPoint_ = {X, Y};
  ++popupCount_;
  if (OnPopup) OnPopup(this);
  // Actions are updated after OnPopup, so items that the handler adds are included.
  Items()->InitiateActions();
}

void TPopupMenu::SetPopupComponent(rtl::TComponent* Value) {
  SetLinkedComponent(popupComponent_, Value);
}

void TPopupMenu::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == popupComponent_) popupComponent_ = nullptr;
}

}  // namespace pantil
